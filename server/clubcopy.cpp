/*
 * Copies a club database table by table from SQLite to PostgreSQL, driven by one fixed list of
 * tables and columns. Source reads rows, RowValues turns each into text parameters, and Target
 * runs the prepared INSERT for them. The order matters: the tables are made to exist, then locked,
 * then checked to be empty, and only then filled, with the automatic keys' sequences moved on
 * before the commit. Failures are exceptions; unwinding closes Target's connection, and the server
 * then rolls back the open transaction.
 */
#include "server/clubcopy.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <charconv>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "server/pgstore.h"

namespace vellory::server {

namespace {

// The same column list is pasted into the SELECT and the INSERT, so the nth value read always
// meets the nth placeholder. A column missing from the list is not copied.
struct Table {
  const char* name;
  const char* columns;
  // The automatic key, whose sequence must go on after the copied rows.
  const char* serial;
};

// Members first: the other tables name them.
constexpr Table kTables[] = {
    {"members", "nick, hash, city, country1, country2, sex, email, dater, r01, r02, r03, balance, r05, r06", nullptr},
    {"profiles",
     "nick, name1, name2, about, telephone, emailo, skype, website, ok, vk, telegram, facebook, twitter, instagramm, "
     "youtube",
     nullptr},
    {"games", "nick, tag, kon, best, rating, r1, r2, charged_ms", nullptr},
    {"transfers", "session, sender, recipient, amount, created_ms", nullptr},
    {"rewards", "id, session, amount, claimed", "id"},
    {"sessions", "token, nick, created_ms", nullptr},
    {"world", "rid, tbl, score, nick, country, city, r07, r08, r09, r10, member", "rid"},
    {"world_best", "tbl, member, score, rid", nullptr},
    {"world_scores", "tbl, score, bests", nullptr},
    {"world_hundreds", "tbl, hundred, bests", nullptr},
    {"rated_ends", "session, nick, score, ended_ms", nullptr},
    {"stats",
     "gid, stat1, stat2, stat3, stat4, x1, x2, x3, x4, x5, x6, x7, x8, x9, x10, x11, x12, staty, statz",
     nullptr},
};

// One more than the commas: "id, session, amount, claimed" has three and gives 4. The list must
// not be empty or hold an expression with a comma of its own.
int ColumnCount(const char* columns) {
  int n = 1;
  for (const char* c = columns; *c; ++c) n += *c == ',';
  return n;
}

// The source: read only, so a mistake here cannot touch the club it copies.
class Source {
 public:
  explicit Source(const std::string& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      // SQLite usually hands back a handle even when opening fails. It owns the message, so the
      // text is copied before the close, and the close happens here because no destructor runs for
      // a constructor that throws.
      const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw std::runtime_error("cannot open " + file + ": " + why);
    }
  }
  ~Source() { sqlite3_close(db_); }
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  // The caller owns the statement and must finalize it before this Source goes: sqlite3_close
  // refuses to close while a statement is left.
  sqlite3_stmt* Select(const Table& t) {
    const std::string sql = std::string("SELECT ") + t.columns + " FROM " + t.name;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("not a club database: ") + sqlite3_errmsg(db_));
    return s;
  }
  std::string Error() const { return sqlite3_errmsg(db_); }

 private:
  sqlite3* db_ = nullptr;
};

class Target {
 public:
  explicit Target(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
    if (PQstatus(conn_) != CONNECTION_OK) throw std::runtime_error("cannot connect to the database: " + Why());
    // Without this, libpq prints the server's notices to stderr.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    // The SQLite file holds code page 1251, as the server writes it.
    if (PQsetClientEncoding(conn_, "WIN1251") != 0)
      throw std::runtime_error("the database refuses code page 1251: " + Why());
  }
  // Closing with a transaction still open makes the server roll it back; a copy that fails midway
  // relies on this.
  ~Target() { PQfinish(conn_); }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  // The first column of the first row as text, so a boolean arrives as "t" or "f". A command
  // without rows, such as BEGIN, gives "", and so does a NULL.
  std::string Value(const std::string& sql) {
    const Result r = Check(PQexec(conn_, sql.c_str()), sql);
    return PQntuples(r.get()) > 0 ? PQgetvalue(r.get(), 0, 0) : "";
  }
  // No parameter types are given: the server infers them from the columns inserted into, which
  // lets every value travel as text.
  void Prepare(const std::string& name, const std::string& sql) {
    Check(PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr), sql);
  }
  // A null pointer is sent as SQL NULL. No lengths are passed, so each value ends at its first NUL
  // byte.
  void Insert(const std::string& name, const std::vector<const char*>& values) {
    Check(PQexecPrepared(conn_, name.c_str(), static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0),
          name);
  }

 private:
  using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;
  std::string Why() const { return conn_ ? PQerrorMessage(conn_) : "out of memory"; }
  Result Check(PGresult* raw, const std::string& what) {
    // Takes ownership before the status is looked at, so the result is also cleared when this
    // throws. A null result counts as a fatal error.
    Result r(raw, &PQclear);
    const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
      throw std::runtime_error("database: " + Why() + " (in " + what + ")");
    return r;
  }

  PGconn* conn_;
};

