#include "platform/net/httpclient.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <mutex>
#include <string_view>

#include "platform/net/curlshared.h"

namespace vellory::platform {

namespace {

thread_local RequestGroup* currentGroup = nullptr;

}  // namespace

RequestGroupScope::RequestGroupScope(RequestGroup& group) : outer_(currentGroup) { currentGroup = &group; }
RequestGroupScope::~RequestGroupScope() { currentGroup = outer_; }
RequestGroup* CurrentRequestGroup() { return currentGroup; }

namespace {

using Clock = std::chrono::steady_clock;
using net_detail::CurlMs;

// How often a running request looks at the abort flag and the silence on the
// line: the read time-out's granularity.
constexpr long kTickMs = 20;

bool StartsWithNoCase(const std::string& s, std::string_view prefix) {
  return s.size() > prefix.size() && ::strncasecmp(s.data(), prefix.data(), prefix.size()) == 0;
}

// Checked before libcurl sees the address, so nothing else is ever tried.
bool IsWebUrl(const std::string& url) {
  for (const unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

HttpError FromCurl(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return HttpError::None;
    case CURLE_UNSUPPORTED_PROTOCOL:  // also a redirect to another kind of address
    case CURLE_URL_MALFORMAT:
      return HttpError::BadAddress;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return HttpError::Connect;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpError::Timeout;
    case CURLE_FILESIZE_EXCEEDED:
      return HttpError::TooLarge;
    case CURLE_HTTP_RETURNED_ERROR:
      return HttpError::Status;
    case CURLE_ABORTED_BY_CALLBACK:
      return HttpError::Aborted;
    default:
      return HttpError::Other;
  }
}

}  // namespace

struct HttpClient::Impl {
  CURL* easy = nullptr;
  CURLM* multi = nullptr;  // drives `easy`, so that Abort can wake a waiting request
  std::mutex requestMutex;  // one request at a time
  std::mutex settingsMutex;
  std::string agent;  // guarded by settingsMutex
  std::atomic<long long> readTimeoutMs{0};  // 0: none
  std::atomic<bool> aborted{false};

  // The running request (guarded by requestMutex).
  std::string* body = nullptr;  // where the answer goes: here, or
  int fd = -1;                  // into this file
  std::size_t cap = 0;
  std::size_t received = 0;
  bool tooLarge = false;
  bool fileFailed = false;
  long long silenceMs = 0;
  Clock::time_point lastHeard;
  curl_off_t lastDown = 0;
  curl_off_t lastUp = 0;
  HttpError stopped = HttpError::None;  // why we ended the transfer ourselves
  bool secureSoFar = false;             // a hop of this request went over https
  RequestGroup* group = nullptr;        // the running request's group, if any
  const TransferProgress* progress = nullptr;  // the running download's listener, if any

  Impl() {
    net_detail::InitCurlOnce();
    easy = curl_easy_init();
    multi = curl_multi_init();
    if (!easy || !multi) return;
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");  // the cookie engine, in memory only
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Impl::OnRequest);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Impl::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
  }
  ~Impl() {
    if (multi) curl_multi_cleanup(multi);
    if (easy) curl_easy_cleanup(easy);
  }

  void Heard() { lastHeard = Clock::now(); }

  // Whether the transfer must end now, and why.
  HttpError Verdict() {
    if (stopped != HttpError::None) return stopped;
    if (aborted || (group && group->Stopped()))
      stopped = HttpError::Aborted;
    else if (silenceMs > 0 && Clock::now() - lastHeard > std::chrono::milliseconds(silenceMs))
      stopped = HttpError::ReadTimeout;
    return stopped;
  }

  // Called before each request of a transfer goes out, redirects included:
  // http -> https -> http would pass the per-request protocol list.
  static int OnRequest(void* self, char*, char*, int, int) {
    Impl& d = *static_cast<Impl*>(self);
    const char* scheme = nullptr;
    curl_easy_getinfo(d.easy, CURLINFO_SCHEME, &scheme);
    const std::string_view current = scheme ? scheme : "";
    if (net_detail::IsDowngrade(d.secureSoFar, current)) {
      d.stopped = HttpError::BadAddress;
      return CURL_PREREQFUNC_ABORT;
    }
    if (net_detail::IsSecureScheme(current)) d.secureSoFar = true;
    return CURL_PREREQFUNC_OK;
  }

