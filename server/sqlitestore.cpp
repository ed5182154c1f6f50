#include "server/sqlitestore.h"

#include <sqlite3.h>

#include "server/migrations.h"
#include "server/nicks.h"

#include <stdexcept>
#include <utility>

namespace vellory::server {

namespace {

const char* const kMemberColumns =
    "m.nick, m.hash, m.city, m.country1, m.country2, m.sex, m.email, m.dater, m.r01, m.r02, m.r03, m.balance, "
    "m.r05, m.r06";

}  // namespace

// A prepared statement with positional binding from 1 and columns from 0.
class SqliteStore::Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("sqlite prepare: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int i, int64_t v) {
    sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  Statement& Bind(int i, int v) { return Bind(i, static_cast<int64_t>(v)); }
  Statement& Bind(int i, double v) {
    sqlite3_bind_double(stmt_, i, v);
    return *this;
  }
  Statement& Bind(int i, const std::string& v) {
    sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& BindNull(int i) {
    sqlite3_bind_null(stmt_, i);
    return *this;
  }
  // True while a row is there.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("sqlite step: ") + sqlite3_errmsg(db_));
  }
  // Runs a statement that returns no row; false on a constraint violation.
  bool Run() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    if ((rc & 0xFF) == SQLITE_CONSTRAINT) return false;
    throw std::runtime_error(std::string("sqlite run: ") + sqlite3_errmsg(db_));
  }
  int64_t Int(int c) { return sqlite3_column_int64(stmt_, c); }
  double Real(int c) { return sqlite3_column_double(stmt_, c); }
  bool IsNull(int c) { return sqlite3_column_type(stmt_, c) == SQLITE_NULL; }
  std::string Text(int c) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, c))) : std::string();
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Text columns from `first` on into text members of a record.
template <typename Record>
void ReadTexts(SqliteStore::Statement& s, int first, Record& r, std::initializer_list<std::string Record::*> members) {
  for (auto member : members) r.*member = s.Text(first++);
}

Member SqliteStore::MemberFrom(Statement& s) {
  using U = club::TQuzUser;
  Member m;
  U& u = m.user;
  ReadTexts(s, 0, u, {&U::Nick, &U::Pw, &U::City, &U::Country1, &U::Country2, &U::Sex, &U::EMail, &U::DateR, &U::R01,
                      &U::R02, &U::R03});
  m.passwordHash = std::exchange(u.Pw, "");
  u.R04 = static_cast<int32_t>(s.Int(11));
  u.R05 = static_cast<int32_t>(s.Int(12));
  u.R06 = static_cast<int32_t>(s.Int(13));
  return m;
}

SqliteStore::SqliteStore(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("cannot open " + path + ": " + why);
  }
  sqlite3_busy_timeout(db_, 5000);
  Exec("PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON;");
  Migrate();
}

void SqliteStore::Migrate() {
  InTransaction([&] {
    Exec(kSchemaVersionTable);
    Statement current(db_, "SELECT COALESCE(MAX(version), 0) FROM schema_version");
    const int64_t version = current.Step() ? current.Int(0) : 0;
    for (const Migration& m : Migrations()) {
      if (m.version <= version) continue;
      for (const char* statement : m.statements) Exec(InDialect(statement, Dialect::Sqlite).c_str());
      Statement done(db_, "INSERT INTO schema_version (version, applied) VALUES (?1, datetime('now'))");
      done.Bind(1, m.version);
      done.Run();
    }
    return true;
  });
}

SqliteStore::~SqliteStore() { sqlite3_close(db_); }

void SqliteStore::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string why = error ? error : "unknown";
    sqlite3_free(error);
    throw std::runtime_error("sqlite: " + why);
  }
}

template <typename F>
bool SqliteStore::InTransaction(F&& body) {
  std::lock_guard lock(mutex_);
  Exec("BEGIN IMMEDIATE");
  bool done = false;
  try {
    done = body();
  } catch (...) {
    Exec("ROLLBACK");
    throw;
  }
  Exec(done ? "COMMIT" : "ROLLBACK");
  return done;
}

// ---- Members ----

