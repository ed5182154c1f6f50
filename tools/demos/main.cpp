// Entry point of vellory-demos: the game's controls and windows, for people to
// look at and for screenshots. A tool of the build tree, never installed.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "demooptions.h"
#include "demos.h"

#include "club/protocol/appconfig.h"
#include "platform/assets/fonts.h"
#include "platform/assets/resources.h"
#include "platform/core/system.h"

int main(int argc, char** argv) {
  using Mode = vellory::demos::DemoLine::Mode;
  const vellory::demos::DemoLine line =
      vellory::demos::ParseDemoLine(std::vector<std::string>(argv, argv + argc));
  if (line.mode == Mode::Help) {
    std::fputs(vellory::demos::DemoHelpText().c_str(), stdout);
    return 0;
  }
  if (line.mode == Mode::Error) {
    std::fprintf(stderr, "vellory-demos: %s\n", line.error.c_str());
    return 2;
  }
  QApplication app(argc, argv);
  vellory::platform::InstallFontSubstitutions();
  if (!vellory::platform::RegisterEmbeddedAssets()) {
    std::fputs("vellory-demos: the program's resources are damaged\n", stderr);
    return 1;
  }
  // The game's settings, so that the club demo enciphers with the same keys.
  std::string problems;
  vellory::LoadConfigFile(vellory::platform::ShippedFile(vellory::platform::ProgramFolder(), "vellory.conf").toStdString(),
                          vellory::MutableConfig(), &problems);
  if (!problems.empty()) std::fputs(problems.c_str(), stderr);

  const auto text = [](const std::string& s) { return QString::fromStdString(s); };
  switch (line.mode) {
    case Mode::Controls: return vellory::RunControlsDemo(text(line.screenshot));
    case Mode::Windows: return vellory::RunWindowsDemo(text(line.screenshotDir));
    default: return vellory::RunClubDemo(line.clubPort, text(line.photoDir), text(line.screenshotDir));
  }
}
