/*
 * Keeps the club's members, games, transfers, sessions, world results and statistics in one SQLite
 * file, over a single connection. A call takes the mutex, builds a Statement from an Id and its
 * values, and lets the row readers in sql turn what it finds into records. Finished statements
 * wait in db_.idle, so the same SQL is seldom parsed twice. Work made of several statements goes
 * through InTransaction, whose body answers true to commit and false to undo. The constructor
 * brings the schema up to date before other calls can run.
 */
#include "server/sqlitestore.h"

#include <sqlite3.h>

#include <optional>
#include <span>
#include <stdexcept>
#include <utility>
#include <string_view>
#include <variant>
#include <vector>

#include "server/migrations.h"
#include "server/nicks.h"
#include "server/statements.h"

namespace vellory::server {

namespace {

using enum sql::Id;

// A value to bind; absent is NULL. Texts are bound as copies, so a view of a
// temporary of the caller's expression is enough.
struct Value {
  Value(const std::string& text) : value(std::string_view(text)) {}  // NOLINT: a value list reads as values
  Value(int64_t v) : value(v) {}  // NOLINT
  // An int converts equally well to int64_t and to double, so without this overload a table number
  // or a limit would be ambiguous.
  Value(int32_t v) : value(int64_t{v}) {}  // NOLINT
  Value(double v) : value(v) {}  // NOLINT
  Value(std::optional<int64_t> v) {  // NOLINT
    if (v) value = *v;
  }
  std::variant<std::monostate, int64_t, double, std::string_view> value;
};

// A prepared statement with its values bound from ?1 on; its current row's
// columns count from 0.
class Statement final : public sql::Row {
 public:
  Statement(SqliteDb& db, sql::Id id, std::span<const Value> values) : db_(db), id_(id) {
    // The slot stays empty while the statement is in use. A second Statement of the same Id made
    // meanwhile finds null and prepares its own, instead of disturbing the first one's rows.
    if (static_cast<std::size_t>(id) < db.idle.size()) stmt_ = std::exchange(db.idle[id], nullptr);
    if (!stmt_) {
      const std::string& text = sql::Statements(Dialect::Sqlite).at(id);
      // An empty text is a statement SQLite has no use for.
      if (text.empty()) throw std::logic_error("no such statement for SQLite: " + std::to_string(id));
      if (sqlite3_prepare_v3(db, text.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("sqlite prepare: ") + sqlite3_errmsg(db));
    }
    int i = 1;
    for (const Value& v : values) Bind(i++, v);
  }
  Statement(SqliteDb& db, sql::Id id, std::initializer_list<Value> values)
      : Statement(db, id, std::span(values.begin(), values.size())) {}
  // Back to the idle ones, reset (which ends its reading), unless the same
  // statement is nested within itself and the other came back first.
  ~Statement() {
    // SQLite refuses to bind to a statement that is still being stepped, so the reset has to come
    // before the next user's values. Its result only repeats an error that Step or Run has already
    // thrown.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    if (static_cast<std::size_t>(id_) < db_.idle.size() && !db_.idle[id_])
      db_.idle[id_] = stmt_;
    else
      sqlite3_finalize(stmt_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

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
    // An extended code keeps the primary one in its low byte: SQLITE_CONSTRAINT_UNIQUE is 2067,
    // and 2067 & 0xFF is 19, SQLITE_CONSTRAINT.
    if ((rc & 0xFF) == SQLITE_CONSTRAINT) return false;
    throw std::runtime_error(std::string("sqlite run: ") + sqlite3_errmsg(db_));
  }
  std::string Text(int c) const override {
    // The bytes are copied because the pointer dies with the next step or reset. Taking the length
    // from SQLite keeps zero bytes inside the text; NULL comes back as an empty string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, c))) : std::string();
  }
  int64_t Int(int c) const override { return sqlite3_column_int64(stmt_, c); }
  double Real(int c) const override { return sqlite3_column_double(stmt_, c); }
  bool IsNull(int c) const override { return sqlite3_column_type(stmt_, c) == SQLITE_NULL; }

 private:
  void Bind(int i, const Value& v) {
    if (const auto* n = std::get_if<int64_t>(&v.value))
      sqlite3_bind_int64(stmt_, i, *n);
    else if (const auto* d = std::get_if<double>(&v.value))
      sqlite3_bind_double(stmt_, i, *d);
    else if (const auto* t = std::get_if<std::string_view>(&v.value))
      sqlite3_bind_text(stmt_, i, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
    else
      sqlite3_bind_null(stmt_, i);
  }

  SqliteDb& db_;
  const sql::Id id_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Runs a statement that returns no row: how many rows it changed, 0 when a
// constraint refused it.
int64_t Change(SqliteDb& db, sql::Id id, std::span<const Value> values) {
  // The count belongs to the connection's latest change, so it is read at once, under the lock the
  // caller holds. ON CONFLICT DO NOTHING also gives 0, which is how AddMember notices a taken
  // nick.
  Statement s(db, id, values);
  return s.Run() ? sqlite3_changes64(db) : 0;
}
int64_t Change(SqliteDb& db, sql::Id id, std::initializer_list<Value> values) {
  return Change(db, id, std::span(values.begin(), values.size()));
}

// A COUNT(*) or a single number.
int64_t Number(SqliteDb& db, sql::Id id, std::initializer_list<Value> values) {
  // This also serves INSERT ... RETURNING, since SQLite makes the whole change in the first step,
  // before it hands out the row. No row gives 0.
  Statement s(db, id, values);
  return s.Step() ? s.Int(0) : 0;
}

}  // namespace

SqliteStore::SqliteStore(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("cannot open " + path + ": " + why);
  }
  sqlite3_busy_timeout(db_, 5000);
  db_.idle.assign(sql::kCount, nullptr);
  // Both settings have to precede Migrate's transaction: inside one, SQLite cannot switch to WAL
  // and ignores foreign_keys, which is set per connection.
  Exec("PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON;");
  Migrate();
}

// The outstanding migrations share one transaction, so a failure leaves the file at the version it
// had. With 3 stored, versions up to 3 are skipped and 4 onwards run, each marked after its
// statements.
void SqliteStore::Migrate() {
  InTransaction([&] {
    Exec(kSchemaVersionTable);
    const int64_t version = Number(db_, kSchemaVersion, {});
    for (const Migration& m : Migrations()) {
      if (m.version <= version) continue;
      for (const char* statement : m.statements) Exec(InDialect(statement, Dialect::Sqlite).c_str());
      Change(db_, kMarkVersion, {m.version});
    }
    return true;
  });
}

SqliteStore::~SqliteStore() {
  // sqlite3_close fails while prepared statements remain, so they go first. Finalizing a null slot
  // does nothing.
  for (sqlite3_stmt* statement : db_.idle) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

void SqliteStore::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string why = error ? error : "unknown";
    sqlite3_free(error);
    throw std::runtime_error("sqlite: " + why);
  }
}

// The mutex is recursive because a body may call a locking method, as ChangeGame does with
// FindGame. Transactions do not nest, though: a body must not call a method that uses
// InTransaction itself, hence the separate PlaceWorldResult.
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
    // The folded nick is claimed first, so a taken one stops here. If the member row is then
    // refused, the false result takes the claim back too. The values follow kMemberColumns, which
    // puts R04 in balance.
    return Change(db_, kClaimFold, {FoldedNick(u.Nick), u.Nick}) == 1 &&
           Change(db_, kAddMember, {u.Nick, m.passwordHash, u.City, u.Country1, u.Country2, u.Sex, u.EMail, u.DateR,
                                    u.R01, u.R02, u.R03, u.R04, u.R05, u.R06}) == 1;
  });
}

