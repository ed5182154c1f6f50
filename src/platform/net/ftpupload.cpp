#include "platform/net/ftpupload.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>

#include "platform/net/curlshared.h"

namespace vellory::platform {
namespace {

struct Source {
  const std::string* bytes;
  std::size_t sent = 0;
};

size_t ReadBytes(char* buffer, size_t size, size_t count, void* user) {
  Source& s = *static_cast<Source*>(user);
  const size_t n = std::min(size * count, s.bytes->size() - s.sent);
  std::memcpy(buffer, s.bytes->data() + s.sent, n);
  s.sent += n;
  return n;
}

using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// Percent-encodes one name, so that blanks, '#' or '?' stay part of it.
std::string Escaped(CURL* curl, const std::string& name) {
  char* escaped = curl_easy_escape(curl, name.data(), static_cast<int>(name.size()));
  std::string s = escaped ? escaped : "";
  curl_free(escaped);
  return s;
}

// ftp://host:port/a/b/name, each folder level encoded on its own.
std::string UploadUrl(CURL* curl, const FtpTarget& target, const std::string& remoteName) {
  const bool ipv6 = target.host.find(':') != std::string::npos;
  std::string url = "ftp://" + (ipv6 ? "[" + target.host + "]" : target.host) + ":" + std::to_string(target.port) + "/";
  std::size_t start = 0;
  while (start < target.folder.size()) {
    std::size_t end = target.folder.find('/', start);
    if (end == std::string::npos) end = target.folder.size();
    if (end > start) url += Escaped(curl, target.folder.substr(start, end - start)) + "/";
    start = end + 1;
  }
  return url + Escaped(curl, remoteName);
}

// libcurl calls this at least once a second while the upload runs: a
// cancelled group ends it there.
int StopWhenCancelled(void* group, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return group && static_cast<RequestGroup*>(group)->Stopped() ? 1 : 0;
}

}  // namespace

bool IsLoopbackHost(const std::string& host) {
  if (strcasecmp(host.c_str(), "localhost") == 0) return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6) != 1) return false;
  if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
  return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

bool FtpUpload(const FtpTarget& target, const std::string& remoteName, const std::string& bytes,
               const HttpLimits& limits) {
  if (remoteName.empty() || remoteName.find('/') != std::string::npos || target.host.empty() || target.port <= 0 ||
      target.port > 65535)
    return false;
  if (target.security == FtpSecurity::kPlainToLoopback && !IsLoopbackHost(target.host)) {
    // The login would cross the network in the clear. The host is not
    // printed: it is read from settings and may hold any byte.
    std::fputs("vellory: FTP upload refused: plain FTP to a host other than this machine, TLS is needed\n", stderr);
    return false;
  }
  net_detail::InitCurlOnce();
  Easy curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return false;
  CURL* c = curl.get();
  RequestGroup* group = CurrentRequestGroup();
  if (group && group->Stopped()) return false;
  const std::string url = UploadUrl(c, target, remoteName);
  Source source{&bytes};
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // Kept apart from the address, which thus never carries the password.
  curl_easy_setopt(c, CURLOPT_USERNAME, target.user.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, target.password.c_str());
  if (target.security == FtpSecurity::kTls) {
    // AUTH TLS before USER, PROT P for the data; no fallback to plain.
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!target.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, target.caFile.c_str());
  }
  curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c, CURLOPT_READFUNCTION, &ReadBytes);
  curl_easy_setopt(c, CURLOPT_READDATA, &source);
  curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, net_detail::CurlMs(limits.connect));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, net_detail::CurlMs(limits.total));
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &StopWhenCancelled);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, group);
  return curl_easy_perform(c) == CURLE_OK && source.sent == bytes.size();
}

}  // namespace vellory::platform
