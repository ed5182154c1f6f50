// The stores themselves: the statements they share, the migrations that bring
// an older database up to date, and what PostgreSQL adds (several stores on
// one database, a database that goes away and comes back).
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "server/clubcopy.h"
#include "server/migrations.h"
#include "server/pgstore.h"
#include "server/secrets.h"
#include "server/sqlitestore.h"
#include "server/statements.h"
#include "support/pg_server.h"

namespace vellory::server {
namespace {

namespace fs = std::filesystem;

// The schema the server created before it kept versions, and a few rows of
// each kind, written the way that server wrote them.
const char* const kUnversionedSchema = R"sql(
PRAGMA journal_mode = WAL;
CREATE TABLE members (
  nick TEXT PRIMARY KEY, hash TEXT NOT NULL, city TEXT, country1 TEXT, country2 TEXT, sex TEXT,
  email TEXT, dater TEXT, r01 TEXT, r02 TEXT, r03 TEXT,
  balance INTEGER NOT NULL DEFAULT 0, r05 INTEGER NOT NULL DEFAULT 0, r06 INTEGER NOT NULL DEFAULT 0);
CREATE TABLE profiles (
  nick TEXT PRIMARY KEY REFERENCES members(nick), name1 TEXT, name2 TEXT, about TEXT, telephone TEXT,
  emailo TEXT, skype TEXT, website TEXT, ok TEXT, vk TEXT, telegram TEXT, facebook TEXT, twitter TEXT,
  instagramm TEXT, youtube TEXT);
CREATE TABLE games (
  nick TEXT NOT NULL REFERENCES members(nick), tag TEXT NOT NULL, kon INTEGER NOT NULL, best INTEGER NOT NULL,
  rating REAL NOT NULL, r1 INTEGER NOT NULL, r2 TEXT NOT NULL, charged_ms INTEGER, PRIMARY KEY (nick, tag));
CREATE INDEX games_by_rating ON games(tag, rating);
CREATE TABLE transfers (
  session TEXT PRIMARY KEY, sender TEXT NOT NULL, recipient TEXT NOT NULL, amount INTEGER NOT NULL,
  created_ms INTEGER NOT NULL);
CREATE TABLE rewards (
  id INTEGER PRIMARY KEY, session TEXT NOT NULL, amount INTEGER NOT NULL, claimed INTEGER NOT NULL DEFAULT 0);
CREATE TABLE sessions (token TEXT PRIMARY KEY, nick TEXT NOT NULL, created_ms INTEGER NOT NULL);
CREATE TABLE world (
  rid INTEGER PRIMARY KEY AUTOINCREMENT, tbl INTEGER NOT NULL, score INTEGER NOT NULL, nick TEXT, country TEXT,
  city TEXT, r07 TEXT, r08 TEXT, r09 TEXT, r10 TEXT);
CREATE INDEX world_by_score ON world(tbl, score DESC, rid);
CREATE TABLE stats (
  gid INTEGER PRIMARY KEY, stat1 INTEGER DEFAULT 0, stat2 INTEGER DEFAULT 0, stat3 INTEGER DEFAULT 0,
  stat4 TEXT DEFAULT '', x1 INTEGER DEFAULT 0, x2 INTEGER DEFAULT 0, x3 INTEGER DEFAULT 0, x4 INTEGER DEFAULT 0,
  x5 INTEGER DEFAULT 0, x6 INTEGER DEFAULT 0, x7 INTEGER DEFAULT 0, x8 INTEGER DEFAULT 0, x9 INTEGER DEFAULT 0,
  x10 INTEGER DEFAULT 0, x11 INTEGER DEFAULT 0, x12 INTEGER DEFAULT 0, staty INTEGER DEFAULT 0,
  statz TEXT DEFAULT '');
INSERT INTO members (nick, hash, city, country2, sex, balance) VALUES ('Ann', 'h1', 'Oslo', '1-035', 'W', 35);
INSERT INTO members (nick, hash) VALUES ('ann', 'h2'), ('Carl', 'h3');
INSERT INTO profiles (nick, about) VALUES ('Ann', 'hello');
INSERT INTO games VALUES ('Ann', 'anyvl', 3, 1400, 1236.5, 0, '0', 1700000000000);
INSERT INTO transfers VALUES ('s1', 'Ann', 'Bob', 5, 1700000000000);
INSERT INTO rewards (session, amount) VALUES ('s1', 10);
INSERT INTO sessions VALUES ('s1', 'Ann', 1700000000000);
INSERT INTO world (tbl, score, nick) VALUES (1, 2000, 'Ann');
INSERT INTO stats (gid, stat1) VALUES (7, 12);
)sql";

struct TempFolder {
  TempFolder() : path(fs::temp_directory_path() / ("store-" + NewToken().substr(0, 12))) {
    fs::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// The versions schema_version lists, in order, read straight from the file.
std::vector<int> SqliteVersions(const fs::path& file) {
  sqlite3* db = nullptr;
  std::vector<int> versions;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT version FROM schema_version ORDER BY version", -1, &s, nullptr) == SQLITE_OK)
      while (sqlite3_step(s) == SQLITE_ROW) versions.push_back(sqlite3_column_int(s, 0));
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return versions;
}

std::vector<int> AllVersions() {
  std::vector<int> versions;
  for (const Migration& m : Migrations()) versions.push_back(m.version);
  return versions;
}

TEST(Migrations, AreNumberedInOrderFromOne) {
  const std::vector<int> versions = AllVersions();
  for (std::size_t i = 0; i < versions.size(); ++i) EXPECT_EQ(versions[i], static_cast<int>(i) + 1);
}

TEST(Migrations, AnUnversionedSqliteFileOpensWithEveryRowAndIsVersionedOnce) {
  TempFolder folder;
  const fs::path file = folder.path / "club.sqlite";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, kUnversionedSchema, nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_close(db);
  }
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    SqliteStore store(file.string());
    EXPECT_EQ(SqliteVersions(file), AllVersions());

    const auto ann = store.FindMember("Ann");
    ASSERT_TRUE(ann);
    EXPECT_EQ(ann->passwordHash, "h1");
    EXPECT_EQ(ann->user.R04, opening == 1 ? 35 : 45);
    EXPECT_EQ(ann->user.Info.About, "hello");
    const auto game = store.FindGame("Ann", "anyvl");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->record.Kon, 3);
    EXPECT_DOUBLE_EQ(game->record.Rating, 1236.5);
    EXPECT_EQ(game->chargedMs, 1700000000000);
    EXPECT_EQ(store.SessionMember("s1", 0), "Ann");
    EXPECT_EQ(store.HeldTransfer("s1")->amount, 5);
    EXPECT_EQ(store.WorldTop(1, 10).at(0).Score, 2000);
    EXPECT_EQ(store.Statistics(7).Stat1, 12);

