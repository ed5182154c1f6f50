/*
 * Ties the main window to the windows it opens. Hooks returns closures that hold a pointer to this
 * object and look up the window pointers only when they run, so they can be handed out before
 * Create has filled those pointers. This object must therefore stay at one address while the hooks
 * are in use.
 */
#include "app/menuwindows.h"

#include "app/mainstate.h"
#include "app/mainwindow.h"
#include "club/session.h"
#include "clubui/clubrequests.h"
#include "clubui/clubwindow.h"
#include "clubui/statisticswindow.h"
#include "clubui/worldsubmissionwindow.h"
#include "clubui/worldtoptenwindow.h"
#include "game/optionswindow.h"
#include "game/rewardwindow.h"
#include "shell/aboutwindow.h"
#include "shell/champions.h"
#include "shell/championswindow.h"
#include "shell/namewindow.h"
#include "shell/settings.h"
#include "ui/noticewindow.h"

namespace vellory {

MainWindowHooks MenuWindows::Hooks() {
  MainWindowHooks hooks;
  // The main window's language pass (at start-up and after a switch in the
  // options window) re-labels the options window too.
  hooks.OnApplyLanguage = [this] { options->ApplyLanguage(); };
  // The window is kept between showings, so it is given the kind now in the settings before each
  // one.
  hooks.OnOptions = [this] {
    options->SetCartridgeKind(Settings().CartridgeKind);
    options->exec();
  };
  hooks.OnCartridgeReward = [this] {
    reward->SetCartridgeKind(Settings().CartridgeKind);
    reward->exec();
  };
  hooks.OnNameEntry = [this](const QString& remembered) { return name->Execute(remembered); };
  // The rows are read again at each opening, so a table changed since the last showing appears as
  // it is now.
  hooks.OnChampions = [this] {
    champions->SetRows(ReadChampionRows(form->ChampionsPath()));
    champions->exec();
  };
  hooks.OnAbout = [this] { about->exec(); };
  // exec returns once the window is closed, so a local object is enough and no state passes to the
  // next opening.
  hooks.OnClubWindow = [this](bool openedForNewGame) {
    TFAcc1 window(openedForNewGame, form);
    window.exec();
  };
  hooks.OnStatistics = [this] {
    TFStat window(Main().MenuBackground, form);
    window.exec();
  };
  hooks.OnWorldTopTen = [this] {
    TFormServerRead window(Main().MenuBackground, form);
    window.exec();
  };
  hooks.OnWorldTopTenSubmit = [this] {
    TFormServerWrite window(Main().MenuBackground, form);
    window.exec();
  };
  return hooks;
}

void MenuWindows::Create(TForm1& mainWindow) {
  form = &mainWindow;
  const QImage& backdrop = Main().MenuBackground;
  // Holds the main window by reference, so that window must outlive every click played through
  // this closure.
  auto click = [&mainWindow] { mainWindow.AudioOut().PlayClick("WClick"); };
  Notice().PlayClick = click;
  about = new TFormAbout(backdrop, form);
  about->SetPlayClick(click);
  name = new TFormName(backdrop, form);
  name->SetPlayClick(click);
  options = new TFormOpt(backdrop, form);
  options->SetPlayClick(click);
  champions = new TFormCh(backdrop, form);
  champions->SetPlayClick(click);
  reward = new TFormBullet(backdrop, form);
  reward->SetPlayClick(click);
  options->onLanguageChanged = [&mainWindow] { mainWindow.ApplyLanguage(); };
  ClubWindowsUi().PlayClick = click;
  ClubWindowsUi().ProgramFolder = form->Folder();
}

}  // namespace vellory
