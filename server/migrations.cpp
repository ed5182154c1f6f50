#include "server/migrations.h"

#include <string_view>

namespace vellory::server {

const std::vector<Migration>& Migrations() {
  // Version 1 is the shape the server had before it kept versions; "IF NOT
  // EXISTS" lets a database of that time pass through it unchanged.
  // Integers that hold milliseconds are BIGINT: PostgreSQL's INTEGER has 32
  // bits. DOUBLE PRECISION, not REAL, which is 4 bytes there.
  static const std::vector<Migration> list = {
      {1,
       {R"(CREATE TABLE IF NOT EXISTS members (
  nick TEXT PRIMARY KEY, hash TEXT NOT NULL, city TEXT, country1 TEXT, country2 TEXT, sex TEXT,
  email TEXT, dater TEXT, r01 TEXT, r02 TEXT, r03 TEXT,
  balance INTEGER NOT NULL DEFAULT 0, r05 INTEGER NOT NULL DEFAULT 0, r06 INTEGER NOT NULL DEFAULT 0))",
        R"(CREATE TABLE IF NOT EXISTS profiles (
  nick TEXT PRIMARY KEY REFERENCES members(nick), name1 TEXT, name2 TEXT, about TEXT, telephone TEXT,
  emailo TEXT, skype TEXT, website TEXT, ok TEXT, vk TEXT, telegram TEXT, facebook TEXT, twitter TEXT,
  instagramm TEXT, youtube TEXT))",
        R"(CREATE TABLE IF NOT EXISTS games (
  nick TEXT NOT NULL REFERENCES members(nick), tag TEXT NOT NULL, kon INTEGER NOT NULL, best INTEGER NOT NULL,
  rating DOUBLE PRECISION NOT NULL, r1 INTEGER NOT NULL, r2 TEXT NOT NULL, charged_ms BIGINT,
  PRIMARY KEY (nick, tag)))",
        "CREATE INDEX IF NOT EXISTS games_by_rating ON games(tag, rating)",
        R"(CREATE TABLE IF NOT EXISTS transfers (
  session TEXT PRIMARY KEY, sender TEXT NOT NULL, recipient TEXT NOT NULL, amount INTEGER NOT NULL,
  created_ms BIGINT NOT NULL))",
        R"(CREATE TABLE IF NOT EXISTS rewards (
  id {id}, session TEXT NOT NULL, amount INTEGER NOT NULL, claimed INTEGER NOT NULL DEFAULT 0))",
        "CREATE TABLE IF NOT EXISTS sessions (token TEXT PRIMARY KEY, nick TEXT NOT NULL, created_ms BIGINT NOT NULL)",
        R"(CREATE TABLE IF NOT EXISTS world (
  rid {id}, tbl INTEGER NOT NULL, score INTEGER NOT NULL, nick TEXT, country TEXT,
  city TEXT, r07 TEXT, r08 TEXT, r09 TEXT, r10 TEXT))",
        "CREATE INDEX IF NOT EXISTS world_by_score ON world(tbl, score DESC, rid)",
        R"(CREATE TABLE IF NOT EXISTS stats (
  gid INTEGER PRIMARY KEY, stat1 INTEGER DEFAULT 0, stat2 INTEGER DEFAULT 0, stat3 INTEGER DEFAULT 0,
  stat4 TEXT DEFAULT '', x1 INTEGER DEFAULT 0, x2 INTEGER DEFAULT 0, x3 INTEGER DEFAULT 0, x4 INTEGER DEFAULT 0,
  x5 INTEGER DEFAULT 0, x6 INTEGER DEFAULT 0, x7 INTEGER DEFAULT 0, x8 INTEGER DEFAULT 0, x9 INTEGER DEFAULT 0,
  x10 INTEGER DEFAULT 0, x11 INTEGER DEFAULT 0, x12 INTEGER DEFAULT 0, staty INTEGER DEFAULT 0,
  statz TEXT DEFAULT ''))"}},
      // Expiry deletes by age and by session on every login and transfer;
      // without these each of them reads the whole table.
      {2,
       {"CREATE INDEX IF NOT EXISTS sessions_by_age ON sessions(created_ms)",
        "CREATE INDEX IF NOT EXISTS transfers_by_age ON transfers(created_ms)",
        "CREATE INDEX IF NOT EXISTS rewards_by_session ON rewards(session, amount, claimed)"}},
      // Each member's nick in its folded form (see nicks.h), claimed once:
      // a new nick that folds like a member's is taken. The members of
      // earlier versions get theirs at start (FoldEarlierNicks).
      {3, {"CREATE TABLE IF NOT EXISTS nick_folds (folded TEXT PRIMARY KEY, nick TEXT NOT NULL UNIQUE)"}},
      // The World Top Ten takes only results of rated games the server timed,
      // and a member stands in a table once, with its best result.
      // rated_ends: each session's last ended rated game, until a result
      // names it. world_best: each member's best result per table; the older
      // results, whose members are unknown, each stand alone under the key
      // "#" and their number. world_scores and world_hundreds: how many
      // bests stand at each score and in each hundred of scores, so that a
      // result's place is a sum over the hundreds above it and the scores of
      // its own hundred (a few hundred rows at most, however many results
      // the table holds) instead of a count over the growing table.
      {4,
       {R"(CREATE TABLE IF NOT EXISTS rated_ends (
  session TEXT PRIMARY KEY, nick TEXT NOT NULL, score INTEGER NOT NULL, ended_ms BIGINT NOT NULL))",
        "ALTER TABLE world ADD COLUMN member TEXT",
        R"(CREATE TABLE IF NOT EXISTS world_best (
  tbl INTEGER NOT NULL, member TEXT NOT NULL, score INTEGER NOT NULL, rid BIGINT NOT NULL, PRIMARY KEY (tbl, member)))",
        "CREATE INDEX IF NOT EXISTS world_best_by_score ON world_best(tbl, score DESC, rid)",
        R"(CREATE TABLE IF NOT EXISTS world_scores (
  tbl INTEGER NOT NULL, score INTEGER NOT NULL, bests BIGINT NOT NULL, PRIMARY KEY (tbl, score)))",
        "INSERT INTO world_best (tbl, member, score, rid) SELECT tbl, '#' || CAST(rid AS TEXT), score, rid FROM world",
        R"(CREATE TABLE IF NOT EXISTS world_hundreds (
  tbl INTEGER NOT NULL, hundred INTEGER NOT NULL, bests BIGINT NOT NULL, PRIMARY KEY (tbl, hundred)))",
        "INSERT INTO world_scores (tbl, score, bests) SELECT tbl, score, COUNT(*) FROM world_best GROUP BY tbl, score",
        "INSERT INTO world_hundreds (tbl, hundred, bests) "
        "SELECT tbl, score / 100, COUNT(*) FROM world_best GROUP BY tbl, score / 100"}},
      // Results above 23264, the highest score a game can make (scorebounds.h
      // at this version), were typed, not played: they leave the tables'
      // places, and a member whose best was one stands with its best played
      // result, if any. The result rows themselves are kept. The counts are
      // built again from the bests.
      {5,
       {"DELETE FROM world_best WHERE score > 23264",
        "INSERT INTO world_best (tbl, member, score, rid) "
        "SELECT w.tbl, w.member, w.score, MIN(w.rid) FROM world w "
        "WHERE w.member IS NOT NULL AND w.score <= 23264 "
        "AND NOT EXISTS (SELECT 1 FROM world_best b WHERE b.tbl = w.tbl AND b.member = w.member) "
        "AND w.score = (SELECT MAX(x.score) FROM world x WHERE x.tbl = w.tbl AND x.member = w.member "
        "AND x.score <= 23264) "
        "GROUP BY w.tbl, w.member, w.score",
        "DELETE FROM world_scores", "DELETE FROM world_hundreds",
        "INSERT INTO world_scores (tbl, score, bests) SELECT tbl, score, COUNT(*) FROM world_best GROUP BY tbl, score",
        "INSERT INTO world_hundreds (tbl, hundred, bests) "
        "SELECT tbl, score / 100, COUNT(*) FROM world_best GROUP BY tbl, score / 100"}},
  };
  return list;
}

std::string InDialect(const char* statement, Dialect dialect) {
  static constexpr std::string_view kId = "{id}";
  std::string sql = statement;
  for (std::size_t at = sql.find(kId); at != std::string::npos; at = sql.find(kId, at))
    sql.replace(at, kId.size(),
                dialect == Dialect::Sqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "BIGSERIAL PRIMARY KEY");
  return sql;
}

}  // namespace vellory::server
