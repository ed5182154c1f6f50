// Password hashes and session tokens (libsodium).
#pragma once

#include <string>

namespace vellory::server {

// Call once before the others; false when libsodium cannot start.
bool InitSecrets();

// A salted hash in libsodium's string form. `fast` uses the smallest work
// limits, for tests only.
std::string HashPassword(const std::string& password, bool fast);
bool PasswordMatches(const std::string& hash, const std::string& password);

// 32 random bytes as 64 hexadecimal digits.
std::string NewToken();

}  // namespace vellory::server
