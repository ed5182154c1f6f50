// Holds the module layout's one-way dependencies: reads every #include of
// src/ and server/ and names the file and line of each one that breaks them.
// Also keeps tools/demos out of the shipped program, in its includes and in
// the build files below src/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = VELLORY_SOURCE_DIR;

// The module of an include path or of a path below src/: the longest known
// prefix ("server/" names the club server).
std::string ModuleOf(const std::string& relative) {
  if (relative.rfind("server/", 0) == 0) return "server";
  static const char* const kModules[] = {
      "club/protocol",    "club",      "platform/core", "platform/net", "platform/media",
      "platform/widgets", "platform/assets", "platform", "controls", "ui",
      "shell",            "game",      "clubui",        "app"};
  for (const char* m : kModules) {
    const std::string prefix = std::string(m) + "/";
    if (relative.rfind(prefix, 0) == 0) return m;
  }
  return "";
}

// What each module may include of src/ besides itself. Arrows point one way:
// app -> clubui -> game -> shell -> ui -> controls -> platform; clubui and
// app -> club -> club/protocol; anyone may use club/protocol and platform/core.
const std::map<std::string, std::set<std::string>>& Allowed() {
  static const std::set<std::string> kPlatform = {"platform/core", "platform/net", "platform/media",
                                                  "platform/widgets", "platform/assets", "platform"};
  static const std::map<std::string, std::set<std::string>> allowed = [] {
    auto with = [](std::set<std::string> base, std::initializer_list<const char*> more) {
      for (const char* m : more) base.insert(m);
      return base;
    };
    std::map<std::string, std::set<std::string>> a;
    a["platform/core"] = {"club/protocol"};  // its code page table
    a["platform/net"] = {"platform/core"};
    a["platform/media"] = {"platform/core"};
    a["platform/assets"] = {"platform/core"};
    a["platform/widgets"] = {"platform/core", "platform/assets"};
    a["platform"] = kPlatform;
    a["club/protocol"] = {};
    a["club"] = {"club/protocol", "platform/core", "platform/net"};
    a["controls"] = with(kPlatform, {"club/protocol"});
    a["ui"] = with(kPlatform, {"club/protocol", "controls"});
    a["shell"] = with(kPlatform, {"club/protocol", "controls", "ui"});
    a["game"] = with(kPlatform, {"club/protocol", "controls", "ui", "shell"});
    a["clubui"] = with(kPlatform, {"club/protocol", "club", "controls", "ui", "shell", "game"});
    a["app"] = with(kPlatform, {"club/protocol", "club", "controls", "ui", "shell", "game", "clubui"});
    a["server"] = {"club/protocol"};  // and itself
    return a;
  }();
  return allowed;
}

// Qt Widgets' own headers, by name, as this machine's Qt installs them.
bool IsQtWidgetsHeader(const std::string& name) {
  static const fs::path dir = VELLORY_QT_WIDGETS_DIR;
  return !name.empty() && name[0] == 'Q' && fs::exists(dir / name);
}

// A header of the C++ standard library: a bare lower-case name (<string>,
// <cstdint>); C and POSIX headers end in .h, libraries' live in folders.
bool IsStandardHeader(const std::string& name) { return std::regex_match(name, std::regex("[a-z_0-9]+")); }

// The headers of tools/demos, by file name: a file of the program that names
// one, however its path is written, pulls a demo into the shipped target.
bool IsDemoHeader(const std::string& target) {
  const fs::path name = fs::path(target).filename();
  return target.rfind("tools/", 0) == 0 || (name.extension() == ".h" && fs::exists(kRoot / "tools/demos" / name));
}

// The windows other modules offer the program (every "...window.h" and the
// profile editor).
bool IsWindowHeader(const std::string& target) {
  static const std::regex window(R"((clubui|shell|game)/(\w+window|profileeditor)\.h)");
  return std::regex_match(target, window);
}

// The app/ files that may know the main window: its own files, the program's
// entry points, and the file that opens the windows over it. Its parts (the
// menu screen, the intro, the start-up files, the chains) are handed what
// they need instead.
bool MayIncludeMainWindow(const std::string& file) {
  static const std::set<std::string> files = {"src/app/mainwindow.cpp", "src/app/chainsteps.cpp",
                                              "src/app/gameround.cpp",  "src/app/menuwindows.cpp",
                                              "src/app/main.cpp",       "src/app/demogame.cpp"};
  return files.count(file) > 0;
}

