#include "http.h"

#include <QString>

#include "system.h"
#include "webfetch.h"

namespace vellory::platform {

std::optional<QByteArray> HttpGet(const std::string& url, int timeoutSeconds) {
  const QString address = QString::fromStdString(url);
  if (!IsWebAddress(address)) return std::nullopt;
  const long seconds = timeoutSeconds > 0 ? timeoutSeconds : 1;
  QByteArray body;
  const bool ok = FetchWebAddress(address, seconds, seconds, [&body](const char* data, std::size_t size) {
    body.append(data, static_cast<qsizetype>(size));
    return true;
  });
  if (!ok) return std::nullopt;
  return body;
}

}  // namespace vellory::platform
