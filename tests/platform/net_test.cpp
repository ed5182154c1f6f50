/*
 * Runs HttpClient against a small server inside the test process and compares both ends of the
 * exchange: the HttpResult the client hands back, and the requests and connections the server
 * counted. A test gives the server a table of paths and replies, asserts that it got a port, then
 * makes its requests in order, since cookies, time-outs and an abort carry over from one request
 * of a client to the next. Two helper functions for redirects are also checked directly, without a
 * connection. Download tests add a scratch folder per test, whose listing shows what a failed
 * transfer leaves behind.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/curlshared.h"
#include "platform/net/httpclient.h"
#include "support/tiny_http_server.h"

using namespace std::chrono_literals;
using vellory::platform::HttpClient;
using vellory::platform::HttpError;
using vellory::platform::HttpLimits;
using vellory::platform::HttpResult;
using namespace vellory::testing;  // the test server and its answers

namespace vellory::platform {
// Readable failures instead of enum numbers.
void PrintTo(HttpError e, std::ostream* os) {
  // GoogleTest finds this function because it stands in the namespace of HttpError. The table is
  // indexed by the enumerator's value, so its ten names must keep the order of the enum; a new
  // enumerator needs its name at the same position here.
  static const char* const names[] = {"None",     "BadAddress", "Connect", "Timeout", "ReadTimeout",
                                      "TooLarge", "Status",     "Aborted", "File",    "Other"};
  *os << names[static_cast<int>(e)];
}
}  // namespace vellory::platform

namespace {

using Clock = std::chrono::steady_clock;

std::string Binary(size_t size) {
  std::string s(size, '\0');
  // The i / 251 term shifts the pattern every 251 bytes, so it does not simply repeat every 256
  // and a lost or swapped block shows. Byte 1 is 7; byte 256 is (1792 + 1) & 0xFF = 1, where i * 7
  // alone would give 0 again as at byte 0.
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return s;
}

// A 200 answer that sends its head and part of the body, then nothing.
Reply StopsHalfway() {
  // The head promises 10000 bytes and 5000 follow, so the client has to go on waiting for the rest
  // instead of taking the answer as complete.
  Reply r{"HTTP/1.1 200 OK\r\nContent-Length: 10000\r\nConnection: close\r\n\r\n" + std::string(5000, 'x')};
  // A minute of silence is far longer than the limits these tests set (1 to 2.5 s), so it is the
  // client that ends the wait.
  r.stallAfterMs = 60000;
  return r;
}

}  // namespace

TEST(HttpClient, CookieOfOneAnswerGoesWithLaterRequestsOfTheSameClientOnly) {
  TinyHttpServer server({
      {"/login", Answer(200, "welcome", "Set-Cookie: session=abc123; Path=/\r\n")},
      {"/page", Answer(200, "page")},
  });
  ASSERT_GT(server.port(), 0);

  HttpClient client;
  ASSERT_TRUE(client.Get(server.Address("/page")).ok());
  // The request before the login is the baseline: without it, a cookie seen later could not be put
  // down to the answer of "/login".
  EXPECT_FALSE(server.Last().Header("Cookie").has_value());
  ASSERT_EQ(client.Get(server.Address("/login")).body, "welcome");
  ASSERT_TRUE(client.Get(server.Address("/page")).ok());
  // Only the name and value go back to the server; the Path attribute is for the client's own
  // matching, and "/" covers "/page".
  EXPECT_EQ(server.Last().Header("Cookie"), "session=abc123");
  ASSERT_TRUE(client.Post(server.Address("/page"), "x", "text/plain").ok());
  EXPECT_EQ(server.Last().Header("Cookie"), "session=abc123");

  // A second client made while the first still holds its cookie shows that the jar belongs to the
  // object and is not shared in the process.
  HttpClient fresh;
  ASSERT_TRUE(fresh.Get(server.Address("/page")).ok());
  EXPECT_FALSE(server.Last().Header("Cookie").has_value());
}

TEST(HttpClient, ReadTimeoutIsOffUntilSetThenCountsSilenceForEveryLaterRequest) {
  TinyHttpServer server({
      {"/late", Late(2000, Answer(200, "late"))},
      {"/prompt", Late(200, Answer(200, "prompt"))},
      {"/halfway", StopsHalfway()},
      {"/trickle", Trickle(200)},
  });
  ASSERT_GT(server.port(), 0);

  HttpClient client;
  // The answer takes 2 s, longer than the read time-out set below, so the same path succeeds here
  // and fails there.
  EXPECT_EQ(client.Get(server.Address("/late")).body, "late");  // no read time-out yet

  client.SetReadTimeout(1000ms);
  struct Case {
    const char* path;
    HttpError error;
  };
  const Case cases[] = {
      {"/late", HttpError::ReadTimeout},    // silence before the first byte counts
      {"/prompt", HttpError::None},         // an answer in time is not cut
      {"/halfway", HttpError::ReadTimeout}, // silence in the middle of the body
      // A byte every 200 ms is never silent for a second: only the deadline ends it.
      {"/trickle", HttpError::Timeout},
      {"/late", HttpError::ReadTimeout},  // the time-out stays
  };
  for (const Case& c : cases) {
    // The total of 2.5 s lies above the 2 s of "/late" on purpose. If the read time-out were lost,
    // "/late" would succeed and "/halfway" would report Timeout, so the expected ReadTimeout can
    // only come from the 1 s of silence. For "/trickle" the gaps of 200 ms stay below that second,
    // and the total ends it.
    const HttpResult r = client.Get(server.Address(c.path), HttpLimits{.total = 2500ms});
    EXPECT_EQ(r.error, c.error) << c.path;
    if (c.error == HttpError::None) {
      EXPECT_EQ(r.body, "prompt");
    } else {
      // Holds for "/halfway" too, where 5000 bytes had been sent before the silence: a failed
      // request hands out no partial body.
      EXPECT_EQ(r.body, "") << c.path;
    }
  }
}

TEST(HttpClient, PostSendsTheBytesAsGivenWithTheUsualHeaders) {
  TinyHttpServer server({{"/submit", Answer(200, "stored")}, {"/page", Answer(200, "page")}});
  ASSERT_GT(server.port(), 0);
  HttpClient client;
  client.SetUserAgent("Vellory/1.0 (tests)");

  struct Case {
    std::string body;
    const char* type;
  };
  // The first body is built with an explicit length because it has a zero byte in the middle,
  // where a plain C string would end. The 21 covers the 20 bytes written out and the literal's own
  // closing zero, so the body also ends in one.
  const Case cases[] = {
      {std::string("name=a&b=%20\0c=\x80\xFF+\r\n", 21), "application/x-www-form-urlencoded"},
      // Large enough that libcurl would otherwise ask for "100-continue".
      {Binary(2 << 20), "application/octet-stream"},
      {"", "text/plain; charset=utf-8"},
  };
  for (const Case& c : cases) {
    const HttpResult r = client.Post(server.Address("/submit"), c.body, c.type);
    ASSERT_TRUE(r.ok()) << c.type;
    EXPECT_EQ(r.body, "stored");
    const auto request = server.Last();
    // rfind with position 0 can match at the very start only, which makes it a "starts with" test
    // on the request line.
    EXPECT_EQ(request.Head().rfind("POST /submit HTTP/1.1\r\n", 0), 0u) << request.Head();
    EXPECT_TRUE(request.Body() == c.body) << c.type;  // not printed: megabytes of binary
    EXPECT_EQ(request.Header("Content-Type"), c.type);
    EXPECT_EQ(request.Header("Accept"), "text/html, */*");
    EXPECT_EQ(request.Header("User-Agent"), "Vellory/1.0 (tests)");
    EXPECT_FALSE(request.Header("Expect").has_value()) << request.Head();
  }

  // The reused handle keeps nothing of the last POST for a GET.
  client.SetUserAgent("Vellory/2.0\r\nX-Injected: 1");
  ASSERT_EQ(client.Get(server.Address("/page")).body, "page");
  // Last() is taken again because the copy in the loop belongs to a POST; the checks below look
  // for that POST's body and type in the new request.
  const auto get = server.Last();
  EXPECT_EQ(get.Head().rfind("GET /page HTTP/1.1\r\n", 0), 0u) << get.Head();
  EXPECT_EQ(get.Body(), "");
  EXPECT_FALSE(get.Header("Content-Type").has_value());
  EXPECT_EQ(get.Header("Accept"), "text/html, */*");
  EXPECT_EQ(get.Header("User-Agent"), "Vellory/2.0X-Injected: 1");  // a line break cannot add a header
  EXPECT_FALSE(get.Header("X-Injected").has_value());
}