    // Nicks that differ in case only were two members then: both stay, the
    // later one is named at every start, and a new nick folding like an old
    // one is taken.
    EXPECT_EQ(store.FoldEarlierNicks(), std::vector<std::string>{"ann"});
    EXPECT_TRUE(store.FindMember("ann"));
    Member carl;
    carl.user.Nick = "CARL";
    EXPECT_FALSE(store.AddMember(carl));

    // The old tables keep working: the held reward is claimed once, and
    // new rows go in beside the old ones.
    EXPECT_EQ(store.ClaimReward("s1", "Ann", 10), opening == 1);
    EXPECT_EQ(store.FindMember("Ann")->user.R04, 45);
    EXPECT_EQ(store.AddWorldResult(1, club::TQuzRecord{}, "Ann"), 1 + opening);
  }
}

// Results no game can make, typed in before the ceiling came down, leave the
// places on the upgrade; a member keeps its best played result.
TEST(Migrations, TypedWorldResultsLeaveThePlacesOnTheUpgrade) {
  TempFolder folder;
  const fs::path file = folder.path / "club.sqlite";
  {
    SqliteStore store(file.string());
    const auto add = [&](int score, const std::string& member) {
      club::TQuzRecord row;
      row.Score = score;
      row.Nick = member;
      store.AddWorldResult(1, row, member);
    };
    add(3000, "Ann");
    add(64200, "Ann");
    add(2500, "Bob");
    add(64200, "#7");
    add(23264, "Carl");  // the highest a game can make stays
    ASSERT_EQ(store.WorldTop(1, 10).at(0).Score, 64200);
  }
  {  // back to the version before, as a file of the previous release is
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DELETE FROM schema_version WHERE version >= 5", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  SqliteStore store(file.string());
  std::vector<int> scores;
  for (const club::TQuzRecord& row : store.WorldTop(1, 10)) scores.push_back(row.Score);
  EXPECT_EQ(scores, (std::vector<int>{23264, 3000, 2500}));
  club::TQuzRecord next;
  next.Score = 2600;
  EXPECT_EQ(store.AddWorldResult(1, next, "Dan"), 3);
}

// Calls that race for the same Quzs, rewards, places and ended games, all
// at once from many threads: each Quz is spent once, each reward claimed
// once, each place taken once, each ended game enters the tournament once.
void RaceForQuzsRewardsAndPlaces(Store& store) {
  constexpr int kRacers = 16;
  Member ann, bob;
  ann.user.Nick = "Ann";
  ann.user.R04 = 10;
  bob.user.Nick = "Bob";
  ASSERT_TRUE(store.AddMember(ann));
  ASSERT_TRUE(store.AddMember(bob));
  for (int i = 0; i < kRacers; ++i) store.HoldTransfer({"s" + std::to_string(i), "Ann", "Bob", 3, 0});
  for (int i = 0; i < kRacers / 2; ++i) store.GrantReward("r", 25);
  store.EndRatedGame("t", "Ann", 2500, 1000);

  std::atomic<int> transfers{0}, claims{0}, timed{0};
  std::vector<int64_t> places(kRacers);
  std::vector<std::thread> racers;
  for (int i = 0; i < kRacers; ++i)
    racers.emplace_back([&, i] {
      if (store.CompleteTransfer({"s" + std::to_string(i), "Ann", "Bob", 3, 0})) ++transfers;
      if (store.ClaimReward("r", "Bob", 25)) ++claims;
      club::TQuzRecord row;
      row.Score = 2000;  // all equal: the order they come in decides
      places[static_cast<std::size_t>(i)] = store.AddWorldResult(1, row, "m" + std::to_string(i));
      row.Score = 2500;
      if (store.AddTimedWorldResult("t", 101, row, 1000)) ++timed;
      // One more game each: none may overwrite another's.
      EXPECT_TRUE(store.ChangeGame("Ann", "anyvl", [](const std::optional<StoredGame>& stored) {
        StoredGame next = stored.value_or(StoredGame{});
        ++next.record.Kon;
        return std::optional(next);
      }));
    });
  for (std::thread& t : racers) t.join();

  EXPECT_EQ(transfers, 3);  // 10 Quzs make three transfers of 3
  EXPECT_EQ(claims, kRacers / 2);
  EXPECT_EQ(store.FindMember("Ann")->user.R04, 1);
  EXPECT_EQ(store.FindMember("Bob")->user.R04, 9 + 25 * kRacers / 2);
  EXPECT_EQ(std::set<int64_t>(places.begin(), places.end()).size(), static_cast<std::size_t>(kRacers));
  EXPECT_EQ(*std::max_element(places.begin(), places.end()), kRacers);
  EXPECT_EQ(timed, 1);
  EXPECT_EQ(store.WorldCount(101), 1);
  EXPECT_EQ(store.FindGame("Ann", "anyvl")->record.Kon, kRacers);
  // A refused change and an unknown member write nothing.
  EXPECT_FALSE(store.ChangeGame("Ann", "anyvl", [](const auto&) { return std::optional<StoredGame>(); }));
  EXPECT_FALSE(store.ChangeGame("Nobody", "anyvl", [](const auto&) { return std::optional(StoredGame{}); }));
  EXPECT_EQ(store.FindGame("Ann", "anyvl")->record.Kon, kRacers);
  EXPECT_FALSE(store.FindGame("Nobody", "anyvl"));
}

TEST(SqliteStoreRaces, EachQuzRewardAndPlaceGoesOnce) {
  TempFolder folder;
  SqliteStore store((folder.path / "club.sqlite").string());
  RaceForQuzsRewardsAndPlaces(store);
}

// ---- The statements both stores share ----

TEST(Statements, AreSpelledForEachEngineAndAnUnknownMarkIsRefused) {
  const struct {
    const char* text;
    const char* sqlite;
    const char* postgres;
  } cases[] = {
      {"a = ?1 AND b = ?12 AND c = ?2", "a = ?1 AND b = ?12 AND c = ?2", "a = $1 AND b = $12 AND c = $2"},
      {"WHERE n = ?1 {for update}", "WHERE n = ?1", "WHERE n = $1 FOR UPDATE"},
      {"(LIMIT 1 {for update skip locked})", "(LIMIT 1)", "(LIMIT 1 FOR UPDATE SKIP LOCKED)"},
      {"ORDER BY n {bytewise}", "ORDER BY n COLLATE BINARY", "ORDER BY n COLLATE \"C\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(sql::Spell(c.text, Dialect::Sqlite), c.sqlite);
    EXPECT_EQ(sql::Spell(c.text, Dialect::Postgres), c.postgres);
  }
  for (const char* wrong : {"SELECT {m.members} FROM members m", "SELECT 1 {for update"})
    EXPECT_THROW(sql::Spell(wrong, Dialect::Sqlite), std::logic_error) << wrong;
}

// A statement no test happens to run is still checked against the schema
// the migrations make.
TEST(Statements, EverySqliteStatementPreparesOnTheNewestSchema) {
  TempFolder folder;
  const fs::path file = folder.path / "club.sqlite";
  { SqliteStore store(file.string()); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  const std::vector<std::string>& statements = sql::Statements(Dialect::Sqlite);
  ASSERT_EQ(statements.size(), static_cast<std::size_t>(sql::kCount));
  int prepared = 0;
  for (const std::string& text : statements) {
    if (text.empty()) continue;  // PostgreSQL's alone
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, text.c_str(), -1, &s, nullptr), SQLITE_OK) << text << ": " << sqlite3_errmsg(db);
    sqlite3_finalize(s);
    ++prepared;
  }
  sqlite3_close(db);
  EXPECT_EQ(prepared, sql::kCount - 1);
}

// ---- PostgreSQL ----

class PgStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pg_.Running()) << pg_.error();
    url_ = pg_.NewDatabase();
    ASSERT_FALSE(url_.empty()) << pg_.error();
  }

  static Member Someone(const std::string& nick, int32_t balance) {
    Member m;
    m.user.Nick = nick;
    m.user.R04 = balance;
    m.passwordHash = "h";
    return m;
  }

  vellory::testing::PgServer pg_;
  std::string url_;
};

