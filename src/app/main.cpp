// Entry point of Vellory.
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <cstdio>

#include "app/form1.h"
#include "app/menuwindows.h"
#include "app/processsignals.h"
#include "club/protocol/appconfig.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/assets/fonts.h"
#include "platform/assets/resources.h"

namespace vellory {
int RunControlsDemo();
int RunWindowsDemo();
int RunClubDemo();
}

int main(int argc, char** argv) {
  vellory::IgnoreFileSizeSignal();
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
  if (app.arguments().contains("--demo-club")) return vellory::RunClubDemo();

  app.setApplicationName("Vellory");
  vellory::platform::SystemClock clock;
  vellory::platform::SystemRandom random;
  vellory::TForm1 form(clock, random);
  vellory::WireWindows(form);
  form.show();
  return app.exec();
}
