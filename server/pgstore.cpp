/*
 * Keeps the club's data in PostgreSQL. Each call hands a body to Run, which borrows a pooled
 * connection; the body runs prepared statements by their id, and PgRow lets the shared readers
 * turn the answers into records. Changes that belong together share one transaction, which a false
 * result rolls back and any other result commits. The pool may run a body again after a lost race,
 * so a body must keep its results in its own variables and have no effect outside the database.
 * The constructor brings the schema up to date before any other call can use it.
 */
#include "server/pgstore.h"

#include "server/migrations.h"
#include "server/nicks.h"
#include "server/pgconnection.h"
#include "server/statements.h"

namespace vellory::server {

namespace {

using pg::Connection;
using pg::PgError;
using pg::Rows;
using enum sql::Id;

// Keys of the advisory locks (first half: this server's; second: what).
constexpr int kLockSpace = 0x566C;  // "Vl"
// World Top Ten tables put their number in the same half of the key, so the migrations take a
// negative one to stay apart from tables numbered from 0 up.
constexpr int kMigrationLock = -1;

// Row `row` of an answer, for the readers of statements.h.
class PgRow final : public sql::Row {
 public:
  PgRow(const Rows& rows, int row) : rows_(rows), row_(row) {}
  std::string Text(int column) const override { return rows_.Text(row_, column); }
  int64_t Int(int column) const override { return rows_.Int(row_, column); }
  double Real(int column) const override { return rows_.Real(row_, column); }
  bool IsNull(int column) const override { return rows_.IsNull(row_, column); }

 private:
  // Borrowed, not copied: the answer must outlive the row. In GameOf(c.Run(...)) the temporary
  // answer lives until the whole expression is done, and by then the record is built.
  const Rows& rows_;
  int row_;
};

// The game record of a kFindGame answer, if it has a row.
std::optional<StoredGame> GameOf(const Rows& rows) {
  if (rows.Count() == 0) return std::nullopt;
  return sql::GameFrom(PgRow(rows, 0));
}

// Changes that move Quzs or places run under READ COMMITTED with row locks
// rather than SERIALIZABLE: each one touches a few rows it can name, so
// locking those rows (members always in nick order) is enough, and it spares
// the retries that SERIALIZABLE causes between unrelated requests that merely
// read the same index pages. The World Top Ten is serialised per table by a
// transaction-scoped advisory lock, since a new result's place depends on
// every row of its table.
class PgStore final : public Store {
 public:
  // The pool opens connections only on demand, so Migrate makes the first one. A database that
  // cannot be reached, or a migration that fails, therefore throws from here and no store comes to
  // exist.
  PgStore(std::string conninfo, int connections)
      : pool_(std::move(conninfo), sql::Statements(Dialect::Postgres), connections), connections_(connections) {
    Migrate();
  }

  ~PgStore() override = default;

  int Parallelism() const override { return connections_; }

  bool AddMember(const Member& m) override {
    const club::TQuzUser& u = m.user;
    try {
      return Run(true, [&](Connection& c) {
        // The folded form is claimed before the member is added. When the claim touches no row,
        // the false result rolls back and tells the caller that the nick is not to be had.
        if (c.Run(kClaimFold, {FoldedNick(u.Nick), u.Nick}).Affected() != 1) return false;
        c.Run(kAddMember, {u.Nick, m.passwordHash, u.City, u.Country1, u.Country2, u.Sex, u.EMail, u.DateR, u.R01,
                           u.R02, u.R03, u.R04, u.R05, u.R06});
        return true;
      });
    } catch (const PgError& e) {
      // A duplicate key also means a taken nick. It is caught outside Run because the pool must
      // see the error first to roll back; other errors go on to the caller.
      if (e.Duplicate()) return false;
      throw;
    }
  }

  std::vector<std::string> FoldEarlierNicks() override {
    return Run(true, [&](Connection& c) {
      // Declared inside the body so that a repeated transaction starts with an empty list. Nicks
      // whose folded form could not be claimed are reported, and the claims that worked are still
      // committed.
      std::vector<std::string> twins;
      const Rows unfolded = c.Run(kUnfoldedNicks, {});
      for (int i = 0; i < unfolded.Count(); ++i) {
        const std::string nick = unfolded.Text(i, 0);
        if (c.Run(kClaimFold, {FoldedNick(nick), nick}).Affected() != 1) twins.push_back(nick);
      }
      return twins;
    });
  }