std::vector<std::string> SqliteStore::FoldEarlierNicks() {
  std::vector<std::string> twins;
  InTransaction([&] {
    std::vector<std::string> unfolded;
    {
      Statement s(db_, kUnfoldedNicks, {});
      while (s.Step()) unfolded.push_back(s.Text(0));
    }
    // When two nicks fold alike, the first in the query's order gets the fold and the other is
    // returned. The claims made are committed even when there are twins.
    for (const std::string& nick : unfolded)
      if (Change(db_, kClaimFold, {FoldedNick(nick), nick}) != 1) twins.push_back(nick);
    return true;
  });
  return twins;
}

std::optional<Member> SqliteStore::FindMember(const std::string& nick) {
  std::lock_guard lock(mutex_);
  Statement s(db_, kFindMember, {nick});
  if (!s.Step()) return std::nullopt;
  return sql::MemberFrom(s);
}

int64_t SqliteStore::MemberCount() {
  std::lock_guard lock(mutex_);
  return Number(db_, kMemberCount, {});
}

void SqliteStore::SetProfile(const std::string& nick, const club::TInfo14& i) {
  std::lock_guard lock(mutex_);
  // This has to be a named vector, because the values below only view its strings until Change has
  // bound them.
  const std::vector<std::string> texts = sql::ProfileTexts(i);
  std::vector<Value> values{nick};
  values.insert(values.end(), texts.begin(), texts.end());
  Change(db_, kSetProfile, values);
}

