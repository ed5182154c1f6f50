/*
 * Holds the SQL for both database engines as one list of texts, and turns result rows into
 * records. A text is written once, with numbered parameters and with marks in braces; Spell
 * expands it for a dialect, and Statements keeps the results indexed by Id. The readers at the end
 * take columns by number, so the column tables, the SELECT lists and the readers have to keep the
 * same order. A change to one of them needs a matching change in the others.
 */
#include "server/statements.h"

#include <array>
#include <cctype>
#include <cstring>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace vellory::server::sql {

namespace {

// A member row's columns, in the order MemberAt reads them and kAddMember
// takes its values.
constexpr std::array<const char*, 14> kMemberColumns = {
    "nick", "hash", "city", "country1", "country2", "sex", "email", "dater",
    "r01", "r02", "r03", "balance", "r05", "r06"};

// A profile's columns with the fields they hold, in this order everywhere.
struct ProfileColumn {
  const char* name;
  // A pointer to the member lets one table serve both directions: ProfileTexts reads the field
  // through it and MemberFrom writes it.
  std::string club::TInfo14::*field;
};
using Info = club::TInfo14;
// The order decides which parameter a text is bound to: name1 is ?2 and youtube is ?15 in
// kSetProfile, after the nick. A further column needs another parameter there as well.
constexpr std::array<ProfileColumn, 14> kProfileColumns = {{
    {"name1", &Info::Name1}, {"name2", &Info::Name2}, {"about", &Info::About}, {"telephone", &Info::Telephone},
    {"emailo", &Info::EMailO}, {"skype", &Info::Skype}, {"website", &Info::WebSite}, {"ok", &Info::OK},
    {"vk", &Info::VK}, {"telegram", &Info::Telegram}, {"facebook", &Info::FaceBook}, {"twitter", &Info::Twitter},
    {"instagramm", &Info::Instagramm}, {"youtube", &Info::YouTube}}};

// The words the engines spell differently. SQLite needs no row locks: a
// transaction there holds the whole file from its start (BEGIN IMMEDIATE).
// Nicks sort by their bytes on both, whatever the database's collation.
struct Spelling {
  // The mark's text without its braces. It is compared whole, so "for update" does not match "for
  // update skip locked".
  std::string_view name;
  // Empty where the engine needs no words; Spell then drops the space before the mark too.
  const char* sqlite;
  const char* postgres;
};
constexpr Spelling kMarks[] = {
    {"for update", "", "FOR UPDATE"},
    {"for update skip locked", "", "FOR UPDATE SKIP LOCKED"},
    {"bytewise", "COLLATE BINARY", "COLLATE \"C\""},
    {"now", "datetime('now')", "now()::text"},
};

struct Statement {
  // Has to equal the entry's position in kStatements, because the spelled texts are looked up by
  // Id as an index.
  Id id;
  const char* text;
  // Only PostgreSQL has it: SQLite's transactions already run one at a time.
  bool postgresOnly = false;
};

// Upserts name the inserted values "excluded", which both engines read.
constexpr Statement kStatements[] = {
    {kAddMember, "INSERT INTO members ({member}) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)"},
    // No row when the folded nick (or the nick) is taken.
    {kClaimFold, "INSERT INTO nick_folds (folded, nick) VALUES (?1, ?2) ON CONFLICT DO NOTHING"},
    {kUnfoldedNicks,
     "SELECT m.nick FROM members m LEFT JOIN nick_folds f ON f.nick = m.nick WHERE f.nick IS NULL ORDER BY m.nick"},
    {kFindMember,
     "SELECT {m.member}, {p.profile} FROM members m LEFT JOIN profiles p ON p.nick = m.nick WHERE m.nick = ?1"},
    {kMemberCount, "SELECT COUNT(*) FROM members"},
    {kSetProfile,
     "INSERT INTO profiles (nick, {profile}) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15) "
     "ON CONFLICT (nick) DO UPDATE SET {profile = excluded}"},
    {kFindGame, "SELECT kon, best, rating, r1, r2, charged_ms FROM games WHERE nick = ?1 AND tag = ?2"},
    {kSaveGame,
     "INSERT INTO games (nick, tag, kon, best, rating, r1, r2, charged_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) "
     "ON CONFLICT (nick, tag) DO UPDATE SET kon = excluded.kon, best = excluded.best, rating = excluded.rating, "
     "r1 = excluded.r1, r2 = excluded.r2, charged_ms = excluded.charged_ms"},
    // Held to the end of the transaction.
    {kLockMember, "SELECT 1 FROM members WHERE nick = ?1 {for update}"},
    {kTopByRating,
     "SELECT {m.member}, g.rating, g.kon, g.best FROM games g JOIN members m ON m.nick = g.nick WHERE g.tag = ?1 AND g.kon > 0 "
     "ORDER BY g.rating DESC, m.nick {bytewise} LIMIT ?2"},
    {kCountRatedAbove, "SELECT COUNT(*) FROM games WHERE tag = ?1 AND kon > 0 AND rating > ?2"},
    {kHoldTransfer,
     "INSERT INTO transfers (session, sender, recipient, amount, created_ms) VALUES (?1, ?2, ?3, ?4, ?5) "
     "ON CONFLICT (session) DO UPDATE SET sender = excluded.sender, recipient = excluded.recipient, "
     "amount = excluded.amount, created_ms = excluded.created_ms"},
    {kHeldTransfer, "SELECT sender, recipient, amount, created_ms FROM transfers WHERE session = ?1"},
    {kDropTransfers, "DELETE FROM transfers WHERE created_ms < ?1"},
    // Always in the same order, so two transfers between the same members
    // wait for each other instead of deadlocking.
    {kLockTwoMembers, "SELECT nick FROM members WHERE nick = ?1 OR nick = ?2 ORDER BY nick {bytewise} {for update}"},
    {kTakeTransfer, "DELETE FROM transfers WHERE session = ?1 AND sender = ?2 AND recipient = ?3 AND amount = ?4"},
    {kDebit, "UPDATE members SET balance = balance - ?2 WHERE nick = ?1 AND balance >= ?2"},
    {kCredit, "UPDATE members SET balance = balance + ?2 WHERE nick = ?1"},
    {kGrantReward, "INSERT INTO rewards (session, amount) VALUES (?1, ?2)"},
    // A reward another transaction is claiming is skipped, not waited for,
    // so two claims of equal rewards take one each.
    {kClaimReward,
     "UPDATE rewards SET claimed = 1 WHERE claimed = 0 AND id = (SELECT id FROM rewards WHERE session = ?1 AND "
     "amount = ?2 AND claimed = 0 ORDER BY id LIMIT 1 {for update skip locked})"},
    {kAddSession,
     "INSERT INTO sessions (token, nick, created_ms) VALUES (?1, ?2, ?3) "
     "ON CONFLICT (token) DO UPDATE SET nick = excluded.nick, created_ms = excluded.created_ms"},
    {kDropSessionRewards, "DELETE FROM rewards WHERE session IN (SELECT token FROM sessions WHERE created_ms < ?1)"},
    {kDropSessionTransfers,
     "DELETE FROM transfers WHERE session IN (SELECT token FROM sessions WHERE created_ms < ?1)"},
    {kDropSessionEnds, "DELETE FROM rated_ends WHERE session IN (SELECT token FROM sessions WHERE created_ms < ?1)"},
    {kDropSessions, "DELETE FROM sessions WHERE created_ms < ?1"},
    {kSessionMember, "SELECT nick FROM sessions WHERE token = ?1 AND created_ms >= ?2"},
    // Held to the end of the transaction.
    {kAdvisoryLock, "SELECT pg_advisory_xact_lock(?1, ?2)", true},
    {kAddWorldRow,
     "INSERT INTO world (tbl, score, nick, country, city, r07, r08, r09, r10, member) "
     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) RETURNING rid"},
    // Every best already standing at this score came earlier.
    {kWorldPlace,
     "SELECT (SELECT COALESCE(SUM(bests), 0) FROM world_hundreds WHERE tbl = ?1 AND hundred > ?2 / 100) + "
     "(SELECT COALESCE(SUM(bests), 0) FROM world_scores WHERE tbl = ?1 AND score >= ?2 AND "
     "score < (?2 / 100 + 1) * 100)"},
    {kWorldBest, "SELECT score FROM world_best WHERE tbl = ?1 AND member = ?2"},
    {kLeaveWorldScore, "UPDATE world_scores SET bests = bests - 1 WHERE tbl = ?1 AND score = ?2"},
    {kLeaveWorldHundred, "UPDATE world_hundreds SET bests = bests - 1 WHERE tbl = ?1 AND hundred = ?2 / 100"},
    {kKeepWorldBest,
     "INSERT INTO world_best (tbl, member, score, rid) VALUES (?1, ?2, ?3, ?4) "
     "ON CONFLICT (tbl, member) DO UPDATE SET score = excluded.score, rid = excluded.rid"},
    {kEnterWorldScore,
     "INSERT INTO world_scores (tbl, score, bests) VALUES (?1, ?2, 1) "
     "ON CONFLICT (tbl, score) DO UPDATE SET bests = world_scores.bests + 1"},
    {kEnterWorldHundred,
     "INSERT INTO world_hundreds (tbl, hundred, bests) VALUES (?1, ?2 / 100, 1) "
     "ON CONFLICT (tbl, hundred) DO UPDATE SET bests = world_hundreds.bests + 1"},
    {kEndRatedGame,
     "INSERT INTO rated_ends (session, nick, score, ended_ms) VALUES (?1, ?2, ?3, ?4) "
     "ON CONFLICT (session) DO UPDATE SET nick = excluded.nick, score = excluded.score, ended_ms = excluded.ended_ms"},
    // Of two requests naming one game, the second finds nothing.
    {kUseRatedEnd, "DELETE FROM rated_ends WHERE session = ?1 AND score = ?2 AND ended_ms >= ?3 RETURNING nick"},
    {kWorldTop,
     "SELECT w.rid, w.score, w.nick, w.country, w.city, w.r07, w.r08, w.r09, w.r10 FROM world_best b "
     "JOIN world w ON w.rid = b.rid WHERE b.tbl = ?1 ORDER BY b.score DESC, b.rid LIMIT ?2"},
    {kWorldCount, "SELECT COUNT(*) FROM world WHERE tbl = ?1"},
    {kStatistics,
     "SELECT stat1, stat2, stat3, stat4, x1, x2, x3, x4, x5, x6, x7, x8, x9, x10, x11, x12, staty, statz "
     "FROM stats WHERE gid = ?1"},
    {kAddStatisticsRow, "INSERT INTO stats (gid) VALUES (?1) ON CONFLICT (gid) DO NOTHING"},
    {kAddStatistics,
     "UPDATE stats SET stat1 = stat1 + ?2, stat2 = stat2 + ?3, stat3 = stat3 + ?4, "
     "stat4 = CASE WHEN ?5 = '' THEN stat4 ELSE ?5 END, x1 = x1 + ?6, x2 = x2 + ?7, x3 = x3 + ?8, x4 = x4 + ?9, "
     "x5 = x5 + ?10, x6 = x6 + ?11, x7 = x7 + ?12, x8 = x8 + ?13, x9 = x9 + ?14, x10 = x10 + ?15, x11 = x11 + ?16, "
     "x12 = x12 + ?17 WHERE gid = ?1"},
    {kSchemaVersion, "SELECT COALESCE(MAX(version), 0) FROM schema_version"},
    {kMarkVersion, "INSERT INTO schema_version (version, applied) VALUES (?1, {now})"},
};

// Checked while compiling, since two entries in the wrong order would make a call run another
// statement's SQL with its own values. The loop catches a misplaced entry; the comparison with
// kCount catches entries missing from the end, which the loop would not see.
constexpr bool InIdOrder() {
  for (std::size_t i = 0; i < std::size(kStatements); ++i)
    if (kStatements[i].id != static_cast<Id>(i)) return false;
  return std::size(kStatements) == kCount;
}
static_assert(InIdOrder(), "one statement per Id, in the order of the Ids");

// A column list mark: "{member}", "{m.member}" (each column after the
// table's alias), "{profile = excluded}" (an upsert's assignments).
std::optional<std::string> ColumnList(std::string_view mark) {
  std::string alias;
  // Only a one-letter alias is recognised. "m.member" gives the alias "m." with its dot and leaves
  // "member", so the list starts "m.nick, m.hash".
  if (mark.size() > 2 && mark[1] == '.') {
    alias = std::string(mark.substr(0, 2));
    mark.remove_prefix(2);
  }
  std::vector<std::string_view> names;
  bool excluded = false;
  if (mark == "member") {
    names.assign(kMemberColumns.begin(), kMemberColumns.end());
  } else if (mark == "profile" || mark == "profile = excluded") {
    for (const ProfileColumn& c : kProfileColumns) names.emplace_back(c.name);
    excluded = mark != "profile";
  } else {
    // Not a column list; Mark turns this into its error.
    return std::nullopt;
  }
  std::string list;
  for (std::string_view name : names) {
    if (!list.empty()) list += ", ";
    list += alias;
    list += name;
    // For "profile = excluded" the list reads "name1 = excluded.name1, name2 = excluded.name2" and
    // so on, which makes the upsert overwrite the whole profile.
    if (excluded) list.append(" = excluded.").append(name);
  }
  return list;
}

// Tries the engines' own words first, then the column lists. An unknown mark throws instead of
// passing into the SQL, where it would fail only once the statement ran.
std::string Mark(std::string_view mark, Dialect dialect) {
  for (const auto& m : kMarks)
    if (m.name == mark) return dialect == Dialect::Sqlite ? m.sqlite : m.postgres;
  if (auto list = ColumnList(mark)) return *list;
  throw std::logic_error("no such mark in a statement: {" + std::string(mark) + "}");
}

}  // namespace

