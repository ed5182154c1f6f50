#include "http.h"

#include <curl/curl.h>

#include <QString>
#include <QUrl>
#include <mutex>

#include "system.h"

namespace vellory::platform {
namespace {

size_t AppendToBody(char* data, size_t size, size_t count, void* user) {
  static_cast<QByteArray*>(user)->append(data, static_cast<qsizetype>(size * count));
  return size * count;
}

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::optional<QByteArray> HttpGet(const std::string& url, int timeoutSeconds) {
  const QString address = QString::fromStdString(url);
  if (!IsWebAddress(address)) return std::nullopt;
  const long seconds = timeoutSeconds > 0 ? timeoutSeconds : 1;

  InitCurlOnce();
  CURL* curl = curl_easy_init();
  if (!curl) return std::nullopt;
  const QByteArray encoded = QUrl(address, QUrl::StrictMode).toEncoded();
  QByteArray body;
  curl_easy_setopt(curl, CURLOPT_URL, encoded.constData());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, seconds);
  // libcurl has no pure read time-out; under one byte a second for the whole
  // limit is the closest to "no data for that long".
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, seconds);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendToBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  const CURLcode result = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  if (result != CURLE_OK) return std::nullopt;
  return body;
}

}  // namespace vellory::platform