TEST_F(PgStoreTest, StoresStartingTogetherMigrateOnceAndShareTheData) {
  std::unique_ptr<Store> stores[2];
  std::thread other([&] { stores[1] = OpenPgStore(url_); });
  stores[0] = OpenPgStore(url_);
  other.join();
  ASSERT_TRUE(stores[1]);

  ASSERT_TRUE(stores[0]->AddMember(Someone("Ann", 7)));
  EXPECT_FALSE(stores[1]->AddMember(Someone("Ann", 0)));  // the nick is taken in the shared database
  EXPECT_FALSE(stores[1]->AddMember(Someone("ANN", 0)));  // and so is every nick that folds like it
  EXPECT_EQ(stores[1]->FindMember("Ann")->user.R04, 7);
  EXPECT_TRUE(pg_.Execute(url_.substr(url_.rfind('/') + 1),
                          "DO $$ BEGIN IF (SELECT COUNT(*) FROM schema_version) <> " +
                              std::to_string(Migrations().size()) + " THEN RAISE 'versions'; END IF; END $$"))
      << pg_.error();
}

TEST_F(PgStoreTest, RacingCallsSpendEachQuzRewardAndPlaceOnce) {
  RaceForQuzsRewardsAndPlaces(*OpenPgStore(url_, 16));
}

