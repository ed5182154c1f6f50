// The program-wide state the main window owns for the whole run. The language,
// the cartridge kind and the frame-time display live with the settings
// (Words().LanguageIndex, Settings()), which read and write them.
#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>

namespace vellory {

struct MainState {
  uint8_t ClubState = 1;      // 1 nobody logged in, 2 logged in, 3 rated game armed
  bool RatedGame = false;
  bool Playing = false;
  bool MenuShown = false;
  int32_t LastResult = -1000;  // -1000: no game yet
  bool FirstPaint = false;
  bool NoMenuPaint = false;
  QImage MenuBackground;
  bool NewsFlag = false;
  std::array<QString, 3> NewsLines;
  QString ApkLink, StoreLink;
};

MainState& Main();

}  // namespace vellory
