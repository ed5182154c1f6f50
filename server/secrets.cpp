#include "server/secrets.h"

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <semaphore>
#include <stdexcept>
#include <thread>

namespace vellory::server {

namespace {

// Hashing is slow on purpose and takes 64 MB a time: no more run at once than
// there are cores, so memory stays bounded and the other workers keep
// answering the cheap requests.
std::counting_semaphore<>& HashingSlots() {
  static std::counting_semaphore<> slots(std::max(1u, std::thread::hardware_concurrency()));
  return slots;
}

struct HashingSlot {
  HashingSlot() { HashingSlots().acquire(); }
  ~HashingSlot() { HashingSlots().release(); }
  HashingSlot(const HashingSlot&) = delete;
  HashingSlot& operator=(const HashingSlot&) = delete;
};

}  // namespace

bool InitSecrets() { return sodium_init() >= 0; }

std::string HashPassword(const std::string& password, bool fast) {
  char out[crypto_pwhash_STRBYTES];
  const unsigned long long ops = fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  const size_t mem = fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  HashingSlot slot;
  if (crypto_pwhash_str(out, password.data(), password.size(), ops, mem) != 0)
    throw std::runtime_error("password hashing ran out of memory");
  return out;
}

namespace {
std::atomic<uint64_t> checksRun{0};
}  // namespace

uint64_t PasswordChecksRun() { return checksRun; }

bool PasswordMatches(const std::string& hash, const std::string& password) {
  if (hash.empty()) return false;
  ++checksRun;
  HashingSlot slot;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string NewToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

}  // namespace vellory::server