  static size_t OnHeader(char*, size_t size, size_t count, void* self) {
    static_cast<Impl*>(self)->Heard();
    return size * count;
  }

  // Returning less than given makes libcurl fail with CURLE_WRITE_ERROR.
  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    Impl& d = *static_cast<Impl*>(self);
    const size_t n = size * count;
    d.Heard();
    if (n > d.cap - d.received) {
      d.tooLarge = true;
      return 0;
    }
    d.received += n;
    if (d.body) {
      d.body->append(data, n);
      return n;
    }
    for (size_t done = 0; done < n;) {
      const ssize_t w = ::write(d.fd, data + done, n - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        d.fileFailed = true;
        return 0;
      }
      done += static_cast<size_t>(w);
    }
    return n;
  }

  static int OnProgress(void* self, curl_off_t total, curl_off_t down, curl_off_t, curl_off_t up) {
    Impl& d = *static_cast<Impl*>(self);
    // Our own bytes going out count too: a server is not silent while it
    // still receives the request body.
    if (down != d.lastDown || up != d.lastUp) {
      if (d.progress && *d.progress && down != d.lastDown) (*d.progress)(down, total);
      d.lastDown = down;
      d.lastUp = up;
      d.Heard();
    }
    return d.Verdict() == HttpError::None ? 0 : 1;
  }

  // Runs the prepared transfer to its end. Between libcurl's own wake-ups the
  // loop looks at the abort flag and the silence every kTickMs; libcurl's
  // total deadline bounds it.
  CURLcode Drive() {
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) return CURLE_FAILED_INIT;
    CURLcode code = CURLE_FAILED_INIT;
    for (;;) {
      int running = 0;
      if (curl_multi_perform(multi, &running) != CURLM_OK) break;
      int queued = 0;
      bool done = false;
      while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) {
          code = msg->data.result;
          done = true;
        }
      }
      if (done || running == 0) break;
      if (Verdict() != HttpError::None) {
        code = CURLE_ABORTED_BY_CALLBACK;
        break;
      }
      curl_multi_poll(multi, nullptr, 0, kTickMs, nullptr);
    }
    curl_multi_remove_handle(multi, easy);  // also ends a transfer we stopped
    return code;
  }

  HttpResult Run(const std::string& url, const HttpLimits& limits, const std::string* postBody,
                 const std::string& contentType, std::string* bodyOut, int fileOut,
                 const TransferProgress* progressOut = nullptr) {
    std::lock_guard lock(requestMutex);
    HttpResult result;
    group = CurrentRequestGroup();
    if (aborted || (group && group->Stopped())) {
      result.error = HttpError::Aborted;
      return result;
    }
    if (!IsWebUrl(url)) {
      result.error = HttpError::BadAddress;
      return result;
    }
    if (!easy || !multi || HasLineBreak(contentType)) {
      result.error = HttpError::Other;
      return result;
    }

    curl_slist* headers = curl_slist_append(nullptr, "Accept: text/html, */*");
    // Without this libcurl sends "Expect: 100-continue" with larger bodies,
    // and a server that ignores it costs us a second per request.
    headers = curl_slist_append(headers, "Expect:");
    if (postBody) headers = curl_slist_append(headers, ("Content-Type: " + contentType).c_str());
    if (!headers) {
      result.error = HttpError::Other;
      return result;
    }
    {
      std::lock_guard settings(settingsMutex);
      curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.empty() ? nullptr : agent.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, net_detail::RedirectProtocols(url));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    if (postBody) {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, postBody->data());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
    } else {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr);  // no pointer to an old body stays behind
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, CurlMs(limits.connect));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, CurlMs(limits.total));
    constexpr auto kMaxOff = static_cast<std::size_t>(std::numeric_limits<curl_off_t>::max());
    // 0 would mean "no limit" to libcurl; the body callback enforces a cap of 0.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(limits.maxBytes > kMaxOff ? kMaxOff : limits.maxBytes));

    body = bodyOut;
    fd = fileOut;
    progress = progressOut;
    cap = limits.maxBytes;
    received = 0;
    tooLarge = fileFailed = false;
    silenceMs = readTimeoutMs;
    lastDown = lastUp = 0;
    stopped = HttpError::None;
    secureSoFar = false;
    Heard();

    const CURLcode code = Drive();
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);
    body = nullptr;
    fd = -1;
    progress = nullptr;

    result.error = FromCurl(code);
    if (code == CURLE_ABORTED_BY_CALLBACK && stopped != HttpError::None) result.error = stopped;
    if (code == CURLE_WRITE_ERROR) result.error = tooLarge ? HttpError::TooLarge : fileFailed ? HttpError::File : HttpError::Other;
    if (result.ok() && result.status >= 400) result.error = HttpError::Status;
    if (group && (result.error == HttpError::Timeout || result.error == HttpError::ReadTimeout)) group->NoteTimeout();
    group = nullptr;
    return result;
  }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}
