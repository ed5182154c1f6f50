// PostgreSQL through libpq, apart from what the club keeps: a connection
// that prepares its statements at first use and reports failures with their
// SQLSTATE, and a bounded pool that runs a call in a transaction on one of
// its connections and runs it again when it lost a race. The store names
// its statements by number (statements.h).
#pragma once

#include <libpq-fe.h>

#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace vellory::server::pg {

// What went wrong, with PostgreSQL's SQLSTATE code ("" when the connection
// itself failed).
class PgError : public std::runtime_error {
 public:
  PgError(std::string state, const std::string& what) : std::runtime_error(what), state_(std::move(state)) {}
  const std::string& state() const { return state_; }
  bool LostRace() const { return state_ == "40001" || state_ == "40P01"; }
  bool Duplicate() const { return state_ == "23505"; }

 private:
  std::string state_;
};

// A parameter in PostgreSQL's text form; absent is NULL.
struct Param {
  Param(const std::string& text) : value(text) {}  // NOLINT: a parameter list reads as values
  Param(const char* text) : value(std::string(text)) {}  // NOLINT
  Param(int64_t v) : value(std::to_string(v)) {}  // NOLINT
  Param(int32_t v) : value(std::to_string(v)) {}  // NOLINT
  Param(double v) {  // NOLINT
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    value = std::string(buffer, end);
  }
  Param(std::optional<int64_t> v) {  // NOLINT
    if (v) value = std::to_string(*v);
  }
  std::optional<std::string> value;
};

// The rows of a statement's answer.
class Rows {
 public:
  explicit Rows(PGresult* result) : result_(result, &PQclear) {}
  int Count() const { return PQntuples(result_.get()); }
  // How many rows an INSERT, UPDATE or DELETE touched.
  int64_t Affected() const { return std::atoll(PQcmdTuples(result_.get())); }
  bool IsNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }
  std::string Text(int row, int column) const {
    return std::string(PQgetvalue(result_.get(), row, column),
                       static_cast<std::size_t>(PQgetlength(result_.get(), row, column)));
  }
  int64_t Int(int row, int column) const { return std::atoll(PQgetvalue(result_.get(), row, column)); }
  double Real(int row, int column) const { return std::strtod(PQgetvalue(result_.get(), row, column), nullptr); }

 private:
  std::unique_ptr<PGresult, void (*)(PGresult*)> result_;
};

// One open connection with the statements it has prepared.
class Connection {
 public:
  // `statements`: the texts a statement id names, prepared at first use.
  Connection(const std::string& conninfo, std::span<const std::string> statements)
      : conn_(Connect(conninfo)), statements_(statements), prepared_(statements.size(), false) {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
      const std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      throw PgError("", "cannot connect to the database: " + why);
    }
    // Notices ("already exists, skipping") are no failures: not logged.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    // The records hold code page 1251; the server converts to and from the
    // database's own encoding.
    if (PQsetClientEncoding(conn_, "WIN1251") != 0) {
      const std::string why = PQerrorMessage(conn_);
      PQfinish(conn_);
      throw PgError("", "the database refuses code page 1251: " + why);
    }
  }
  ~Connection() { PQfinish(conn_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool Open() const { return PQstatus(conn_) == CONNECTION_OK; }
  // Statements that ran since the connection was handed out.
  int ran = 0;

  // A statement without values: a transaction's edges and the migrations.
  void Exec(const std::string& sql) { Check(PQexec(conn_, sql.c_str())); }

  Rows Run(int id, std::initializer_list<Param> params) { return Run(id, std::span(params.begin(), params.size())); }
  Rows Run(int id, std::span<const Param> params) {
    const auto at = static_cast<std::size_t>(id);
    if (!prepared_.at(at)) {
      Check(PQprepare(conn_, Name(id).c_str(), statements_[at].c_str(), 0, nullptr));
      prepared_[at] = true;
    }
    std::vector<const char*> values;
    for (const Param& p : params) {
      // Text parameters end at a NUL byte: one inside would cut the value
      // short and name another row.
      if (p.value && p.value->find('\0') != std::string::npos) throw PgError("22021", "a NUL byte in a value");
      values.push_back(p.value ? p.value->c_str() : nullptr);
    }
    return Check(PQexecPrepared(conn_, Name(id).c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                                nullptr, 0));
  }

 private:
  // A database that does not answer fails the call in seconds rather than
  // holding a server thread; the address may set its own connect_timeout,
  // which comes later and so wins.
  static PGconn* Connect(const std::string& conninfo) {
    const char* keys[] = {"connect_timeout", "dbname", nullptr};
    const char* values[] = {"5", conninfo.c_str(), nullptr};
    return PQconnectdbParams(keys, values, /*expand_dbname=*/1);
  }

  static std::string Name(int id) { return "v" + std::to_string(id); }

  Rows Check(PGresult* result) {
    Rows rows(result);
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
      ++ran;
      return rows;
    }
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    throw PgError(state && Open() ? state : "", std::string("database: ") + PQerrorMessage(conn_));
  }

  PGconn* conn_;
  std::span<const std::string> statements_;
  std::vector<bool> prepared_;
};

