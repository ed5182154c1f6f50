/*
 * Gives the club's windows one way to reach dialogs, clipboard, browser and network: a shared set
 * of hooks, with the real thing wherever a hook is unset. Requests go through WaitForClub, which
 * keeps the calling thread in a local event loop while a worker thread does the work, then joins
 * the worker and passes on its exception. The pointer to the running request group ties this
 * together: it marks a wait in progress, and CancelClubWait reaches the requests through it.
 */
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
#include "ui/noticewindow.h"

namespace vellory {

// Made on first use and shared by every caller, without a lock. Work run by WaitForClub may read
// the hooks from the worker thread, so set them before a wait starts, not during one.
ClubWindowsUiState& ClubWindowsUi() {
  static ClubWindowsUiState state;
  return state;
}

club::ClubAddresses ClubAddressesNow() {
  if (ClubWindowsUi().Addresses) return ClubWindowsUi().Addresses();
  const SettingsState& s = Settings();
  // Only the club address falls back to the built-in configuration when its setting is empty; the
  // two paths are passed on even when empty.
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
  // Tells a cancelled box from an empty text that was accepted: the first gives nullopt, the
  // second an empty string.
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

namespace {

// The running wait's requests.
platform::RequestGroup* runningGroup = nullptr;

// Installed on the application while a request waits: drops the player's
// clicks, keys and shortcuts, and lets a close from the window manager
// through, cancelling the requests. (A loop that excludes user input would
// hold the close too: the window system counts it as input.)
class WaitFilter : public QObject {
 protected:
  // Sits on the application, so it sees an event before its target does; returning true drops the
  // event there.
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::ContextMenu:
      case QEvent::TabletPress:
      case QEvent::TabletRelease:
        return true;
      case QEvent::Close:
        // A spontaneous close comes from the window system. One made by the program's own close()
        // passes without cancelling anything.
        if (event->spontaneous()) CancelClubWait();
        return false;
      default:
        return false;
    }
  }
};

}  // namespace

void CancelClubWait() {
  if (runningGroup) runningGroup->Cancel();
}

void WaitForClub(const std::function<void()>& work, platform::RequestGroup* group) {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  // Runs the work in place when a wait is already running, when there is no GUI application, or
  // when the caller is not on the application's thread. On this path `group` is not used, and an
  // exception goes straight to the caller.
  if (runningGroup || !app || QThread::currentThread() != app->thread()) {
    work();
    return;
  }
  // Lives in this frame until after the join, so the worker's reference to it stays valid.
  platform::RequestGroup own;
  runningGroup = group ? group : &own;
  QGuiApplication::setOverrideCursor(Qt::BusyCursor);
  WaitFilter filter;
  app->installEventFilter(&filter);
  QEventLoop loop;
  // Written by the worker and read only after join(), so it needs no lock.
  std::exception_ptr error;
  // The group pointer is copied here, on the calling thread; the worker does not read the shared
  // variable for it.
  std::thread worker([&, requests = runningGroup] {
    try {
      platform::RequestGroupScope scope(*requests);
      work();
    } catch (...) {
      // An exception that left the thread function would end the program, so it is carried over to
      // the caller.
      error = std::current_exception();
    }
    // Posted to the loop: delivered once it runs, even if the work was quicker.
    QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });
  loop.exec();
  // Joined before the locals it refers to go away.
  worker.join();
  app->removeEventFilter(&filter);
  QGuiApplication::restoreOverrideCursor();
  runningGroup = nullptr;
  // Rethrown last, so that the filter, the cursor and runningGroup are already restored when the
  // caller sees the failure.
  if (error) std::rethrow_exception(error);
}

}  // namespace vellory