TEST(HttpClient, HostileAndBrokenServersFailInBoundedTime) {
  TinyHttpServer server({
      {"/silent", Silent()},
      {"/trickle", Trickle(200)},
      {"/endless", Garbage(kEndless)},
      {"/garbage", Garbage(50 << 20)},
      {"/broken", Answer(500, "server error page")},
      {"/to-file", Answer(302, "", "Location: file:///etc/hostname\r\n")},
  });
  ASSERT_GT(server.port(), 0);
  RefusingPort refusing;
  ASSERT_GT(refusing.port(), 0);

  // One row is one server behaviour, the limits for it and the error it must end in. The time
  // bound is separate from the limits, so a row can prove which of them ended the request.
  struct Case {
    const char* name;
    std::string url;
    HttpLimits limits;
    HttpError error;
    std::chrono::seconds within;  // a generous bound: far below it on any machine
    long status = 0;              // checked when not 0
  };
  // The two TooLarge rows and the refused one allow 60 s in total but must be over within 20 s, so
  // size or refusal ended them and not the clock. "/endless" names no maxBytes and so relies on
  // the default cap; "/garbage" offers 50 << 20 bytes against a cap of 1024.
  const Case cases[] = {
      {"never answers", server.Address("/silent"), {.total = 1500ms}, HttpError::Timeout, 10s},
      {"a byte now and then", server.Address("/trickle"), {.total = 1500ms}, HttpError::Timeout, 10s},
      {"streams without end", server.Address("/endless"), {.total = 60s}, HttpError::TooLarge, 20s},
      {"50 MB of garbage", server.Address("/garbage"), {.total = 60s, .maxBytes = 1024}, HttpError::TooLarge, 20s},
      {"server error", server.Address("/broken"), {}, HttpError::Status, 20s, 500},
      {"redirect elsewhere", server.Address("/to-file"), {}, HttpError::BadAddress, 20s},
      {"refused", refusing.Address("/x"), {.connect = 60s, .total = 60s}, HttpError::Connect, 20s},
  };
  // One client runs through the whole table, so a request that was cut off must not spoil the next
  // one.
  HttpClient client;
  for (const Case& c : cases) {
    const auto start = Clock::now();
    const HttpResult r = client.Get(c.url, c.limits);
    EXPECT_EQ(r.error, c.error) << c.name;
    EXPECT_LT(Clock::now() - start, c.within) << c.name;
    // This includes the error page of the 500 answer: its text is dropped, while the status is
    // kept for the check below.
    EXPECT_EQ(r.body, "") << c.name;
    if (c.status != 0) {
      EXPECT_EQ(r.status, c.status) << c.name;
    }
  }
}

