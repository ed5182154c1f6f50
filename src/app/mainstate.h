// The program-wide state the main window owns for the whole run.
#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>

namespace vellory {

struct MainState {
  uint8_t CartridgeKind = 1;  // 1 Ordinary, 2 Teflon, 3 Penetrating, 4 Super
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
  bool FrameTimeDisplay = false;  // set only by the settings file
};

MainState& Main();

}  // namespace vellory