// One row's values in PostgreSQL's text form, nothing for NULL; a real keeps
// every bit (SQLite would print it with 15 digits only).
std::vector<std::optional<std::string>> RowValues(sqlite3_stmt* s, int columns) {
  std::vector<std::optional<std::string>> values;
  for (int c = 0; c < columns; ++c) {
    // Asked before any text is fetched: once SQLite has converted a value, the type it reports is
    // no longer defined.
    const int type = sqlite3_column_type(s, c);
    if (type == SQLITE_NULL) {
      values.emplace_back();
    } else if (type == SQLITE_FLOAT) {
      char buffer[32];
      // to_chars gives the shortest digits that read back as the same double, at most 24
      // characters, and writes no terminating NUL; hence the string is built from the range.
      const auto end = std::to_chars(buffer, buffer + sizeof buffer, sqlite3_column_double(s, c)).ptr;
      values.emplace_back(std::string(buffer, end));
    } else {
      // Integers come this way too, as decimal text. The byte count must be asked for after the
      // text, since it counts the converted form.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
      std::string value(text, static_cast<std::size_t>(sqlite3_column_bytes(s, c)));
      // Insert would cut the value at the NUL and store a shortened text without any error.
      if (value.find('\0') != std::string::npos) throw std::runtime_error("a NUL byte in a stored text");
      values.emplace_back(std::move(value));
    }
  }
  return values;
}

}  // namespace

int64_t CopyClubToPostgres(const std::string& sqliteFile, const std::string& conninfo) {
  Source source(sqliteFile);
  // The server's own start creates or updates the tables.
  OpenPgStore(conninfo, 1).reset();
  Target target(conninfo);
  target.Value("BEGIN");
  std::string names;
  // One LOCK statement names all tables. The mode still lets others read but blocks their writes
  // until the transaction ends.
  for (const Table& t : kTables) names += std::string(names.empty() ? "" : ", ") + t.name;
  // No instance may change the club while it is copied in.
  target.Value("LOCK TABLE " + names + " IN EXCLUSIVE MODE");
  // Runs after the lock, so no row can slip in between check and copy, and covers every table
  // before the first insert.
  for (const Table& t : kTables)
    if (target.Value(std::string("SELECT EXISTS (SELECT 1 FROM ") + t.name + ")") == "t")
      throw std::runtime_error(std::string("the database already holds a club (") + t.name +
                               " has rows); nothing was copied");

  int64_t copied = 0;
  for (const Table& t : kTables) {
    const int columns = ColumnCount(t.columns);
    std::string placeholders;
    // Four columns give "$1, $2, $3, $4"; PostgreSQL numbers parameters from 1.
    for (int c = 1; c <= columns; ++c) placeholders += (c > 1 ? ", $" : "$") + std::to_string(c);
    target.Prepare(t.name, std::string("INSERT INTO ") + t.name + " (" + t.columns + ") VALUES (" + placeholders + ")");
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> select(source.Select(t), &sqlite3_finalize);
    int step;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
      const auto values = RowValues(select.get(), columns);
      // The pointers lead into `values`, which must stay unchanged until Insert returns.
      std::vector<const char*> params;
      for (const auto& v : values) params.push_back(v ? v->c_str() : nullptr);
      target.Insert(t.name, params);
      ++copied;
    }
    // The loop ends on any code but SQLITE_ROW; only SQLITE_DONE means the table was read to its
    // end.
    if (step != SQLITE_DONE) throw std::runtime_error("cannot read " + sqliteFile + ": " + source.Error());
    // Inserting explicit keys does not advance the sequence. With a largest key of 7 the next one
    // becomes 8; in an empty table MAX is NULL, so the sequence is set to 1 as not yet used and
    // the next key is 1.
    if (t.serial)
      target.Value(std::string("SELECT setval(pg_get_serial_sequence('") + t.name + "', '" + t.serial +
                   "'), COALESCE(MAX(" + t.serial + "), 1), MAX(" + t.serial + ") IS NOT NULL) FROM " + t.name);
  }
  target.Value("COMMIT");
  return copied;
}

}  // namespace vellory::server
