/*
 * Checks a web address, collects the answer in memory through FetchWebAddress, then returns it or
 * writes it to a file.
 */
#include "platform/http.h"

#include <QString>

#include "platform/core/system.h"
#include "platform/webfetch.h"

namespace vellory::platform {

std::optional<QByteArray> HttpGet(const std::string& url, int timeoutSeconds) {
  const QString address = QString::fromStdString(url);
  if (!IsWebAddress(address)) return std::nullopt;
  // Zero or less becomes one second. The value limits connecting and stalling separately, so the
  // whole call can outlast it.
  const long seconds = timeoutSeconds > 0 ? timeoutSeconds : 1;
  QByteArray body;
  const bool ok = FetchWebAddress(address, seconds, seconds, [&body](const char* data, std::size_t size) {
    body.append(data, static_cast<qsizetype>(size));
    return true;
  });
  if (!ok) return std::nullopt;
  return body;
}

bool DownloadToFile(const QString& url, const QString& path, const DownloadLimits& limits) {
  if (!IsWebAddress(url) || path.isEmpty()) return false;
  QByteArray body;
  const bool ok = FetchWebAddress(url, limits.connectSeconds, limits.stallSeconds,
                                  [&body](const char* data, std::size_t size) {
                                    body.append(data, static_cast<qsizetype>(size));
                                    return true;
                                  });
  // The && keeps a partial body from a failed fetch away from the file; an empty body from a
  // successful one is still written.
  return ok && WriteFileAtomic(path, body);
}

}  // namespace vellory::platform