  std::optional<Member> FindMember(const std::string& nick) override {
    return Run(false, [&](Connection& c) -> std::optional<Member> {
      const Rows rows = c.Run(kFindMember, {nick});
      if (rows.Count() == 0) return std::nullopt;
      return sql::MemberFrom(PgRow(rows, 0));
    });
  }

  int64_t MemberCount() override {
    return Run(false, [](Connection& c) { return c.Run(kMemberCount, {}).Int(0, 0); });
  }

  void SetProfile(const std::string& nick, const club::TInfo14& i) override {
    Run(false, [&](Connection& c) {
      std::vector<pg::Param> values{nick};
      // The nick is the first parameter and the texts follow in the order ProfileTexts gives them,
      // which kSetProfile has to share.
      for (std::string& text : sql::ProfileTexts(i)) values.emplace_back(std::move(text));
      c.Run(kSetProfile, values);
      // The pool keeps the body's result in a variable, so a body cannot return void. Without a
      // transaction the value decides nothing.
      return true;
    });
  }

  // ---- Game records ----

  std::optional<StoredGame> FindGame(const std::string& nick, const std::string& tag) override {
    return Run(false, [&](Connection& c) { return GameOf(c.Run(kFindGame, {nick, tag})); });
  }

  bool ChangeGame(const std::string& nick, const std::string& tag, const GameChange& change) override {
    return Run(true, [&](Connection& c) {
      // The member's row lock, not the record's: a first record has no row
      // to lock yet.
      if (c.Run(kLockMember, {nick}).Count() == 0) return false;
      // The change sees nothing when there is no record yet. It runs while the member's lock is
      // held, and again if the pool repeats the transaction, so it should be quick and decide from
      // its argument.
      const std::optional<StoredGame> next = change(GameOf(c.Run(kFindGame, {nick, tag})));
      // The change declined: false rolls back, which also frees the member's lock.
      if (!next) return false;
      const GameRecord& g = next->record;
      c.Run(kSaveGame, {nick, tag, g.Kon, g.Best, g.Rating, g.R1, g.R2, next->chargedMs});
      return true;
    });
  }

  std::vector<RankedMember> TopByRating(const std::string& tag, int limit) override {
    return Run(false, [&](Connection& c) {
      const Rows r = c.Run(kTopByRating, {tag, limit});
      std::vector<RankedMember> rows;
      for (int i = 0; i < r.Count(); ++i) rows.push_back(sql::RankedFrom(PgRow(r, i)));
      return rows;
    });
  }

  int64_t CountRatedAbove(const std::string& tag, double rating) override {
    return Run(false, [&](Connection& c) { return c.Run(kCountRatedAbove, {tag, rating}).Int(0, 0); });
  }

  // ---- Currency ----

  void HoldTransfer(const PendingTransfer& t) override {
    Run(false, [&](Connection& c) {
      c.Run(kHoldTransfer, {t.session, t.from, t.to, t.amount, t.createdMs});
      return true;
    });
  }

  std::optional<PendingTransfer> HeldTransfer(const std::string& session) override {
    return Run(false, [&](Connection& c) -> std::optional<PendingTransfer> {
      const Rows r = c.Run(kHeldTransfer, {session});
      if (r.Count() == 0) return std::nullopt;
      return sql::TransferFrom(PgRow(r, 0), session);
    });
  }

  void DropTransfersBefore(int64_t ms) override {
    Run(false, [&](Connection& c) {
      c.Run(kDropTransfers, {ms});
      return true;
    });
  }

