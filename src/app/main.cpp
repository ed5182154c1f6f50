// Entry point of Vellory.
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <cstdio>

#include "app/form1.h"
#include "app/mainstate.h"
#include "game/formbullet.h"
#include "game/formopt.h"
#include "platform/system.h"
#include "shell/champions.h"
#include "shell/formabout.h"
#include "shell/formch.h"
#include "club/appconfig.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/fonts.h"
#include "platform/resources.h"

namespace vellory {
int RunControlsDemo();
int RunWindowsDemo();
}

namespace {

// The menu's windows, created once and shown modally when asked for.
void WireWindows(vellory::TForm1& form) {
  using namespace vellory;
  const QImage& backdrop = Main().MenuBackground;
  auto click = [&form] { form.AudioOut().PlayClick("WClick"); };
  auto* options = new TFormOpt(backdrop, &form);
  options->SetPlayClick(click);
  options->onLanguageChanged = [&form] { form.ApplyLanguage(); };
  auto* reward = new TFormBullet(backdrop, &form);
  reward->SetPlayClick(click);
  auto* champions = new TFormCh(backdrop, &form);
  champions->SetPlayClick(click);
  auto* about = new TFormAbout(backdrop, &form);
  about->SetPlayClick(click);
  form.OnOptions = [options] {
    options->SetCartridgeKind(Main().CartridgeKind);
    options->exec();
  };
  form.OnCartridgeReward = [reward] {
    reward->SetCartridgeKind(Main().CartridgeKind);
    reward->exec();
  };
  form.OnChampions = [champions] {
    ChampionRows rows;
    const auto lines = ReadChampionRows(platform::ProgramFolder() + "Vellory.clb");
    for (int i = 0; i < kChampionRows; ++i) rows[i] = {lines[i].name.trimmed(), lines[i].score.trimmed().toInt()};
    champions->SetRows(rows);
    champions->exec();
  };
  form.OnAbout = [about] { about->exec(); };
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  vellory::platform::InstallFontSubstitutions();
  if (!vellory::platform::RegisterEmbeddedAssets()) {
    QMessageBox::critical(nullptr, "Vellory", "The program's resources are damaged.");
    return 1;
  }
  std::string problems;
  vellory::LoadConfigFile(QCoreApplication::applicationDirPath().toStdString() + "/vellory.conf",
                          vellory::MutableConfig(), &problems);
  if (!problems.empty()) std::fputs(problems.c_str(), stderr);

  if (app.arguments().contains("--demo-controls")) return vellory::RunControlsDemo();
  if (app.arguments().contains("--demo-windows")) return vellory::RunWindowsDemo();

  app.setApplicationName("Vellory");
  vellory::platform::SystemClock clock;
  vellory::platform::SystemRandom random;
  vellory::TForm1 form(clock, random);
  WireWindows(form);
  form.show();
  return app.exec();
}
