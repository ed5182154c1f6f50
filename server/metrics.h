// What the club server counts for its operator, in the Prometheus text
// format (GET /metrics): requests by route and outcome, their latency, the
// password hashes run, the credential cache's hits, the logins refused to
// guessers and the open connections.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace vellory::server {

class Metrics {
 public:
  // The latency histogram's upper bounds, in seconds.
  static constexpr std::array<double, 10> kBuckets = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 1, 5};

  // `route`: one of the server's own paths ("/club", "/photo", ...), never
  // the request's text, so that a stranger cannot grow the table.
  void CountRequest(std::string_view route, int status, double seconds);
  // The HTTP layer that sees its connections says so, and the gauge of open
  // connections shows from then on.
  void ConnectionOpened() {
    countsConnections_ = true;
    ++open_;
  }
  void ConnectionClosed() { --open_; }

  // The whole exposition; the figures the service keeps come in as they are.
  std::string Text(uint64_t passwordHashes, uint64_t cacheHits, uint64_t throttledLogins) const;

 private:
  struct Route {
    std::map<std::string, uint64_t> byOutcome;  // "2xx", "4xx", "5xx"
    std::array<uint64_t, kBuckets.size()> buckets{};
    uint64_t count = 0;
    double sum = 0;
  };
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::atomic<int64_t> open_{0};
  std::atomic<bool> countsConnections_{false};
};

}  // namespace vellory::server
