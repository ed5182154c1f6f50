// The club server's answers, read back with the program's own readers, and
// the rules that close what the protocol lets a client claim.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "club/protocol/codec.h"
#include "club/protocol/records.h"
#include "server/options.h"
#include "server/scorebounds.h"
#include "server/secrets.h"
#include "server/service.h"
#include "server/pgstore.h"
#include "server/sqlitestore.h"
#include "support/pg_server.h"

namespace vellory::server {
namespace {

namespace fs = std::filesystem;
using club::AnswerHas;
using club::Fields;

// A fresh store: a SQLite file in `dir`, or a new database on the shared
// PostgreSQL server when VELLORY_TEST_STORE says so.
std::unique_ptr<Store> NewTestStore(const fs::path& dir) {
  if (!vellory::testing::TestStoreIsPostgres()) return std::make_unique<SqliteStore>((dir / "club.sqlite").string());
  auto& pg = vellory::testing::PgServer::Shared();
  const std::string url = pg.Running() ? pg.NewDatabase() : "";
  if (url.empty()) throw std::runtime_error("PostgreSQL: " + pg.error());
  return OpenPgStore(url);
}

// A fresh data folder and store, a clock the test moves, and the client's
// own body encoders.
class ServiceTest : public ::testing::Test {
 protected:
  static constexpr int64_t kTransferTimeout = 5'000;

  ServiceTest()
      : dir_(NewFolder()),
        ownStore_(NewTestStore(dir_)),
        store_(*ownStore_),
        service_(store_, dir_, Options()) {}
  ~ServiceTest() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  static fs::path NewFolder() {
    const fs::path dir = fs::temp_directory_path() / ("club-" + NewToken().substr(0, 12));
    fs::create_directories(dir);
    return dir;
  }

  ServiceOptions Options() {
    ServiceOptions o;
    o.fastHash = true;
    o.transferTimeoutMs = kTransferTimeout;
    o.clock = [this] { return now_; };
    return o;
  }

  // A text body (code page 1251) and a field list (UTF-8), as the client sends them.
  std::string Text(const Fields& f, const std::string& session = "") {
    return service_.Club(club::EncodeTextBody(f), session).body;
  }
  std::string List(const std::vector<std::string>& lines, const std::string& session = "") {
    return service_.Club(club::EncodeFieldList(lines), session).body;
  }

  Fields Account(const std::string& nick, const std::string& pw) {
    return {{"nick", nick},       {"pw", pw},        {"city", "Oslo"},      {"country1", "Norway"},
            {"country2", "1-035"}, {"sex", "W"},      {"email", "ann@x.no"}, {"dater", "14.12.2019"},
            {"R01", "xxx"},       {"R02", "xxx"},    {"R03", "xxx"},        {"R04", "0"},
            {"R05", "0"},         {"R06", "0"}};
  }

  // A member with a balance, put straight into the store; returns a session.
  std::string MakeMember(const std::string& nick, int32_t balance = 0, const std::string& pw = "pw1") {
    Member m;
    m.user.Nick = nick;
    m.user.City = "Oslo";
    m.user.Country1 = "Norway";
    m.user.Country2 = "1-035";
    m.user.Sex = "M";
    m.user.R04 = balance;
    m.passwordHash = HashPassword(pw, true);
    EXPECT_TRUE(store_.AddMember(m));
    return Login(nick, pw).newSession;
  }
  Reply Login(const std::string& nick, const std::string& pw) {
    return service_.Club(club::EncodeFieldList({"nick=" + nick, "pw=" + pw, "label0=0"}), "");
  }

  int32_t Balance(const std::string& nick) {
    const std::string answer = List({"nick=" + nick, "labelquzread=0"});
    const auto record = club::FirstDollarRecord(answer, '$');
    EXPECT_TRUE(record && !AnswerHas(answer, "no")) << answer;
    return record ? club::ParseInt(*record).value_or(-999) : -999;
  }
  std::string AddQuzs(const std::string& nick, int amount, const std::string& session) {
    return Text({{"nick", nick}, {"labelquzsave", "0"}, {"R04", std::to_string(amount)}}, session);
  }

  club::TQuzGame ReadGame(const std::string& nick, const std::string& pw, const std::string& tag = "anyvl") {
    club::TQuzGame g = club::GameBeforeRead();
    EXPECT_TRUE(club::ReadGameAnswer(List({"nick=" + nick, "pw=" + pw, tag + "best=0"}), g));
    return g;
  }
  std::string SaveGame(const std::string& nick, const std::string& pw, const club::TQuzGame& g,
                       const std::string& tag = "anyvl", const std::string& session = "") {
    return Text({{"nick", nick},
                 {"pw", pw},
                 {tag + "kon", std::to_string(g.Kon)},
                 {tag + "best", std::to_string(g.Best)},
                 {tag + "rating", club::FormatReal(g.Rating)},
                 {tag + "R1", std::to_string(g.R1)},
                 {tag + "R2", g.R2}},
                session);
  }
  // The client's start of a rated game: read, one more game, save.
  std::string Charge(const std::string& nick, const std::string& pw) {
    club::TQuzGame g = ReadGame(nick, pw);
    ++g.Kon;
    g.Rating = club::RatingAddGame(g.Kon, 1, 0, g.Rating, 1);
    return SaveGame(nick, pw, g);
  }
  // The client's end of a rated game with that score, from the session.
  std::string End(const std::string& nick, const std::string& pw, int score, const std::string& session = "") {
    club::TQuzGame g = ReadGame(nick, pw);
    g.Rating = club::RatingAddScore(g.Kon, score, 0, g.Rating, 1);
    g.Best = std::max(g.Best, score);
    return SaveGame(nick, pw, g, "anyvl", session);
  }
  // A whole rated game of that score, charged and ended from the session.
  void Play(const std::string& nick, const std::string& session, int score, const std::string& pw = "pw1") {
    ASSERT_EQ(Charge(nick, pw), "ok") << nick;
    now_ += 31'000;
    ASSERT_EQ(End(nick, pw, score, session), "ok") << nick << " " << score;
  }

