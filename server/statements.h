// The club's SQL, written once for both stores: each statement by id, with
// `?1`, `?2`… for its values and a few marked words that the engines spell
// differently, and the readers that turn a row of its answer into a record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/migrations.h"
#include "server/store.h"

namespace vellory::server::sql {

enum Id : int {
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
  kCount
};

// Every statement in the engine's spelling, indexed by Id; made once. A
// statement the engine has no use for (PostgreSQL's advisory lock on
// SQLite) is empty.
const std::vector<std::string>& Statements(Dialect dialect);

// A statement's text in the engine's spelling: "?N" becomes "$N" for
// PostgreSQL, and the marks ("{for update}", "{m.member}", …; see
// statements.cpp) are filled. Throws std::logic_error for an unknown mark.
std::string Spell(const char* text, Dialect dialect);

// kSetProfile's values after the nick, in the order of its columns.
std::vector<std::string> ProfileTexts(const club::TInfo14& info);

// One row of an answer, with columns from 0, as both engines give it. A NULL
// reads as "" or 0.
class Row {
 public:
  virtual std::string Text(int column) const = 0;
  virtual int64_t Int(int column) const = 0;
  virtual double Real(int column) const = 0;
  virtual bool IsNull(int column) const = 0;

 protected:
  ~Row() = default;
};

// The readers of the statements' rows.
// kFindMember: the member with the profile.
Member MemberFrom(const Row& row);
// kTopByRating.
RankedMember RankedFrom(const Row& row);
// kFindGame.
StoredGame GameFrom(const Row& row);
// kHeldTransfer, for `session`.
PendingTransfer TransferFrom(const Row& row, const std::string& session);
// kWorldTop: the row at `place` of `table`.
club::TQuzRecord WorldRowFrom(const Row& row, int table, int place);
// kStatistics, for `gid`: zero counters when it has no row.
club::TQuzStat StatisticsFrom(const Row* row, int gid);

}  // namespace vellory::server::sql