struct Include {
  std::string file;  // relative to the source root
  int line;
  std::string target;
  bool angled;
};

std::vector<Include> IncludesBelow(const fs::path& folder) {
  std::vector<Include> out;
  if (!fs::exists(folder)) return out;
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".hpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
      ++number;
      std::smatch m;
      if (std::regex_search(text, m, include))
        out.push_back({fs::relative(entry.path(), kRoot).string(), number, m[2], m[1] == "<"});
    }
  }
  return out;
}

// The module of a file of the tree: "server", or the module below src/.
std::string ModuleOfFile(const std::string& file) {
  if (file.rfind("server/", 0) == 0) return "server";
  return ModuleOf(file.substr(std::string("src/").size()));
}

// Every break of the rules among these includes, one line each.
std::vector<std::string> Breaks(const std::vector<Include>& includes) {
  std::vector<std::string> breaks;
  auto fail = [&breaks](const Include& inc, const std::string& why) {
    breaks.push_back(inc.file + ":" + std::to_string(inc.line) + ": " + inc.target + ": " + why);
  };
  for (const Include& inc : includes) {
    const std::string from = ModuleOfFile(inc.file);
    if (from.empty()) {
      fail(inc, "file lies in no known module");
      continue;
    }
    if (from != "server" && IsDemoHeader(inc.target)) {
      fail(inc, "the shipped program never includes a demo (tools/demos)");
      continue;
    }
    // A path of the tree counts however it is written.
    if (inc.angled && !ModuleOf(inc.target).empty()) {
      fail(inc, "write paths of the tree in quotes");
      continue;
    }
    if (inc.angled) {
      if (from == "club/protocol" && !IsStandardHeader(inc.target))
        fail(inc, "club/protocol includes only the standard library");
      if (from == "club" && IsQtWidgetsHeader(inc.target)) fail(inc, "club/ includes no Qt Widgets header");
      continue;
    }
    const std::string to = ModuleOf(inc.target);
    if (to.empty()) {
      fail(inc, "include names no module of src/ (write the path from src/)");
      continue;
    }
    if (from == "app" && inc.target == "app/mainwindow.h" && !MayIncludeMainWindow(inc.file)) {
      fail(inc, "a part of the main window never includes the main window");
      continue;
    }
    if (from == "app" && IsWindowHeader(inc.target) && inc.file != "src/app/menuwindows.cpp") {
      fail(inc, "app/ opens the windows of other modules in menuwindows.cpp alone");
      continue;
    }
    if (to == from) continue;
    const auto& allowed = Allowed().at(from);
    if (!allowed.count(to)) fail(inc, from + " may not include " + to);
  }
  return breaks;
}

// The targets that tools/demos/CMakeLists.txt defines.
std::set<std::string> DemoTargets() {
  std::set<std::string> targets;
  std::ifstream in(kRoot / "tools/demos/CMakeLists.txt");
  static const std::regex defined(R"(add_(library|executable)\(\s*([\w-]+))");
  std::string text;
  while (std::getline(in, text)) {
    std::smatch m;
    if (std::regex_search(text, m, defined)) targets.insert(m[2]);
  }
  return targets;
}

// Every line of a build file below src/ that would put a demo into the
// shipped program: a path into tools/, a demo target linked, or a source
// file named relative to `folder` (the file's folder, from the root) that is
// a demo's.
std::vector<std::string> DemoBreaksInBuildFile(const std::string& file, const std::string& folder,
                                               const std::string& text, const std::set<std::string>& demoTargets) {
  std::vector<std::string> breaks;
  static const std::regex word(R"re([^\s()"]+)re");
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    line = line.substr(0, line.find('#'));
    std::string why;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), word); it != std::sregex_iterator() && why.empty(); ++it) {
      std::string token = it->str();
      bool rooted = false;
      for (const char* root : {"${CMAKE_SOURCE_DIR}/", "${PROJECT_SOURCE_DIR}/"})
        if (token.rfind(root, 0) == 0) token = token.substr(std::string(root).size()), rooted = true;
      if (token.rfind("${CMAKE_CURRENT_SOURCE_DIR}/", 0) == 0)
        token = token.substr(std::string("${CMAKE_CURRENT_SOURCE_DIR}/").size());
      if (!rooted && token[0] != '/') token = folder + "/" + token;
      if (fs::path(token).lexically_normal().string().rfind("tools/", 0) == 0)
        why = "names " + it->str() + ", a file of tools/";
    }
    for (const std::string& target : demoTargets)
      if (why.empty() && std::regex_search(line, std::regex("(^|[^\\w-])" + target + "([^\\w-]|$)")))
        why = "names the demo target " + target;
    if (!why.empty()) breaks.push_back(file + ":" + std::to_string(number) + ": " + why);
  }
  return breaks;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::ostringstream out;
  for (const std::string& l : lines) out << "\n  " << l;
  return out.str();
}

}  // namespace