TEST(HttpClient, OnlyWebAddressesAreTried) {
  TinyHttpServer server({{"/page", Answer(200, "page")}});
  ASSERT_GT(server.port(), 0);
  const std::string port = std::to_string(server.port());
  // The rows cover an empty address, a missing scheme, other schemes, a missing host, a space and
  // a line break. Most carry the port of the running server, so an attempt to connect would show
  // in its count.
  const std::string urls[] = {
      "",
      "127.0.0.1:" + port + "/page",
      "ftp://127.0.0.1:" + port + "/page",
      "dict://127.0.0.1:" + port + "/page",
      "gopher://127.0.0.1:" + port + "/page",
      "file:///etc/hostname",
      "http://",
      "http://127.0.0.1:" + port + "/a b",
      "http://127.0.0.1:" + port + "/page\r\nX-Injected: 1",
  };
  HttpClient client;
  const std::filesystem::path target = std::filesystem::temp_directory_path() / "never.bin";
  for (const std::string& url : urls) {
    EXPECT_EQ(client.Get(url).error, HttpError::BadAddress) << url;
    EXPECT_EQ(client.Post(url, "x", "text/plain").error, HttpError::BadAddress) << url;
    EXPECT_EQ(client.Download(url, target.string()).error, HttpError::BadAddress) << url;
  }
  // This has to come before the last request of the test, which does connect. Zero here means that
  // the 27 calls above (nine addresses, three methods) were refused before a connection was
  // opened.
  EXPECT_EQ(server.Connections(), 0);
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_EQ(client.Get("HTTP://127.0.0.1:" + port + "/page").body, "page");  // the scheme's case does not matter
}

