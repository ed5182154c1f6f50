/*
 * Checks the command line at two levels. ParseCommandLine is called directly on argument lists to
 * pin the mode, the error text and the mute and fullscreen flags it returns. The built program is
 * then run through a shell to pin what a terminal user gets: exit status, standard output and
 * standard error. The two levels meet in the unknown-option message, which the program prints
 * after its own name and a colon.
 */
#include "app/commandline.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vellory {
namespace {

using Mode = CommandLine::Mode;

TEST(CommandLine, ReadsEachOptionAndRefusesTheRest) {
  struct Case {
    std::vector<std::string> args;
    Mode mode;
    std::string error;
  };
  // The program's name comes first in every row, as in argv. In the last row the escape byte and
  // the newline each become one '?', while the printable "[2J" between them stays, which gives
  // '--x?[2J?'.
  const Case cases[] = {
      {{"vellory"}, Mode::Game, ""},
      {{"vellory", "--help"}, Mode::Help, ""},
      {{"vellory", "-h"}, Mode::Help, ""},
      {{"vellory", "--version"}, Mode::Version, ""},
      // Help answers whatever else the line holds, but a typo still counts.
      {{"vellory", "--version", "--help"}, Mode::Help, ""},
      {{"vellory", "--demo-game", "--help"}, Mode::Help, ""},
      {{"vellory", "--help", "--bogus"}, Mode::Error, "unknown option '--bogus' (vellory --help lists the options)"},
      {{"vellory", "--demo-game", "--fullscreen"}, Mode::DemoGame, ""},
      {{"vellory", "--demo-game", "--demo-game"}, Mode::DemoGame, ""},
      // The looking-at demos are vellory-demos', not the shipped program's.
      {{"vellory", "--demo-controls"}, Mode::Error, "unknown option '--demo-controls' (vellory --help lists the options)"},
      {{"vellory", "--demo-club", "--club-port", "5000"}, Mode::Error, "unknown option '--demo-club' (vellory --help lists the options)"},
      {{"vellory", "--screenshot-dir", "d"}, Mode::Error, "unknown option '--screenshot-dir' (vellory --help lists the options)"},
      // The toolkit's own options pass, with their values.
      {{"vellory", "-platform", "offscreen", "-reverse"}, Mode::Game, ""},
      {{"vellory", "-platform"}, Mode::Error, "option '-platform' needs a value"},
      {{"vellory", "-display"}, Mode::Error, "option '-display' needs a value"},
      // A value is never read as an option, nor a stray word as a value.
      {{"vellory", "-style", "--help"}, Mode::Game, ""},
      {{"vellory", "save"}, Mode::Error, "unknown option 'save' (vellory --help lists the options)"},
      {{"vellory", "--mute=yes"}, Mode::Error, "unknown option '--mute=yes' (vellory --help lists the options)"},
      // What the terminal shows of a typed option is one plain line.
      {{"vellory", "--x\x1b[2J\n"}, Mode::Error, "unknown option '--x?[2J?' (vellory --help lists the options)"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const CommandLine parsed = ParseCommandLine(c.args);
    EXPECT_EQ(parsed.mode, c.mode);
    // Compared on accepted lines too, so a parse that succeeds must leave the error empty.
    EXPECT_EQ(parsed.error, c.error);
  }
}

TEST(CommandLine, MuteAndFullscreenGoWithTheGameAndTheDemoGame) {
  EXPECT_TRUE(ParseCommandLine({"vellory", "--mute"}).mute);
  EXPECT_EQ(ParseCommandLine({"vellory", "--mute"}).mode, Mode::Game);
  EXPECT_TRUE(ParseCommandLine({"vellory", "--demo-game", "--mute"}).mute);
  EXPECT_FALSE(ParseCommandLine({"vellory"}).mute);
  const CommandLine both = ParseCommandLine({"vellory", "--fullscreen", "--mute"});
  EXPECT_TRUE(both.fullscreen);
  EXPECT_TRUE(both.mute);
  EXPECT_EQ(both.mode, Mode::Game);
  EXPECT_FALSE(ParseCommandLine({"vellory", "--mute"}).fullscreen);
}

// The real program, without a display: what a user sees in a terminal.
struct ProgramRun {
  // Stays -1 unless the command exits normally, so it can't be mistaken for a real exit code.
  int status = -1;
  std::string out, err;
};

// The arguments go into the shell command unquoted, so the shell splits them into words and acts
// on its special characters. Both output files are overwritten by the next run, which is why their
// text is read into the result before returning.
ProgramRun RunProgram(const std::string& arguments) {
  const std::string out = testing::TempDir() + "/vellory-out.txt", err = testing::TempDir() + "/vellory-err.txt";
  // With both display variables removed and the xcb platform requested, a program that connected
  // to a display before answering would fail here.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb '" VELLORY_PROGRAM "' " +
                              arguments + " >" + out + " 2>" + err;
  ProgramRun run;
  const int raw = std::system(command.c_str());
  // std::system returns a wait status, not the exit code, so the 2 expected for a bad option has
  // to be unpacked first.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  // A file that can't be opened reads as an empty string, the same as a run that printed nothing.
  auto slurp = [](const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  run.out = slurp(out);
  run.err = slurp(err);
  return run;
}

TEST(CommandLine, AnswersInTheTerminalWithoutADisplay) {
  const ProgramRun help = RunProgram("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--version"), std::string::npos);
  EXPECT_EQ(help.err, "");
  EXPECT_NE(help.out.find("--demo-game"), std::string::npos);
  EXPECT_EQ(help.out.find("--demo-controls"), std::string::npos) << "the shipped program lists a tool's demo";

  const ProgramRun version = RunProgram("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "Vellory 2.2\n");

  // A refusal differs from an answer in both channels: status 2 instead of 0, and text on standard
  // error with standard output left empty.
  const ProgramRun bogus = RunProgram("--fulscreen");
  EXPECT_EQ(bogus.status, 2);
  EXPECT_EQ(bogus.out, "");
  EXPECT_EQ(bogus.err, "vellory: unknown option '--fulscreen' (vellory --help lists the options)\n");
}

}  // namespace
}  // namespace vellory
