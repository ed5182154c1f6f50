// Holds the module layout's one-way dependencies: reads every #include of
// src/ and server/ and names the file and line of each one that breaks them.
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
    if (to == from) continue;
    const auto& allowed = Allowed().at(from);
    if (!allowed.count(to)) fail(inc, from + " may not include " + to);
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
      {"src/app/form1.cpp", "clubui/clubwindow.h", false, false},
      {"src/clubui/tab.cpp", "app/form1.h", false, true},        // clubui never includes app
      {"src/shell/formch.cpp", "game/frame.h", false, true},     // shell never includes game
      {"src/game/formopt.cpp", "shell/words.h", false, false},   // the game may use the word table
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
      {"src/app/form1.cpp", "server/store.h", false, true},  // the program never includes the server
      {"src/platform/core/system.cpp", "platform/net/httpclient.h", false, true},
      {"src/platform/core/codepage.cpp", "club/protocol/codec.h", false, false},
      {"src/platform/core/codepage.cpp", "club/session.h", false, true},
      {"src/game/frame.cpp", "platform/core/random.h", false, false},
      {"src/controls/quzlabel.cpp", "quzlabel.h", false, true},  // paths are written from src/
  };
  for (const Case& c : cases) {
    const auto breaks = Breaks({{c.file, 1, c.target, c.angled}});
    EXPECT_EQ(!breaks.empty(), c.breaks) << c.file << " -> " << c.target << Joined(breaks);
    if (!breaks.empty()) EXPECT_NE(breaks[0].find(std::string(c.file) + ":1"), std::string::npos);
  }
}
