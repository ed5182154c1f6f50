// A tiny HTTP server for tests of code that fetches over HTTP, and a port
// that refuses every connection. Header-only: tests of several folders use it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vellory::testing {

struct Reply {
  std::string bytes;         // the whole answer, status line included (or its start)
  int stallAfterMs = 0;      // keep the connection open this long after sending
  int delayMs = 0;           // wait this long before sending anything
  int trickleEveryMs = 0;    // after `bytes`, one more byte this often until the client leaves
  std::uint64_t filler = 0;  // after `bytes`, this many garbage bytes (kEndless: no end)
};

inline constexpr std::uint64_t kEndless = std::numeric_limits<std::uint64_t>::max();

inline Reply Answer(int status, const std::string& body, const std::string& extraHeaders = "") {
  const char* reason = status == 200 ? "OK" : status == 302 ? "Found" : status == 404 ? "Not Found" : "Error";
  return {"HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " + std::to_string(body.size()) +
          "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body};
}

// The same answer, sent only after `ms` of silence.
inline Reply Late(int ms, Reply reply) {
  reply.delayMs = ms;
  return reply;
}

// Accepts the request and never answers (the connection stays open).
inline Reply Silent() {
  Reply r;
  r.stallAfterMs = 60000;
  return r;
}

// A 200 answer without a length whose body comes one byte every `everyMs`,
// without end.
inline Reply Trickle(int everyMs) {
  Reply r{"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"};
  r.trickleEveryMs = everyMs;
  return r;
}

// A 200 answer of `size` garbage bytes, or with kEndless an answer without a
// length that streams garbage as fast as the client takes it.
inline Reply Garbage(std::uint64_t size) {
  Reply r{"HTTP/1.1 200 OK\r\n" +
          (size == kEndless ? std::string() : "Content-Length: " + std::to_string(size) + "\r\n") +
          "Connection: close\r\n\r\n"};
  r.filler = size;
  return r;
}

inline std::string LocalUrl(int port, const std::string& path) {
  return "http://127.0.0.1:" + std::to_string(port) + path;
}

// A request as the server read it: head and body, byte for byte.
struct ReceivedRequest {
  std::string raw;

  std::string Head() const {
    const size_t end = raw.find("\r\n\r\n");
    return end == std::string::npos ? raw : raw.substr(0, end + 4);
  }
  std::string Body() const { return raw.substr(Head().size()); }
  // The value of the first header `name` (in any case); nothing when there is none.
  std::optional<std::string> Header(const std::string& name) const {
    const std::string head = Head();
    for (size_t line = head.find("\r\n") + 2; line < head.size();) {
      const size_t end = head.find("\r\n", line);
      if (end == std::string::npos || end == line) break;
      const size_t colon = head.find(':', line);
      if (colon < end && colon - line == name.size() && ::strncasecmp(head.data() + line, name.data(), name.size()) == 0) {
        const size_t value = std::min(head.find_first_not_of(' ', colon + 1), end);
        return head.substr(value, end - value);
      }
      line = end + 2;
    }
    return std::nullopt;
  }
};

// Replies given in turn, one per request whatever its path: for a caller that
// sends several requests to one address.
struct InTurn {
  std::vector<Reply> replies;
};

// A one-thread HTTP server on 127.0.0.1 and a port of the system's choosing:
// it answers each request (any method) with the reply its table gives for the
// path, one connection at a time, and records what it received. A reply that
// waits or streams ends when the client leaves, after a minute at the most,
// or when the server is destroyed.
class TinyHttpServer {
 public:
  explicit TinyHttpServer(std::map<std::string, Reply> replies) : replies_(std::move(replies)) { Listen(); }
  // Answers the requests with the replies in turn; a request after the last
  // one gets a 404.
  explicit TinyHttpServer(InTurn script) : script_(script.replies.begin(), script.replies.end()), inTurn_(true) {
    Listen();
  }
  ~TinyHttpServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  TinyHttpServer(const TinyHttpServer&) = delete;
  TinyHttpServer& operator=(const TinyHttpServer&) = delete;

  QString Url(const std::string& path) const { return QString::fromStdString(Address(path)); }
  std::string Address(const std::string& path) const { return LocalUrl(port_, path); }
  int port() const { return port_; }
  int Requests() const { return requests_; }
  int Connections() const { return connections_; }
  std::vector<ReceivedRequest> Received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }
  ReceivedRequest Last() const {
    std::lock_guard lock(mutex_);
    return received_.empty() ? ReceivedRequest{} : received_.back();
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kLongestConnection = std::chrono::seconds(60);
  static constexpr size_t kLargestRequest = 64 << 20;

  void Listen() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return;
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }

  void Serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      ++connections_;
      deadline_ = Clock::now() + kLongestConnection;
      Handle(client);
      ::close(client);
    }
  }
  bool Going() const { return !stop_ && Clock::now() < deadline_; }

  // Reads more of the request; false when nothing came for 2 s or the client left.
  bool ReadMore(int client, std::string& request) {
    char buffer[65536];
    pollfd p{client, POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) return false;
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    request.append(buffer, static_cast<size_t>(n));
    return true;
  }

  // Waits `ms`; false at once when the client leaves or the server stops.
  bool Wait(int client, int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
      if (!Going()) return false;
      pollfd p{client, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      char scratch[4096];
      const ssize_t n = ::recv(client, scratch, sizeof scratch, MSG_DONTWAIT);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return false;
    }
    return true;
  }

  Reply NextReply(const std::string& path) {
    if (inTurn_) {
      if (script_.empty()) return Answer(404, "no such page");
      Reply next = script_.front();
      script_.pop_front();
      return next;
    }
    const auto it = replies_.find(path);
    return it != replies_.end() ? it->second : Answer(404, "no such page");
  }

  bool SendAll(int client, const char* data, size_t size) {
    for (size_t sent = 0; sent < size;) {
      if (!Going()) return false;
      pollfd p{client, POLLOUT, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const ssize_t n = ::send(client, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  void Handle(int client) {
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536)
      if (!ReadMore(client, request)) return;
    ++requests_;
    ReceivedRequest received{request};
    const std::string length = received.Header("Content-Length").value_or("0");
    const size_t bodySize = std::min<size_t>(std::strtoull(length.c_str(), nullptr, 10), kLargestRequest);
    const size_t whole = received.Head().size() + bodySize;
    while (request.size() < whole && ReadMore(client, request)) {
    }
    received.raw = request;
    {
      std::lock_guard lock(mutex_);
      received_.push_back(received);
    }

    const size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    const Reply reply = NextReply(path);
    if (!Wait(client, reply.delayMs) || !SendAll(client, reply.bytes.data(), reply.bytes.size())) return;
    const std::string chunk(65536, '\x5A');
    for (std::uint64_t left = reply.filler; left > 0;) {
      const size_t n = static_cast<size_t>(std::min<std::uint64_t>(left, chunk.size()));
      if (!SendAll(client, chunk.data(), n)) return;
      if (reply.filler != kEndless) left -= n;
    }
    if (reply.trickleEveryMs > 0)
      while (Wait(client, reply.trickleEveryMs) && SendAll(client, "z", 1)) {
      }
    Wait(client, reply.stallAfterMs);
  }

  std::map<std::string, Reply> replies_;
  std::deque<Reply> script_;  // server thread only
  bool inTurn_ = false;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::atomic<int> connections_{0};
  Clock::time_point deadline_;  // of the connection being served (server thread only)
  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> received_;
  std::thread thread_;
};

// A port on 127.0.0.1 that is bound but not listening: every connection to it
// is refused at once, and no other test can take it while this object lives.
class RefusingPort {
 public:
  RefusingPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
      port_ = ntohs(addr.sin_port);
  }
  ~RefusingPort() {
    if (fd_ >= 0) ::close(fd_);
  }
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  int port() const { return port_; }
  QString Url(const std::string& path) const { return QString::fromStdString(Address(path)); }
  std::string Address(const std::string& path) const { return LocalUrl(port_, path); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace vellory::testing