// Once a request is on https it never goes on over plain http: libcurl gets
// only "https" as a redirect scheme, and a later hop over http (http ->
// https -> http) is stopped before its request goes out.
TEST(HttpClient, RedirectsNeverLeaveHttps) {
  using vellory::platform::net_detail::IsDowngrade;
  using vellory::platform::net_detail::RedirectProtocols;
  // The scheme is compared without regard to case, and only the scheme counts: a host called
  // "https.example" reached over http still gets both protocols. An empty address is treated like
  // a plain one.
  const struct {
    const char* url;
    std::string protocols;
  } starts[] = {{"https://club.example/x", "https"},
                {"HTTPS://club.example/x", "https"},
                {"http://club.example/x", "http,https"},
                {"http://https.example/", "http,https"},
                {"", "http,https"}};
  for (const auto& s : starts) EXPECT_EQ(RedirectProtocols(s.url), s.protocols) << s.url;

  // A hop is a downgrade only when the chain was already secure and the new scheme is anything but
  // https. An unknown, empty scheme after https therefore counts as one, while any scheme listed
  // for a chain not yet secure passes.
  const struct {
    bool secureSoFar;
    const char* scheme;
    bool downgrade;
  } hops[] = {{false, "HTTP", false}, {false, "HTTPS", false}, {true, "HTTPS", false},
              {true, "https", false}, {true, "HTTP", true},    {true, "", true}};
  for (const auto& h : hops) EXPECT_EQ(IsDowngrade(h.secureSoFar, h.scheme), h.downgrade) << h.scheme;

  // Plain redirects still work, and a plain request may move up to https.
  RefusingPort closed;
  // The refusing port must exist before the server, because its number goes into the Location of
  // "/up".
  TinyHttpServer server({{"/old", Answer(302, "", "Location: /new\r\n")},
                         {"/new", Answer(200, "moved here")},
                         {"/up", Answer(302, "", "Location: https://127.0.0.1:" + std::to_string(closed.port()) +
                                                     "/secure\r\n")}});
  ASSERT_GT(server.port(), 0);
  HttpClient client;
  const HttpResult moved = client.Get(server.Address("/old"));
  EXPECT_EQ(moved.error, HttpError::None);
  EXPECT_EQ(moved.body, "moved here");
  // Connect, and not BadAddress, shows that the move up to https was accepted and tried; nothing
  // listens at the target, so no certificate is needed.
  EXPECT_EQ(client.Get(server.Address("/up")).error, HttpError::Connect);
}

// ---- Downloads ----

class HttpDownloadTest : public ::testing::Test {
 protected:
  // mkdtemp overwrites the six X in the buffer with the name it made, so it needs a writable
  // string, and folder_ may be set only after the call.
  void SetUp() override {
    std::string name = (std::filesystem::temp_directory_path() / "download-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    folder_ = name;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  // A directory iterator gives its entries in no fixed order, so the names are sorted before they
  // are compared with a list.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A file that cannot be opened reads as empty, so a comparison with "earlier" also fails when
  // the file has gone.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Write(const std::string& path, const std::string& bytes) {
    // The temporary stream is destroyed at the end of the statement, so the bytes are in the file
    // before the next line runs.
    std::ofstream(path, std::ios::binary) << bytes;
  }

  std::filesystem::path folder_;
};

TEST_F(HttpDownloadTest, WritesTheWholeFileOrLeavesTheEarlierOneAlone) {
  const std::string content = Binary(300000);
  TinyHttpServer server({
      {"/pack", Answer(200, content)},
      {"/broken", Answer(500, "server error page")},
      {"/big", Garbage(300000)},
      {"/endless", Garbage(kEndless)},
      {"/halfway", StopsHalfway()},
  });
  ASSERT_GT(server.port(), 0);
  RefusingPort refusing;
  ASSERT_GT(refusing.port(), 0);
  HttpClient client;
  // The cap of 1048576 bytes leaves room for the 300000 of "/pack"; the rows that must fail on
  // size lower it to 100000.
  const HttpLimits roomy{.total = 20s, .maxBytes = 1 << 20};
  const std::string pack = Path("pack.bin");

  HttpResult r = client.Download(server.Address("/pack"), pack, roomy);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.body, "");
  EXPECT_TRUE(Read(pack) == content);