  std::string Submit(int score, const std::string& session, const std::string& nick = "Ann", int table = 1) {
    return service_.Tournament(club::EncodeTextBody({{"gid", std::to_string(table)},
                                                     {"nick", nick},
                                                     {"city", "Oslo"},
                                                     {"country", "1-035"},
                                                     {"score", std::to_string(score)},
                                                     {"R7", "W"},
                                                     {"R8", "2.2"},
                                                     {"R9", "#"},
                                                     {"R10", "#"}}) +
                                   "*",
                               session)
        .body;
  }

  fs::path dir_;
  std::unique_ptr<Store> ownStore_;
  Store& store_;
  int64_t now_ = 1'700'000'000'000;
  ClubService service_;
};

// ---- Answers as the program reads them ----

TEST_F(ServiceTest, AccountsAreCreatedOnceAndLoggedIntoWithTheRightPasswordOnly) {
  Fields create = Account("Ann", "secret");
  create[11].second = "500";  // a balance claimed by the client is not taken
  const Reply created = service_.Club(club::EncodeTextBody(create), "");
  EXPECT_TRUE(AnswerHas(created.body, "ok") && !AnswerHas(created.body, "is")) << created.body;
  EXPECT_FALSE(created.newSession.empty());
  EXPECT_TRUE(AnswerHas(Text(Account("Ann", "other")), "is"));
  EXPECT_TRUE(AnswerHas(Text(Account("Bob", "secret")), "ok"));

  const Reply login = Login("Ann", "secret");
  club::TQuzUser user = club::UserBeforeLogin("Ann", "secret");
  ASSERT_TRUE(club::ReadUserAnswer(login.body, user)) << login.body;
  EXPECT_EQ(user.City, "Oslo");
  EXPECT_EQ(user.Country2, "1-035");
  EXPECT_EQ(user.Sex, "W");
  EXPECT_EQ(user.DateR, "14.12.2019");
  EXPECT_EQ(user.R04, 0);
  EXPECT_FALSE(login.newSession.empty());
  EXPECT_NE(login.newSession, created.newSession);

  for (const auto& [nick, pw] : {std::pair{"Ann", "Secret"}, {"Ann", ""}, {"Nobody", "secret"}}) {
    club::TQuzUser refused = club::UserBeforeLogin(nick, pw);
    const Reply r = Login(nick, pw);
    EXPECT_FALSE(club::ReadUserAnswer(r.body, refused)) << nick << "/" << pw;
    EXPECT_TRUE(r.newSession.empty());
  }
  EXPECT_EQ(club::LastDollarNumber(Text({{"label1", "0"}})), 2u);
}

// A password that verified is known again for 15 minutes without hashing;
// a wrong one always hashes and is never kept.
TEST_F(ServiceTest, APasswordIsHashedOnceAQuarterOfAnHour) {
  MakeMember("Ann", 0, "secret");  // logs in once
  const uint64_t hashes = PasswordChecksRun();
  EXPECT_FALSE(Login("Ann", "secret").newSession.empty());
  ReadGame("Ann", "secret");  // a request of another kind with the password
  EXPECT_EQ(PasswordChecksRun(), hashes);
  EXPECT_EQ(service_.CredentialCacheHits(), 2u);
  EXPECT_TRUE(Login("Ann", "wrong").newSession.empty());
  EXPECT_TRUE(Login("Ann", "wrong").newSession.empty());
  EXPECT_EQ(PasswordChecksRun(), hashes + 2);
  now_ += 15 * 60 * 1000;  // the lifetime is over: hashed again
  EXPECT_FALSE(Login("Ann", "secret").newSession.empty());
  EXPECT_EQ(PasswordChecksRun(), hashes + 3);
}

// Ten wrong passwords within ten minutes hold the address back (and the
// address for that nick): the next checks are refused without hashing, even
// a right one, for a minute, then two after the next run; the member logs in
// from another address all the while.
TEST_F(ServiceTest, AGuessingAddressIsRefusedWithoutHashing) {
  MakeMember("Ann", 0, "secret");
  const auto login = [&](const std::string& pw, const std::string& peer) {
    return !service_.Club(club::EncodeFieldList({"nick=Ann", "pw=" + pw, "label0=0"}), "", peer).newSession.empty();
  };
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    for (int i = 0; i < LoginThrottle::kFailures; ++i) EXPECT_FALSE(login("guess" + std::to_string(i), "10.0.0.9"));
    const uint64_t hashes = PasswordChecksRun();
    const uint64_t throttled = service_.ThrottledLogins();
    EXPECT_FALSE(login("secret", "10.0.0.9"));
    EXPECT_FALSE(login("guess", "10.0.0.9"));
    EXPECT_EQ(PasswordChecksRun(), hashes);
    EXPECT_EQ(service_.ThrottledLogins(), throttled + 2);
    EXPECT_TRUE(login("secret", "10.0.0.7"));
    const int64_t block = run == 1 ? 60'000 : 120'000;
    now_ += block - 1000;
    EXPECT_FALSE(login("secret", "10.0.0.9"));
    now_ += 1000;
    EXPECT_TRUE(login("secret", "10.0.0.9"));
  }
  // Guesses spread over nicks count against the address too.
  const std::string peer = "10.0.0.5";
  for (int i = 0; i < LoginThrottle::kFailures; ++i)
    service_.Club(club::EncodeFieldList({"nick=Nobody" + std::to_string(i), "pw=x", "label0=0"}), "", peer);
  EXPECT_FALSE(login("secret", peer));
}

// One member whatever the case of its nick, and no nick that mixes Latin and
// Cyrillic letters, which could pass for another's: both refused as taken.
TEST_F(ServiceTest, NicksThatFoldAlikeOrMixScriptsAreTaken) {
  const std::string anna = "\xC0\xED\xED\xE0", annaCapitals = "\xC0\xCD\xCD\xC0";  // "Анна", "АННА"
  const std::string cyrillicBo = "\xC2\xEE";  // "Во": "Воb" looks like "Bob"
  ASSERT_TRUE(AnswerHas(Text(Account("Bob", "secret")), "ok"));
  ASSERT_TRUE(AnswerHas(Text(Account(anna, "secret")), "ok"));
  for (const std::string& nick : {std::string("bob"), std::string("BOB"), annaCapitals, cyrillicBo + "b",
                                  std::string("Zo\xEB")}) {
    SCOPED_TRACE(nick);
    EXPECT_TRUE(AnswerHas(Text(Account(nick, "secret")), "is"));
  }
  EXPECT_EQ(club::LastDollarNumber(Text({{"label1", "0"}})), 2u);
  // Digits and marks are no letters: a Cyrillic nick may carry them.
  EXPECT_TRUE(AnswerHas(Text(Account(anna + "_1", "secret")), "ok"));
}

TEST_F(ServiceTest, AnAccountWhoseFieldsWouldBreakTheRecordsIsNotCreated) {
  const std::vector<std::pair<std::size_t, std::string>> cases = {
      {2, "New York"}, {2, "Oslo$"}, {5, "X"},   {4, "1-35"},  {6, "a&b@x"},
      {1, ""},         {1, "p w"},   {7, ""},    {8, "x~y"},   {3, "No*rway"},
      {2, "Os\x98lo"},  {9, "x\x98"}};  // 0x98 has no character in code page 1251
  for (const auto& [index, value] : cases) {
    Fields f = Account("Carl", "secret");
    f[index].second = value;
    EXPECT_FALSE(AnswerHas(Text(f), "ok")) << f[index].first << "=" << value;
  }
  EXPECT_FALSE(store_.FindMember("Carl"));
  EXPECT_EQ(store_.MemberCount(), 0);
}

TEST_F(ServiceTest, AProfileAnswerHoldsNoControlCharacterNorTheCodePagesGap) {
  const std::string ann = MakeMember("Ann");
  EXPECT_EQ(Text({{"nick", "Ann"}, {"labelinfosave", "0"}, {"about", "a\x98\x7F\x01z"}}, ann), "ok");
  const std::string answer = List({"nick=Ann", "labelinforead=0"});
  club::TInfo14 read;
  ASSERT_TRUE(club::ReadInfoAnswer(answer, read));
  EXPECT_EQ(read.About, "a   z");
  for (const char c : answer) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != '\x7F' && c != '\x98');
}

