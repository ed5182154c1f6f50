#include "platform/webfetch.h"

#include <curl/curl.h>

#include <QUrl>
#include <mutex>

namespace vellory::platform {
namespace {

size_t ToSink(char* data, size_t size, size_t count, void* user) {
  // Returning less than given makes curl abort the transfer.
  return (*static_cast<const BodySink*>(user))(data, size * count) ? size * count : 0;
}

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

bool FetchWebAddress(const QString& url, long connectSeconds, long stallSeconds, const BodySink& sink) {
  InitCurlOnce();
  CURL* curl = curl_easy_init();
  if (!curl) return false;
  const QByteArray encoded = QUrl(url, QUrl::StrictMode).toEncoded();
  curl_easy_setopt(curl, CURLOPT_URL, encoded.constData());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectSeconds);
  // libcurl has no pure read time-out; under one byte a second for the whole
  // limit is the closest to "no data for that long".
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stallSeconds);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &ToSink);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  const CURLcode result = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  return result == CURLE_OK;
}

}  // namespace vellory::platform