TEST(IncludeRules, SourceTreeKeepsTheLayout) {
  std::vector<Include> includes = IncludesBelow(kRoot / "src");
  ASSERT_GT(includes.size(), 100u) << "no sources found below " << kRoot;
  const std::vector<Include> server = IncludesBelow(kRoot / "server");
  includes.insert(includes.end(), server.begin(), server.end());
  const std::vector<std::string> breaks = Breaks(includes);
  EXPECT_TRUE(breaks.empty()) << breaks.size() << " includes break the layout:" << Joined(breaks);
}

// The demos are a tool of the build tree: no build file below src/ reaches
// them, and their own build file installs nothing.
TEST(IncludeRules, ShippedProgramHoldsNoDemo) {
  const std::set<std::string> demoTargets = DemoTargets();
  ASSERT_TRUE(demoTargets.count("vellory-demos")) << "tools/demos/CMakeLists.txt defines no vellory-demos";
  std::vector<std::string> breaks;
  for (const auto& entry : fs::recursive_directory_iterator(kRoot / "src")) {
    if (!entry.is_regular_file() || entry.path().filename() != "CMakeLists.txt") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string file = fs::relative(entry.path(), kRoot).string();
    const auto found = DemoBreaksInBuildFile(file, fs::path(file).parent_path().string(), text.str(), demoTargets);
    breaks.insert(breaks.end(), found.begin(), found.end());
  }
  std::ifstream demos(kRoot / "tools/demos/CMakeLists.txt");
  std::string line;
  for (int number = 1; std::getline(demos, line); ++number)
    if (std::regex_search(line.substr(0, line.find('#')), std::regex(R"(\binstall\s*\()")))
      breaks.push_back("tools/demos/CMakeLists.txt:" + std::to_string(number) + ": installs a demo");
  EXPECT_TRUE(breaks.empty()) << "the shipped program reaches the demos:" << Joined(breaks);
}

TEST(IncludeRules, TestDoublesStayOutOfProductionHeaders) {
  static const std::regex doubleClass(R"(\b(class|struct)\s+(Scripted|Fake|Mock|Stub|Quiet)\w*)");
  std::vector<std::string> found;
  for (const char* top : {"src", "server"}) {
    if (!fs::exists(kRoot / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / top)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
      std::ifstream in(entry.path());
      std::string text;
      int number = 0;
      while (std::getline(in, text))
        if (++number, std::regex_search(text, doubleClass))
          found.push_back(fs::relative(entry.path(), kRoot).string() + ":" + std::to_string(number));
    }
  }
  EXPECT_TRUE(found.empty()) << "test doubles belong in tests/support/:" << Joined(found);
}