  bool CompleteTransfer(const PendingTransfer& t) override {
    return Run(true, [&](Connection& c) {
      // Both rows are locked before either is changed. Otherwise a transfer from A to B and one
      // from B to A at the same moment could each hold the row the other waits for.
      c.Run(kLockTwoMembers, {t.from, t.to});
      // The steps stop at the first that does not touch exactly one row, and the rollback undoes
      // those before it: if the debit finds no row to change, the held transfer is back in place
      // and nobody is credited.
      return c.Run(kTakeTransfer, {t.session, t.from, t.to, t.amount}).Affected() == 1 &&
             c.Run(kDebit, {t.from, t.amount}).Affected() == 1 && c.Run(kCredit, {t.to, t.amount}).Affected() == 1;
    });
  }

  void GrantReward(const std::string& session, int32_t amount) override {
    // In a transaction so that a lost connection never grants it twice.
    Run(true, [&](Connection& c) {
      // BEGIN has already raised the connection's count of statements run, so a connection lost
      // during this grant is reported rather than retried. Run alone, the grant would leave that
      // count at 0, and the pool would send it a second time.
      c.Run(kGrantReward, {session, amount});
      return true;
    });
  }

  bool ClaimReward(const std::string& session, const std::string& nick, int32_t amount) override {
    return Run(true, [&](Connection& c) {
      // The claim comes first and shares its transaction with the credit: when the credit touches
      // no row, the claim is undone too.
      return c.Run(kClaimReward, {session, amount}).Affected() == 1 && c.Run(kCredit, {nick, amount}).Affected() == 1;
    });
  }

  // ---- Sessions ----

  void AddSession(const std::string& token, const std::string& nick, int64_t createdMs) override {
    Run(false, [&](Connection& c) {
      c.Run(kAddSession, {token, nick, createdMs});
      return true;
    });
  }

  void DropSessionsBefore(int64_t ms) override {
    // The four deletions run in the order listed, kDropSessions last, and a failure partway undoes
    // them all.
    Run(true, [&](Connection& c) {
      for (const sql::Id id : {kDropSessionRewards, kDropSessionTransfers, kDropSessionEnds, kDropSessions})
        c.Run(id, {ms});
      return true;
    });
  }

  std::optional<std::string> SessionMember(const std::string& token, int64_t notBeforeMs) override {
    return Run(false, [&](Connection& c) -> std::optional<std::string> {
      const Rows r = c.Run(kSessionMember, {token, notBeforeMs});
      if (r.Count() == 0) return std::nullopt;
      return r.Text(0, 0);
    });
  }

  // ---- World Top Ten ----

  int64_t AddWorldResult(int table, const club::TQuzRecord& r, const std::string& member) override {
    return Run(true, [&](Connection& c) { return PlaceWorldResult(c, table, r, member); });
  }

  void EndRatedGame(const std::string& session, const std::string& nick, int32_t score, int64_t endedMs) override {
    Run(false, [&](Connection& c) {
      c.Run(kEndRatedGame, {session, nick, score, endedMs});
      return true;
    });
  }

  std::optional<int64_t> AddTimedWorldResult(const std::string& session, int table, const club::TQuzRecord& r,
                                             int64_t notBeforeMs) override {
    return Run(true, [&](Connection& c) -> std::optional<int64_t> {
      // Using up the game's end and placing its result share a transaction, so an error while
      // placing leaves the end usable. The answer also names the member, who is not taken from the
      // caller.
      const Rows game = c.Run(kUseRatedEnd, {session, r.Score, notBeforeMs});
      // An empty optional is not a false bool, so the pool commits here; no result has been placed
      // by then.
      if (game.Count() == 0) return std::nullopt;
      return PlaceWorldResult(c, table, r, game.Text(0, 0));
    });
  }

  std::vector<club::TQuzRecord> WorldTop(int table, int limit) override {
    return Run(false, [&](Connection& c) {
      const Rows s = c.Run(kWorldTop, {table, limit});
      std::vector<club::TQuzRecord> rows;
      // The last argument is the row's position counted from 1, so the order of kWorldTop's answer
      // decides it.
      for (int i = 0; i < s.Count(); ++i) rows.push_back(sql::WorldRowFrom(PgRow(s, i), table, i + 1));
      return rows;
    });
  }

  int64_t WorldCount(int table) override {
    return Run(false, [&](Connection& c) { return c.Run(kWorldCount, {table}).Int(0, 0); });
  }

  // ---- Statistics ----

