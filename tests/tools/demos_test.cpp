// vellory-demos: its command line, and each demo's documented options run for
// real on the offscreen platform, down to the pictures they save.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <QImage>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "demooptions.h"
#include "support/club_server.h"

namespace vellory::demos {
namespace {

namespace fs = std::filesystem;
using Mode = DemoLine::Mode;

// Runs whole command lines through ParseDemoLine without starting a program. Help wins even after
// a demo was chosen, options may stand before or after the demo they belong to, and Qt's own
// options such as -platform and -reverse pass. A refused line is compared by its full message, so
// rewording an error means changing this table.
TEST(DemoLine, ReadsEachDemoWithItsOwnOptionsAndRefusesTheRest) {
  struct Case {
    std::vector<std::string> args;
    Mode mode;
    std::string error;
  };
  const Case cases[] = {
      {{"vellory-demos", "--help"}, Mode::Help, ""},
      {{"vellory-demos", "--club", "-h"}, Mode::Help, ""},
      {{"vellory-demos", "--controls"}, Mode::Controls, ""},
      {{"vellory-demos", "--screenshot", "c.png", "--controls"}, Mode::Controls, ""},
      {{"vellory-demos", "--windows", "--screenshot-dir", "d"}, Mode::Windows, ""},
      {{"vellory-demos", "--club", "--club-port", "5000", "--photo-dir", "p", "--screenshot-dir", "s"}, Mode::Club, ""},
      {{"vellory-demos", "-platform", "offscreen", "--controls", "-reverse"}, Mode::Controls, ""},
      {{"vellory-demos"}, Mode::Error, "choose a demo: --controls, --windows or --club (vellory-demos --help)"},
      {{"vellory-demos", "--controls", "--windows"}, Mode::Error, "only one demo at a time"},
      // An option of another demo is a mistake, not something to ignore.
      {{"vellory-demos", "--controls", "--screenshot-dir", "d"}, Mode::Error, "--controls takes no --screenshot-dir"},
      {{"vellory-demos", "--windows", "--screenshot", "w.png"}, Mode::Error, "--windows takes no --screenshot"},
      {{"vellory-demos", "--windows", "--club-port", "5000"}, Mode::Error, "--windows takes no --club-port"},
      {{"vellory-demos", "--club", "--photo-dir", "p"}, Mode::Error,
       "--club wants --club-port N, a club server on 127.0.0.1:N (1 to 65535)"},
      {{"vellory-demos", "--club", "--club-port", "70000"}, Mode::Error,
       "--club wants --club-port N, a club server on 127.0.0.1:N (1 to 65535)"},
      {{"vellory-demos", "--club", "--club-port", "50x"}, Mode::Error,
       "--club wants --club-port N, a club server on 127.0.0.1:N (1 to 65535)"},
      {{"vellory-demos", "--controls", "--screenshot"}, Mode::Error, "option '--screenshot' needs a value"},
      {{"vellory-demos", "--controls", "--screenshot", ""}, Mode::Error, "option '--screenshot' needs a value"},
      {{"vellory-demos", "--controls", "-platform"}, Mode::Error, "option '-platform' needs a value"},
      // The game's options are the game's.
      {{"vellory-demos", "--demo-controls"}, Mode::Error,
       "unknown option '--demo-controls' (vellory-demos --help lists the options)"},
  };
  for (const Case& c : cases) {
    // The trace names the command line of a failing row; the quotes keep the row with an empty
    // argument distinguishable from the one where the value is missing.
    std::string line;
    for (const std::string& a : c.args) line += "'" + a + "' ";
    SCOPED_TRACE(line);
    const DemoLine parsed = ParseDemoLine(c.args);
    EXPECT_EQ(parsed.mode, c.mode);
    EXPECT_EQ(parsed.error, c.error);
  }
  // The table compares only mode and error, so the values the options carry are checked separately
  // here.
  const DemoLine club = ParseDemoLine({"vellory-demos", "--club", "--club-port", "5000", "--photo-dir", "p",
                                       "--screenshot-dir", "s"});
  EXPECT_EQ(club.clubPort, 5000);
  EXPECT_EQ(club.photoDir, "p");
  EXPECT_EQ(club.screenshotDir, "s");
  EXPECT_EQ(ParseDemoLine({"vellory-demos", "--controls", "--screenshot", "c.png"}).screenshot, "c.png");
}

// The real executable on the test's platform; a scratch folder per test.
class DemosRun : public ::testing::Test {
 protected:
  // The folder carries the running test's name, so tests of this fixture running in parallel
  // processes don't share one. Leftovers of an aborted run go first, because an old picture could
  // pass for a new one.
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("demos-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the demos executable through the shell and returns its exit code. The arguments are
  // pasted in as they are, so callers put paths in single quotes themselves. Each run overwrites
  // the files out and err, so read them before the next run.
  int Run(const std::string& arguments) {
    const std::string command = "'" VELLORY_DEMOS "' " + arguments + " >'" + (dir_ / "out").string() + "' 2>'" +
                                (dir_ / "err").string() + "'";
    // std::system returns a wait status, not the exit code, which has to be unpacked from it. When
    // the shell could not be started or was ended by a signal, the result is -1, which matches
    // none of the codes expected below.
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  // A file that can't be opened gives an empty string, so a search in it fails in the test instead
  // of here.
  std::string Slurp(const std::string& name) const {
    std::ifstream in(dir_ / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A missing or unreadable file gives a null picture; check for that before reading pixels.
  QImage Picture(const std::string& name) const { return QImage(QString::fromStdString((dir_ / name).string())); }

  fs::path dir_;
};

// Help ends with 0 and goes to standard output; a bad command line ends with 2 and goes to
// standard error, with the program's name before the parser's message. --windows doesn't take
// --screenshot at all, yet the missing value is what gets reported.
TEST_F(DemosRun, AnswersInTheTerminalWithoutADisplay) {
  EXPECT_EQ(Run("--help"), 0);
  EXPECT_NE(Slurp("out").find("--screenshot FILE"), std::string::npos);
  EXPECT_EQ(Run("--windows --screenshot"), 2);
  EXPECT_EQ(Slurp("err"), "vellory-demos: option '--screenshot' needs a value\n");
}

TEST_F(DemosRun, ControlsDemoSavesTheWindowsPicture) {
  const fs::path shot = dir_ / "controls.png";
  ASSERT_EQ(Run("--controls --screenshot '" + shot.string() + "'"), 0) << Slurp("err");
  const QImage picture = Picture("controls.png");
  // Stops the test here, as the size and pixel checks below mean nothing on a null picture.
  ASSERT_FALSE(picture.isNull()) << "no picture at " << shot;
  EXPECT_EQ(picture.size(), QSize(960, 540));
  // A window drawn, not an empty grab: the backdrop and the controls differ.
  EXPECT_NE(picture.pixel(20, 20), picture.pixel(480, 400));
}

// The folder `missing` is never created, so the save has to fail. The exit code is then 1,
// distinct from the 2 of a bad command line.
TEST_F(DemosRun, ControlsDemoSaysWhenThePictureCannotBeWritten) {
  EXPECT_EQ(Run("--controls --screenshot '" + (dir_ / "missing" / "c.png").string() + "'"), 1);
  EXPECT_NE(Slurp("err").find("cannot write"), std::string::npos);
}

// Seven windows in two languages make fourteen files, from champions-en.png to notice-wide-ru.png.
// The checks inside the loops don't stop the test, so one run lists all the missing pictures.
TEST_F(DemosRun, WindowsDemoSavesEachWindowInBothLanguages) {
  ASSERT_EQ(Run("--windows --screenshot-dir '" + dir_.string() + "'"), 0) << Slurp("err");
  for (const char* window : {"champions", "options", "reward", "about", "name", "notice", "notice-wide"})
    for (const char* language : {"en", "ru"}) {
      const std::string name = std::string(window) + "-" + language + ".png";
      const QImage picture = Picture(name);
      EXPECT_FALSE(picture.isNull()) << name;
      EXPECT_GT(picture.width(), 100) << name;
    }
}

// Over the real club server, as the help says to start it.
TEST_F(DemosRun, ClubDemoSavesEveryClubWindowOverTheServer) {
  // The server has to be up before the demo starts, since its port goes into the demo's command
  // line. It is destroyed at the end of the test, after the last look into its folder.
  testing::ClubServer server(VELLORY_CLUB_EXECUTABLE, {"--rated-game-seconds", "1"});
  ASSERT_TRUE(server.Running()) << server.error();
  // The demo gets this folder as its --photo-dir, and the last check looks for the chairman's
  // photo in it.
  const fs::path photos = server.dir() / "photos";
  fs::create_directories(photos);
  ASSERT_EQ(Run("--club --club-port " + std::to_string(server.port()) + " --photo-dir '" + photos.string() +
                "' --screenshot-dir '" + dir_.string() + "'"),
            0)
      << Slurp("err");
  // Only the start and the extension of each file name are fixed. rfind with position 0 can match
  // at the very start only, so a file called my-stat-1.png would not count for "stat-".
  for (const char* name : {"club-out-", "club-in-", "profile-", "wtt-list-", "wtt-send-", "stat-"}) {
    bool found = false;
    for (const auto& entry : fs::directory_iterator(dir_))
      found = found || (entry.path().filename().string().rfind(name, 0) == 0 && entry.path().extension() == ".png");
    EXPECT_TRUE(found) << "no " << name << "*.png";
  }
  EXPECT_TRUE(fs::exists(photos / "Marlowe.jpg")) << "the chairman got no photo";
}

}  // namespace
}  // namespace vellory::demos
