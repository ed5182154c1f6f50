#include "app/menuwindows.h"

#include "app/mainwindow.h"
#include "app/mainstate.h"
#include "club/session.h"
#include "clubui/clubrequests.h"
#include "clubui/clubwindow.h"
#include "clubui/worldtoptenwindow.h"
#include "clubui/worldsubmissionwindow.h"
#include "clubui/statisticswindow.h"
#include "game/rewardwindow.h"
#include "game/optionswindow.h"
#include "shell/champions.h"
#include "shell/aboutwindow.h"
#include "shell/championswindow.h"
#include "ui/noticewindow.h"
#include "shell/namewindow.h"
#include "shell/settings.h"

namespace vellory {

MenuWindows WireWindows(TForm1& form) {
  const QImage& backdrop = Main().MenuBackground;
  auto click = [&form] { form.AudioOut().PlayClick("WClick"); };
  Notice().PlayClick = click;
  auto* about = new TFormAbout(backdrop, &form);
  about->SetPlayClick(click);
  auto* name = new TFormName(backdrop, &form);
  name->SetPlayClick(click);
  auto* options = new TFormOpt(backdrop, &form);
  options->SetPlayClick(click);
  auto* champions = new TFormCh(backdrop, &form);
  champions->SetPlayClick(click);
  auto* reward = new TFormBullet(backdrop, &form);
  reward->SetPlayClick(click);

  // The main window's language pass (at start-up and after a switch in the
  // options window) re-labels the options window too.
  options->onLanguageChanged = [&form] { form.ApplyLanguage(); };
  form.OnApplyLanguage = [options] { options->ApplyLanguage(); };
  form.OnOptions = [options] {
    options->SetCartridgeKind(Settings().CartridgeKind);
    options->exec();
  };
  form.OnCartridgeReward = [reward] {
    reward->SetCartridgeKind(Settings().CartridgeKind);
    reward->exec();
  };
  form.OnNameEntry = [name](const QString& remembered) { return name->Execute(remembered); };
  form.OnChampions = [champions, &form] {
    champions->SetRows(ReadChampionRows(form.ChampionsPath()));
    champions->exec();
  };
  form.OnAbout = [about] { about->exec(); };

  // The club's windows are made afresh each time they open.
  ClubWindowsUi().PlayClick = click;
  ClubWindowsUi().ProgramFolder = form.Folder();
  form.OnClubWindow = [&form](bool openedForNewGame) {
    TFAcc1 window(openedForNewGame, &form);
    window.exec();
  };
  form.OnStatistics = [&form] {
    TFStat window(Main().MenuBackground, &form);
    window.exec();
  };
  form.OnWorldTopTen = [&form] {
    TFormServerRead window(Main().MenuBackground, &form);
    window.exec();
  };
  form.OnWorldTopTenSubmit = [&form] {
    TFormServerWrite window(Main().MenuBackground, &form);
    window.exec();
  };
  return {about, name, options, champions, reward};
}

}  // namespace vellory