bool SqliteStore::AddMember(const Member& m) {
  const club::TQuzUser& u = m.user;
  return InTransaction([&] {
    Statement fold(db_, "INSERT INTO nick_folds (folded, nick) VALUES (?1, ?2)");
    fold.Bind(1, FoldedNick(u.Nick)).Bind(2, u.Nick);
    if (!fold.Run()) return false;
    Statement s(db_,
                "INSERT INTO members (nick, hash, city, country1, country2, sex, email, dater, r01, r02, r03, balance, "
                "r05, r06) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    s.Bind(1, u.Nick).Bind(2, m.passwordHash).Bind(3, u.City).Bind(4, u.Country1).Bind(5, u.Country2).Bind(6, u.Sex);
    s.Bind(7, u.EMail).Bind(8, u.DateR).Bind(9, u.R01).Bind(10, u.R02).Bind(11, u.R03).Bind(12, u.R04);
    s.Bind(13, u.R05).Bind(14, u.R06);
    return s.Run();
  });
}

std::vector<std::string> SqliteStore::FoldEarlierNicks() {
  std::vector<std::string> twins;
  InTransaction([&] {
    std::vector<std::string> unfolded;
    {
      Statement s(db_,
                  "SELECT m.nick FROM members m LEFT JOIN nick_folds f ON f.nick = m.nick WHERE f.nick IS NULL "
                  "ORDER BY m.nick");
      while (s.Step()) unfolded.push_back(s.Text(0));
    }
    for (const std::string& nick : unfolded) {
      Statement fold(db_, "INSERT INTO nick_folds (folded, nick) VALUES (?1, ?2)");
      fold.Bind(1, FoldedNick(nick)).Bind(2, nick);
      if (!fold.Run()) twins.push_back(nick);
    }
    return true;
  });
  return twins;
}

std::optional<Member> SqliteStore::FindMember(const std::string& nick) {
  std::lock_guard lock(mutex_);
  const std::string sql = std::string("SELECT ") + kMemberColumns +
                          ", p.name1, p.name2, p.about, p.telephone, p.emailo, p.skype, p.website, p.ok, p.vk, "
                          "p.telegram, p.facebook, p.twitter, p.instagramm, p.youtube "
                          "FROM members m LEFT JOIN profiles p ON p.nick = m.nick WHERE m.nick = ?1";
  Statement s(db_, sql.c_str());
  s.Bind(1, nick);
  if (!s.Step()) return std::nullopt;
  Member m = MemberFrom(s);
  club::TInfo14& i = m.user.Info;
  int c = 14;
  for (std::string* f : {&i.Name1, &i.Name2, &i.About, &i.Telephone, &i.EMailO, &i.Skype, &i.WebSite, &i.OK, &i.VK,
                         &i.Telegram, &i.FaceBook, &i.Twitter, &i.Instagramm, &i.YouTube})
    *f = s.Text(c++);
  return m;
}

int64_t SqliteStore::MemberCount() {
  std::lock_guard lock(mutex_);
  Statement s(db_, "SELECT COUNT(*) FROM members");
  return s.Step() ? s.Int(0) : 0;
}

void SqliteStore::SetProfile(const std::string& nick, const club::TInfo14& i) {
  std::lock_guard lock(mutex_);
  Statement s(db_,
              "INSERT OR REPLACE INTO profiles (nick, name1, name2, about, telephone, emailo, skype, website, ok, vk, "
              "telegram, facebook, twitter, instagramm, youtube) "
              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)");
  s.Bind(1, nick);
  int c = 2;
  for (const std::string* f : {&i.Name1, &i.Name2, &i.About, &i.Telephone, &i.EMailO, &i.Skype, &i.WebSite, &i.OK,
                               &i.VK, &i.Telegram, &i.FaceBook, &i.Twitter, &i.Instagramm, &i.YouTube})
    s.Bind(c++, *f);
  s.Run();
}

// ---- Game records ----

std::optional<StoredGame> SqliteStore::FindGame(const std::string& nick, const std::string& tag) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "SELECT kon, best, rating, r1, r2, charged_ms FROM games WHERE nick = ?1 AND tag = ?2");
  s.Bind(1, nick).Bind(2, tag);
  if (!s.Step()) return std::nullopt;
  StoredGame g{GameRecord{static_cast<int32_t>(s.Int(0)), static_cast<int32_t>(s.Int(1)), s.Real(2),
                          static_cast<int32_t>(s.Int(3)), s.Text(4)},
               std::nullopt};
  if (!s.IsNull(5)) g.chargedMs = s.Int(5);
  return g;
}

