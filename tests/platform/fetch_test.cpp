/*
 * Fetches small files over HTTP from a local test server and checks that the caller gets either
 * the complete body or nothing. A table maps each path to its expected outcome, covering
 * redirects, error statuses and an empty file. The other tests use addresses that must fail
 * without a server's answer.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/net/httpclient.h"
#include "support/tiny_http_server.h"

using vellory::testing::Answer;
using vellory::testing::RefusingPort;
using vellory::testing::TinyHttpServer;

namespace {

// Fills the text with a pattern that runs through all byte values, zero included. The i / 251 term
// shifts it as it goes, so a lost or repeated block of 256 bytes would show.
std::string Binary(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return s;
}

std::string Utf8(const QString& s) { return s.toStdString(); }

// A small file's fetch as the start-up makes it: a fresh client, nothing
// when it fails.
std::optional<std::string> HttpGet(const std::string& url) {
  vellory::platform::HttpLimits limits;
  // 1 MiB, well above the 300000 bytes of the largest body served here, so the size limit does not
  // decide any case.
  limits.maxBytes = 1 << 20;
  vellory::platform::HttpClient client;
  return vellory::platform::FetchFile(client, url, limits);
}

}  // namespace

TEST(SmallFileFetch, AnswersWithTheWholeBodyOrNothing) {
  const std::string big = Binary(300000);
  TinyHttpServer server({
      {"/paths", Answer(200, "WTGamesPatt#abc#\r\nStatPath#def#")},
      {"/empty", Answer(200, "")},
      {"/big", Answer(200, big)},
      {"/moved", Answer(302, "", "Location: /paths\r\n")},
      {"/to-file", Answer(302, "", "Location: file:///etc/hostname\r\n")},
      {"/broken", Answer(500, "server error page")},
      {"/gone", Answer(410, "gone")},
  });
  ASSERT_GT(server.port(), 0);

  struct Case {
    const char* path;
    // An empty string is different from nothing: "/empty" has to succeed with a body of no bytes.
    std::optional<std::string> body;  // nothing: the request fails
  };
  const Case cases[] = {
      {"/paths", "WTGamesPatt#abc#\r\nStatPath#def#"},
      {"/empty", ""},
      {"/big", big},
      {"/moved", "WTGamesPatt#abc#\r\nStatPath#def#"},
      {"/missing", std::nullopt},  // the server's 404
      {"/broken", std::nullopt},
      {"/gone", std::nullopt},
      {"/to-file", std::nullopt},  // a redirect may not leave http(s)
  };
  for (const Case& c : cases) {
    const auto got = HttpGet(Utf8(server.Url(c.path)));
    // Stops the test on a mismatch, so *c.body below is read only when both sides hold a value.
    ASSERT_EQ(got.has_value(), c.body.has_value()) << c.path;
    if (got) {
      EXPECT_EQ(*got, *c.body) << c.path;
    }
  }
}

TEST(SmallFileFetch, RefusedPortFails) {
  RefusingPort refusing;
  // Without a real port number the fetch would fail for a bad address instead of a refused
  // connection.
  ASSERT_GT(refusing.port(), 0);
  EXPECT_FALSE(HttpGet(Utf8(refusing.Url("/paths"))).has_value());
}

TEST(SmallFileFetch, OnlyWebAddressesAreFetched) {
  // Nothing listens for these, and none of them may even be tried.
  for (const char* url : {"", "file:///etc/hostname", "ftp://127.0.0.1/paths", "127.0.0.1/paths", "http://",
                          "http://127.0.0.1/a b", "gopher://127.0.0.1/"})
    EXPECT_FALSE(HttpGet(url).has_value()) << url;
}
