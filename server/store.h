// What the club server keeps, behind one interface: SQLite is the embedded
// engine; a larger club puts the same data in a shared database, so sessions,
// pending transfers and rated-game charges live here too and any instance
// can answer any request. Texts are code page 1251 bytes; times are
// milliseconds of the wall clock.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "club/protocol/records.h"

namespace vellory::server {

// A member: the account record (Pw left empty, R04 the balance) and the
// password's hash.
struct Member {
  club::TQuzUser user;
  std::string passwordHash;
};

// A member's record for one game tag.
struct GameRecord {
  int32_t Kon = 0;
  int32_t Best = 0;
  double Rating = 0;
  int32_t R1 = 0;
  // Numeric on purpose: see the note where a new record is made.
  std::string R2 = "0";
};

// A record as stored, with the time its open rated game was charged.
struct StoredGame {
  GameRecord record;
  std::optional<int64_t> chargedMs;
};

// One row of a game's ranking.
struct RankedMember {
  club::TQuzUser user;
  double rating = 0;
  int32_t kon = 0, best = 0;
};

// A credit to another member, held until the same session debits itself.
struct PendingTransfer {
  std::string session;
  std::string from, to;
  int32_t amount = 0;
  int64_t createdMs = 0;
};

class Store {
 public:
  virtual ~Store() = default;

  // How many calls can usefully run at once: more threads than this only
  // wait for each other.
  virtual int Parallelism() const { return 8; }

  // ---- Members ----
  // False when the nick, or a nick that folds like it (FoldedNick), is taken.
  virtual bool AddMember(const Member& member) = 0;
  // Gives the members of earlier versions, which kept nicks without their
  // folded form, theirs. Returns the nicks that fold like another member's:
  // they keep their nicks (and their logins) but hold no folded form.
  virtual std::vector<std::string> FoldEarlierNicks() = 0;
  virtual std::optional<Member> FindMember(const std::string& nick) = 0;
  virtual int64_t MemberCount() = 0;
  virtual void SetProfile(const std::string& nick, const club::TInfo14& info) = 0;

  // ---- Game records, one per member and game tag ----
  virtual std::optional<StoredGame> FindGame(const std::string& nick, const std::string& tag) = 0;
  // Decides a record's change from the stored one (nothing when the member
  // has none yet): what to store, or nothing to refuse the change.
  using GameChange = std::function<std::optional<StoredGame>(const std::optional<StoredGame>& stored)>;
  // Reads, decides and writes in one transaction that holds the member
  // against every other change of their records, so that two instances never
  // both take the same charge. False when the member is unknown or `change`
  // refused. `change` may run more than once and must not act by itself.
  virtual bool ChangeGame(const std::string& nick, const std::string& tag, const GameChange& change) = 0;
  // Best rating first, at most `limit`.
  virtual std::vector<RankedMember> TopByRating(const std::string& tag, int limit) = 0;
  virtual int64_t CountRatedAbove(const std::string& tag, double rating) = 0;

  // ---- Currency ----
  // Replaces any credit the same session still holds.
  virtual void HoldTransfer(const PendingTransfer& transfer) = 0;
  virtual std::optional<PendingTransfer> HeldTransfer(const std::string& session) = 0;
  virtual void DropTransfersBefore(int64_t ms) = 0;
  // In one transaction: the session's held credit is removed, the sender
  // debited and the recipient credited. False (nothing changed) when the
  // credit is gone or the sender's balance is short.
  virtual bool CompleteTransfer(const PendingTransfer& transfer) = 0;
  // A tournament reward the session earned by a submission.
  virtual void GrantReward(const std::string& session, int32_t amount) = 0;
  // In one transaction: one unclaimed reward of that amount in the session
  // is marked claimed and credited to the member. False when there is none.
  virtual bool ClaimReward(const std::string& session, const std::string& nick, int32_t amount) = 0;

  // ---- Sessions ----
  virtual void AddSession(const std::string& token, const std::string& nick, int64_t createdMs) = 0;
  // Forgets sessions created before `ms`, with their rewards, held credits
  // and ended games.
  virtual void DropSessionsBefore(int64_t ms) = 0;
  // The member a session names, unless it is older than `notBeforeMs`.
  virtual std::optional<std::string> SessionMember(const std::string& token, int64_t notBeforeMs) = 0;

  // ---- World Top Ten ----
  // A member stands in a table once, with its best result: a result's place
  // is one more than the number of members' bests that are higher or equal
  // (earlier results before equal later ones). Placing reads a few hundred
  // kept counts at most, however many results the table holds.
  // Stores a result of `member` (RID and Place are the store's); returns its
  // place, then keeps it as the member's best when it is higher.
  virtual int64_t AddWorldResult(int table, const club::TQuzRecord& row, const std::string& member) = 0;
  // The end of a rated game the session's member played, with its score: the
  // one game a result of that session may then name. Replaces an older one.
  virtual void EndRatedGame(const std::string& session, const std::string& nick, int32_t score, int64_t endedMs) = 0;
  // In one transaction: the session's ended rated game with the row's score,
  // ended at or after `notBeforeMs`, is used up and the row added for that
  // game's member. Its place, or nothing (and no change) without such a game.
  virtual std::optional<int64_t> AddTimedWorldResult(const std::string& session, int table,
                                                     const club::TQuzRecord& row, int64_t notBeforeMs) = 0;
  // Each member's best, best score first (earlier results before equal later
  // ones), at most `limit`.
  virtual std::vector<club::TQuzRecord> WorldTop(int table, int limit) = 0;
  virtual int64_t WorldCount(int table) = 0;

  // ---- Statistics, per game identifier ----
  virtual club::TQuzStat Statistics(int gid) = 0;
  // Adds the counters of `delta` (Stat1..Stat3, StatX) and, when non-empty,
  // replaces Stat4.
  virtual void AddStatistics(int gid, const club::TQuzStat& delta) = 0;
};

}  // namespace vellory::server