TEST_F(PgStoreTest, TextsKeepEveryByteOfTheCodePageAndNulCannotNameAnotherRow) {
  const std::unique_ptr<Store> pgStore = OpenPgStore(url_);
  Store& store = *pgStore;
  std::string every;  // code page 1251 has a character for each byte but 0x98
  for (int b = 0x20; b <= 0xFF; ++b)
    if (b != 0x98) every += static_cast<char>(b);
  Member m = Someone("Ann", 0);
  m.user.City = every;
  ASSERT_TRUE(store.AddMember(m));
  EXPECT_EQ(store.FindMember("Ann")->user.City, every);

  try {
    EXPECT_FALSE(store.FindMember(std::string("Ann\0x", 5)));
  } catch (const std::runtime_error&) {
    // refused outright: as good
  }
}

// Members of an earlier version, written without their folded nicks, get
// them; a nick that folds like another member's is named, keeps its login,
// and takes no fold from the member that holds it.
TEST_F(PgStoreTest, EarlierMembersGetTheirFoldedNicksAndTwinsAreNamed) {
  const std::unique_ptr<Store> store = OpenPgStore(url_);
  ASSERT_TRUE(store->AddMember(Someone("Ann", 0)));
  ASSERT_TRUE(pg_.Execute(url_.substr(url_.rfind('/') + 1),
                          "INSERT INTO members (nick, hash) VALUES ('ann', 'h'), ('Carl', 'h')"))
      << pg_.error();
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    EXPECT_EQ(store->FoldEarlierNicks(), std::vector<std::string>{"ann"});
  }
  EXPECT_TRUE(store->FindMember("ann"));
  EXPECT_FALSE(store->AddMember(Someone("CARL", 0)));
  EXPECT_TRUE(store->AddMember(Someone("Dora", 0)));
}