bool SqliteStore::ChangeGame(const std::string& nick, const std::string& tag, const GameChange& change) {
  // BEGIN IMMEDIATE takes the file's write lock before the read, so no other
  // connection changes the record between the read and the write.
  return InTransaction([&] {
    Statement member(db_, "SELECT 1 FROM members WHERE nick = ?1");
    member.Bind(1, nick);
    if (!member.Step()) return false;
    const std::optional<StoredGame> next = change(FindGame(nick, tag));
    if (!next) return false;
    const GameRecord& g = next->record;
    Statement s(db_,
                "INSERT OR REPLACE INTO games (nick, tag, kon, best, rating, r1, r2, charged_ms) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    s.Bind(1, nick).Bind(2, tag).Bind(3, g.Kon).Bind(4, g.Best).Bind(5, g.Rating).Bind(6, g.R1).Bind(7, g.R2);
    if (next->chargedMs)
      s.Bind(8, *next->chargedMs);
    else
      s.BindNull(8);
    s.Run();
    return true;
  });
}

std::vector<RankedMember> SqliteStore::TopByRating(const std::string& tag, int limit) {
  std::lock_guard lock(mutex_);
  const std::string sql = std::string("SELECT ") + kMemberColumns +
                          ", g.rating FROM games g JOIN members m ON m.nick = g.nick "
                          "WHERE g.tag = ?1 AND g.kon > 0 ORDER BY g.rating DESC, m.nick LIMIT ?2";
  Statement s(db_, sql.c_str());
  s.Bind(1, tag).Bind(2, limit);
  std::vector<RankedMember> rows;
  while (s.Step()) rows.push_back({MemberFrom(s).user, s.Real(14)});
  return rows;
}

int64_t SqliteStore::CountRatedAbove(const std::string& tag, double rating) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "SELECT COUNT(*) FROM games WHERE tag = ?1 AND kon > 0 AND rating > ?2");
  s.Bind(1, tag).Bind(2, rating);
  return s.Step() ? s.Int(0) : 0;
}

// ---- Currency ----

void SqliteStore::HoldTransfer(const PendingTransfer& t) {
  std::lock_guard lock(mutex_);
  Statement s(db_,
              "INSERT OR REPLACE INTO transfers (session, sender, recipient, amount, created_ms) "
              "VALUES (?1, ?2, ?3, ?4, ?5)");
  s.Bind(1, t.session).Bind(2, t.from).Bind(3, t.to).Bind(4, t.amount).Bind(5, t.createdMs);
  s.Run();
}

std::optional<PendingTransfer> SqliteStore::HeldTransfer(const std::string& session) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "SELECT sender, recipient, amount, created_ms FROM transfers WHERE session = ?1");
  s.Bind(1, session);
  if (!s.Step()) return std::nullopt;
  return PendingTransfer{session, s.Text(0), s.Text(1), static_cast<int32_t>(s.Int(2)), s.Int(3)};
}

void SqliteStore::DropTransfersBefore(int64_t ms) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "DELETE FROM transfers WHERE created_ms < ?1");
  s.Bind(1, ms);
  s.Run();
}

bool SqliteStore::CompleteTransfer(const PendingTransfer& t) {
  return InTransaction([&] {
    Statement take(db_,
                   "DELETE FROM transfers WHERE session = ?1 AND sender = ?2 AND recipient = ?3 AND amount = ?4");
    take.Bind(1, t.session).Bind(2, t.from).Bind(3, t.to).Bind(4, t.amount);
    take.Run();
    if (sqlite3_changes(db_) != 1) return false;
    Statement debit(db_, "UPDATE members SET balance = balance - ?2 WHERE nick = ?1 AND balance >= ?2");
    debit.Bind(1, t.from).Bind(2, t.amount);
    debit.Run();
    if (sqlite3_changes(db_) != 1) return false;
    Statement credit(db_, "UPDATE members SET balance = balance + ?2 WHERE nick = ?1");
    credit.Bind(1, t.to).Bind(2, t.amount);
    credit.Run();
    return sqlite3_changes(db_) == 1;
  });
}

void SqliteStore::GrantReward(const std::string& session, int32_t amount) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "INSERT INTO rewards (session, amount) VALUES (?1, ?2)");
  s.Bind(1, session).Bind(2, amount);
  s.Run();
}

bool SqliteStore::ClaimReward(const std::string& session, const std::string& nick, int32_t amount) {
  return InTransaction([&] {
    Statement claim(db_,
                    "UPDATE rewards SET claimed = 1 WHERE id = (SELECT id FROM rewards WHERE session = ?1 AND "
                    "amount = ?2 AND claimed = 0 ORDER BY id LIMIT 1)");
    claim.Bind(1, session).Bind(2, amount);
    claim.Run();
    if (sqlite3_changes(db_) != 1) return false;
    Statement credit(db_, "UPDATE members SET balance = balance + ?2 WHERE nick = ?1");
    credit.Bind(1, nick).Bind(2, amount);
    credit.Run();
    return sqlite3_changes(db_) == 1;
  });
}

// ---- Sessions ----

