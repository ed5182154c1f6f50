// The vellory-club executable on a free loopback port, spoken to over HTTP
// as the program speaks to it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "club/protocol/codec.h"
#include "club/protocol/records.h"
#include "support/club_server.h"

namespace vellory::server {
namespace {

namespace fs = std::filesystem;

// Starts the server with a fresh data folder and reads its port; stops it at
// the end.
class ClubServerProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    // Rated games of any length, so that one can be played at once.
    server_ = std::make_unique<vellory::testing::ClubServer>(VELLORY_CLUB_EXECUTABLE,
                                                             std::vector<std::string>{"--rated-game-seconds", "0"});
    ASSERT_TRUE(server_->Running()) << server_->error();
    dir_ = server_->dir();
    port_ = server_->port();
  }

  void TearDown() override { EXPECT_EQ(server_->Stop(), ""); }

  httplib::Client Client() {
    httplib::Client c("127.0.0.1", port_);
    c.set_connection_timeout(5);
    c.set_read_timeout(10);
    return c;
  }
  httplib::Result Post(const std::string& path, const std::string& body, const std::string& cookie = "") {
    httplib::Headers headers;
    if (!cookie.empty()) headers.emplace("Cookie", cookie);
    return Client().Post(path.c_str(), headers, body, std::string(club::kFormContentType).c_str());
  }

  std::unique_ptr<vellory::testing::ClubServer> server_;
  fs::path dir_;
  int port_ = 0;
};

TEST_F(ClubServerProcess, AnswersTheClubOverHttpWithSessionsByCookie) {
  // A Cyrillic nick: code page 1251 bytes in the text body, UTF-8 in the field lists.
  const std::string anna = club::Utf8ToCp1251("Анна");
  const std::string create = club::EncodeTextBody({{"nick", anna},       {"pw", "secret"},   {"city", "Oslo"},
                                                   {"country1", "Norway"}, {"country2", "1-035"}, {"sex", "W"},
                                                   {"email", "a@x.no"},   {"dater", "1.2.2020"}, {"R01", "xxx"},
                                                   {"R02", "xxx"},        {"R03", "xxx"},     {"R04", "0"},
                                                   {"R05", "0"},          {"R06", "0"}});
  const auto created = Post("/club", create);
  ASSERT_TRUE(created);
  EXPECT_EQ(created->body, "ok");
  // Never a page: a profile holding a script is text.
  EXPECT_EQ(created->get_header_value("Content-Type"), "text/plain; charset=windows-1251");
  EXPECT_EQ(created->get_header_value("X-Content-Type-Options"), "nosniff");

  const auto login = Post("/club", club::EncodeFieldList({"nick=" + anna, "pw=secret", "label0=0"}));
  ASSERT_TRUE(login);
  club::TQuzUser user = club::UserBeforeLogin(anna, "secret");
  ASSERT_TRUE(club::ReadUserAnswer(login->body, user)) << login->body;
  EXPECT_EQ(user.City, "Oslo");
  const std::string setCookie = login->get_header_value("Set-Cookie");
  EXPECT_NE(setCookie.find("HttpOnly"), std::string::npos) << setCookie;
  EXPECT_NE(setCookie.find("Path=/"), std::string::npos) << setCookie;
  const std::string cookie = setCookie.substr(0, setCookie.find(';'));

  const std::string profileCp = club::EncodeTextBody(
      {{"nick", anna}, {"labelinfosave", "0"}, {"namei", anna}, {"telephone", "<script>alert(1)</script>"}});
  EXPECT_NE(Post("/club", profileCp)->body, "ok");  // no session, no save
  EXPECT_EQ(Post("/club", profileCp, cookie)->body, "ok");
  club::TInfo14 info;
  const auto read = Post("/club", club::EncodeFieldList({"nick=" + anna, "labelinforead=0"}));
  ASSERT_TRUE(read && club::ReadInfoAnswer(read->body, info));
  EXPECT_EQ(info.Name1, anna);
  EXPECT_EQ(info.Telephone, "<script>alert(1)</script>");
  EXPECT_EQ(read->get_header_value("Content-Type"), "text/plain; charset=windows-1251");
  EXPECT_EQ(read->get_header_value("X-Content-Type-Options"), "nosniff");

  const auto stat = Post("/stat", "gid=1&stat1=1&stat2=1");
  ASSERT_TRUE(stat);
  EXPECT_TRUE(club::StatisticsOk(stat->body));

  // A World Top Ten result takes a place in the session that played it as a
  // rated game (charged, then ended), and nowhere else.
  const std::string body = "gid=1&nick=Ann&city=Oslo&country=1-035&score=2450&R7=W&R8=2.2&R9=%23&R10=%23*";
  auto save = [&](int kon, int best, const char* rating) {
    return Post("/club",
                club::EncodeTextBody({{"nick", anna}, {"pw", "secret"}, {"anyvlkon", std::to_string(kon)},
                                      {"anyvlbest", std::to_string(best)}, {"anyvlrating", rating},
                                      {"anyvlR1", "0"}, {"anyvlR2", "0"}}),
                cookie);
  };
  EXPECT_EQ(save(1, 0, "1")->body, "ok");
  EXPECT_EQ(save(1, 2450, "2451")->body, "ok");
  const auto anonymous = Post("/wtt", body);
  ASSERT_TRUE(anonymous);
  EXPECT_EQ(anonymous->status, 200);
  EXPECT_EQ(club::LastDollarNumber(anonymous->body), std::nullopt);
  const auto world = Post("/wtt", body, cookie);
  ASSERT_TRUE(world);
  EXPECT_EQ(club::LastDollarNumber(world->body), 1u);
}

