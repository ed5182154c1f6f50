#include "app/startupchain.h"

namespace vellory {

bool RunFirstPaintSteps(StartupPort& port, MainState& main, SettingsState& settings,
                        club::ClubSessionState& club) {
  if (!port.CheckChampions()) return false;
  port.ApplyLanguage();
  if (main.NewsFlag) port.ShowNews(main.NewsLines);
  // The maker's own copies neither count in the statistics nor rewrite the
  // settings at start-up.
  if (!port.MakersCopy()) {
    if (settings.UniqueStart) port.ReportStart(false);
    else settings.UniqueStart = port.ReportStart(true);
    port.WriteSettings();
  }
  club.ClubState = club::kLoggedOut;
  if (port.AutoLogin()) club.ClubState = club::kLoggedIn;
  port.OpenMusic();
  return true;
}

}  // namespace vellory
