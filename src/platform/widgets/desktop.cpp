/*
 * Turns an address into a QUrl and hands it to QDesktopServices, returning false before that when
 * the address is refused or no GUI application is running.
 */
#include "platform/widgets/desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include "platform/core/system.h"

namespace vellory::platform {

bool OpenWebAddress(const QString& url) {
  // The cast gives null for a plain QCoreApplication too, so a console run opens nothing.
  if (!IsWebAddress(url) || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  return QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
}

bool OpenMailTo(const QString& address) {
  const QByteArray mailto = MailToAddress(address);
  if (mailto.isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  return QDesktopServices::openUrl(QUrl::fromEncoded(mailto, QUrl::StrictMode));
}

}  // namespace vellory::platform
