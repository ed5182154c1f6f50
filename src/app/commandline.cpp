/*
 * Turns the program's arguments into one CommandLine value and holds the texts for help and
 * version. ParseCommandLine walks the arguments once, asks ToolkitOptionLength how many to step
 * over for a toolkit option, and leaves through Refuse at the first one it cannot accept. Nothing
 * here prints or exits; the caller acts on the returned mode.
 */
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

template <size_t N>
bool OneOf(const std::array<std::string_view, N>& names, std::string_view arg) {
  // Whole-string comparison: "-style" matches, while "-style=x" does not and ends up refused as
  // unknown.
  return std::find(names.begin(), names.end(), arg) != names.end();
}

// Starts from a fresh CommandLine, so flags read before the bad option are not carried along.
CommandLine Refuse(std::string error) {
  CommandLine c;
  c.mode = CommandLine::Mode::Error;
  c.error = std::move(error);
  return c;
}

}  // namespace

int ToolkitOptionLength(std::string_view arg) {
  if (OneOf(kToolkitFlags, arg)) return 1;
  return OneOf(kToolkitWithValue, arg) ? 2 : 0;
}

std::string ShownArgument(std::string_view arg) {
  std::string shown;
  // Without the cast, bytes from 0x80 up would be negative where char is signed and would turn
  // into '?'.
  for (char c : arg.substr(0, 60)) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  return shown;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  bool help = false, version = false, mute = false, fullscreen = false;
  bool demo = false;
  // Starts at 1 because args[0] is the program's name; an empty list simply gives the defaults.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") help = true;
    else if (arg == "--version") version = true;
    else if (arg == "--mute") mute = true;
    else if (arg == "--fullscreen") fullscreen = true;
    else if (arg == "--demo-game") demo = true;
    else if (const int skip = ToolkitOptionLength(arg)) {
      // With "vellory -style", i is 1, skip 2 and the size 2: 3 > 2, so the value is missing.
      if (i + skip > args.size()) return Refuse("option '" + ShownArgument(arg) + "' needs a value");
      // The loop's own ++i covers the option itself, so only its value is added here; that value
      // is never examined, even if it looks like an option.
      i += skip - 1;
    } else {
      return Refuse("unknown option '" + ShownArgument(arg) + "' (vellory --help lists the options)");
    }
  }
  CommandLine line;
  line.mute = mute;
  line.fullscreen = fullscreen;
  // Help and version answer whatever else the line holds.
  if (help) line.mode = CommandLine::Mode::Help;
  else if (version) line.mode = CommandLine::Mode::Version;
  else if (demo) line.mode = CommandLine::Mode::DemoGame;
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
         "      --demo-game   play one game by itself, enter its result in the\n"
         "                    champions table and quit\n"
         "\n"
         "Settings are read from vellory.conf beside the program (see README).\n";
}

std::string VersionText() { return "Vellory " VELLORY_VERSION "\n"; }

}  // namespace vellory