TEST_F(ServiceTest, GameRecordsAreKeptPerTagAndReadByBothLayouts) {
  MakeMember("Ann");
  // A new member's record: both readers accept the one answer.
  const std::string answer = List({"nick=Ann", "pw=pw1", "anyvlbest=0"});
  club::TQuzGame shortRead = club::GameBeforeRead(), longRead = club::GameBeforeRead();
  ASSERT_TRUE(club::ReadGameAnswer(answer, shortRead)) << answer;
  ASSERT_TRUE(club::ReadGameFullAnswer(answer, longRead)) << answer;
  EXPECT_EQ(shortRead.Kon, 0);
  EXPECT_EQ(shortRead.R2, "0");

  ASSERT_EQ(Charge("Ann", "pw1"), "ok");
  now_ += 31'000;
  ASSERT_EQ(End("Ann", "pw1", 1500), "ok");
  const club::TQuzGame g = ReadGame("Ann", "pw1");
  EXPECT_EQ(g.Kon, 1);
  EXPECT_EQ(g.Best, 1500);
  EXPECT_DOUBLE_EQ(g.Rating, 1501);
  EXPECT_EQ(ReadGame("Ann", "pw1", "other").Kon, 0);  // another game's record
  // A wrong password reads nothing.
  EXPECT_TRUE(AnswerHas(List({"nick=Ann", "pw=nope", "anyvlbest=0"}), "no"));
}

