// Feeds one input to the club server's request handling, past HTTP: the first
// byte picks the route, the second the session the request carries, the rest
// is the body (or the photo's file name). One store and data folder serve the
// whole process, so inputs build on what earlier ones stored. Besides the
// sanitizers' checks, every text answer must be code page 1251 text.
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "club/protocol/codec.h"
#include "club/protocol/records.h"
#include "server/service.h"
#include "server/sqlitestore.h"

using namespace vellory;
using namespace vellory::server;
namespace fs = std::filesystem;

namespace {

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

struct World {
  fs::path dir;
  std::unique_ptr<SqliteStore> store;
  std::unique_ptr<ClubService> service;
  // No session, three members' sessions, and a token nobody was given.
  std::array<std::string, 5> sessions;
  // Moves by a second per input: rated games can end and held credits time out.
  int64_t now = 1'700'000'000'000;
};

World* world = nullptr;

void RemoveWorld() {
  std::error_code ec;
  if (world) fs::remove_all(world->dir, ec);
}

// A RAM folder when there is one: SQLite's syncs on a disk would set the pace.
// A crash skips the removal at exit: folders of processes gone go first.
fs::path NewFolder() {
  const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  const std::string prefix = "vellory-server-fuzz-";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(base, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const pid_t pid = static_cast<pid_t>(std::atol(name.c_str() + prefix.size()));
    if (pid > 0 && kill(pid, 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ec);
  }
  const fs::path dir = base / (prefix + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// A member made the way the client makes one; returns the member's session.
std::string AddMember(const std::string& nick, const std::string& pw) {
  const Reply made = world->service->Club(
      club::EncodeTextBody({{"nick", nick}, {"pw", pw}, {"city", "Oslo"}, {"country1", "Norway"},
                            {"country2", "1-035"}, {"sex", "W"}, {"email", ""}, {"dater", "14.12.2019"}}),
      "");
  Require(made.body == "ok" && !made.newSession.empty(), "a new member is stored");
  return made.newSession;
}

// The save of a game record, as the client sends it at a rated game's
// start and end.
std::string SaveBody(const std::string& nick, const std::string& pw, int best, double rating) {
  return club::EncodeTextBody({{"nick", nick}, {"pw", pw}, {"anyvlkon", "1"}, {"anyvlbest", std::to_string(best)},
                               {"anyvlrating", club::FormatReal(rating)}, {"anyvlR1", "0"}, {"anyvlR2", "0"}});
}

// A balance for transfers to move: the member's first rated game, charged and
// ended in its session, takes a World Top Ten place whose reward the session
// then credits to the member.
void Reward(const std::string& nick, const std::string& pw, const std::string& session) {
  ClubService& s = *world->service;
  const double charged = club::RatingAddGame(1, 1, 0, 0, 1);
  Require(s.Club(SaveBody(nick, pw, 0, charged), session).body == "ok", "a rated game is charged");
  world->now += 31'000;
  const double ended = club::RatingAddScore(1, 2450, 0, charged, 1);
  Require(s.Club(SaveBody(nick, pw, 2450, ended), session).body == "ok", "a rated game is ended");
  s.Tournament("gid=1&nick=" + nick + "&city=Oslo&country=1-035&score=2450&R7=W&R8=2.2&R9=%23&R10=%23*", session);
  Require(s.Club("nick=" + nick + "&labelquzsave=0&R04=25", session).body == "ok", "a reward is credited");
}

// Code page 1251 text: no NUL, and no byte the code page leaves without a character.
void RequireText(const Reply& r) {
  if (r.contentType.rfind("text/", 0) != 0) return;
  for (const char c : r.body) {
    Require(c != '\0', "an answer holds no NUL");
    Require(static_cast<unsigned char>(c) != 0x98, "an answer holds only code page 1251 characters");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  world = new World;
  world->dir = NewFolder();
  std::atexit(RemoveWorld);
  world->store = std::make_unique<SqliteStore>((world->dir / "club.sqlite").string());
  ServiceOptions options;
  options.fastHash = true;
  options.transferTimeoutMs = 5'000;
  // Sessions outlive any run, so the members' sessions stay reachable.
  options.sessionLifetimeMs = INT64_C(1000) * 24 * 3600 * 1000;
  options.clock = [] { return world->now; };
  world->service = std::make_unique<ClubService>(*world->store, world->dir, options);
  world->sessions = {"", AddMember("Ann", "pw1"), AddMember("Bob", "pw2"), AddMember("\xC0\xED\xFF", "pw3"),
                     std::string(64, 'f')};
  Reward("Ann", "pw1", world->sessions[1]);
  std::ofstream(world->service->PhotoFolder() / "Ann.jpg", std::ios::binary) << "\xFF\xD8\xFF\xE0 photo";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view body(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::string& session = world->sessions[data[1] % world->sessions.size()];
  world->now += 1000;
  ClubService& s = *world->service;
  switch (data[0] % 4) {
    case 0: RequireText(s.Club(body, session)); break;
    case 1: RequireText(s.Tournament(body, session)); break;
    case 2: RequireText(s.Statistics(body)); break;
    default: {
      const Reply photo = s.Photo(body);
      RequireText(photo);
      // Whatever the name, the file sent lies in the photo folder itself.
      Require(photo.file.empty() || photo.file.parent_path() == std::filesystem::canonical(s.PhotoFolder()),
              "a photo comes from the photo folder only");
      break;
    }
  }
  return 0;
}
