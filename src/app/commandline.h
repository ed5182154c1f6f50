// The program's command line, read before anything else starts, so that
// --help, --version and a mistyped option answer without a display.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellory {

struct CommandLine {
  enum class Mode { Game, Help, Version, DemoGame, Error };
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

// How many arguments a toolkit option takes up with its value (2), alone (1),
// or 0 for an argument that is none of the toolkit's. Shared with the tools'
// command lines, which pass the same options.
int ToolkitOptionLength(std::string_view arg);
// What a user typed, made safe for one line of a terminal.
std::string ShownArgument(std::string_view arg);

}  // namespace vellory
