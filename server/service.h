// The club server's answers, apart from HTTP: each entry takes a request body
// (and the session the request's cookie names) and gives the answer text in
// code page 1251. The HTTP layer (server/http.cpp) and the tests call these.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "club/protocol/codec.h"
#include "server/logins.h"
#include "server/store.h"

namespace vellory::server {

// A photo larger than this is not served (the client takes no larger one).
inline constexpr std::uintmax_t kLargestPhoto = 2 * 1024 * 1024;

struct ServiceOptions {
  // Minimal password hashing work, for tests.
  bool fastHash = false;
  // How long a credit to another member waits for the sender's debit.
  int64_t transferTimeoutMs = 60'000;
  // The shortest time between a rated game's charge and its end-of-game save.
  int64_t ratedGameMinMs = 30'000;
  // How long after a rated game's end a World Top Ten result may name it.
  int64_t worldResultWindowMs = 5 * 60'000;
  // How long a login stays valid.
  int64_t sessionLifetimeMs = 24LL * 3600 * 1000;
  // The photo folder; empty: photos/ in the data folder.
  std::filesystem::path photosDir;
  // Wall-clock milliseconds; the system clock when empty.
  std::function<int64_t()> clock;
};

struct Reply {
  Reply() = default;
  Reply(int s, std::string b, std::string type = "text/plain; charset=windows-1251")
      : status(s), body(std::move(b)), contentType(std::move(type)) {}

  int status = 200;
  std::string body;
  // Plain text: answers carry members' own texts, which a browser must
  // never run as a page of the club's origin.
  std::string contentType = "text/plain; charset=windows-1251";
  // A new session to hand out as a cookie, when not empty.
  std::string newSession;
  // When not empty, the answer's body is this file, sent as it is read.
  std::filesystem::path file;
  // More header fields (the pages' caching and content policy).
  std::vector<std::pair<std::string, std::string>> headers;
};

// The cookie that carries a session.
inline constexpr std::string_view kSessionCookie = "vellory_session";
// The session token in a Cookie header, or "".
std::string SessionFromCookieHeader(std::string_view header);
// The Set-Cookie value for a token.
std::string SessionCookieValue(const std::string& token);

class ClubService {
 public:
  // `dataDir` holds news.txt, paths.txt and, unless the options name another
  // folder, photos/; missing ones are made.
  ClubService(Store& store, std::filesystem::path dataDir, ServiceOptions options);

  // `peer`: the client's address, which a guesser's refusals count against.
  Reply Club(std::string_view body, const std::string& session, const std::string& peer = "");  // POST /club
  Reply Tournament(std::string_view body, const std::string& session);  // POST /wtt
  Reply Statistics(std::string_view body);                              // POST /stat
  Reply News();                                                          // GET /news
  Reply Paths();                                                         // GET /paths
  Reply Photo(std::string_view fileName);                                // GET /photo/<fileName>: a file
  Reply Health();                                                        // GET /healthz: 200 when the store answers

  const std::filesystem::path& PhotoFolder() const { return photos_; }

  int StoreParallelism() const { return store_.Parallelism(); }

  // Whether a POST /club body carries a password, whose check may hash.
  static bool CarriesPassword(std::string_view body);

  // Password checks answered from the credential cache, and refused for a
  // guesser without hashing.
  uint64_t CredentialCacheHits() const { return cacheHits_; }
  uint64_t ThrottledLogins() const { return throttled_; }

 private:
  int64_t Now() const;
  std::string Member(const std::string& session);  // "" without a valid session
  std::string OpenSession(const std::string& nick);  // a new token for the member

  // The member whose nick and password the fields hold, or nothing: a
  // password that verified lately skips the hash, and a guessing peer is
  // refused without one.
  std::optional<server::Member> Authenticate(const club::Fields& f, const std::string& peer);
  Reply Login(const club::Fields& f, const std::string& peer);
  Reply CreateAccount(const club::Fields& f);
  Reply ReadGame(const club::Fields& f, const std::string& tag, const std::string& peer);
  Reply SaveGame(const club::Fields& f, const std::string& tag, const std::string& session, const std::string& peer);
  Reply TopTen(const std::string& tag);
  Reply Place(const club::Fields& f, const std::string& tag);
  Reply ReadQuzs(const club::Fields& f);
  Reply AddQuzs(const club::Fields& f, const std::string& session);
  Reply ReadInfo(const club::Fields& f);
  Reply SaveInfo(const club::Fields& f, const std::string& session);
  struct FileCache {
    std::mutex mutex;
    std::optional<std::chrono::steady_clock::time_point> readAt;
    Reply reply;
  };
  static Reply TextFile(const std::filesystem::path& file);
  static Reply CachedFile(FileCache& cache, const std::filesystem::path& file);

  Store& store_;
  std::filesystem::path dir_, photos_;
  ServiceOptions options_;
  CredentialCache credentials_;
  LoginThrottle throttle_;
  std::atomic<uint64_t> cacheHits_{0}, throttled_{0};
  FileCache news_, paths_;
};

}  // namespace vellory::server
