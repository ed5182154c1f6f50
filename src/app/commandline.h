// The program's command line, read before anything else starts, so that
// --help, --version and a mistyped option answer without a display.
#pragma once

#include <string>
#include <vector>

namespace vellory {

struct CommandLine {
  enum class Mode { Game, Help, Version, DemoControls, DemoWindows, DemoClub, DemoGame, Error };
  Mode mode = Mode::Game;
  bool mute = false;        // the game starts with every sound off
  bool fullscreen = false;  // the main window starts full screen
  std::string error;  // Mode::Error: one line, without the program's name
};

// `args` as main receives them, the program's name first. The toolkit's own
// options (-platform NAME, -display D, -style S, ...) pass untouched.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string HelpText();
std::string VersionText();

}  // namespace vellory