// ---- Game records ----

std::optional<StoredGame> SqliteStore::FindGame(const std::string& nick, const std::string& tag) {
  std::lock_guard lock(mutex_);
  Statement s(db_, kFindGame, {nick, tag});
  if (!s.Step()) return std::nullopt;
  return sql::GameFrom(s);
}

bool SqliteStore::ChangeGame(const std::string& nick, const std::string& tag, const GameChange& change) {
  // BEGIN IMMEDIATE takes the file's write lock before the read, so no other
  // connection changes the record between the read and the write.
  return InTransaction([&] {
    if (Statement member(db_, kLockMember, {nick}); !member.Step()) return false;
    // The callback gets nullopt when there is no record yet, and answers nullopt to leave the
    // stored state as it is.
    const std::optional<StoredGame> next = change(FindGame(nick, tag));
    if (!next) return false;
    const GameRecord& g = next->record;
    Change(db_, kSaveGame, {nick, tag, g.Kon, g.Best, g.Rating, g.R1, g.R2, next->chargedMs});
    return true;
  });
}

std::vector<RankedMember> SqliteStore::TopByRating(const std::string& tag, int limit) {
  std::lock_guard lock(mutex_);
  Statement s(db_, kTopByRating, {tag, limit});
  std::vector<RankedMember> rows;
  while (s.Step()) rows.push_back(sql::RankedFrom(s));
  return rows;
}

int64_t SqliteStore::CountRatedAbove(const std::string& tag, double rating) {
  std::lock_guard lock(mutex_);
  return Number(db_, kCountRatedAbove, {tag, rating});
}

// ---- Currency ----

void SqliteStore::HoldTransfer(const PendingTransfer& t) {
  std::lock_guard lock(mutex_);
  Change(db_, kHoldTransfer, {t.session, t.from, t.to, t.amount, t.createdMs});
}

std::optional<PendingTransfer> SqliteStore::HeldTransfer(const std::string& session) {
  std::lock_guard lock(mutex_);
  Statement s(db_, kHeldTransfer, {session});
  if (!s.Step()) return std::nullopt;
  return sql::TransferFrom(s, session);
}

void SqliteStore::DropTransfersBefore(int64_t ms) {
  std::lock_guard lock(mutex_);
  Change(db_, kDropTransfers, {ms});
}

bool SqliteStore::CompleteTransfer(const PendingTransfer& t) {
  return InTransaction([&] {
    // The held row must match in all four fields and is deleted, so a repeated request finds
    // nothing. With a balance of 30 and an amount of 50 the debit changes no row, and the rollback
    // brings the held row back. A recipient without a member row fails at the credit in the same
    // way.
    return Change(db_, kTakeTransfer, {t.session, t.from, t.to, t.amount}) == 1 &&
           Change(db_, kDebit, {t.from, t.amount}) == 1 && Change(db_, kCredit, {t.to, t.amount}) == 1;
  });
}

void SqliteStore::GrantReward(const std::string& session, int32_t amount) {
  std::lock_guard lock(mutex_);
  Change(db_, kGrantReward, {session, amount});
}

bool SqliteStore::ClaimReward(const std::string& session, const std::string& nick, int32_t amount) {
  return InTransaction([&] {
    // If the nick has no member row, the credit changes nothing and the rollback leaves the reward
    // unclaimed.
    return Change(db_, kClaimReward, {session, amount}) == 1 && Change(db_, kCredit, {nick, amount}) == 1;
  });
}

// ---- Sessions ----

void SqliteStore::AddSession(const std::string& token, const std::string& nick, int64_t createdMs) {
  std::lock_guard lock(mutex_);
  Change(db_, kAddSession, {token, nick, createdMs});
}