TEST_F(ServiceTest, TopTenHoldsTheTenBestRatedBestFirstAndPlacesCount) {
  for (int i = 1; i <= 12; ++i) {
    const std::string nick = "P" + std::to_string(i) + "x";
    MakeMember(nick);
    const StoredGame rated{GameRecord{1, 1000, 1000.0 + i * 10.5, 0, "0"}, std::nullopt};
    ASSERT_TRUE(store_.ChangeGame(nick, "anyvl", [&](const auto&) { return rated; }));
  }
  MakeMember("Idle");  // no rated game: not ranked
  std::array<club::TQuzTop10, 10> rows{};
  ASSERT_TRUE(club::ReadTopTenAnswer(List({"anyvlkon=0"}), rows));
  EXPECT_EQ(club::DollarRows(List({"anyvlkon=0"})).size(), 10u);
  EXPECT_EQ(rows[0].Nick, "P12x");
  EXPECT_EQ(rows[0].Country, "1-035");
  EXPECT_EQ(rows[0].Sex, "M");
  EXPECT_DOUBLE_EQ(rows[0].Rating, 1126);
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_GT(rows[i - 1].Rating, rows[i].Rating);
  EXPECT_EQ(rows[9].Nick, "P3x");

  EXPECT_EQ(club::LastDollarNumber(Text({{"anyvlrating", "1126"}})), 1u);
  EXPECT_EQ(club::LastDollarNumber(Text({{"anyvlrating", "1100"}})), 4u);  // below 1126, 1115.5, 1105
  EXPECT_EQ(club::LastDollarNumber(Text({{"anyvlrating", "0"}})), 13u);
  EXPECT_EQ(List({"otherkon=0"}), "");
}

TEST_F(ServiceTest, ProfilesAreReadByAnyoneAndSavedOnlyFromTheMembersSession) {
  const std::string ann = MakeMember("Ann"), bob = MakeMember("Bob");
  auto save = [this](const std::string& about, const std::string& session) {
    Fields f = {{"nick", "Ann"}, {"labelinfosave", "0"}};
    club::TInfo14 info;
    info.Name1 = "Ann";
    info.About = about;
    info.WebSite = "https://ann.example/?a=1&b=2";
    for (auto& [name, value] : club::InfoWireFields(info)) f.emplace_back(name, *value);
    return Text(f, session);
  };
  EXPECT_EQ(save("50$~ & more", ann), "ok");
  club::TInfo14 read;
  ASSERT_TRUE(club::ReadInfoAnswer(List({"nick=Ann", "labelinforead=0"}), read));
  EXPECT_EQ(read.Name1, "Ann");
  EXPECT_EQ(read.About, "50   & more");
  EXPECT_EQ(read.WebSite, "https://ann.example/?a=1&b=2");

  EXPECT_NE(save("hijacked", bob), "ok");
  EXPECT_NE(save("hijacked", ""), "ok");
  EXPECT_NE(save("hijacked", "forged-token"), "ok");
  ASSERT_TRUE(club::ReadInfoAnswer(List({"nick=Ann", "labelinforead=0"}), read));
  EXPECT_EQ(read.About, "50   & more");
  club::TInfo14 none;
  EXPECT_FALSE(club::ReadInfoAnswer(List({"nick=Nobody", "labelinforead=0"}), none));

  // A session ends a day after its login, also when a later login prunes it.
  now_ += 24LL * 3600 * 1000 + 1;
  EXPECT_FALSE(Login("Bob", "pw1").newSession.empty());
  EXPECT_NE(save("stale", ann), "ok");
}

TEST_F(ServiceTest, WorldTopTenKeepsTwoTablesBestFirstAndAnswersPlaces) {
  const std::string ann = MakeMember("Ann");
  Play("Ann", ann, 2450);
  // The body exactly as the client writes it, with its closing "*".
  const std::string body = "gid=1&nick=Ann&city=Oslo&country=1-035&score=2450&R7=W&R8=2.2&R9=%23&R10=%23*";
  EXPECT_EQ(club::LastDollarNumber(service_.Tournament(body, ann).body), 1u);
  for (int i = 0; i < 11; ++i) {
    const std::string nick = "Bob" + std::to_string(i), bob = MakeMember(nick);
    Play(nick, bob, 1600 + i * 100);
    Submit(1600 + i * 100, bob, nick);
  }
  const std::string cid = MakeMember("Cid");
  Play("Cid", cid, 2450);
  EXPECT_EQ(club::LastDollarNumber(Submit(2450, cid)), 4u);  // after 2600, 2500 and the earlier 2450
  const std::string droid = MakeMember("Droid");
  Play("Droid", droid, 5000);
  Submit(5000, droid, "Droid", 101);

  std::array<club::TQuzRecord, 10> rows = club::WorldRowsBeforeRead(1);
  const std::string list = service_.Tournament(club::EncodeFieldList({"gid=1"}), "").body;
  ASSERT_TRUE(club::ReadWorldAnswer(list, 1, rows)) << list;
  EXPECT_EQ(club::DollarRows(list).size(), 10u);
  EXPECT_EQ(rows[0].Score, 2600);
  EXPECT_EQ(rows[0].Place, 1);
  EXPECT_EQ(rows[3].Nick, "Ann");
  EXPECT_EQ(rows[3].Country, "1-035");
  EXPECT_EQ(rows[3].R07, "W");
  EXPECT_EQ(rows[3].R10, "#");
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1].Score, rows[i].Score);
  EXPECT_EQ(club::LastDollarNumber(service_.Tournament(club::EncodeFieldList({"rgid=1"}), "").body), 13u);
  EXPECT_EQ(club::LastDollarNumber(service_.Tournament(club::EncodeFieldList({"rgid=101"}), "").body), 1u);

  std::array<club::TQuzRecord, 10> android = club::WorldRowsBeforeRead(101);
  ASSERT_TRUE(club::ReadWorldAnswer(service_.Tournament("gid=101", "").body, 101, android));
  EXPECT_EQ(android[0].Nick, "Droid");
  EXPECT_EQ(android[1].Nick, "#");

  // Below the entry score, or a nick the filter rejects, even from a played game.
  for (const auto& [score, nick] : {std::pair{1599, "Ann"}, {2000, "A"}}) {
    Play("Ann", ann, score);
    EXPECT_FALSE(club::LastDollarNumber(Submit(score, ann, nick))) << score << " " << nick;
  }
  Play("Ann", ann, kHighestScore);
  EXPECT_TRUE(club::LastDollarNumber(Submit(kHighestScore, ann)));
}

