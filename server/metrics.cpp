/*
 * Adds up requests per route and writes the totals out in the Prometheus text format. Counting and
 * writing share one mutex, so a request never shows up half counted. The service's own figures
 * arrive as arguments, and the open connections come from atomics outside that lock.
 */
#include "server/metrics.h"

#include <cstdio>

namespace vellory::server {

void Metrics::CountRequest(std::string_view route, int status, double seconds) {
  const std::string outcome = status >= 500 ? "5xx" : status >= 400 ? "4xx" : status >= 300 ? "3xx" : "2xx";
  std::lock_guard lock(mutex_);
  // A route's first request creates its record with every figure at zero.
  Route& r = routes_[std::string(route)];
  ++r.byOutcome[outcome];
  // The buckets are cumulative, as the format wants: 0.03 seconds adds one to each bound from 0.05
  // up to 5, and 7 seconds adds to none of them.
  for (std::size_t i = 0; i < kBuckets.size(); ++i)
    if (seconds <= kBuckets[i]) ++r.buckets[i];
  ++r.count;
  r.sum += seconds;
}

std::string Metrics::Text(uint64_t passwordHashes, uint64_t cacheHits, uint64_t throttledLogins) const {
  std::string out;
  char line[256];
  // Each call must fit in the 256 bytes of `line`, final zero included; snprintf cuts off the
  // rest.
  auto add = [&](const char* format, auto... values) {
    std::snprintf(line, sizeof line, format, values...);
    out += line;
  };
  out += "# HELP vellory_requests_total Requests answered, by route and outcome.\n"
         "# TYPE vellory_requests_total counter\n";
  std::lock_guard lock(mutex_);
  for (const auto& [route, r] : routes_)
    for (const auto& [outcome, n] : r.byOutcome)
      add("vellory_requests_total{route=\"%s\",outcome=\"%s\"} %llu\n", route.c_str(), outcome.c_str(),
          static_cast<unsigned long long>(n));
  out += "# HELP vellory_request_seconds Time from a request's arrival to its answer.\n"
         "# TYPE vellory_request_seconds histogram\n";
  for (const auto& [route, r] : routes_) {
    for (std::size_t i = 0; i < kBuckets.size(); ++i)
      add("vellory_request_seconds_bucket{route=\"%s\",le=\"%g\"} %llu\n", route.c_str(), kBuckets[i],
          static_cast<unsigned long long>(r.buckets[i]));
    // Every request falls under +Inf, so this is the plain count, which also takes in those slower
    // than the last bound.
    add("vellory_request_seconds_bucket{route=\"%s\",le=\"+Inf\"} %llu\n", route.c_str(),
        static_cast<unsigned long long>(r.count));
    add("vellory_request_seconds_sum{route=\"%s\"} %.6f\n", route.c_str(), r.sum);
    add("vellory_request_seconds_count{route=\"%s\"} %llu\n", route.c_str(), static_cast<unsigned long long>(r.count));
  }
  const auto counter = [&](const char* name, const char* help, uint64_t value) {
    add("# HELP %s %s\n# TYPE %s counter\n%s %llu\n", name, help, name, name, static_cast<unsigned long long>(value));
  };
  counter("vellory_password_hashes_total", "Passwords checked against their hash.", passwordHashes);
  counter("vellory_credential_cache_hits_total", "Passwords known from the credential cache, not hashed.", cacheHits);
  counter("vellory_throttled_logins_total", "Password checks refused to a guessing address.", throttledLogins);
  // Without a connection ever reported the gauge is left out, rather than shown as a misleading 0.
  if (countsConnections_)
    add("# HELP vellory_open_connections Connections open now.\n# TYPE vellory_open_connections gauge\n"
        "vellory_open_connections %lld\n",
        static_cast<long long>(open_.load()));
  return out;
}

}  // namespace vellory::server
