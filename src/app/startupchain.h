// What the first paint does once the intro is on screen: champions check,
// language, news, start-up statistics, login and music, in this order. The
// window supplies each step through one port; the club's steps default to
// what happens when the club server cannot be reached.
#pragma once

#include <QString>
#include <array>

#include "app/mainstate.h"
#include "club/session.h"
#include "shell/settings.h"

namespace vellory {

class StartupPort {
 public:
  virtual ~StartupPort() = default;

  // Loads and checks the champions table. False when it is missing or
  // altered: the port has reported it and closes the window.
  virtual bool CheckChampions() = 0;
  virtual void ApplyLanguage() = 0;
  virtual void ShowNews(const std::array<QString, 3>& lines) = 0;
  // The champions table carries the maker's own distribution label.
  virtual bool MakersCopy() = 0;
  // Reports a start to the statistics; true when the server took it.
  virtual bool ReportStart(bool unique) {
    (void)unique;
    return false;
  }
  virtual void WriteSettings() = 0;
  // Logs the remembered member in; true when that succeeded.
  virtual bool AutoLogin() { return false; }
  // Opens the background music without playing it.
  virtual void OpenMusic() = 0;
};

// Runs the steps after the intro is drawn. Returns false when the champions
// check stopped the start-up (nothing after it ran).
bool RunFirstPaintSteps(StartupPort& port, MainState& main, SettingsState& settings,
                        club::ClubSessionState& club);

}  // namespace vellory