// Copies the text and replaces marks and parameters on the way. From "nick = ?1 {for update}"
// SQLite gets "nick = ?1" and PostgreSQL "nick = $1 FOR UPDATE". Quotes have no special meaning
// here, so a brace inside an SQL string would be read as a mark too.
std::string Spell(const char* text, Dialect dialect) {
  std::string sql;
  for (const char* p = text; *p; ++p) {
    // Only the question mark is replaced; the digits follow as ordinary characters, so ?12 becomes
    // $12. Looking at p[1] is in bounds even at the last character, where it is the closing zero.
    // The cast is there because isdigit does not accept negative values.
    if (*p == '?' && dialect == Dialect::Postgres && std::isdigit(static_cast<unsigned char>(p[1]))) {
      sql += '$';
    } else if (*p == '{') {
      const char* end = std::strchr(p, '}');
      if (!end) throw std::logic_error(std::string("an unclosed mark in a statement: ") + text);
      const std::string word = Mark(std::string_view(p + 1, static_cast<std::size_t>(end - p - 1)), dialect);
      // A mark the engine leaves out takes its space with it.
      if (word.empty() && !sql.empty() && sql.back() == ' ') sql.pop_back();
      sql += word;
      // Stops on the closing brace, and the loop's own step moves past it.
      p = end;
    } else {
      sql += *p;
    }
  }
  return sql;
}