// A club moved from its SQLite file: every row arrives as it was (texts in
// code page 1251, ratings to the last bit, claimed rewards claimed), the
// automatic keys go on after the copied ones, and a second copy or a file
// that is no club changes nothing.
TEST_F(PgStoreTest, ASqliteClubIsCopiedWholeAndOnlyIntoAnEmptyDatabase) {
  TempFolder folder;
  const std::string file = (folder.path / "club.sqlite").string();
  const std::string moscow = "\xCC\xEE\xF1\xEA\xE2\xE0", hello = "\xCF\xF0\xE8\xE2\xE5\xF2";
  const double rating = 1000.0 / 3.0;  // 15 digits would not give it back
  {
    SqliteStore old(file);
    Member ann = Someone("Ann", 35);
    ann.user.City = moscow;
    ASSERT_TRUE(old.AddMember(ann));
    ASSERT_TRUE(old.AddMember(Someone("Bob", 0)));
    club::TInfo14 info;
    info.About = hello;
    old.SetProfile("Ann", info);
    const StoredGame game{GameRecord{3, 1500, rating, 0, "0"}, 1'700'000'000'000};
    ASSERT_TRUE(old.ChangeGame("Ann", "anyvl", [&](const auto&) { return std::optional(game); }));
    old.HoldTransfer({"s1", "Ann", "Bob", 5, 1'700'000'000'001});
    old.AddSession("s1", "Ann", 1'700'000'000'002);
    old.GrantReward("s1", 10);
    old.GrantReward("s1", 25);
    ASSERT_TRUE(old.ClaimReward("s1", "Ann", 25));
    club::TQuzRecord row;
    row.Nick = "Ann";
    for (const auto& [table, score, member] :
         {std::tuple{1, 2000, "Ann"}, {1, 3000, "Bob"}, {101, 100, "Ann"}}) {
      row.Score = score;
      old.AddWorldResult(table, row, member);
    }
    old.EndRatedGame("s1", "Ann", 2100, 1'700'000'000'003);
    club::TQuzStat delta;
    delta.Stat1 = 12;
    delta.Stat4 = "2.2";
    old.AddStatistics(7, delta);
  }

  // Members, profile, game, transfer, rewards, session, results, bests,
  // counts by score and by hundred, ended game, statistics.
  EXPECT_EQ(CopyClubToPostgres(file, url_), 2 + 1 + 1 + 1 + 2 + 1 + 3 + 3 + 3 + 3 + 1 + 1);
  const std::unique_ptr<Store> pgStore = OpenPgStore(url_);
  Store& store = *pgStore;
  const auto ann = store.FindMember("Ann");
  ASSERT_TRUE(ann);
  EXPECT_EQ(ann->user.City, moscow);
  EXPECT_EQ(ann->user.Info.About, hello);
  EXPECT_EQ(ann->user.R04, 60);
  EXPECT_EQ(ann->passwordHash, "h");
  const auto game = store.FindGame("Ann", "anyvl");
  ASSERT_TRUE(game);
  EXPECT_EQ(game->record.Rating, rating);
  EXPECT_EQ(game->record.Best, 1500);
  EXPECT_EQ(game->chargedMs, 1'700'000'000'000);
  EXPECT_EQ(store.HeldTransfer("s1")->createdMs, 1'700'000'000'001);
  EXPECT_EQ(store.SessionMember("s1", 0), "Ann");
  EXPECT_FALSE(store.ClaimReward("s1", "Ann", 25));
  EXPECT_TRUE(store.ClaimReward("s1", "Ann", 10));
  const auto top = store.WorldTop(1, 10);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].Score, 3000);
  EXPECT_EQ(top[0].RID, 2);
  EXPECT_EQ(top[1].RID, 1);
  club::TQuzRecord later;
  later.Score = 3000;
  EXPECT_EQ(store.AddWorldResult(1, later, "Cid"), 2);  // after the equal earlier one
  EXPECT_EQ(store.WorldTop(1, 10)[1].RID, 4);
  // The ended game came along: it enters once, for its member.
  later.Score = 2100;
  EXPECT_EQ(store.AddTimedWorldResult("s1", 1, later, 1'700'000'000'000), 3);
  EXPECT_FALSE(store.AddTimedWorldResult("s1", 1, later, 1'700'000'000'000));
  EXPECT_EQ(store.WorldTop(1, 10).size(), 3u);  // Ann's 2100 replaced her 2000
  store.GrantReward("s2", 5);  // the rewards' key goes on too
  EXPECT_TRUE(store.ClaimReward("s2", "Bob", 5));
  EXPECT_EQ(store.Statistics(7).Stat1, 12);
  EXPECT_EQ(store.Statistics(7).Stat4, "2.2");

  EXPECT_THROW(CopyClubToPostgres(file, url_), std::runtime_error);
  EXPECT_EQ(store.WorldCount(1), 4);
  EXPECT_EQ(store.MemberCount(), 2);

  const std::string empty = pg_.NewDatabase();
  ASSERT_FALSE(empty.empty()) << pg_.error();
  EXPECT_THROW(CopyClubToPostgres((folder.path / "missing.sqlite").string(), empty), std::runtime_error);
  EXPECT_FALSE(fs::exists(folder.path / "missing.sqlite"));
  const fs::path other = folder.path / "other.sqlite";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes (text TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  EXPECT_THROW(CopyClubToPostgres(other.string(), empty), std::runtime_error);
  EXPECT_EQ(OpenPgStore(empty)->MemberCount(), 0);
}

