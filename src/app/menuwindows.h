// The windows the main window opens: the small windows of the menu and the
// end of the game (created once, over the main window) and the club's
// windows (made afresh each time they open).
#pragma once

#include "app/mainwindowhooks.h"

namespace vellory {

class TForm1;
class TFormAbout;
class TFormName;
class TFormOpt;
class TFormCh;
class TFormBullet;

class MenuWindows {
 public:
  // The hooks that open the windows, for the main window's construction.
  // They show what Create made, so Create must run before the first opens.
  MainWindowHooks Hooks();
  // Creates the small windows in the program's order (about, name, options,
  // champions, reward) as children of `form`: they paint over its backdrop.
  void Create(TForm1& form);

  TForm1* form = nullptr;
  TFormAbout* about = nullptr;
  TFormName* name = nullptr;
  TFormOpt* options = nullptr;
  TFormCh* champions = nullptr;
  TFormBullet* reward = nullptr;
};

}  // namespace vellory
