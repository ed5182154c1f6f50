/*
 * Two tables in memory, each behind its own mutex, with the time handed in by the caller in
 * milliseconds. The credential cache pairs a map of keyed digests with a list of nicks in order of
 * use, and the two must change together. The throttle books a failed check under both the address
 * and the address with the nick; a block on either record refuses the next check, and a success
 * clears the second one alone.
 */
#include "server/logins.h"

#include <sodium.h>

#include <algorithm>

namespace vellory::server {

// At least one entry, since with a capacity of 0 Remember would take the back of an empty list.
CredentialCache::CredentialCache(std::size_t capacity, int64_t lifetimeMs)
    : capacity_(std::max<std::size_t>(capacity, 1)), lifetimeMs_(lifetimeMs), key_(crypto_generichash_KEYBYTES, '\0') {
  randombytes_buf(key_.data(), key_.size());
}

// Nick "ab" with password "c" hashes "2:abc", while "a" with "bc" hashes "1:abc". It reads nothing
// that changes after construction, so callers run it before taking the lock.
std::string CredentialCache::Digest(const std::string& nick, const std::string& password) const {
  // The nick's length first, so that no other split of the same bytes gives
  // the same input.
  const std::string input = std::to_string(nick.size()) + ":" + nick + password;
  std::string digest(crypto_generichash_BYTES, '\0');
  crypto_generichash(reinterpret_cast<unsigned char*>(digest.data()), digest.size(),
                     reinterpret_cast<const unsigned char*>(input.data()), input.size(),
                     reinterpret_cast<const unsigned char*>(key_.data()), key_.size());
  return digest;
}

bool CredentialCache::Knows(const std::string& nick, const std::string& password, int64_t nowMs) {
  const std::string digest = Digest(nick, password);
  std::lock_guard lock(mutex_);
  const auto it = entries_.find(nick);
  if (it == entries_.end()) return false;
  if (nowMs >= it->second.expiresMs) {
    uses_.erase(it->second.use);
    entries_.erase(it);
    return false;
  }
  // A wrong password leaves the entry in place, so a bad guess does not cost the member the cached
  // login.
  if (sodium_memcmp(digest.data(), it->second.digest.data(), digest.size()) != 0) return false;
  // Moves the node without invalidating the iterator kept in the entry. The expiry stays as
  // Remember set it, however often the pair is used.
  uses_.splice(uses_.begin(), uses_, it->second.use);
  return true;
}

void CredentialCache::Remember(const std::string& nick, const std::string& password, int64_t nowMs) {
  std::string digest = Digest(nick, password);
  std::lock_guard lock(mutex_);
  if (const auto it = entries_.find(nick); it != entries_.end()) {
    uses_.erase(it->second.use);
    entries_.erase(it);
  }
  if (entries_.size() >= capacity_) {
    // The map entry goes first, because its key is read from the list node that the next line
    // destroys.
    entries_.erase(uses_.back());
    uses_.pop_back();
  }
  uses_.push_front(nick);
  entries_.emplace(nick, Entry{std::move(digest), nowMs + lifetimeMs_, uses_.begin()});
}

void CredentialCache::Forget(const std::string& nick) {
  std::lock_guard lock(mutex_);
  if (const auto it = entries_.find(nick); it != entries_.end()) {
    uses_.erase(it->second.use);
    entries_.erase(it);
  }
}

namespace {

std::string PairKey(const std::string& address, const std::string& nick) { return address + "\n" + nick; }

// Records kept before the stale ones are swept, and at most.
constexpr std::size_t kSweepAt = 10'000, kMostRecords = 200'000;

}  // namespace

bool LoginThrottle::Allows(const std::string& address, const std::string& nick, int64_t nowMs) {
  std::lock_guard lock(mutex_);
  for (const std::string& key : {address, PairKey(address, nick)}) {
    const auto it = records_.find(key);
    if (it != records_.end() && nowMs < it->second.blockedUntilMs) return false;
  }
  return true;
}

// The caller holds the mutex. The window starts at its first failure and does not slide. blockMs
// outlives the window, so successive blocks last 1, 2, 4, 8 and then 15 minutes, 16 being capped.
void LoginThrottle::Count(Record& r, int64_t nowMs) {
  if (nowMs - r.windowStartMs > kWindowMs) {
    r.failures = 0;
    r.windowStartMs = nowMs;
  }
  if (++r.failures < kFailures) return;
  // A run of failures: blocked, each run twice as long as the last.
  r.blockMs = r.blockMs == 0 ? kFirstBlockMs : std::min(r.blockMs * 2, kLongestBlockMs);
  r.blockedUntilMs = nowMs + r.blockMs;
  r.failures = 0;
  r.windowStartMs = nowMs;
}

void LoginThrottle::Failed(const std::string& address, const std::string& nick, int64_t nowMs) {
  std::lock_guard lock(mutex_);
  // Before the counting, so that a sweep cannot drop the records this failure is about to touch.
  Prune(nowMs);
  Count(records_[address], nowMs);
  Count(records_[PairKey(address, nick)], nowMs);
}

void LoginThrottle::Succeeded(const std::string& address, const std::string& nick) {
  std::lock_guard lock(mutex_);
  records_.erase(PairKey(address, nick));
}

void LoginThrottle::Prune(int64_t nowMs) {
  if (records_.size() < kSweepAt) return;
  // A record matters while its window or its block runs, and for the
  // longest block after (for the doubling).
  std::erase_if(records_, [nowMs](const auto& entry) {
    const Record& r = entry.second;
    return nowMs - std::max(r.windowStartMs + kWindowMs, r.blockedUntilMs) > kLongestBlockMs;
  });
  // Guessing from very many addresses: only the blocks are kept.
  if (records_.size() >= kMostRecords)
    std::erase_if(records_, [nowMs](const auto& entry) { return nowMs >= entry.second.blockedUntilMs; });
}

}  // namespace vellory::server
