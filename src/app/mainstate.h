// The program-wide state the main window owns for the whole run. The language,
// the cartridge kind and the frame-time display live with the settings
// (Words().LanguageIndex, Settings()), which read and write them; the club
// state and the rated game with the club library (club::ClubSession()).
#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>

namespace vellory {

struct MainState {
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
