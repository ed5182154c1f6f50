// The command line of vellory-demos, read before anything else starts, so
// that --help and a mistyped option answer without a display.
#pragma once

#include <string>
#include <vector>

namespace vellory::demos {

struct DemoLine {
  enum class Mode { Help, Controls, Windows, Club, Error };
  Mode mode = Mode::Help;
  std::string screenshot;     // controls: the picture file to save, then quit
  std::string screenshotDir;  // windows, club: the folder for every picture
  int clubPort = 0;           // club: the club server on 127.0.0.1
  std::string photoDir;       // club: the server's photo folder
  std::string error;          // Mode::Error: one line, without the program's name
};

// `args` as main receives them, the program's name first. The toolkit's own
// options pass untouched, as they do for the game.
DemoLine ParseDemoLine(const std::vector<std::string>& args);

std::string DemoHelpText();

}  // namespace vellory::demos
