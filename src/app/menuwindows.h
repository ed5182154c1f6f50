// The small windows of the menu and the end of the game, created once and
// connected to the main window's hooks.
#pragma once

namespace vellory {

class TForm1;
class TFormAbout;
class TFormName;
class TFormOpt;
class TFormCh;
class TFormBullet;

// The windows, owned by the main window.
struct MenuWindows {
  TFormAbout* about;
  TFormName* name;
  TFormOpt* options;
  TFormCh* champions;
  TFormBullet* reward;
};

// Creates the windows in the program's order (about, name, options,
// champions, reward) as children of `form` and sets its hooks to show them.
MenuWindows WireWindows(TForm1& form);

}  // namespace vellory
