// Entry point of Vellory.
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <cstdio>
#include <string>
#include <vector>

#include "app/commandline.h"
#include "app/mainwindow.h"
#include "app/menuwindows.h"
#include "app/processsignals.h"
#include "club/protocol/appconfig.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/system.h"
#include "platform/assets/fonts.h"
#include "platform/assets/resources.h"

namespace vellory {
int RunGameDemo(bool muted);  // demogame.cpp
}

int main(int argc, char** argv) {
  using Mode = vellory::CommandLine::Mode;
  const vellory::CommandLine line = vellory::ParseCommandLine(std::vector<std::string>(argv, argv + argc));
  // These three answers are given before QApplication exists, so they work without a display; a
  // bad command line exits with 2.
  switch (line.mode) {
    case Mode::Help: std::fputs(vellory::HelpText().c_str(), stdout); return 0;
    case Mode::Version: std::fputs(vellory::VersionText().c_str(), stdout); return 0;
    case Mode::Error: std::fprintf(stderr, "vellory: %s\n", line.error.c_str()); return 2;
    default: break;
  }
  vellory::IgnoreFileSizeSignal();
  QApplication app(argc, argv);
  vellory::platform::InstallFontSubstitutions();
  // Runs after QApplication is built, because the message box needs one.
  if (!vellory::platform::RegisterEmbeddedAssets()) {
    QMessageBox::critical(nullptr, "Vellory", "The program's resources are damaged.");
    return 1;
  }
  std::string problems;
  // Beside the program, or in the shared data folder of an installed copy.
  vellory::LoadConfigFile(vellory::platform::ShippedFile(vellory::platform::ProgramFolder(), "vellory.conf").toStdString(),
                          vellory::MutableConfig(), &problems);
  // Configuration problems are only printed; the run goes on with whatever MutableConfig() then
  // holds.
  if (!problems.empty()) std::fputs(problems.c_str(), stderr);

  // The demo game leaves here, before any of the main window's objects are built.
  if (line.mode == Mode::DemoGame) return vellory::RunGameDemo(line.mute);

  app.setApplicationName("Vellory");
  // The form keeps references to clock and random, so both are declared before it: locals are
  // destroyed in reverse order and these must outlive it.
  vellory::platform::SystemClock clock;
  vellory::platform::SystemRandom random;
  vellory::MenuWindows windows;
  vellory::TForm1 form(clock, random, {}, windows.Hooks());
  // Done in two steps, since the form takes its hooks from windows and Create in turn needs the
  // finished form.
  windows.Create(form);
  if (line.mute) form.SetMuted(true);
  form.show();
  if (line.fullscreen) form.SetFullScreen(true);
  return app.exec();
}
