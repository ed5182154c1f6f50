// The program's HTTP client: libcurl behind a small, Qt-free interface with
// limits on every request (connection, total time, size, silence).
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vellory::platform {

struct HttpLimits {
  std::chrono::milliseconds connect{10000};  // connection set-up
  std::chrono::milliseconds total{30000};    // deadline for the whole request, always in force
  std::size_t maxBytes = 64 * 1024;          // answer body cap: a larger answer fails (and is not kept)
};

enum class HttpError { None, BadAddress, Connect, Timeout, ReadTimeout, TooLarge, Status, Aborted, File, Other };

struct HttpResult {
  HttpError error = HttpError::None;
  long status = 0;   // the last HTTP status seen, also on failure (0: none)
  std::string body;  // the whole body on success; empty on failure and for downloads
  bool ok() const { return error == HttpError::None; }
};

// The requests that one piece of work makes, on whatever client: the window
// that waits for them can end them all when it closes, and a group that
// gives up after a time-out fails its later requests at once, since a server
// that left one request unanswered for its whole limit will not answer the
// next one sooner.
class RequestGroup {
 public:
  explicit RequestGroup(bool giveUpAfterTimeout = false) : giveUp_(giveUpAfterTimeout) {}
  // Callable from any thread: the group's running request and every later
  // one fail with Aborted at once.
  void Cancel() { cancelled_ = true; }
  bool Cancelled() const { return cancelled_; }
  // A request of the group ended with Timeout or ReadTimeout.
  bool TimedOut() const { return timedOut_; }
  // Whether a request of the group must not start, or go on, now.
  bool Stopped() const { return cancelled_ || (giveUp_ && timedOut_); }
  void NoteTimeout() { timedOut_ = true; }

 private:
  const bool giveUp_;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> timedOut_{false};
};

// While it lives, the requests made on the thread that created it belong to
// `group` (scopes nest; the innermost counts).
class RequestGroupScope {
 public:
  explicit RequestGroupScope(RequestGroup& group);
  ~RequestGroupScope();
  RequestGroupScope(const RequestGroupScope&) = delete;
  RequestGroupScope& operator=(const RequestGroupScope&) = delete;

 private:
  RequestGroup* outer_;
};

// The group of this thread's requests, or nullptr.
RequestGroup* CurrentRequestGroup();

// How far a download has come: the bytes received and the whole size (0
// while the server has not said). Called on the request's thread.
using TransferProgress = std::function<void(std::int64_t received, std::int64_t total)>;

// One client object: one libcurl handle kept for the object's life and reused
// by every request, so cookies and open connections carry over. Requests are
// serialised: a second thread waits for the running request to end.
//
// Every request: only http:// and https:// (redirects too, at most 10),
// certificates verified, cookies kept, a status of 400 or more fails with
// Status. Nothing is ever logged.
class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Sent as the User-Agent header with every later request (line breaks are
  // dropped, so it cannot add headers).
  void SetUserAgent(std::string agent);

  // None at first. Once set, every later request fails with ReadTimeout when
  // nothing arrives from the server for longer than `t`, the wait for the
  // first byte of the answer (connection set-up included) too. The check runs
  // about every 20 ms, so a request fails within about 20 ms after `t` has
  // passed; values under 1 ms count as 1 ms.
  void SetReadTimeout(std::chrono::milliseconds t);

  HttpResult Get(const std::string& url, const HttpLimits& limits = {});
  // Sends `body` byte for byte (binary-safe) with the given Content-Type.
  HttpResult Post(const std::string& url, const std::string& body, const std::string& contentType,
                  const HttpLimits& limits = {});
  // GET into a file: written whole or not at all (temporary file in the same
  // folder, flushed, renamed over); on failure an earlier file at `path`
  // stays unchanged and no temporary file remains. limits.maxBytes caps the
  // file's size. `progress`, when given, hears of every step of the transfer.
  HttpResult Download(const std::string& url, const std::string& path, const HttpLimits& limits = {},
                      const TransferProgress& progress = {});

  // Callable from any thread: the running request (if any) and every later
  // one fail with Aborted at once. There is no way back.
  void Abort();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The client for the whole run (created on first use).
HttpClient& SharedHttpClient();

// The limits of the small files the program reads at start-up (news, server
// paths): it waits for them, so a few seconds and a few KB at most.
HttpLimits SmallFileLimits();

// GETs a small file with `client`: the whole body, or nothing on any failure.
std::optional<std::string> FetchFile(HttpClient& client, const std::string& url, const HttpLimits& limits);

// A start-up file within SmallFileLimits(), with `client` (which its owner
// can abort), or with a client of its own when none is given.
std::optional<std::string> FetchSmallFile(const std::shared_ptr<HttpClient>& client, const std::string& url);

}  // namespace vellory::platform
