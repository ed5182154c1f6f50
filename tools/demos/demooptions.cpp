/*
 * Turns the argument list into a single DemoLine, or into an Error line that holds the first
 * complaint. A scan over the arguments collects the demos, the option values and the port, and
 * refuses unknown options and missing values on the spot. Whatever depends on the chosen demo is
 * checked after the scan, so options may stand before or after the demo they belong to.
 */
#include "demooptions.h"

#include <charconv>
#include <string_view>

#include "app/commandline.h"

namespace vellory::demos {

namespace {

DemoLine Refuse(std::string error) {
  DemoLine d;
  d.mode = DemoLine::Mode::Error;
  d.error = std::move(error);
  return d;
}

using Mode = DemoLine::Mode;

// Which demos take a value option: a value given to a demo that has no use for
// it is refused rather than ignored, so a typo never passes as a run.
struct ValueOption {
  std::string_view name;
  // Points to the DemoLine member that receives the value, so one assignment in ParseDemoLine
  // serves every row of the table.
  std::string DemoLine::*field;
  // The demos that accept the option; when there is just one, it is written twice.
  Mode mode1, mode2;
};
const ValueOption kValueOptions[] = {
    {"--screenshot", &DemoLine::screenshot, Mode::Controls, Mode::Controls},
    {"--screenshot-dir", &DemoLine::screenshotDir, Mode::Windows, Mode::Club},
    {"--photo-dir", &DemoLine::photoDir, Mode::Club, Mode::Club},
};

// Any mode other than Controls and Windows comes out as --club, so call this only with the mode of
// a chosen demo.
const char* NameOf(Mode mode) {
  switch (mode) {
    case Mode::Controls: return "--controls";
    case Mode::Windows: return "--windows";
    default: return "--club";
  }
}

}  // namespace

DemoLine ParseDemoLine(const std::vector<std::string>& args) {
  bool help = false;
  std::vector<Mode> demos;
  std::vector<std::pair<const ValueOption*, std::string>> values;
  std::string port;
  bool portGiven = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") help = true;
    else if (arg == "--controls") demos.push_back(Mode::Controls);
    else if (arg == "--windows") demos.push_back(Mode::Windows);
    else if (arg == "--club") demos.push_back(Mode::Club);
    else if (const int skip = ToolkitOptionLength(arg)) {
      // The length counts the option itself: with skip = 2 at i = 3 there must be at least 5
      // arguments. The step below then moves i to 4, and the loop's own increment to 5.
      if (i + skip > args.size()) return Refuse("option '" + ShownArgument(arg) + "' needs a value");
      i += skip - 1;
    } else {
      const ValueOption* option = nullptr;
      for (const ValueOption& o : kValueOptions)
        if (o.name == arg) option = &o;
      // --club-port is not in the table because its value ends up as a number, not in a string
      // member.
      if (!option && arg != "--club-port")
        return Refuse("unknown option '" + ShownArgument(arg) + "' (vellory-demos --help lists the options)");
      // The next argument is taken as the value whatever it looks like, so "--screenshot --help"
      // names a file called --help.
      if (i + 1 >= args.size()) return Refuse("option '" + ShownArgument(arg) + "' needs a value");
      if (option) values.emplace_back(option, args[++i]);
      else port = args[++i], portGiven = true;
    }
  }
  // Help wins over a missing or doubled demo, but not over an error that already ended the scan. A
  // fresh DemoLine has Mode::Help.
  if (help) return DemoLine{};
  if (demos.empty()) return Refuse("choose a demo: --controls, --windows or --club (vellory-demos --help)");
  // Naming the same demo twice is refused too.
  if (demos.size() > 1) return Refuse("only one demo at a time");
  DemoLine line;
  line.mode = demos.front();
  for (const auto& [option, value] : values) {
    if (option->mode1 != line.mode && option->mode2 != line.mode)
      return Refuse(std::string(NameOf(line.mode)) + " takes no " + std::string(option->name));
    if (value.empty()) return Refuse("option '" + std::string(option->name) + "' needs a value");
    // When an option is repeated, the last value stays.
    line.*(option->field) = value;
  }
  if (portGiven && line.mode != Mode::Club) return Refuse(std::string(NameOf(line.mode)) + " takes no --club-port");
  if (line.mode == Mode::Club) {
    int n = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), n);
    // The whole text must be a number in range: "80x" stops before its end, "70000" is above
    // 65535, and an empty text or one too big for an int sets ec.
    if (!portGiven || ec != std::errc() || end != port.data() + port.size() || n <= 0 || n > 65535)
      return Refuse("--club wants --club-port N, a club server on 127.0.0.1:N (1 to 65535)");
    line.clubPort = n;
  }
  return line;
}

std::string DemoHelpText() {
  return "Usage: vellory-demos DEMO [OPTION]...\n"
         "The game's controls and windows, for people to look at.\n"
         "\n"
         "  -h, --help                     show this help and exit\n"
         "      --controls [--screenshot FILE]\n"
         "                                 the skinned buttons and gradient labels; with\n"
         "                                 FILE, saves the window's picture there and quits\n"
         "      --windows [--screenshot-dir DIR]\n"
         "                                 the small windows of the game; with DIR, saves\n"
         "                                 each in both languages there and quits\n"
         "      --club --club-port N [--photo-dir DIR] [--screenshot-dir DIR]\n"
         "                                 fills a club server on 127.0.0.1:N (started with\n"
         "                                 --rated-game-seconds 1) with a sample club, logs\n"
         "                                 in and opens the club window; --photo-dir is the\n"
         "                                 server's photo folder (the chairman's photo);\n"
         "                                 with --screenshot-dir, saves every club window\n"
         "                                 and tab, logged out and in, in both languages\n"
         "\n"
         "Settings are read from vellory.conf beside the program, as the game's.\n";
}

}  // namespace vellory::demos