// The checker itself: a table of includes it must let pass or name.
TEST(IncludeRules, CheckerNamesEachKindOfBreak) {
  struct Case {
    const char* file;
    const char* target;
    bool angled;
    bool breaks;
  };
  const Case cases[] = {
            {"src/clubui/tab.cpp", "app/mainwindow.h", false, true},   // clubui never includes app
      {"src/shell/championswindow.cpp", "game/frame.h", false, true},  // shell never includes game
      {"src/game/optionswindow.cpp", "shell/words.h", false, false},  // the game may use the word table
      {"src/ui/draw.cpp", "shell/words.h", false, true},
      {"src/club/user.cpp", "shell/settings.h", false, true},
      {"src/club/user.cpp", "platform/net/httpclient.h", false, false},
      {"src/club/user.cpp", "QWidget", true, true},
      {"src/club/user.cpp", "QString", true, false},
      {"src/club/protocol/scan.cpp", "QString", true, true},
      {"src/club/protocol/scan.cpp", "string_view", true, false},
      {"src/club/protocol/scan.cpp", "platform/core/codepage.h", false, true},
      {"server/store.cpp", "club/protocol/records.h", false, false},
      {"server/store.cpp", "platform/core/system.h", false, true},
      {"server/store.cpp", "sqlite3.h", true, false},
      {"server/service.cpp", "server/store.h", false, false},
      {"server/service.cpp", "platform/core/system.h", true, true},  // angle brackets hide nothing
      {"src/app/mainwindow.cpp", "server/store.h", false, true},  // the program never includes the server
      {"src/app/menuscreen.cpp", "app/mainwindow.h", false, true},  // a part is handed what it needs
      {"src/app/chainsteps.cpp", "app/mainwindow.h", false, false},
      {"src/app/mainwindow.cpp", "clubui/clubwindow.h", false, true},  // windows open in menuwindows.cpp
      {"src/app/menuwindows.cpp", "shell/namewindow.h", false, false},
      {"src/app/menuwindows.cpp", "clubui/profileeditor.h", false, false},
      {"src/app/menuscreen.cpp", "clubui/clubdraw.h", false, false},
      {"src/platform/core/system.cpp", "platform/net/httpclient.h", false, true},
      {"src/platform/core/codepage.cpp", "club/protocol/codec.h", false, false},
      {"src/platform/core/codepage.cpp", "club/session.h", false, true},
      {"src/game/frame.cpp", "platform/core/random.h", false, false},
      {"src/controls/quzlabel.cpp", "quzlabel.h", false, true},  // paths are written from src/
      // Nothing of tools/demos in the program, even through an include folder.
      {"src/app/main.cpp", "tools/demos/demos.h", false, true},
      {"src/app/main.cpp", "demooptions.h", true, true},
      {"src/app/main.cpp", "app/commandline.h", false, false},
  };
  for (const Case& c : cases) {
    const auto breaks = Breaks({{c.file, 1, c.target, c.angled}});
    EXPECT_EQ(!breaks.empty(), c.breaks) << c.file << " -> " << c.target << Joined(breaks);
    if (!breaks.empty()) {
      EXPECT_NE(breaks[0].find(std::string(c.file) + ":1"), std::string::npos);
    }
  }
}

// The build-file checker: a table of lines it must let pass or name.
TEST(IncludeRules, BuildFileCheckerNamesEachWayToADemo) {
  const std::set<std::string> demoTargets = {"vellory-demos", "vellory_demooptions"};
  struct Case {
    const char* line;
    bool breaks;
  };
  const Case cases[] = {
      {"add_executable(vellory main.cpp demogame.cpp)", false},
      {"add_executable(vellory main.cpp ${CMAKE_SOURCE_DIR}/tools/demos/controlsdemo.cpp)", true},
      {"add_executable(vellory main.cpp ../../tools/demos/clubdemo.cpp)", true},
      {"target_sources(vellory PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/../../tools/demos/windowsdemo.cpp)", true},
      {"target_link_libraries(vellory PRIVATE vellory_mainwindow vellory_demooptions)", true},
      {"add_dependencies(vellory vellory-demos)", true},
      {"target_compile_definitions(vellory PRIVATE D=\"$<TARGET_FILE:vellory-demos>\")", true},
      {"add_executable(vellory-demos-notes notes.cpp)", false},
      {"target_include_directories(vellory PRIVATE ${CMAKE_SOURCE_DIR}/tools/demos)", true},
      {"target_include_directories(vellory PUBLIC ${CMAKE_SOURCE_DIR}/src)", false},
      {"# the demos live in tools/demos", false},
      {"set_target_properties(vellory PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELLORY_PROGRAM_DIR})", false},
  };
  for (const Case& c : cases) {
    const auto breaks = DemoBreaksInBuildFile("src/app/CMakeLists.txt", "src/app", c.line, demoTargets);
    EXPECT_EQ(!breaks.empty(), c.breaks) << c.line << Joined(breaks);
  }
}
