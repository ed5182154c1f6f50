/*
 * Sets up libcurl once and turns time limits and URL schemes into what its options and callbacks
 * need.
 */
#include "platform/net/curlshared.h"

#include <curl/curl.h>
#include <strings.h>

#include <limits>
#include <mutex>

namespace vellory::platform::net_detail {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long CurlMs(std::chrono::milliseconds t) {
  const auto ms = t.count();
  if (ms < 1) return 1;
  // Where long has 32 bits, larger counts stop at 2147483647 instead of wrapping.
  return ms > std::numeric_limits<long>::max() ? std::numeric_limits<long>::max() : static_cast<long>(ms);
}

const char* RedirectProtocols(std::string_view url) {
  constexpr std::string_view kSecure = "https://";
  // The size test comes first: a string_view need not end in a null.
  const bool secure = url.size() >= kSecure.size() && ::strncasecmp(url.data(), kSecure.data(), kSecure.size()) == 0;
  return secure ? "https" : "http,https";
}

bool IsSecureScheme(std::string_view scheme) {
  return scheme.size() == 5 && ::strncasecmp(scheme.data(), "https", 5) == 0;
}

// An empty scheme counts as not secure, so after an https hop it is a downgrade.
bool IsDowngrade(bool secureSoFar, std::string_view scheme) { return secureSoFar && !IsSecureScheme(scheme); }

}  // namespace vellory::platform::net_detail