const std::vector<std::string>& Statements(Dialect dialect) {
  const auto spelled = [](Dialect d) {
    // A statement for PostgreSQL alone still takes a place, as an empty text, so that later texts
    // keep the index of their Id.
    std::vector<std::string> texts;
    for (const Statement& s : kStatements)
      texts.push_back(s.postgresOnly && d == Dialect::Sqlite ? std::string() : Spell(s.text, d));
    return texts;
  };
  // Both lists are built on the first call, whichever dialect it asks for, so a bad mark shows up
  // then for either engine. Initialization of a static local is thread-safe, and the lists are not
  // changed afterwards, so callers may keep references to the texts.
  static const std::vector<std::string> sqlite = spelled(Dialect::Sqlite);
  static const std::vector<std::string> postgres = spelled(Dialect::Postgres);
  return dialect == Dialect::Sqlite ? sqlite : postgres;
}

// The texts come in the order of the {profile} mark, ready to be bound one after another.
std::vector<std::string> ProfileTexts(const club::TInfo14& info) {
  std::vector<std::string> texts;
  for (const ProfileColumn& c : kProfileColumns) texts.push_back(info.*(c.field));
  return texts;
}

namespace {

// Row reads integers as 64 bits; the column's number has to fit in int32_t.
int32_t Int32(const Row& row, int column) { return static_cast<int32_t>(row.Int(column)); }

// The member of a row whose columns start with {m.member}.
Member MemberAt(const Row& row) {
  using U = club::TQuzUser;
  Member m;
  U& u = m.user;
  u.Nick = row.Text(0);
  m.passwordHash = row.Text(1);
  // The nine texts below take columns 2 to 10, City to R03. The numbers continue at 11, where the
  // column called balance goes into R04.
  int c = 2;
  for (std::string U::*f : {&U::City, &U::Country1, &U::Country2, &U::Sex, &U::EMail, &U::DateR, &U::R01, &U::R02,
                            &U::R03})
    u.*f = row.Text(c++);
  u.R04 = Int32(row, 11);
  u.R05 = Int32(row, 12);
  u.R06 = Int32(row, 13);
  return m;
}

}  // namespace

