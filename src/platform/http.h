// A minimal synchronous HTTP GET for small text files of the club server
// (the server paths file). Blocks until the answer or a failure.
#pragma once

#include <QByteArray>
#include <optional>
#include <string>

namespace vellory::platform {

// Fetches an http:// or https:// address (UTF-8; see IsWebAddress) and returns
// the whole body. Redirects are followed, to http and https only. Any failure
// gives nothing: an address of another kind, a refused or unreachable server,
// an HTTP status of 400 or more, no connection within timeoutSeconds, or no
// data arriving for timeoutSeconds in the middle of the answer.
std::optional<QByteArray> HttpGet(const std::string& url, int timeoutSeconds = 10);

}  // namespace vellory::platform
