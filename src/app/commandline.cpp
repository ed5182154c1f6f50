#include "app/commandline.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vellory {

namespace {

// Options of the toolkit that QApplication takes out of the arguments itself.
constexpr std::array<std::string_view, 11> kToolkitWithValue = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-display", "-style",
    "-stylesheet", "-qwindowgeometry", "-qwindowtitle", "-qwindowicon", "-session"};
constexpr std::array<std::string_view, 5> kToolkitFlags = {"-reverse", "-nograb", "-dograb", "-sync", "-widgetcount"};
// The demos' own options, each with a value.
constexpr std::array<std::string_view, 3> kDemoWithValue = {"--club-port", "--photo-dir", "--screenshot-dir"};

template <size_t N>
bool OneOf(const std::array<std::string_view, N>& names, std::string_view arg) {
  return std::find(names.begin(), names.end(), arg) != names.end();
}

CommandLine Refuse(std::string error) {
  CommandLine c;
  c.mode = CommandLine::Mode::Error;
  c.error = std::move(error);
  return c;
}

// What a user typed, made safe for one line of a terminal.
std::string Shown(std::string_view arg) {
  std::string shown;
  for (char c : arg.substr(0, 60)) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  return shown;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  bool help = false, version = false, mute = false, fullscreen = false;
  std::vector<CommandLine::Mode> demos;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") help = true;
    else if (arg == "--version") version = true;
    else if (arg == "--mute") mute = true;
    else if (arg == "--fullscreen") fullscreen = true;
    else if (arg == "--demo-controls") demos.push_back(CommandLine::Mode::DemoControls);
    else if (arg == "--demo-windows") demos.push_back(CommandLine::Mode::DemoWindows);
    else if (arg == "--demo-club") demos.push_back(CommandLine::Mode::DemoClub);
    else if (arg == "--demo-game") demos.push_back(CommandLine::Mode::DemoGame);
    else if (OneOf(kToolkitFlags, arg)) continue;
    else if (OneOf(kToolkitWithValue, arg) || OneOf(kDemoWithValue, arg)) {
      if (i + 1 >= args.size()) return Refuse("option '" + Shown(arg) + "' needs a value");
      ++i;
    } else {
      return Refuse("unknown option '" + Shown(arg) + "' (vellory --help lists the options)");
    }
  }
  CommandLine line;
  line.mute = mute;
  line.fullscreen = fullscreen;
  // Help and version answer whatever else the line holds.
  if (help) line.mode = CommandLine::Mode::Help;
  else if (version) line.mode = CommandLine::Mode::Version;
  else if (demos.size() > 1) return Refuse("only one demo at a time");
  else if (!demos.empty()) line.mode = demos.front();
  return line;
}

std::string HelpText() {
  return "Usage: vellory [OPTION]\n"
         "A shooting gallery on a lake, and the client of its games club.\n"
         "\n"
         "  -h, --help        show this help and exit\n"
         "      --version     show the version and exit\n"
         "      --mute        start with every sound off (M switches them on and off)\n"
         "      --fullscreen  start full screen (F11 or Alt+Enter switches)\n"
         "\n"
         "For looking at the windows:\n"
         "      --demo-controls                 the skinned controls\n"
         "      --demo-windows [--screenshot-dir D]\n"
         "                                      the small windows; with D, saves them there\n"
         "      --demo-club --club-port N [--photo-dir D] [--screenshot-dir S]\n"
         "                                      the club windows over a club server on\n"
         "                                      127.0.0.1:N\n"
         "      --demo-game                     plays one game by itself, enters its\n"
         "                                      result in the champions table and quits\n"
         "\n"
         "Settings are read from vellory.conf beside the program (see README).\n";
}

std::string VersionText() { return "Vellory " VELLORY_VERSION "\n"; }

}  // namespace vellory
