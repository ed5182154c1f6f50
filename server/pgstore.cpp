#include "server/pgstore.h"

#include "server/migrations.h"
#include "server/nicks.h"
#include "server/pgconnection.h"

namespace vellory::server {

namespace {

using pg::Connection;
using pg::PgError;
using pg::Rows;

// The statements, prepared on each connection at first use under the name
// "v" + their number.
enum Sql : int {
  kAddMember,
  kClaimFold,
  kUnfoldedNicks,
  kFindMember,
  kMemberCount,
  kSetProfile,
  kFindGame,
  kSaveGame,
  kLockMember,
  kTopByRating,
  kCountRatedAbove,
  kHoldTransfer,
  kHeldTransfer,
  kDropTransfers,
  kLockTwoMembers,
  kTakeTransfer,
  kDebit,
  kCredit,
  kGrantReward,
  kClaimReward,
  kAddSession,
  kDropSessionRewards,
  kDropSessionTransfers,
  kDropSessionEnds,
  kDropSessions,
  kSessionMember,
  kAdvisoryLock,
  kAddWorldRow,
  kWorldPlace,
  kWorldBest,
  kLeaveWorldScore,
  kLeaveWorldHundred,
  kKeepWorldBest,
  kEnterWorldScore,
  kEnterWorldHundred,
  kEndRatedGame,
  kUseRatedEnd,
  kWorldTop,
  kWorldCount,
  kStatistics,
  kAddStatisticsRow,
  kAddStatistics,
  kSchemaVersion,
  kMarkVersion,
  kSqlCount
};

#define VELLORY_MEMBER_COLUMNS \
  "m.nick, m.hash, m.city, m.country1, m.country2, m.sex, m.email, m.dater, m.r01, m.r02, m.r03, m.balance, m.r05, m.r06"

// Keys of the advisory locks (first half: this server's; second: what).
constexpr int kLockSpace = 0x566C;  // "Vl"
constexpr int kMigrationLock = -1;

const char* const kStatements[kSqlCount] = {
    // kAddMember
    "INSERT INTO members (nick, hash, city, country1, country2, sex, email, dater, r01, r02, r03, balance, r05, r06) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14)",
    // kClaimFold: no row when the folded nick is taken
    "INSERT INTO nick_folds (folded, nick) VALUES ($1, $2) ON CONFLICT DO NOTHING",
    // kUnfoldedNicks
    "SELECT m.nick FROM members m LEFT JOIN nick_folds f ON f.nick = m.nick WHERE f.nick IS NULL ORDER BY m.nick",
    // kFindMember
    "SELECT " VELLORY_MEMBER_COLUMNS
    ", p.name1, p.name2, p.about, p.telephone, p.emailo, p.skype, p.website, p.ok, p.vk, p.telegram, p.facebook, "
    "p.twitter, p.instagramm, p.youtube FROM members m LEFT JOIN profiles p ON p.nick = m.nick WHERE m.nick = $1",
    // kMemberCount
    "SELECT COUNT(*) FROM members",
    // kSetProfile
    "INSERT INTO profiles (nick, name1, name2, about, telephone, emailo, skype, website, ok, vk, telegram, facebook, "
    "twitter, instagramm, youtube) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15) "
    "ON CONFLICT (nick) DO UPDATE SET name1 = $2, name2 = $3, about = $4, telephone = $5, emailo = $6, skype = $7, "
    "website = $8, ok = $9, vk = $10, telegram = $11, facebook = $12, twitter = $13, instagramm = $14, youtube = $15",
    // kFindGame
    "SELECT kon, best, rating, r1, r2, charged_ms FROM games WHERE nick = $1 AND tag = $2",
    // kSaveGame
    "INSERT INTO games (nick, tag, kon, best, rating, r1, r2, charged_ms) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) "
    "ON CONFLICT (nick, tag) DO UPDATE SET kon = $3, best = $4, rating = $5, r1 = $6, r2 = $7, charged_ms = $8",
    // kLockMember: held to the end of the transaction
    "SELECT 1 FROM members WHERE nick = $1 FOR UPDATE",
    // kTopByRating
    "SELECT " VELLORY_MEMBER_COLUMNS
    ", g.rating FROM games g JOIN members m ON m.nick = g.nick WHERE g.tag = $1 AND g.kon > 0 "
    "ORDER BY g.rating DESC, m.nick COLLATE \"C\" LIMIT $2",
    // kCountRatedAbove
    "SELECT COUNT(*) FROM games WHERE tag = $1 AND kon > 0 AND rating > $2",
    // kHoldTransfer
    "INSERT INTO transfers (session, sender, recipient, amount, created_ms) VALUES ($1, $2, $3, $4, $5) "
    "ON CONFLICT (session) DO UPDATE SET sender = $2, recipient = $3, amount = $4, created_ms = $5",
    // kHeldTransfer
    "SELECT sender, recipient, amount, created_ms FROM transfers WHERE session = $1",
    // kDropTransfers
    "DELETE FROM transfers WHERE created_ms < $1",
    // kLockTwoMembers: always in the same order, so two transfers between
    // the same members wait for each other instead of deadlocking.
    "SELECT nick FROM members WHERE nick = $1 OR nick = $2 ORDER BY nick COLLATE \"C\" FOR UPDATE",
    // kTakeTransfer
    "DELETE FROM transfers WHERE session = $1 AND sender = $2 AND recipient = $3 AND amount = $4",
    // kDebit
    "UPDATE members SET balance = balance - $2 WHERE nick = $1 AND balance >= $2",
    // kCredit
    "UPDATE members SET balance = balance + $2 WHERE nick = $1",
    // kGrantReward
    "INSERT INTO rewards (session, amount) VALUES ($1, $2)",
    // kClaimReward: a reward another transaction is claiming is skipped, not
    // waited for, so two claims of equal rewards take one each.
    "UPDATE rewards SET claimed = 1 WHERE claimed = 0 AND id = (SELECT id FROM rewards WHERE session = $1 AND "
    "amount = $2 AND claimed = 0 ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED)",
    // kAddSession
    "INSERT INTO sessions (token, nick, created_ms) VALUES ($1, $2, $3) "
    "ON CONFLICT (token) DO UPDATE SET nick = $2, created_ms = $3",
    // kDropSessionRewards
    "DELETE FROM rewards WHERE session IN (SELECT token FROM sessions WHERE created_ms < $1)",
    // kDropSessionTransfers
    "DELETE FROM transfers WHERE session IN (SELECT token FROM sessions WHERE created_ms < $1)",
    // kDropSessionEnds
    "DELETE FROM rated_ends WHERE session IN (SELECT token FROM sessions WHERE created_ms < $1)",
    // kDropSessions
    "DELETE FROM sessions WHERE created_ms < $1",
    // kSessionMember
    "SELECT nick FROM sessions WHERE token = $1 AND created_ms >= $2",
    // kAdvisoryLock: held to the end of the transaction
    "SELECT pg_advisory_xact_lock($1, $2)",
    // kAddWorldRow
    "INSERT INTO world (tbl, score, nick, country, city, r07, r08, r09, r10, member) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) RETURNING rid",
    // kWorldPlace: every best already standing at this score came earlier.
    "SELECT (SELECT COALESCE(SUM(bests), 0) FROM world_hundreds WHERE tbl = $1 AND hundred > $2 / 100) + "
    "(SELECT COALESCE(SUM(bests), 0) FROM world_scores WHERE tbl = $1 AND score >= $2 AND "
    "score < ($2 / 100 + 1) * 100)",
    // kWorldBest
    "SELECT score FROM world_best WHERE tbl = $1 AND member = $2",
    // kLeaveWorldScore
    "UPDATE world_scores SET bests = bests - 1 WHERE tbl = $1 AND score = $2",
    // kLeaveWorldHundred
    "UPDATE world_hundreds SET bests = bests - 1 WHERE tbl = $1 AND hundred = $2 / 100",
    // kKeepWorldBest
    "INSERT INTO world_best (tbl, member, score, rid) VALUES ($1, $2, $3, $4) "
    "ON CONFLICT (tbl, member) DO UPDATE SET score = excluded.score, rid = excluded.rid",
    // kEnterWorldScore
    "INSERT INTO world_scores (tbl, score, bests) VALUES ($1, $2, 1) "
    "ON CONFLICT (tbl, score) DO UPDATE SET bests = world_scores.bests + 1",
    // kEnterWorldHundred
    "INSERT INTO world_hundreds (tbl, hundred, bests) VALUES ($1, $2 / 100, 1) "
    "ON CONFLICT (tbl, hundred) DO UPDATE SET bests = world_hundreds.bests + 1",
    // kEndRatedGame
    "INSERT INTO rated_ends (session, nick, score, ended_ms) VALUES ($1, $2, $3, $4) "
    "ON CONFLICT (session) DO UPDATE SET nick = $2, score = $3, ended_ms = $4",
    // kUseRatedEnd: of two requests naming one game, the second waits for the
    // first and then finds nothing.
    "DELETE FROM rated_ends WHERE session = $1 AND score = $2 AND ended_ms >= $3 RETURNING nick",
    // kWorldTop
    "SELECT w.rid, w.score, w.nick, w.country, w.city, w.r07, w.r08, w.r09, w.r10 FROM world_best b "
    "JOIN world w ON w.rid = b.rid WHERE b.tbl = $1 ORDER BY b.score DESC, b.rid LIMIT $2",
    // kWorldCount
    "SELECT COUNT(*) FROM world WHERE tbl = $1",
    // kStatistics
    "SELECT stat1, stat2, stat3, stat4, x1, x2, x3, x4, x5, x6, x7, x8, x9, x10, x11, x12, staty, statz "
    "FROM stats WHERE gid = $1",
    // kAddStatisticsRow
    "INSERT INTO stats (gid) VALUES ($1) ON CONFLICT (gid) DO NOTHING",
    // kAddStatistics
    "UPDATE stats SET stat1 = stat1 + $2, stat2 = stat2 + $3, stat3 = stat3 + $4, "
    "stat4 = CASE WHEN $5 = '' THEN stat4 ELSE $5 END, x1 = x1 + $6, x2 = x2 + $7, x3 = x3 + $8, x4 = x4 + $9, "
    "x5 = x5 + $10, x6 = x6 + $11, x7 = x7 + $12, x8 = x8 + $13, x9 = x9 + $14, x10 = x10 + $15, x11 = x11 + $16, "
    "x12 = x12 + $17 WHERE gid = $1",
    // kSchemaVersion
    "SELECT COALESCE(MAX(version), 0) FROM schema_version",
    // kMarkVersion
    "INSERT INTO schema_version (version, applied) VALUES ($1, now()::text)",
};

#undef VELLORY_MEMBER_COLUMNS

// The member of a row whose columns start with VELLORY_MEMBER_COLUMNS.
Member MemberFrom(const Rows& rows, int row) {
  using U = club::TQuzUser;
  Member m;
  U& u = m.user;
  int c = 0;
  for (std::string U::*f : {&U::Nick, &U::Pw, &U::City, &U::Country1, &U::Country2, &U::Sex, &U::EMail, &U::DateR,
                            &U::R01, &U::R02, &U::R03})
    u.*f = rows.Text(row, c++);
  m.passwordHash = std::exchange(u.Pw, "");
  u.R04 = rows.Int32(row, 11);
  u.R05 = rows.Int32(row, 12);
  u.R06 = rows.Int32(row, 13);
  return m;
}

// The game record of a kFindGame answer, if it has a row.
std::optional<StoredGame> GameFrom(const Rows& r) {
  if (r.Count() == 0) return std::nullopt;
  StoredGame g{GameRecord{r.Int32(0, 0), r.Int32(0, 1), r.Real(0, 2), r.Int32(0, 3), r.Text(0, 4)}, std::nullopt};
  if (!r.IsNull(0, 5)) g.chargedMs = r.Int(0, 5);
  return g;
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
  PgStore(std::string conninfo, int connections)
      : pool_(std::move(conninfo), kStatements, connections), connections_(connections) {
    Migrate();
  }

  ~PgStore() override = default;

  int Parallelism() const override { return connections_; }

  bool AddMember(const Member& m) override {
    const club::TQuzUser& u = m.user;
    try {
      return Run(true, [&](Connection& c) {
        if (c.Run(kClaimFold, {FoldedNick(u.Nick), u.Nick}).Affected() != 1) return false;
        c.Run(kAddMember, {u.Nick, m.passwordHash, u.City, u.Country1, u.Country2, u.Sex, u.EMail, u.DateR, u.R01, u.R02,
                           u.R03, u.R04, u.R05, u.R06});
        return true;
      });
    } catch (const PgError& e) {
      if (e.Duplicate()) return false;
      throw;
    }
  }

  std::vector<std::string> FoldEarlierNicks() override {
    return Run(true, [&](Connection& c) {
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
      Member m = MemberFrom(rows, 0);
      club::TInfo14& i = m.user.Info;
      int col = 14;
      for (std::string* f : {&i.Name1, &i.Name2, &i.About, &i.Telephone, &i.EMailO, &i.Skype, &i.WebSite, &i.OK, &i.VK,
                             &i.Telegram, &i.FaceBook, &i.Twitter, &i.Instagramm, &i.YouTube})
        *f = rows.Text(0, col++);
      return m;
    });
  }

  int64_t MemberCount() override {
    return Run(false, [](Connection& c) { return c.Run(kMemberCount, {}).Int(0, 0); });
  }

  void SetProfile(const std::string& nick, const club::TInfo14& i) override {
    Run(false, [&](Connection& c) {
      c.Run(kSetProfile, {nick, i.Name1, i.Name2, i.About, i.Telephone, i.EMailO, i.Skype, i.WebSite, i.OK, i.VK,
                          i.Telegram, i.FaceBook, i.Twitter, i.Instagramm, i.YouTube});
      return true;
    });
  }

  // ---- Game records ----

  std::optional<StoredGame> FindGame(const std::string& nick, const std::string& tag) override {
    return Run(false, [&](Connection& c) { return GameFrom(c.Run(kFindGame, {nick, tag})); });
  }

  bool ChangeGame(const std::string& nick, const std::string& tag, const GameChange& change) override {
    return Run(true, [&](Connection& c) {
      // The member's row lock, not the record's: a first record has no row
      // to lock yet.
      if (c.Run(kLockMember, {nick}).Count() == 0) return false;
      const std::optional<StoredGame> next = change(GameFrom(c.Run(kFindGame, {nick, tag})));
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
      for (int i = 0; i < r.Count(); ++i) rows.push_back({MemberFrom(r, i).user, r.Real(i, 14)});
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
      return PendingTransfer{session, r.Text(0, 0), r.Text(0, 1), r.Int32(0, 2), r.Int(0, 3)};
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
      c.Run(kLockTwoMembers, {t.from, t.to});
      return c.Run(kTakeTransfer, {t.session, t.from, t.to, t.amount}).Affected() == 1 &&
             c.Run(kDebit, {t.from, t.amount}).Affected() == 1 && c.Run(kCredit, {t.to, t.amount}).Affected() == 1;
    });
  }

  void GrantReward(const std::string& session, int32_t amount) override {
    // In a transaction so that a lost connection never grants it twice.
    Run(true, [&](Connection& c) {
      c.Run(kGrantReward, {session, amount});
      return true;
    });
  }

  bool ClaimReward(const std::string& session, const std::string& nick, int32_t amount) override {
    return Run(true, [&](Connection& c) {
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
    Run(true, [&](Connection& c) {
      for (const Sql id : {kDropSessionRewards, kDropSessionTransfers, kDropSessionEnds, kDropSessions})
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
      const Rows game = c.Run(kUseRatedEnd, {session, r.Score, notBeforeMs});
      if (game.Count() == 0) return std::nullopt;
      return PlaceWorldResult(c, table, r, game.Text(0, 0));
    });
  }

  std::vector<club::TQuzRecord> WorldTop(int table, int limit) override {
    return Run(false, [&](Connection& c) {
      const Rows s = c.Run(kWorldTop, {table, limit});
      std::vector<club::TQuzRecord> rows;
      for (int i = 0; i < s.Count(); ++i) {
        club::TQuzRecord r;
        r.RID = s.Int32(i, 0);
        r.GID = table;
        r.Score = s.Int32(i, 1);
        int col = 2;
        for (std::string* f : {&r.Nick, &r.Country, &r.City, &r.R07, &r.R08, &r.R09, &r.R10}) *f = s.Text(i, col++);
        r.Place = i + 1;
        rows.push_back(r);
      }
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
      club::TQuzStat stat;
      stat.GID = gid;
      if (r.Count() == 0) return stat;
      stat.Stat1 = r.Int32(0, 0);
      stat.Stat2 = r.Int32(0, 1);
      stat.Stat3 = r.Int32(0, 2);
      stat.Stat4 = r.Text(0, 3);
      for (int i = 0; i < 12; ++i) stat.StatX[static_cast<std::size_t>(i)] = r.Int32(0, 4 + i);
      stat.StatY = r.Int32(0, 16);
      stat.StatZ = r.Text(0, 17);
      return stat;
    });
  }

  void AddStatistics(int gid, const club::TQuzStat& d) override {
    Run(true, [&](Connection& c) {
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
    const int64_t rid =
        c.Run(kAddWorldRow, {table, r.Score, r.Nick, r.Country, r.City, r.R07, r.R08, r.R09, r.R10, member}).Int(0, 0);
    const int64_t placed = c.Run(kWorldPlace, {table, r.Score}).Int(0, 0) + 1;
    const Rows best = c.Run(kWorldBest, {table, member});
    if (best.Count() > 0) {
      if (best.Int(0, 0) >= r.Score) return placed;
      for (const Sql id : {kLeaveWorldScore, kLeaveWorldHundred}) c.Run(id, {table, best.Int(0, 0)});
    }
    c.Run(kKeepWorldBest, {table, member, r.Score, rid});
    for (const Sql id : {kEnterWorldScore, kEnterWorldHundred}) c.Run(id, {table, r.Score});
    return placed;
  }

  void Migrate() {
    Run(true, [](Connection& c) {
      // Instances that start together apply the migrations one after another.
      c.Run(kAdvisoryLock, {kLockSpace, kMigrationLock});
      c.Exec(kSchemaVersionTable);
      const int64_t version = c.Run(kSchemaVersion, {}).Int(0, 0);
      for (const Migration& m : Migrations()) {
        if (m.version <= version) continue;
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

std::unique_ptr<Store> OpenPgStore(std::string conninfo, int connections) {
  return std::make_unique<PgStore>(std::move(conninfo), connections);
}

}  // namespace vellory::server