void SqliteStore::DropSessionsBefore(int64_t ms) {
  InTransaction([&] {
    // The sessions go last, because the other three deletes find their rows through the expired
    // tokens still listed there.
    for (const sql::Id id : {kDropSessionRewards, kDropSessionTransfers, kDropSessionEnds, kDropSessions})
      Change(db_, id, {ms});
    return true;
  });
}

std::optional<std::string> SqliteStore::SessionMember(const std::string& token, int64_t notBeforeMs) {
  std::lock_guard lock(mutex_);
  Statement s(db_, kSessionMember, {token, notBeforeMs});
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
  const int64_t rid =
      Number(db_, kAddWorldRow, {table, r.Score, r.Nick, r.Country, r.City, r.R07, r.R08, r.R09, r.R10, member});
  // The place is one more than the number of bests at or above this score, so it is read before
  // the new best is entered. With bests of 950, 900, 900 and 850, a score of 900 finds none in
  // hundreds above 9 and three from 900 to 999, which makes place 4. Summing by hundreds spares
  // reading each higher score.
  const int64_t placed = Number(db_, kWorldPlace, {table, r.Score}) + 1;
  Statement best(db_, kWorldBest, {table, member});
  const std::optional<int64_t> old = best.Step() ? std::optional(best.Int(0)) : std::nullopt;
  // An equal score does not replace the best, so the earlier result keeps its rid and its lead
  // among ties.
  if (old && *old >= r.Score) return placed;
  // Each member counts once per table, at the best score. Going from 720 to 905 takes one from
  // score 720 and hundred 7, then the loop below adds one to score 905 and hundred 9.
  if (old)
    for (const sql::Id id : {kLeaveWorldScore, kLeaveWorldHundred}) Change(db_, id, {table, *old});
  Change(db_, kKeepWorldBest, {table, member, r.Score, rid});
  for (const sql::Id id : {kEnterWorldScore, kEnterWorldHundred}) Change(db_, id, {table, r.Score});
  return placed;
}

void SqliteStore::EndRatedGame(const std::string& session, const std::string& nick, int32_t score, int64_t endedMs) {
  std::lock_guard lock(mutex_);
  Change(db_, kEndRatedGame, {session, nick, score, endedMs});
}

std::optional<int64_t> SqliteStore::AddTimedWorldResult(const std::string& session, int table,
                                                        const club::TQuzRecord& r, int64_t notBeforeMs) {
  std::optional<int64_t> placed;
  InTransaction([&] {
    std::string member;
    {
      // Deleting the ended game is what admits the result, once. Without an end of the same score
      // at or after notBeforeMs, nothing is stored and the answer stays nullopt.
      Statement game(db_, kUseRatedEnd, {session, r.Score, notBeforeMs});
      if (!game.Step()) return false;
      // The best is kept under the nick recorded when the game ended, not under r.Nick.
      member = game.Text(0);
    }
    placed = PlaceWorldResult(table, r, member);
    return true;
  });
  return placed;
}

std::vector<club::TQuzRecord> SqliteStore::WorldTop(int table, int limit) {
  std::lock_guard lock(mutex_);
  Statement s(db_, kWorldTop, {table, limit});
  // Places count up from 1 as rows arrive, so equal scores get different places, the lower rid
  // first.
  std::vector<club::TQuzRecord> rows;
  while (s.Step()) rows.push_back(sql::WorldRowFrom(s, table, static_cast<int>(rows.size()) + 1));
  return rows;
}

int64_t SqliteStore::WorldCount(int table) {
  std::lock_guard lock(mutex_);
  return Number(db_, kWorldCount, {table});
}

// ---- Statistics ----

club::TQuzStat SqliteStore::Statistics(int gid) {
  std::lock_guard lock(mutex_);
  Statement s(db_, kStatistics, {gid});
  return sql::StatisticsFrom(s.Step() ? &s : nullptr, gid);
}

void SqliteStore::AddStatistics(int gid, const club::TQuzStat& d) {
  InTransaction([&] {
    // Makes sure there is a row for the update to add to; an existing one keeps its sums.
    Change(db_, kAddStatisticsRow, {gid});
    const auto& x = d.StatX;
    Change(db_, kAddStatistics, {gid, d.Stat1, d.Stat2, d.Stat3, d.Stat4, x[0], x[1], x[2], x[3], x[4], x[5], x[6],
                                 x[7], x[8], x[9], x[10], x[11]});
    return true;
  });
}

}  // namespace vellory::server
