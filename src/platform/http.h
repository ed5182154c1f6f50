// A minimal synchronous HTTP GET for small text files of the club server
// (the server paths file). Blocks until the answer or a failure.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

namespace vellory::platform {

// Fetches an http:// or https:// address (UTF-8; see IsWebAddress) and returns
// the whole body. Redirects are followed, to http and https only. Any failure
// gives nothing: an address of another kind, a refused or unreachable server,
// an HTTP status of 400 or more, no connection within timeoutSeconds, or no
// data arriving for timeoutSeconds in the middle of the answer.
std::optional<QByteArray> HttpGet(const std::string& url, int timeoutSeconds = 10);

struct DownloadLimits {
  long connectSeconds = 10;
  // The download fails when under one byte a second arrives for this many
  // seconds. libcurl averages the speed over the last few seconds, so a
  // transfer that stops after a burst of data fails a few seconds later.
  long stallSeconds = 10;
};

// Downloads an http(s) address to `path`, following redirects. Fails on a
// refused or unreachable server, an HTTP status of 400 or more, a stalled
// transfer or a file that cannot be written. The file is written whole or not
// at all: on failure an earlier file at `path` is kept unchanged.
bool DownloadToFile(const QString& url, const QString& path, const DownloadLimits& limits = {});

}  // namespace vellory::platform