// At most `capacity` connections to `conninfo`, made as calls need them;
// a call beyond that waits for one to come back.
class Pool {
 public:
  Pool(std::string conninfo, std::span<const std::string> statements, int capacity)
      : conninfo_(std::move(conninfo)), statements_(statements), capacity_(capacity < 1 ? 1 : capacity) {}

  // Runs `body(Connection&)` on a pooled connection, inside BEGIN ... COMMIT
  // when `transaction` (a false result then rolls back). A transaction that
  // lost a lock race (deadlock, serialization failure) runs again.
  template <typename F>
  std::invoke_result_t<F&, Connection&> Run(bool transaction, F&& body) {
    constexpr int kAttempts = 5;
    for (int attempt = 1;; ++attempt) {
      std::unique_ptr<Connection> connection = Acquire();
      try {
        if (transaction) connection->Exec("BEGIN");
        auto result = body(*connection);
        if (transaction) {
          if constexpr (std::is_same_v<decltype(result), bool>)
            connection->Exec(result ? "COMMIT" : "ROLLBACK");
          else
            connection->Exec("COMMIT");
        }
        Release(std::move(connection));
        return result;
      } catch (const PgError& e) {
        // A connection that closed under its first statement (a pooled one
        // the database dropped, say) changed nothing: that call runs once more
        // on a new connection. Past that, whether a change took is unknown.
        const bool lost = !connection->Open();
        const bool unchanged = connection->ran == 0;
        Abandon(std::move(connection), transaction);
        const bool again = lost ? unchanged && attempt == 1 : e.LostRace();
        if (!again || attempt == kAttempts) throw;
      } catch (...) {
        Abandon(std::move(connection), transaction);
        throw;
      }
    }
  }

 private:
  std::unique_ptr<Connection> Acquire() {
    {
      std::unique_lock lock(mutex_);
      freed_.wait(lock, [this] { return !idle_.empty() || busy_ < capacity_; });
      ++busy_;
      if (!idle_.empty()) {
        auto connection = std::move(idle_.back());
        idle_.pop_back();
        connection->ran = 0;
        return connection;
      }
    }
    // A new connection is made outside the lock: it may take a while.
    try {
      return std::make_unique<Connection>(conninfo_, statements_);
    } catch (...) {
      Release(nullptr);
      throw;
    }
  }

  // Ends what a failed call left open and gives the connection back.
  void Abandon(std::unique_ptr<Connection> connection, bool transaction) {
    if (transaction && connection->Open()) {
      try {
        connection->Exec("ROLLBACK");
      } catch (const PgError&) {
      }
    }
    Release(std::move(connection));
  }

  // Only a connection that is still open goes back to the pool; the next
  // call opens a new one in place of a closed one.
  void Release(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(mutex_);
    --busy_;
    if (connection && connection->Open()) idle_.push_back(std::move(connection));
    freed_.notify_one();
  }

  std::string conninfo_;
  std::span<const std::string> statements_;
  int capacity_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<Connection>> idle_;
  int busy_ = 0;
};

}  // namespace vellory::server::pg