  // A short text unlike anything the server sends, so a part of a failed download in its place
  // would show at once.
  Write(pack, "earlier");
  struct Case {
    const char* path;
    HttpLimits limits;
    HttpError error;
  };
  const Case cases[] = {
      {"/broken", roomy, HttpError::Status},
      {"/big", {.total = 20s, .maxBytes = 100000}, HttpError::TooLarge},
      {"/endless", {.total = 20s, .maxBytes = 100000}, HttpError::TooLarge},  // part of it was written
      {"/halfway", {.total = 1500ms, .maxBytes = 1 << 20}, HttpError::Timeout},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(client.Download(server.Address(c.path), pack, c.limits).error, c.error) << c.path;
    EXPECT_EQ(Read(pack), "earlier") << c.path;
    // The listing catches what the content check cannot: a partial file left under another name.
    EXPECT_EQ(Listing(), std::vector<std::string>{"pack.bin"}) << c.path;
  }
  EXPECT_EQ(client.Download(refusing.Address("/pack"), pack, roomy).error, HttpError::Connect);
  // The server would answer this one, so the error comes from the missing folder alone.
  EXPECT_EQ(client.Download(server.Address("/pack"), Path("missing/pack.bin"), roomy).error, HttpError::File);
  EXPECT_EQ(Read(pack), "earlier");
  EXPECT_EQ(Listing(), std::vector<std::string>{"pack.bin"});

  // After the failures the same client can still replace the file, so the earlier text was kept
  // because of the errors and not because the target was stuck.
  ASSERT_TRUE(client.Download(server.Address("/pack"), pack, roomy).ok());
  EXPECT_TRUE(Read(pack) == content);
  EXPECT_EQ(Listing(), std::vector<std::string>{"pack.bin"});
}

TEST(HttpClient, AbortFromAnotherThreadEndsTheWaitAndEveryLaterRequest) {
  TinyHttpServer server({{"/silent", Silent()}, {"/page", Answer(200, "page")}});
  ASSERT_GT(server.port(), 0);
  HttpClient client;

  std::thread aborter([&] {
    // Abort only once the request is under way (bounded wait).
    for (int i = 0; i < 500 && server.Requests() == 0; ++i) std::this_thread::sleep_for(10ms);
    // The server has seen the request by now; the pause gives Get time to settle into its wait for
    // the answer. The loop before it gives up after 500 * 10 ms = 5 s.
    std::this_thread::sleep_for(100ms);
    client.Abort();
  });
  const auto start = Clock::now();
  const HttpResult r = client.Get(server.Address("/silent"), HttpLimits{.total = 60s});
  const auto took = Clock::now() - start;
  // The thread uses client and server by reference, so it must be over before either is used
  // further or destroyed.
  aborter.join();
  EXPECT_EQ(r.error, HttpError::Aborted);
  EXPECT_LT(took, 20s);

  const int connections = server.Connections();
  EXPECT_EQ(client.Get(server.Address("/page")).error, HttpError::Aborted);
  EXPECT_EQ(client.Post(server.Address("/page"), "x", "text/plain").error, HttpError::Aborted);
  // An unchanged count shows that an aborted client refuses before it connects.
  EXPECT_EQ(server.Connections(), connections);
  EXPECT_EQ(HttpClient().Get(server.Address("/page")).body, "page");  // other clients go on
}
