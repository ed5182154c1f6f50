// Password hashes and session tokens (libsodium).
#pragma once

#include <cstdint>
#include <string>

namespace vellory::server {

// Call once before the others; false when libsodium cannot start.
bool InitSecrets();

// A salted hash in libsodium's string form. `fast` uses the smallest work
// limits, for tests only.
std::string HashPassword(const std::string& password, bool fast);
bool PasswordMatches(const std::string& hash, const std::string& password);
// How many passwords PasswordMatches has checked against a hash so far.
uint64_t PasswordChecksRun();

// 32 random bytes as 64 hexadecimal digits.
std::string NewToken();

}  // namespace vellory::server