Member MemberFrom(const Row& row) {
  Member m = MemberAt(row);
  // The profile follows the fourteen member columns, so it fills columns 14 to 27. The query uses
  // a LEFT JOIN: a member without a profile still gives a row, with NULL in these columns.
  int c = static_cast<int>(kMemberColumns.size());
  for (const ProfileColumn& p : kProfileColumns) m.user.Info.*(p.field) = row.Text(c++);
  return m;
}

RankedMember RankedFrom(const Row& row) {
  // Columns 14, 15 and 16 are rating, kon and best, in the order kTopByRating selects them. Only
  // the user part of the member is passed on, so the password hash stays behind.
  const int at = static_cast<int>(kMemberColumns.size());
  return {MemberAt(row).user, row.Real(at), Int32(row, at + 1), Int32(row, at + 2)};
}

StoredGame GameFrom(const Row& row) {
  StoredGame g{GameRecord{Int32(row, 0), Int32(row, 1), row.Real(2), Int32(row, 3), row.Text(4)}, std::nullopt};
  // NULL stays an absent value, which a plain Int would turn into 0.
  if (!row.IsNull(5)) g.chargedMs = row.Int(5);
  return g;
}

// The query does not select the session, since the caller already looked the row up by it. The
// creation time stays 64-bit because milliseconds since an epoch outgrow 32 bits.
PendingTransfer TransferFrom(const Row& row, const std::string& session) {
  return PendingTransfer{session, row.Text(0), row.Text(1), Int32(row, 2), row.Int(3)};
}