void SqliteStore::AddSession(const std::string& token, const std::string& nick, int64_t createdMs) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "INSERT OR REPLACE INTO sessions (token, nick, created_ms) VALUES (?1, ?2, ?3)");
  s.Bind(1, token).Bind(2, nick).Bind(3, createdMs);
  s.Run();
}

void SqliteStore::DropSessionsBefore(int64_t ms) {
  InTransaction([&] {
    for (const char* sql : {"DELETE FROM rewards WHERE session IN (SELECT token FROM sessions WHERE created_ms < ?1)",
                            "DELETE FROM rated_ends WHERE session IN (SELECT token FROM sessions WHERE created_ms < ?1)",
                            "DELETE FROM transfers WHERE session IN (SELECT token FROM sessions WHERE created_ms < ?1)",
                            "DELETE FROM sessions WHERE created_ms < ?1"}) {
      Statement s(db_, sql);
      s.Bind(1, ms);
      s.Run();
    }
    return true;
  });
}

std::optional<std::string> SqliteStore::SessionMember(const std::string& token, int64_t notBeforeMs) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "SELECT nick FROM sessions WHERE token = ?1 AND created_ms >= ?2");
  s.Bind(1, token).Bind(2, notBeforeMs);
  if (!s.Step()) return std::nullopt;
  return s.Text(0);
}

// ---- World Top Ten ----

int64_t SqliteStore::AddWorldResult(int table, const club::TQuzRecord& r, const std::string& member) {
  int64_t placed = 0;
  InTransaction([&] {
    placed = PlaceWorldResult(table, r, member);
    return true;
  });
  return placed;
}

int64_t SqliteStore::PlaceWorldResult(int table, const club::TQuzRecord& r, const std::string& member) {
  Statement add(db_,
                "INSERT INTO world (tbl, score, nick, country, city, r07, r08, r09, r10, member) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
  add.Bind(1, table).Bind(2, r.Score).Bind(3, r.Nick).Bind(4, r.Country).Bind(5, r.City).Bind(6, r.R07);
  add.Bind(7, r.R08).Bind(8, r.R09).Bind(9, r.R10).Bind(10, member);
  add.Run();
  const int64_t rid = sqlite3_last_insert_rowid(db_);
  // Every best already standing at this score came earlier.
  Statement place(db_,
                  "SELECT (SELECT COALESCE(SUM(bests), 0) FROM world_hundreds WHERE tbl = ?1 AND hundred > ?2 / 100) + "
                  "(SELECT COALESCE(SUM(bests), 0) FROM world_scores WHERE tbl = ?1 AND score >= ?2 AND "
                  "score < (?2 / 100 + 1) * 100)");
  place.Bind(1, table).Bind(2, r.Score);
  const int64_t placed = place.Step() ? place.Int(0) + 1 : 0;

  Statement best(db_, "SELECT score FROM world_best WHERE tbl = ?1 AND member = ?2");
  best.Bind(1, table).Bind(2, member);
  const std::optional<int64_t> old = best.Step() ? std::optional(best.Int(0)) : std::nullopt;
  if (old && *old >= r.Score) return placed;
  if (old) {
    for (const char* sql : {"UPDATE world_scores SET bests = bests - 1 WHERE tbl = ?1 AND score = ?2",
                            "UPDATE world_hundreds SET bests = bests - 1 WHERE tbl = ?1 AND hundred = ?2 / 100"}) {
      Statement leave(db_, sql);
      leave.Bind(1, table).Bind(2, *old);
      leave.Run();
    }
  }
  Statement keep(db_,
                 "INSERT INTO world_best (tbl, member, score, rid) VALUES (?1, ?2, ?3, ?4) "
                 "ON CONFLICT (tbl, member) DO UPDATE SET score = excluded.score, rid = excluded.rid");
  keep.Bind(1, table).Bind(2, member).Bind(3, r.Score).Bind(4, rid);
  keep.Run();
  for (const char* sql : {"INSERT INTO world_scores (tbl, score, bests) VALUES (?1, ?2, 1) "
                          "ON CONFLICT (tbl, score) DO UPDATE SET bests = world_scores.bests + 1",
                          "INSERT INTO world_hundreds (tbl, hundred, bests) VALUES (?1, ?2 / 100, 1) "
                          "ON CONFLICT (tbl, hundred) DO UPDATE SET bests = world_hundreds.bests + 1"}) {
    Statement count(db_, sql);
    count.Bind(1, table).Bind(2, r.Score);
    count.Run();
  }
  return placed;
}

void SqliteStore::EndRatedGame(const std::string& session, const std::string& nick, int32_t score, int64_t endedMs) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "INSERT OR REPLACE INTO rated_ends (session, nick, score, ended_ms) VALUES (?1, ?2, ?3, ?4)");
  s.Bind(1, session).Bind(2, nick).Bind(3, score).Bind(4, endedMs);
  s.Run();
}