HttpClient::~HttpClient() = default;

void HttpClient::SetUserAgent(std::string agent) {
  std::erase_if(agent, [](char c) { return c == '\r' || c == '\n'; });
  std::lock_guard lock(impl_->settingsMutex);
  impl_->agent = std::move(agent);
}

void HttpClient::SetReadTimeout(std::chrono::milliseconds t) { impl_->readTimeoutMs = CurlMs(t); }

HttpResult HttpClient::Get(const std::string& url, const HttpLimits& limits) {
  std::string body;
  HttpResult result = impl_->Run(url, limits, nullptr, {}, &body, -1);
  if (result.ok()) result.body = std::move(body);
  return result;
}

HttpResult HttpClient::Post(const std::string& url, const std::string& body, const std::string& contentType,
                            const HttpLimits& limits) {
  std::string answer;
  HttpResult result = impl_->Run(url, limits, &body, contentType, &answer, -1);
  if (result.ok()) result.body = std::move(answer);
  return result;
}

HttpResult HttpClient::Download(const std::string& url, const std::string& path, const HttpLimits& limits,
                                const TransferProgress& progress) {
  HttpResult result;
  std::string temp = path + ".partXXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    result.error = HttpError::File;
    return result;
  }
  // mkostemp makes the file private; a replaced file keeps its permissions.
  struct stat earlier{};
  ::fchmod(fd, ::stat(path.c_str(), &earlier) == 0 ? (earlier.st_mode & 07777) : 0644);
  result = impl_->Run(url, limits, nullptr, {}, nullptr, fd, &progress);
  const bool flushed = result.ok() && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (result.ok() && !(flushed && closed && ::rename(temp.c_str(), path.c_str()) == 0))
    result.error = HttpError::File;
  if (!result.ok()) ::unlink(temp.c_str());
  return result;
}

void HttpClient::Abort() {
  impl_->aborted = true;
  if (impl_->multi) curl_multi_wakeup(impl_->multi);
}

HttpClient& SharedHttpClient() {
  static HttpClient client;
  return client;
}

HttpLimits SmallFileLimits() {
  HttpLimits limits;
  limits.connect = std::chrono::seconds(5);
  limits.total = std::chrono::seconds(5);
  limits.maxBytes = 64 * 1024;
  return limits;
}

std::optional<std::string> FetchFile(HttpClient& client, const std::string& url, const HttpLimits& limits) {
  HttpResult result = client.Get(url, limits);
  if (!result.ok()) return std::nullopt;
  return std::move(result.body);
}

std::optional<std::string> FetchSmallFile(const std::shared_ptr<HttpClient>& client, const std::string& url) {
  if (client) return FetchFile(*client, url, SmallFileLimits());
  HttpClient own;
  return FetchFile(own, url, SmallFileLimits());
}

}  // namespace vellory::platform
