// The embedded store: one SQLite file, prepared statements only.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vellory::server {

// The open database, and its statements prepared once and then reused: a
// request runs a handful, and preparing them anew each time cost more than
// running them.
struct SqliteDb {
  sqlite3* handle = nullptr;
  // By statement id: one that is prepared and not in use, or null.
  std::vector<sqlite3_stmt*> idle;
  operator sqlite3*() const { return handle; }  // NOLINT: the handle is what it is
};

class SqliteStore final : public Store {
 public:
  // Opens (creating when missing) the database file; throws std::runtime_error
  // when it cannot.
  explicit SqliteStore(const std::string& path);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // One call holds the database at a time; a second thread has the next
  // request ready when it is free.
  int Parallelism() const override { return 2; }

  bool AddMember(const Member& member) override;
  std::vector<std::string> FoldEarlierNicks() override;
  std::optional<Member> FindMember(const std::string& nick) override;
  int64_t MemberCount() override;
  void SetProfile(const std::string& nick, const club::TInfo14& info) override;

  std::optional<StoredGame> FindGame(const std::string& nick, const std::string& tag) override;
  bool ChangeGame(const std::string& nick, const std::string& tag, const GameChange& change) override;
  std::vector<RankedMember> TopByRating(const std::string& tag, int limit) override;
  int64_t CountRatedAbove(const std::string& tag, double rating) override;

  void HoldTransfer(const PendingTransfer& transfer) override;
  std::optional<PendingTransfer> HeldTransfer(const std::string& session) override;
  void DropTransfersBefore(int64_t ms) override;
  bool CompleteTransfer(const PendingTransfer& transfer) override;
  void GrantReward(const std::string& session, int32_t amount) override;
  bool ClaimReward(const std::string& session, const std::string& nick, int32_t amount) override;

  void AddSession(const std::string& token, const std::string& nick, int64_t createdMs) override;
  void DropSessionsBefore(int64_t ms) override;
  std::optional<std::string> SessionMember(const std::string& token, int64_t notBeforeMs) override;

  int64_t AddWorldResult(int table, const club::TQuzRecord& row, const std::string& member) override;
  void EndRatedGame(const std::string& session, const std::string& nick, int32_t score, int64_t endedMs) override;
  std::optional<int64_t> AddTimedWorldResult(const std::string& session, int table, const club::TQuzRecord& row,
                                             int64_t notBeforeMs) override;
  std::vector<club::TQuzRecord> WorldTop(int table, int limit) override;
  int64_t WorldCount(int table) override;

  club::TQuzStat Statistics(int gid) override;
  void AddStatistics(int gid, const club::TQuzStat& delta) override;

 private:
  void Exec(const char* sql);
  // Brings the schema up to the newest migration.
  void Migrate();
  // Runs `body` inside BEGIN IMMEDIATE ... COMMIT; a throw or a false result
  // rolls back.
  template <typename F>
  bool InTransaction(F&& body);
  // AddWorldResult's work, inside the caller's transaction.
  int64_t PlaceWorldResult(int table, const club::TQuzRecord& row, const std::string& member);

  SqliteDb db_;
  // One connection shared by the server's threads: calls take turns.
  std::recursive_mutex mutex_;
};

}  // namespace vellory::server