club::TQuzRecord WorldRowFrom(const Row& row, int table, int place) {
  club::TQuzRecord r;
  r.RID = Int32(row, 0);
  r.GID = table;
  r.Score = Int32(row, 1);
  int c = 2;
  // Columns 2 to 8, in the order kWorldTop selects them. The table and the place are not in the
  // row and come from the caller.
  for (std::string* f : {&r.Nick, &r.Country, &r.City, &r.R07, &r.R08, &r.R09, &r.R10}) *f = row.Text(c++);
  r.Place = place;
  return r;
}

club::TQuzStat StatisticsFrom(const Row* found, int gid) {
  club::TQuzStat stat;
  stat.GID = gid;
  // A gid without a row is not an error: the caller gets a fresh record that carries just the gid.
  if (!found) return stat;
  const Row& row = *found;
  stat.Stat1 = Int32(row, 0);
  stat.Stat2 = Int32(row, 1);
  stat.Stat3 = Int32(row, 2);
  stat.Stat4 = row.Text(3);
  // The twelve counters take columns 4 to 15, x1 going to StatX[0], which leaves 16 and 17 for the
  // last two fields.
  for (int i = 0; i < 12; ++i) stat.StatX[static_cast<std::size_t>(i)] = Int32(row, 4 + i);
  stat.StatY = Int32(row, 16);
  stat.StatZ = row.Text(17);
  return stat;
}

}  // namespace vellory::server::sql