TEST_F(ClubServerProcess, ServesNewsPathsAndPhotosButNothingOutsideThePhotoFolder) {
  std::ofstream(dir_ / "photos" / "Ann.jpg", std::ios::binary) << "\xFF\xD8 photo";
  std::ofstream(dir_ / "secret.jpg", std::ios::binary) << "secret";
  auto client = Client();

  const auto news = client.Get("/news");
  ASSERT_TRUE(news);
  EXPECT_EQ(news->status, 200);
  EXPECT_NE(news->body.find("NewsVellory2.1"), std::string::npos);
  const auto paths = client.Get("/paths");
  ASSERT_TRUE(paths);
  EXPECT_EQ(paths->status, 200);

  const auto photo = client.Get("/photo/Ann.jpg");
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->status, 200);
  EXPECT_EQ(photo->body, "\xFF\xD8 photo");
  const auto missing = client.Get("/photo/Bob.jpg");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  // No photo of the club is larger than 2 MB: a larger file is not served.
  for (const auto& [nick, size] : {std::pair{"Big", 2 * 1024 * 1024 + 1}, {"Edge", 2 * 1024 * 1024}}) {
    std::ofstream(dir_ / "photos" / (std::string(nick) + ".jpg"), std::ios::binary) << std::string(size, 'x');
    const auto r = client.Get("/photo/" + std::string(nick) + ".jpg");
    ASSERT_TRUE(r) << nick;
    EXPECT_EQ(r->status, size > 2 * 1024 * 1024 ? 404 : 200) << nick;
  }
  for (const char* path : {"/photo/..%2Fsecret.jpg", "/photo/%2E%2E%2Fsecret.jpg", "/photo/../secret.jpg",
                           "/photo/a%2F..%2F..%2Fsecret.jpg"}) {
    const auto r = client.Get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_NE(r->status, 200) << path;
    EXPECT_EQ(r->body.find("secret"), std::string::npos) << path;
  }
}

// The operator's view: the store's health, and what the server counted, in
// the Prometheus text format.
TEST_F(ClubServerProcess, HealthAndMetricsAnswerTheOperator) {
  auto client = Client();
  const auto health = client.Get("/healthz");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  EXPECT_EQ(health->body, "ok");
  ASSERT_TRUE(client.Get("/news"));
  ASSERT_TRUE(Post("/club", club::EncodeFieldList({"nick=Nobody", "pw=x", "label0=0"})));
  const auto metrics = client.Get("/metrics");
  ASSERT_TRUE(metrics);
  EXPECT_EQ(metrics->status, 200);
  for (const char* line : {"vellory_requests_total{route=\"/news\",outcome=\"2xx\"} 1\n",
                           "vellory_requests_total{route=\"/club\",outcome=\"2xx\"} 1\n",
                           "vellory_request_seconds_count{route=\"/news\"} 1\n",
                           "vellory_request_seconds_bucket{route=\"/club\",le=\"+Inf\"} 1\n",
                           "# TYPE vellory_password_hashes_total counter\n",
                           "vellory_throttled_logins_total 0\n", "vellory_credential_cache_hits_total 0\n",
                           "# TYPE vellory_open_connections gauge\nvellory_open_connections "})
    EXPECT_NE(metrics->body.find(line), std::string::npos) << line << metrics->body;
}

