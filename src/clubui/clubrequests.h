// How the club's windows reach the club and the player: the addresses and
// the shared client of the run, the dialogs they open, and the wait for an
// answer. Every hook defaults to the real thing; a test replaces them to see
// what would be shown.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "club/transport.h"
#include "platform/net/httpclient.h"
#include "ui/windowlook.h"

class QWidget;

namespace vellory {

struct ClubWindowsUiState {
  // Read at every request, so that a change of the settings (the server's
  // paths file) is seen at once. Default: the settings' addresses and the
  // built-in photo address.
  std::function<club::ClubAddresses()> Addresses;
  // The client every club request goes through; default the run's shared one.
  platform::HttpClient* Client = nullptr;
  PlayClickHook PlayClick;
  // The message box with one line, or two.
  std::function<void(QWidget*, const QString&, const QString&)> Message;
  // A plain message box (the tournament's failure).
  std::function<void(QWidget*, const QString&)> PlainMessage;
  // A Yes/No question; true for Yes.
  std::function<bool(QWidget*, const QString&)> Confirm;
  // A one-line input box: the text entered, or nothing when cancelled.
  std::function<std::optional<QString>(QWidget*, const QString& caption, const QString& prompt,
                                       const QString& text)>
      AskText;
  // The picture file chosen for the profile, or empty when cancelled.
  std::function<QString(QWidget*)> ChoosePhotoFile;
  std::function<void(const QString&)> CopyToClipboard;
  // Shows a web address in the browser; false when it could not.
  std::function<bool(const QString&)> OpenWebAddress;
  // The folder of the program's files, ending in '/': the user file lives
  // beside its parent.
  QString ProgramFolder;
};

// The hooks in force; tests reset them with ClubWindowsUi() = {} and set
// what they watch. Unset hooks fall back to the real dialogs.
ClubWindowsUiState& ClubWindowsUi();

// The helpers the windows call; each uses the hook when set.
club::ClubAddresses ClubAddressesNow();
platform::HttpClient& ClubClient();
void PlayClubClick();
void ClubMessage(QWidget* parent, const QString& line1, const QString& line2 = {});
void ClubPlainMessage(QWidget* parent, const QString& text);
bool ClubConfirm(QWidget* parent, const QString& question);
std::optional<QString> ClubAskText(QWidget* parent, const QString& caption, const QString& prompt,
                                   const QString& text);
QString ClubChoosePhotoFile(QWidget* parent);
void ClubCopyToClipboard(const QString& text);
bool ClubOpenWebAddress(const QString& address);
QString ClubProgramFolder();

// Runs `work` (club requests) on a worker thread and returns when it is
// done. Meanwhile the windows keep painting and animating under a busy
// cursor, and the player's clicks and keys are dropped, so requests keep
// their order and never overlap. A window the player closes meanwhile closes
// at once, and the close cancels the wait's requests (see CancelClubWait).
// The requests belong to `group` when one is given (a window's several
// waits that give up together), else to a group of the wait's own. A call
// made while another waits runs directly.
void WaitForClub(const std::function<void()>& work, platform::RequestGroup* group = nullptr);

// Ends the running wait's requests at once (they fail as if the server were
// unreachable); nothing when no wait runs. For a window that closes.
void CancelClubWait();

template <class Request>
auto ClubRequest(Request&& request, platform::RequestGroup* group = nullptr) -> decltype(request()) {
  using Result = decltype(request());
  if constexpr (std::is_void_v<Result>) {
    WaitForClub([&] { request(); }, group);
  } else {
    std::optional<Result> result;
    WaitForClub([&] { result.emplace(request()); }, group);
    return std::move(*result);
  }
}

}  // namespace vellory
