// Entry point of Vellory.
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <cstdio>

#include "club/appconfig.h"
#include "platform/fonts.h"
#include "platform/resources.h"

namespace vellory {
int RunControlsDemo();
int RunWindowsDemo();
}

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

  // The main window arrives with the game; until then show the menu backdrop.
  QLabel window;
  window.setWindowTitle("Vellory");
  window.setFixedSize(960, 540);
  window.setPixmap(QPixmap::fromImage(vellory::platform::LoadImageResource("BGMenu")));
  window.show();
  return app.exec();
}
