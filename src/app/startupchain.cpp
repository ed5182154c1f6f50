#include "app/startupchain.h"

namespace vellory {

bool RunFirstPaintSteps(StartupPort& port, MainState& main, SettingsState& settings) {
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
  main.ClubState = 1;
  if (port.AutoLogin()) main.ClubState = 2;
  port.OpenMusic();
  return true;
}

}  // namespace vellory