std::optional<int64_t> SqliteStore::AddTimedWorldResult(const std::string& session, int table,
                                                        const club::TQuzRecord& r, int64_t notBeforeMs) {
  std::optional<int64_t> placed;
  InTransaction([&] {
    Statement game(db_, "SELECT nick FROM rated_ends WHERE session = ?1 AND score = ?2 AND ended_ms >= ?3");
    game.Bind(1, session).Bind(2, r.Score).Bind(3, notBeforeMs);
    if (!game.Step()) return false;
    const std::string member = game.Text(0);
    Statement use(db_, "DELETE FROM rated_ends WHERE session = ?1");
    use.Bind(1, session);
    use.Run();
    placed = PlaceWorldResult(table, r, member);
    return true;
  });
  return placed;
}

std::vector<club::TQuzRecord> SqliteStore::WorldTop(int table, int limit) {
  std::lock_guard lock(mutex_);
  Statement s(db_,
              "SELECT w.rid, w.score, w.nick, w.country, w.city, w.r07, w.r08, w.r09, w.r10 FROM world_best b "
              "JOIN world w ON w.rid = b.rid WHERE b.tbl = ?1 ORDER BY b.score DESC, b.rid LIMIT ?2");
  s.Bind(1, table).Bind(2, limit);
  std::vector<club::TQuzRecord> rows;
  while (s.Step()) {
    using R = club::TQuzRecord;
    R r;
    r.RID = static_cast<int32_t>(s.Int(0));
    r.GID = table;
    r.Score = static_cast<int32_t>(s.Int(1));
    ReadTexts(s, 2, r, {&R::Nick, &R::Country, &R::City, &R::R07, &R::R08, &R::R09, &R::R10});
    r.Place = static_cast<int32_t>(rows.size() + 1);
    rows.push_back(r);
  }
  return rows;
}

int64_t SqliteStore::WorldCount(int table) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "SELECT COUNT(*) FROM world WHERE tbl = ?1");
  s.Bind(1, table);
  return s.Step() ? s.Int(0) : 0;
}

// ---- Statistics ----

club::TQuzStat SqliteStore::Statistics(int gid) {
  std::lock_guard lock(mutex_);
  Statement s(db_,
              "SELECT stat1, stat2, stat3, stat4, x1, x2, x3, x4, x5, x6, x7, x8, x9, x10, x11, x12, staty, statz "
              "FROM stats WHERE gid = ?1");
  s.Bind(1, gid);
  club::TQuzStat stat;
  stat.GID = gid;
  if (!s.Step()) return stat;
  stat.Stat1 = static_cast<int32_t>(s.Int(0));
  stat.Stat2 = static_cast<int32_t>(s.Int(1));
  stat.Stat3 = static_cast<int32_t>(s.Int(2));
  stat.Stat4 = s.Text(3);
  for (int i = 0; i < 12; ++i) stat.StatX[static_cast<std::size_t>(i)] = static_cast<int32_t>(s.Int(4 + i));
  stat.StatY = static_cast<int32_t>(s.Int(16));
  stat.StatZ = s.Text(17);
  return stat;
}

void SqliteStore::AddStatistics(int gid, const club::TQuzStat& d) {
  InTransaction([&] {
    Statement row(db_, "INSERT OR IGNORE INTO stats (gid) VALUES (?1)");
    row.Bind(1, gid);
    row.Run();
    Statement add(db_,
                  "UPDATE stats SET stat1 = stat1 + ?2, stat2 = stat2 + ?3, stat3 = stat3 + ?4, "
                  "stat4 = CASE WHEN ?5 = '' THEN stat4 ELSE ?5 END, x1 = x1 + ?6, x2 = x2 + ?7, x3 = x3 + ?8, "
                  "x4 = x4 + ?9, x5 = x5 + ?10, x6 = x6 + ?11, x7 = x7 + ?12, x8 = x8 + ?13, x9 = x9 + ?14, "
                  "x10 = x10 + ?15, x11 = x11 + ?16, x12 = x12 + ?17 WHERE gid = ?1");
    add.Bind(1, gid).Bind(2, d.Stat1).Bind(3, d.Stat2).Bind(4, d.Stat3).Bind(5, d.Stat4);
    for (int i = 0; i < 12; ++i) add.Bind(6 + i, d.StatX[static_cast<std::size_t>(i)]);
    add.Run();
    return true;
  });
}

}  // namespace vellory::server