// What the issue found: results typed rather than played, a game sent more
// than once, a result sent without a session. Only the score of a rated game
// the server charged and ended for the same session, sent within minutes of
// the end, takes a place, and only once.
TEST_F(ServiceTest, OnlyARatedGameTheSessionEndedLatelyEntersTheWorldTopTenOnce) {
  enum class Game { None, Charged, Ended, EndedElsewhere };
  struct Case {
    const char* what;
    Game game;
    int64_t waitMs;  // from the end to the submission
    int submitted;
    bool withSession;
    bool placed;
  };
  const Case cases[] = {
      {"the game's score at once", Game::Ended, 0, 2000, true, true},
      {"the game's score within five minutes", Game::Ended, 299'000, 2000, true, true},
      {"the game's score too late", Game::Ended, 301'000, 2000, true, false},
      {"another score than the game's", Game::Ended, 0, 2001, true, false},
      {"a typed score without any game", Game::None, 0, 2000, true, false},
      {"a score while the game is only charged", Game::Charged, 0, 2000, true, false},
      {"a game ended outside the session", Game::EndedElsewhere, 0, 2000, true, false},
      {"no session", Game::Ended, 0, 2000, false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string nick = "Pl" + std::to_string(++n), session = MakeMember(nick);
    if (c.game != Game::None) {
      ASSERT_EQ(Charge(nick, "pw1"), "ok");
    }
    now_ += 31'000;
    if (c.game == Game::Ended || c.game == Game::EndedElsewhere) {
      ASSERT_EQ(End(nick, "pw1", 2000, c.game == Game::Ended ? session : ""), "ok");
    }
    now_ += c.waitMs;
    const std::string answer = Submit(c.submitted, c.withSession ? session : "");
    EXPECT_EQ(club::LastDollarNumber(answer).has_value(), c.placed) << answer;
    // Refused as the client reads a failed submission: no place, no marker.
    if (!c.placed) {
      EXPECT_EQ(answer, "fail");
    }
    // A game enters once, however often it is sent.
    if (c.placed) {
      EXPECT_FALSE(club::LastDollarNumber(Submit(c.submitted, session)));
    }
  }
  // Only the two placed results stand; nothing was granted to a refused one.
  EXPECT_EQ(club::LastDollarNumber(service_.Tournament(club::EncodeFieldList({"rgid=1"}), "").body), 2u);
}

TEST_F(ServiceTest, StatisticsCountPerGameAndAnswerOk) {
  auto post = [this](const std::string& body) { return service_.Statistics(body).body; };
  club::TQuzStat stat;
  ASSERT_TRUE(club::ReadStatAnswer(post("gid=1"), stat));
  EXPECT_EQ(stat, club::TQuzStat{});

  const std::string game = "gid=1&R1=1&R2=1&R3=0&R4=0&R5=0&R6=0&R7=0&R8=0&R9=0&R10=0&R11=0&R12=0";
  for (const std::string body : {"gid=1&stat1=1&stat2=1", "gid=1&stat1=1&stat2=0", "gid=1&stat3=1&stat4=Anna",
                                 game.c_str(), "gid=2&stat1=1&stat2=0"})
    EXPECT_TRUE(club::StatisticsOk(post(body))) << body;
  for (const std::string body : {"gid=1&stat1=1&stat2=7", "gid=1&stat3=1&stat4=A", "gid=1&R1=1&R2=1"})
    EXPECT_FALSE(club::StatisticsOk(post(body))) << body;

  ASSERT_TRUE(club::ReadStatAnswer(post("gid=1"), stat));
  EXPECT_EQ(stat.Stat1, 2);
  EXPECT_EQ(stat.Stat2, 1);
  EXPECT_EQ(stat.Stat3, 1);
  EXPECT_EQ(stat.Stat4, "Anna");
  EXPECT_EQ(stat.StatX[0], 1);
  EXPECT_EQ(stat.StatX[1], 1);
  club::TQuzStat other;
  ASSERT_TRUE(club::ReadStatAnswer(post("gid=2"), other));
  EXPECT_EQ(other.Stat1, 1);
  EXPECT_EQ(other.Stat3, 0);
}

// ---- The club's own checks ----

TEST_F(ServiceTest, ATransferAppliesOnlyWhenTheSameSessionDebitsItselfInTime) {
  const std::string ann = MakeMember("Ann", 100);
  MakeMember("Bob");
  EXPECT_EQ(AddQuzs("Bob", 30, ann), "ok");
  EXPECT_EQ(Balance("Bob"), 0);  // held, not yet visible
  now_ += kTransferTimeout - 1;
  EXPECT_EQ(AddQuzs("Ann", -30, ann), "ok");
  EXPECT_EQ(Balance("Ann"), 70);
  EXPECT_EQ(Balance("Bob"), 30);
  EXPECT_NE(AddQuzs("Ann", -30, ann), "ok");  // the credit is used up
  EXPECT_EQ(Balance("Ann"), 70);

  // The same transfer whose debit comes too late is dropped.
  EXPECT_EQ(AddQuzs("Bob", 30, ann), "ok");
  now_ += kTransferTimeout + 1;
  EXPECT_NE(AddQuzs("Ann", -30, ann), "ok");
  EXPECT_EQ(Balance("Ann"), 70);
  EXPECT_EQ(Balance("Bob"), 30);
}

TEST_F(ServiceTest, CurrencyMovesThatNoSequenceOfTheProgramMakesAreRefused) {
  const std::string ann = MakeMember("Ann", 100), bob = MakeMember("Bob", 5);
  const std::string annAgain = Login("Ann", "pw1").newSession;
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> before;  // requests from Ann's session first
    std::string nick;
    int amount;
    std::string session;
  };
  const std::vector<Case> cases = {
      {"credit without a session", {}, "Bob", 10, ""},
      {"credit with a forged session", {}, "Bob", 10, "0123abcd"},
      {"credit to a non-member", {}, "Nobody", 10, ann},
      {"credit beyond the balance", {}, "Bob", 101, ann},
      {"self-credit without a submission", {}, "Ann", 25, ann},
      {"debit without a held credit", {}, "Ann", -10, ann},
      {"debit of another amount", {{"Bob", 10}}, "Ann", -9, ann},
      {"debit from another session", {{"Bob", 10}}, "Ann", -10, annAgain},
      {"debit of someone else", {{"Bob", 10}}, "Bob", -10, ann},
      {"zero", {}, "Bob", 0, ann},
  };
  for (const Case& c : cases) {
    for (const auto& [nick, amount] : c.before) ASSERT_EQ(AddQuzs(nick, amount, ann), "ok") << c.what;
    EXPECT_FALSE(AnswerHas(AddQuzs(c.nick, c.amount, c.session), "ok")) << c.what;
    EXPECT_EQ(Balance("Ann"), 100) << c.what;
    EXPECT_EQ(Balance("Bob"), 5) << c.what;
  }
  (void)bob;
}

TEST_F(ServiceTest, ATournamentRewardIsCreditedOnceToTheSessionThatSubmitted) {
  const std::string ann = MakeMember("Ann"), bob = MakeMember("Bob");
  Play("Ann", ann, 3000);
  ASSERT_EQ(club::LastDollarNumber(Submit(3000, ann)), 1u);
  EXPECT_NE(AddQuzs("Ann", 10, ann), "ok");  // place 1 is worth 25
  EXPECT_NE(AddQuzs("Bob", 25, bob), "ok");  // not Bob's submission
  EXPECT_EQ(AddQuzs("Ann", 25, ann), "ok");
  EXPECT_NE(AddQuzs("Ann", 25, ann), "ok");  // once per submission
  EXPECT_EQ(Balance("Ann"), 25);

  Play("Ann", ann, 2000);
  ASSERT_EQ(club::LastDollarNumber(Submit(2000, ann)), 2u);  // behind her own 3000
  EXPECT_EQ(AddQuzs("Ann", 10, ann), "ok");
  EXPECT_EQ(Balance("Ann"), 35);
  for (int i = 0; i < 10; ++i) {
    const std::string nick = "Top" + std::to_string(i), top = MakeMember(nick);
    Play(nick, top, 5000);
    Submit(5000, top, nick);
  }
  Play("Ann", ann, 1700);
  ASSERT_EQ(club::LastDollarNumber(Submit(1700, ann)), 12u);  // no place in the ten: no reward
  EXPECT_NE(AddQuzs("Ann", 10, ann), "ok");
  EXPECT_EQ(Balance("Ann"), 35);
}

// A member stands in a table once, with its best result: one member's many
// results neither fill the ten nor push anyone else down more than once.
TEST_F(ServiceTest, AMemberStandsInTheWorldTopTenOnceWithItsBest) {
  const std::string ann = MakeMember("Ann"), bob = MakeMember("Bob");
  for (const int score : {3000, 3100, 2900}) {
    Play("Ann", ann, score);
    ASSERT_TRUE(club::LastDollarNumber(Submit(score, ann)));
  }
  Play("Bob", bob, 2950);
  EXPECT_EQ(club::LastDollarNumber(Submit(2950, bob, "Bob")), 2u);
  Play("Bob", bob, 3100);
  EXPECT_EQ(club::LastDollarNumber(Submit(3100, bob, "Bob")), 2u);  // after Ann's equal earlier best

  std::array<club::TQuzRecord, 10> rows = club::WorldRowsBeforeRead(1);
  ASSERT_TRUE(club::ReadWorldAnswer(service_.Tournament("gid=1", "").body, 1, rows));
  EXPECT_EQ(rows[0].Nick, "Ann");
  EXPECT_EQ(rows[0].Score, 3100);
  EXPECT_EQ(rows[1].Nick, "Bob");
  EXPECT_EQ(rows[1].Score, 3100);
  EXPECT_EQ(rows[2].Nick, "#");
  EXPECT_EQ(club::LastDollarNumber(service_.Tournament("rgid=1", "").body), 5u);  // every game counts
}

TEST_F(ServiceTest, RatedGameSavesAreRefusedUnlessTheyMatchAPlayableGame) {
  MakeMember("Ann", 0, "pw1");
  struct Case {
    const char* what;
    int64_t afterMs;
    int score;
    bool stored;
  };
  const Case cases[] = {
      {"too soon after the charge", 29'000, 1500, false},
      {"below the lowest score", 31'000, kLowestScore - 1, false},
      {"above the highest score", 31'000, kHighestScore + 1, false},
      {"the lowest score", 31'000, kLowestScore, true},
      {"the highest score", 31'000, kHighestScore, true},
      {"an ordinary game", 45'000, 1234, true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Charge("Ann", "pw1"), "ok") << c.what;
    const club::TQuzGame charged = ReadGame("Ann", "pw1");
    now_ += c.afterMs;
    EXPECT_EQ(End("Ann", "pw1", c.score) == "ok", c.stored) << c.what;
    const club::TQuzGame after = ReadGame("Ann", "pw1");
    if (!c.stored) {
      EXPECT_EQ(after, charged) << c.what;
    }
  }
  const club::TQuzGame g = ReadGame("Ann", "pw1");
  EXPECT_EQ(g.Kon, 6);
  EXPECT_EQ(g.Best, kHighestScore);

  // No second end for one charge, no end without a charge, no save with a
  // wrong password, no rating made up at the charge, no best raised by hand.
  now_ += 60'000;
  EXPECT_NE(End("Ann", "pw1", 1000), "ok");
  club::TQuzGame forged = g;
  ++forged.Kon;
  forged.Rating = 5000;
  EXPECT_NE(SaveGame("Ann", "pw1", forged), "ok");
  ASSERT_EQ(Charge("Ann", "pw1"), "ok");
  now_ += 31'000;
  club::TQuzGame wrongBest = ReadGame("Ann", "pw1");
  wrongBest.Rating = club::RatingAddScore(wrongBest.Kon, 1500, 0, wrongBest.Rating, 1);
  wrongBest.Best = 70'000;
  EXPECT_NE(SaveGame("Ann", "pw1", wrongBest), "ok");
  EXPECT_NE(End("Ann", "wrong", 1500), "ok");
  EXPECT_EQ(End("Ann", "pw1", 1500), "ok");
}

// Many instances at once (services over one store) send the same save: the
// charge of one rated game, then its end. Each is taken exactly once.
TEST_F(ServiceTest, ARatedGameIsChargedAndEndedOnceWhenInstancesRace) {
  MakeMember("Ann", 0, "pw1");
  ClubService other(store_, dir_, Options());
  ClubService* services[] = {&service_, &other};
  const auto race = [&](const club::TQuzGame& save) {
    const std::string body = club::EncodeTextBody({{"nick", "Ann"},
                                                   {"pw", "pw1"},
                                                   {"anyvlkon", std::to_string(save.Kon)},
                                                   {"anyvlbest", std::to_string(save.Best)},
                                                   {"anyvlrating", club::FormatReal(save.Rating)},
                                                   {"anyvlR1", std::to_string(save.R1)},
                                                   {"anyvlR2", save.R2}});
    constexpr int kRacers = 16;
    std::atomic<int> ready{0}, taken{0};
    std::vector<std::thread> racers;
    for (int i = 0; i < kRacers; ++i)
      racers.emplace_back([&, i] {
        ++ready;
        while (ready < kRacers) std::this_thread::yield();
        if (services[i % 2]->Club(body, "").body == "ok") ++taken;
      });
    for (std::thread& t : racers) t.join();
    return taken.load();
  };

  for (int game = 1; game <= 3; ++game) {
    SCOPED_TRACE(game);
    club::TQuzGame g = ReadGame("Ann", "pw1");
    ++g.Kon;
    g.Rating = club::RatingAddGame(g.Kon, 1, 0, g.Rating, 1);
    EXPECT_EQ(race(g), 1);
    EXPECT_EQ(ReadGame("Ann", "pw1"), g);

    now_ += 31'000;
    g.Rating = club::RatingAddScore(g.Kon, 1500, 0, g.Rating, 1);
    g.Best = std::max(g.Best, 1500);
    EXPECT_EQ(race(g), 1);
    EXPECT_EQ(ReadGame("Ann", "pw1"), g);
  }
}

TEST_F(ServiceTest, HostileNicksNeverReachTheStoreOrTheFiles) {
  // A file beside the data folder that a path built from a nick could reach.
  std::ofstream(dir_.parent_path() / (dir_.filename().string() + "-x.jpg")) << "secret";
  std::ofstream(dir_ / "x.jpg") << "secret";
  auto files = [this] {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir_))
      if (e.path().filename().string().rfind("club.sqlite", 0) != 0) out.insert(e.path().string());
    return out;
  };
  const std::set<std::string> before = files();
  const std::string ann = MakeMember("Ann", 50);
  Play("Ann", ann, 2000);  // a game whose result a hostile nick might carry
  for (const std::string nick : {"../x", "a/b", "", "abcdefghijklm", "nick$", "..", "a b"}) {
    Fields create = Account(nick, "secret");
    EXPECT_FALSE(AnswerHas(Text(create), "ok")) << nick;
    EXPECT_TRUE(AnswerHas(Login(nick, "secret").body, "no")) << nick;
    EXPECT_TRUE(AnswerHas(List({"nick=" + nick, "labelquzread=0"}), "no")) << nick;
    EXPECT_TRUE(AnswerHas(List({"nick=" + nick, "labelinforead=0"}), "no")) << nick;
    EXPECT_NE(AddQuzs(nick, 10, ann), "ok") << nick;
    EXPECT_NE(Text({{"nick", nick}, {"labelinfosave", "0"}, {"namei", "x"}}, ann), "ok") << nick;
    EXPECT_NE(service_.Photo(nick + ".jpg").status, 200) << nick;
    EXPECT_FALSE(club::LastDollarNumber(Submit(2000, ann, nick))) << nick;
  }
  for (const std::string& name : std::vector<std::string>{"../" + dir_.filename().string() + "-x.jpg", "../x.jpg", "..%2Fx.jpg", "x",
                                 "/etc/passwd.jpg", "photos/../x.jpg"})
    EXPECT_NE(service_.Photo(name).status, 200) << name;
  EXPECT_EQ(store_.MemberCount(), 1);
  EXPECT_EQ(files(), before);
  EXPECT_EQ(Balance("Ann"), 50);
  fs::remove(dir_.parent_path() / (dir_.filename().string() + "-x.jpg"));
}

TEST_F(ServiceTest, DataFolderGetsDefaultNewsAndPathsAndServesPhotos) {
  // News shown: "N"; paths: the tournament open and no address moved.
  const std::string news = service_.News().body, paths = service_.Paths().body;
  EXPECT_NE(news.find("NewsVellory2.1#N#"), std::string::npos) << news;
  for (const char* key : {"WTGamesPause", "WTGamesPatt", "StatPath", "AccPath"})
    EXPECT_EQ(paths.find(key), std::string::npos) << key;
  std::ofstream(service_.PhotoFolder() / "Ann.jpg", std::ios::binary) << "\xFF\xD8jpeg";
  const Reply photo = service_.Photo("Ann.jpg");
  EXPECT_EQ(photo.status, 200);
  EXPECT_EQ(photo.file, fs::canonical(service_.PhotoFolder() / "Ann.jpg"));
  EXPECT_EQ(photo.contentType, "image/jpeg");
  EXPECT_EQ(service_.Photo("Bob.jpg").status, 404);

  // A Cyrillic nick's photo is named in code page 1251, and found whether
  // the address spells the nick in code page 1251 (the game) or UTF-8.
  const std::string zhyo = club::Utf8ToCp1251("Жё");
  std::ofstream(service_.PhotoFolder() / (zhyo + ".jpg"), std::ios::binary) << "\xFF\xD8jpeg";
  for (const std::string& asked : {zhyo, std::string("Жё")}) {
    const Reply cyrillic = service_.Photo(asked + ".jpg");
    EXPECT_EQ(cyrillic.status, 200) << asked;
    EXPECT_EQ(cyrillic.file.filename(), zhyo + ".jpg") << asked;
  }
}

TEST(ServerCommandLine, ListensOnLoopbackUnlessToldOtherwise) {
  struct Case {
    std::vector<std::string> args;
    bool accepted;
  };
  const Case cases[] = {
      {{"--listen", "127.0.0.1:0", "--data", "d"}, true},
      {{"--listen", "localhost:8765"}, true},
      {{"--listen", "0.0.0.0:8765"}, false},
      {{"--listen", "192.168.1.5:8765"}, false},
      {{"--listen", "0.0.0.0:8765", "--allow-remote"}, true},
      {{"--listen", "127.0.0.1:70000"}, false},
      {{"--listen", "127.0.0.1"}, false},
      {{"--data"}, false},
      {{"--transfer-timeout", "2", "--rated-game-seconds", "0", "--fast-hash"}, true},
      {{"--bogus"}, false},
      {{"--database", "postgresql://club@db:5432/club", "--photos", "/srv/photos"}, true},
      {{"--database"}, false},
      {{"--photos"}, false},
      {{"--import", "club.sqlite", "--database", "postgresql://club@db/club"}, true},
      {{"--import", "club.sqlite"}, false},  // nowhere to copy to
      {{"--import", "club.sqlite", "--database", "other.sqlite"}, false},
      {{"--import"}, false},
      {{"--max-connections", "20000", "--max-connections-per-address", "1000"}, true},
      {{"--max-connections", "0"}, false},
      {{"--max-connections-per-address", "many"}, false},
      {{"--head-timeout", "1", "--body-timeout", "5", "--idle-timeout", "60"}, true},
      {{"--idle-timeout", "0"}, false},
      {{"--io-threads", "1"}, true},
      {{"--io-threads", "0"}, false},
      {{"--trusted-proxy", "127.0.0.1", "--trusted-proxy", "::1"}, true},
      {{"--trusted-proxy", "proxy.internal"}, false},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(ParseCommandLine(c.args, &error).has_value(), c.accepted) << c.args[0] << " " << error;
  }
  const auto c = ParseCommandLine({"--listen", "127.0.0.1:0", "--transfer-timeout", "2"}, nullptr);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->port, 0);
  EXPECT_EQ(c->transferTimeoutMs, 2000);
  EXPECT_EQ(c->database, "");
  EXPECT_EQ(c->photosDir, "");
  EXPECT_EQ(c->maxConnections, 10'000);
  EXPECT_EQ(c->maxConnectionsPerAddress, 64);
  EXPECT_EQ(c->headTimeoutMs, 10'000);
  EXPECT_EQ(c->idleTimeoutMs, 30'000);

  // Only a URI names PostgreSQL; anything else is a SQLite file.
  for (const auto& [database, postgres] : {std::pair{"postgresql://h/club", true}, std::pair{"postgres://h/c", true},
                                           std::pair{"club.sqlite", false}, std::pair{"/srv/postgresql/x", false}})
    EXPECT_EQ(IsPostgresAddress(database), postgres) << database;
}

}  // namespace
}  // namespace vellory::server
