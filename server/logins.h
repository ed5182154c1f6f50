// What makes a login cheap for a member and dear for a guesser: passwords
// that verified lately are known again without hashing, and a client that
// keeps guessing wrong is refused without hashing for a while.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vellory::server {

// The nick and password of each member whose password verified in the last
// `lifetimeMs`, kept as a hash keyed with a secret drawn at start (so a copy
// of the memory gives no password, nor a way to test one offline), at most
// `capacity` members, the least recently used going first. A failed password
// is never kept.
class CredentialCache {
 public:
  explicit CredentialCache(std::size_t capacity = 100'000, int64_t lifetimeMs = 15 * 60 * 1000);

  // `password` verified for `nick` within the lifetime (compared in constant time).
  bool Knows(const std::string& nick, const std::string& password, int64_t nowMs);
  void Remember(const std::string& nick, const std::string& password, int64_t nowMs);
  // For a password that changes, or a member that goes.
  void Forget(const std::string& nick);

 private:
  struct Entry {
    std::string digest;
    int64_t expiresMs;
    std::list<std::string>::iterator use;
  };
  std::string Digest(const std::string& nick, const std::string& password) const;

  const std::size_t capacity_;
  const int64_t lifetimeMs_;
  std::string key_;
  std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
  std::list<std::string> uses_;  // most recent first
};

// Guessing slowed down. After `kFailures` failed checks within `kWindowMs`
// from one client address, or from one address for one nick, the next
// checks of that address (or that address and nick) are refused without
// hashing for a while: a minute, then twice as long at each new run of
// failures, up to 15 minutes. A member checking in from another address is
// not held back.
class LoginThrottle {
 public:
  static constexpr int kFailures = 10;
  static constexpr int64_t kWindowMs = 10 * 60 * 1000;
  static constexpr int64_t kFirstBlockMs = 60 * 1000;
  static constexpr int64_t kLongestBlockMs = 15 * 60 * 1000;

  bool Allows(const std::string& address, const std::string& nick, int64_t nowMs);
  void Failed(const std::string& address, const std::string& nick, int64_t nowMs);
  // A good password ends the count for that address and nick (not for the address).
  void Succeeded(const std::string& address, const std::string& nick);

 private:
  struct Record {
    int failures = 0;
    int64_t windowStartMs = 0;
    int64_t blockedUntilMs = 0;
    int64_t blockMs = 0;  // the last block's length
  };
  void Count(Record& r, int64_t nowMs);
  void Prune(int64_t nowMs);

  std::mutex mutex_;
  std::map<std::string, Record> records_;  // by address, and by address + "\n" + nick
};

}  // namespace vellory::server