  club::TQuzStat Statistics(int gid) override {
    return Run(false, [&](Connection& c) {
      const Rows r = c.Run(kStatistics, {gid});
      if (r.Count() == 0) return sql::StatisticsFrom(nullptr, gid);
      const PgRow row(r, 0);
      return sql::StatisticsFrom(&row, gid);
    });
  }

  void AddStatistics(int gid, const club::TQuzStat& d) override {
    Run(true, [&](Connection& c) {
      // Both statements share a transaction, and its BEGIN keeps a lost connection from adding the
      // same numbers twice, as in GrantReward.
      c.Run(kAddStatisticsRow, {gid});
      const auto& x = d.StatX;
      c.Run(kAddStatistics, {gid, d.Stat1, d.Stat2, d.Stat3, d.Stat4, x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7],
                             x[8], x[9], x[10], x[11]});
      return true;
    });
  }

 private:
  // AddWorldResult's work, inside the caller's transaction.
  static int64_t PlaceWorldResult(Connection& c, int table, const club::TQuzRecord& r, const std::string& member) {
    // Results of one table take their places one at a time: the sum below
    // then sees every best that came before.
    c.Run(kAdvisoryLock, {kLockSpace, table});
    // The row is added even when the member has a better result already; its key is kept for
    // kKeepWorldBest.
    const int64_t rid =
        c.Run(kAddWorldRow, {table, r.Score, r.Nick, r.Country, r.City, r.R07, r.R08, r.R09, r.R10, member}).Int(0, 0);
    // An answer of 3 gives place 4. It is read before the statements below take out the member's
    // old best and enter the new one.
    const int64_t placed = c.Run(kWorldPlace, {table, r.Score}).Int(0, 0) + 1;
    const Rows best = c.Run(kWorldBest, {table, member});
    if (best.Count() > 0) {
      // With a best of 500, a new 500 or 400 stops here and the best stays; a 600 goes on, so 500
      // leaves and 600 enters. The early return still commits the added row.
      if (best.Int(0, 0) >= r.Score) return placed;
      for (const sql::Id id : {kLeaveWorldScore, kLeaveWorldHundred}) c.Run(id, {table, best.Int(0, 0)});
    }
    c.Run(kKeepWorldBest, {table, member, r.Score, rid});
    // These two mirror the leave statements above; the pairs must stay matched, or an old best
    // would remain beside the new one.
    for (const sql::Id id : {kEnterWorldScore, kEnterWorldHundred}) c.Run(id, {table, r.Score});
    return placed;
  }

  void Migrate() {
    Run(true, [](Connection& c) {
      // Instances that start together apply the migrations one after another.
      c.Run(kAdvisoryLock, {kLockSpace, kMigrationLock});
      // Must come before kSchemaVersion: Run prepares that statement at first use, and PostgreSQL
      // will not prepare one that names a missing table.
      c.Exec(kSchemaVersionTable);
      // Read after the lock is held, so an instance that had to wait sees the versions another has
      // just committed and skips them.
      const int64_t version = c.Run(kSchemaVersion, {}).Int(0, 0);
      for (const Migration& m : Migrations()) {
        // A single number decides: at version 3, migrations 1 to 3 are skipped and 4 runs. A new
        // migration therefore needs a number above all earlier ones.
        if (m.version <= version) continue;
        // PostgreSQL can roll back schema changes, so a failing statement undoes every migration
        // of this start along with its version mark.
        for (const char* statement : m.statements) c.Exec(InDialect(statement, Dialect::Postgres));
        c.Run(kMarkVersion, {m.version});
      }
      return true;
    });
  }

  // Runs `body(Connection&)` on a pooled connection; see pg::Pool::Run.
  template <typename F>
  std::invoke_result_t<F&, Connection&> Run(bool transaction, F&& body) {
    return pool_.Run(transaction, std::forward<F>(body));
  }

  pg::Pool pool_;
  const int connections_;
};

}  // namespace

// Here connections is an upper limit, not a number opened at once.
std::unique_ptr<Store> OpenPgStore(std::string conninfo, int connections) {
  return std::make_unique<PgStore>(std::move(conninfo), connections);
}

}  // namespace vellory::server
