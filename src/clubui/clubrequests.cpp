#include "clubui/clubrequests.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QThread>
#include <exception>
#include <thread>

#include "club/protocol/appconfig.h"
#include "platform/core/system.h"
#include "platform/widgets/desktop.h"
#include "shell/settings.h"
#include "shell/words.h"
#include "ui/formlink.h"

namespace vellory {

ClubWindowsUiState& ClubWindowsUi() {
  static ClubWindowsUiState state;
  return state;
}

club::ClubAddresses ClubAddressesNow() {
  if (ClubWindowsUi().Addresses) return ClubWindowsUi().Addresses();
  const SettingsState& s = Settings();
  return {s.ClubPath.empty() ? Config().ClubAddress : s.ClubPath, s.WorldTopTenPathPlain.toStdString(),
          s.StatPathPlain.toStdString(), Config().PhotoAddress};
}

platform::HttpClient& ClubClient() {
  if (ClubWindowsUi().Client) return *ClubWindowsUi().Client;
  return platform::SharedHttpClient();
}

void PlayClubClick() {
  if (ClubWindowsUi().PlayClick) ClubWindowsUi().PlayClick();
}

void ClubMessage(QWidget* parent, const QString& line1, const QString& line2) {
  if (ClubWindowsUi().Message) ClubWindowsUi().Message(parent, line1, line2);
  else ShowNotice(parent, line1, line2);
}

void ClubPlainMessage(QWidget* parent, const QString& text) {
  if (ClubWindowsUi().PlainMessage) ClubWindowsUi().PlainMessage(parent, text);
  else QMessageBox::information(parent, Text(wProductName), text);
}

bool ClubConfirm(QWidget* parent, const QString& question) {
  if (ClubWindowsUi().Confirm) return ClubWindowsUi().Confirm(parent, question);
  return QMessageBox::question(parent, Text(wProductName), question, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

std::optional<QString> ClubAskText(QWidget* parent, const QString& caption, const QString& prompt,
                                   const QString& text) {
  if (ClubWindowsUi().AskText) return ClubWindowsUi().AskText(parent, caption, prompt, text);
  bool ok = false;
  const QString entered = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, text, &ok);
  if (!ok) return std::nullopt;
  return entered;
}

QString ClubChoosePhotoFile(QWidget* parent) {
  if (ClubWindowsUi().ChoosePhotoFile) return ClubWindowsUi().ChoosePhotoFile(parent);
  return QFileDialog::getOpenFileName(parent, QString(), QString(),
                                      "JPEG (*.jpg *.jpeg *.JPG *.JPEG);;All files (*)");
}

void ClubCopyToClipboard(const QString& text) {
  if (ClubWindowsUi().CopyToClipboard) ClubWindowsUi().CopyToClipboard(text);
  else if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

bool ClubOpenWebAddress(const QString& address) {
  if (ClubWindowsUi().OpenWebAddress) return ClubWindowsUi().OpenWebAddress(address);
  return platform::OpenWebAddress(address);
}

QString ClubProgramFolder() {
  if (!ClubWindowsUi().ProgramFolder.isEmpty()) return ClubWindowsUi().ProgramFolder;
  return platform::DataFolder();
}

void WaitForClub(const std::function<void()>& work) {
  static bool waiting = false;
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (waiting || !app || QThread::currentThread() != app->thread()) {
    work();
    return;
  }
  waiting = true;
  QGuiApplication::setOverrideCursor(Qt::BusyCursor);
  QEventLoop loop;
  std::exception_ptr error;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      error = std::current_exception();
    }
    // Posted to the loop: delivered once it runs, even if the work was quicker.
    QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });
  // Paint, timers and the answer's event run; mouse and keys wait for later.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker.join();
  QGuiApplication::restoreOverrideCursor();
  waiting = false;
  if (error) std::rethrow_exception(error);
}

}  // namespace vellory