// Instances that share storage are pointed at it: the photo folder (where
// the FTP server puts uploads) and the database stand outside the data folder.
TEST(ClubServerStorage, PhotosAndDatabaseGoWhereTheOptionsSay) {
  const fs::path shared = fs::temp_directory_path() / "shared-storage";
  fs::create_directories(shared / "photos");
  std::ofstream(shared / "photos" / "Ann.jpg", std::ios::binary) << "\xFF\xD8 shared";
  vellory::testing::ClubServer server(
      VELLORY_CLUB_EXECUTABLE,
      {"--photos", (shared / "photos").string(), "--database", (shared / "club.sqlite").string()});
  ASSERT_TRUE(server.Running()) << server.error();
  httplib::Client client("127.0.0.1", server.port());
  const auto photo = client.Get("/photo/Ann.jpg");
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->body, "\xFF\xD8 shared");
  const auto count = client.Post("/club", club::EncodeTextBody({{"label1", "0"}}), std::string(club::kFormContentType).c_str());
  ASSERT_TRUE(count);
  EXPECT_EQ(count->body, "$0$");
  EXPECT_EQ(server.Stop(), "");

  EXPECT_TRUE(fs::exists(shared / "club.sqlite"));
  EXPECT_FALSE(fs::exists(server.dir() / "club.sqlite"));
  EXPECT_FALSE(fs::exists(server.dir() / "photos"));
  std::error_code ec;
  fs::remove_all(shared, ec);
}

// Behind a trusted proxy the throttle counts the client that the proxy names,
// so one guesser does not lock out everyone coming through it; from anyone
// else X-Forwarded-For is the client's own text and moves nothing.
TEST(ClubServerBehindAProxy, TheThrottleCountsTheForwardedClientOnlyFromATrustedProxy) {
  for (const bool trusted : {true, false}) {
    SCOPED_TRACE(trusted ? "trusted" : "not trusted");
    vellory::testing::ClubServer server(VELLORY_CLUB_EXECUTABLE, trusted ? std::vector<std::string>{"--trusted-proxy",
                                                                                                    "127.0.0.1"}
                                                                          : std::vector<std::string>{});
    ASSERT_TRUE(server.Running()) << server.error();
    httplib::Client client("127.0.0.1", server.port());
    const auto post = [&](const std::string& body, const std::string& from) {
      const auto r = client.Post("/club", httplib::Headers{{"X-Forwarded-For", "10.9.9.9, " + from}}, body,
                                 std::string(club::kFormContentType).c_str());
      return r ? r->body : "no answer";
    };
    ASSERT_EQ(post(club::EncodeTextBody({{"nick", "Ann"}, {"pw", "right"}, {"city", "Oslo"}, {"country1", "Norway"},
                                         {"country2", "1-035"}, {"sex", "W"}, {"email", ""}, {"dater", "1.2.2020"}}),
                   "198.51.100.9"),
              "ok");
    const auto login = [&](const char* pw, const std::string& from) {
      club::TQuzUser user = club::UserBeforeLogin("Ann", pw);
      return club::ReadUserAnswer(post(club::EncodeFieldList({"nick=Ann", std::string("pw=") + pw, "label0=0"}), from),
                                  user);
    };
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(login("guess", "203.0.113.7"));
    EXPECT_FALSE(login("right", "203.0.113.7")) << "the guesser is held back";
    EXPECT_EQ(login("right", "198.51.100.9"), trusted) << "another client of the proxy";
    EXPECT_EQ(server.Stop(), "");
  }
}

}  // namespace
}  // namespace vellory::server

// A stop signal that comes right after the port is announced, before the
// server's loop runs, must still end it.
TEST(ClubServerStop, ASignalRightAfterTheStartEndsTheServer) {
  for (int i = 0; i < 5; ++i) {
    vellory::testing::ClubServer server(VELLORY_CLUB_EXECUTABLE);
    ASSERT_TRUE(server.Running()) << server.error();
    EXPECT_EQ(server.Stop(), "") << "start " << i;
  }
}