TEST_F(PgStoreTest, ADatabaseThatGoesAwayFailsCallsAndIsReconnectedWhenBack) {
  const std::unique_ptr<Store> pgStore = OpenPgStore(url_);
  Store& store = *pgStore;
  ASSERT_TRUE(store.AddMember(Someone("Ann", 3)));
  pg_.Stop();
  EXPECT_THROW(store.FindMember("Ann"), std::runtime_error);
  EXPECT_THROW(store.AddMember(Someone("Bob", 0)), std::runtime_error);
  ASSERT_TRUE(pg_.Start()) << pg_.error();
  // The pooled connection died with the server: the next call opens another.
  EXPECT_EQ(store.FindMember("Ann")->user.R04, 3);
  EXPECT_TRUE(store.AddMember(Someone("Bob", 0)));
  EXPECT_EQ(store.MemberCount(), 2);
}

TEST_F(PgStoreTest, EveryStatementPreparesOnTheNewestSchema) {
  OpenPgStore(url_);
  const std::unique_ptr<PGconn, void (*)(PGconn*)> conn(PQconnectdb(url_.c_str()), &PQfinish);
  ASSERT_EQ(PQstatus(conn.get()), CONNECTION_OK) << PQerrorMessage(conn.get());
  int id = 0;
  for (const std::string& text : sql::Statements(Dialect::Postgres)) {
    const std::unique_ptr<PGresult, void (*)(PGresult*)> prepared(
        PQprepare(conn.get(), ("s" + std::to_string(id++)).c_str(), text.c_str(), 0, nullptr), &PQclear);
    EXPECT_EQ(PQresultStatus(prepared.get()), PGRES_COMMAND_OK) << text << ": " << PQerrorMessage(conn.get());
  }
}

}  // namespace
}  // namespace vellory::server
