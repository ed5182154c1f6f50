// Every request against servers that fail: down, late, erroring or talking
// nonsense; and the photo transfers.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "club/account.h"
#include "club/currency.h"
#include "club/gamerecord.h"
#include "club/profile.h"
#include "club/protocol/codec.h"
#include "club/statistics.h"
#include "club/tournament.h"
#include "club_test_support.h"
#include "support/ftp_server.h"

using namespace std::chrono_literals;
using namespace vellory;
using namespace vellory::club;
using namespace vellory::testing;
using platform::HttpClient;

namespace {

// One club request wrapped so that callers need not know its arguments or its way of reporting
// failure; they only ask whether it failed.
struct Request {
  const char* name;
  // True when the request reported its failure value.
  std::function<bool(HttpClient&, const ClubAddresses&)> failed;
  bool failsOnNonsense = true;  // a profile read has no failure value: it takes what it finds
};

// Where a request fills a caller's object, several rows also check what a failure leaves in it:
// ReadUser must set City to "#", and ReadGame must leave a default game. ReadInfo is the one row
// marked as not failing on nonsense.
std::vector<Request> AllRequests() {
  return {
      {"CreateUser", [](auto& c, auto& a) { return CreateUser(c, a, TQuzUser{}) == kCreateFailed; }},
      {"ReadUser", [](auto& c, auto& a) { TQuzUser u; return !ReadUser(c, a, "A", "B", u) && u.City == "#"; }},
      {"ReadMemberCount", [](auto& c, auto& a) { return !ReadMemberCount(c, a); }},
      {"ReadGame", [](auto& c, auto& a) { TQuzGame g; return !ReadGame(c, a, "A", "B", g) && g == TQuzGame{}; }},
      {"ReadGameFull", [](auto& c, auto& a) { TQuzGame g; return !ReadGameFull(c, a, "A", "B", g); }},
      {"SaveGame", [](auto& c, auto& a) { return !SaveGame(c, a, "A", "B", TQuzGame{}); }},
      {"ReadPlace", [](auto& c, auto& a) { return !ReadPlace(c, a, 1.5); }},
      {"ReadTopTen", [](auto& c, auto& a) { std::array<TQuzTop10, 10> r; return !ReadTopTen(c, a, r); }},
      {"ReadQuzs", [](auto& c, auto& a) { return !ReadQuzs(c, a, "A"); }},
      {"AddQuzs", [](auto& c, auto& a) { return !AddQuzs(c, a, "A", 1); }},
      {"ReadInfo", [](auto& c, auto& a) { TInfo14 i; return !ReadInfo(c, a, "A", i) && i == TInfo14{}; }, false},
      {"SaveInfo", [](auto& c, auto& a) { return !SaveInfo(c, a, "A", TInfo14{}); }},
      {"ReadWorldTopTen", [](auto& c, auto& a) { std::array<TQuzRecord, 10> r; return !ReadWorldTopTen(c, a, 1, r); }},
      {"ReadWorldGameCount", [](auto& c, auto& a) { return !ReadWorldGameCount(c, a, 1); }},
      {"SendWorldResult", [](auto& c, auto& a) { return !SendWorldResult(c, a, "A", "B", "1-001", "M", 1600); }},
      {"ReadStatistics", [](auto& c, auto& a) { TQuzStat s; return !ReadStatistics(c, a, s) && s == TQuzStat{}; }},
      {"ReportStart", [](auto& c, auto& a) { return !ReportStart(c, a, true); }},
      {"SendLike", [](auto& c, auto& a) { return !SendLike(c, a, "A"); }},
      {"ReportGame", [](auto& c, auto& a) { return !ReportGame(c, a, 1600); }},
  };
}

// Holds "$" records whose numbers are words, and no marker of any request.
const char* kNonsense = "<html>$ZZ ZZ ZZ ZZ ZZ ZZ ZZ ZZ ZZ ZZ ZZ ZZ ZZ$</html>";

// Runs the whole table against one port. A single client serves all requests, so anything a
// request changes on it, such as the read time-out, carries over to those after it.
void ExpectAllFail(const char* server, int port, bool nonsense = false) {
  HttpClient client;
  const ClubAddresses addresses = AddressesAt(port);
  for (const Request& r : AllRequests()) {
    // The row is skipped only for nonsense answers; with a dead server or an error status it must
    // still fail.
    if (nonsense && !r.failsOnNonsense) continue;
    EXPECT_TRUE(r.failed(client, addresses)) << r.name << " with " << server;
  }
}

// Reads raw bytes without skipping blanks. A file that cannot be opened gives an empty string, so
// comparing it with a real picture fails.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

// Each block ends its server before the next starts, so one kind of failure cannot spill into
// another.
TEST(ClubFailures, EveryRequestReportsItsFailureValue) {
  {
    RefusingPort down;
    ExpectAllFail("a server that is down", down.port());
  }
  // The bodies look like good answers, with an "ok" or a number between dollar signs, so the
  // status 500 alone has to make the requests fail.
  const std::map<std::string, Reply> paths = {{"/club", Answer(500, "ok")}, {"/wtt", Answer(500, "$1$ ok")},
                                              {"/stat", Answer(500, "$ ok#")}};
  {
    TinyHttpServer erroring(paths);
    ExpectAllFail("HTTP 500", erroring.port());
  }
  {
    TinyHttpServer nonsense(
        {{"/club", Answer(200, kNonsense)}, {"/wtt", Answer(200, kNonsense)}, {"/stat", Answer(200, kNonsense)}});
    ExpectAllFail("nonsense", nonsense.port(), true);
  }
  {
    // An answer without end is cut off at the size cap, profile read included.
    TinyHttpServer endless({{"/club", Garbage(kEndless)}, {"/wtt", Garbage(kEndless)}, {"/stat", Garbage(kEndless)}});
    ExpectAllFail("an endless answer", endless.port());
  }
}

TEST(ClubFailures, TheTournamentListBringsTheReadTimeOutForEveryLaterRequest) {
  // Replies are handed out in the order of the requests, so the three calls below must keep their
  // order: a late count, the list, then a later count.
  TinyHttpServer server(InTurn{{Late(3500, Answer(200, "$12$")), Answer(200, "$1 1 2450 Ann 1-035 Oslo W 2.2 # #*"),
                                Late(5000, Answer(200, "$12$"))}});
  HttpClient client;
  const ClubAddresses addresses = AddressesAt(server.port());
  // The answer comes after 3.5 seconds and is still taken, which shows that a fresh client waits
  // at least that long.
  EXPECT_EQ(ReadMemberCount(client, addresses), 12);  // no read time-out yet: it waits
  std::array<TQuzRecord, 10> rows;
  ASSERT_TRUE(ReadWorldTopTen(client, addresses, 1, rows));
  // The clock starts after the list has arrived, so it measures the last request alone. That reply
  // is held for 5000 ms; a client that waited for it would overrun the 4900 ms bound.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ReadMemberCount(client, addresses), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4900ms);  // gave up before the answer came
}

TEST(ClubFailures, PhotosAreJpegBytesOfAtMostTwoMegabytes) {
  // The JPEG start bytes followed by plain text are enough to be accepted, so the picture itself
  // is not decoded.
  const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "JFIF picture";
  // Comes to 2097152 + 16 bytes. Its start is valid, so only its size can be the reason to refuse
  // it.
  std::string huge = jpeg + std::string(2 * 1024 * 1024, 'x');
  TinyHttpServer server({{"/photo/Ann.jpg", Answer(200, jpeg)},
                         {"/photo/Png.jpg", Answer(200, "\x89PNG\r\n\x1a\n....")},
                         {"/photo/Huge.jpg", Answer(200, huge)}});
  const ClubAddresses addresses = AddressesAt(server.port());
  EXPECT_EQ(ReadPhoto(addresses, "Ann"), jpeg);
  EXPECT_EQ(server.Last().raw.substr(0, 4), "GET ");
  EXPECT_NE(server.Last().Header("User-Agent"), Config().ClientId);  // a client of its own
  // Three different refusals: wrong leading bytes, too many bytes, and a nick for which the server
  // has no photo.
  for (const char* nick : {"Png", "Huge", "Nobody"}) EXPECT_EQ(ReadPhoto(addresses, nick), std::nullopt) << nick;
}

// The photo server at 127.0.0.1:port, its texts enciphered as the settings
// hold them; the member's own login unless `login` says fixed.
PhotoUploadServer PhotoServerAt(int port, const std::string& folder, FtpLoginMode login = FtpLoginMode::kMember,
                                const std::string& user = "", const std::string& password = "") {
  const uint16_t key = Config().ClubKey;
  PhotoUploadServer server;
  server.Host = EncodeText("127.0.0.1", key);
  server.Port = port;
  // An empty text is passed on as empty rather than enciphered; User and Password below follow the
  // same rule.
  server.Folder = folder.empty() ? "" : EncodeText(folder, key);
  server.Login = login;
  server.User = user.empty() ? "" : EncodeText(user, key);
  server.Password = password.empty() ? "" : EncodeText(password, key);
  return server;
}

TEST(ClubFailures, UploadPhotoSendsOnlyJpegFilesByteForByte) {
  QTemporaryDir temp;
  const std::filesystem::path folder = temp.path().toStdString();

  // A PNG is refused before any connection is made.
  TinyHttpServer listener(InTurn{});
  WriteFile(folder / "photo.png", "\x89PNG\r\n\x1a\n....");
  // A web server stands in for the FTP host here because it counts connections; the count must
  // still be 0 after both refusals.
  const PhotoUploadServer toListener = PhotoServerAt(listener.port(), "");
  EXPECT_FALSE(UploadPhoto((folder / "photo.png").string(), "Ann", "Ann-pw", toListener));
  EXPECT_FALSE(UploadPhoto((folder / "missing.jpg").string(), "Ann", "Ann-pw", toListener));
  EXPECT_EQ(listener.Connections(), 0);

  ASSERT_TRUE(PyFtpServer::Available()) << "install python3-pyftpdlib";
  std::filesystem::create_directory(folder / "drop");
  // The server's root is "drop", so the folder setting "photos" is relative to the login folder
  // and has to exist before the upload.
  std::filesystem::create_directory(folder / "drop" / "photos");
  // The server knows one member: its nick and password are the FTP login.
  PyFtpServer ftp((folder / "drop").string(), "Ann", "Ann-pw");
  ASSERT_TRUE(ftp.Running());
  std::string jpeg("\xFF\xD8\xFF\xE0", 4);
  // The pattern runs through every byte value, zero and line breaks included, and 70000 bytes
  // exceed 64 KB, so a transfer that stops at a zero byte or after one such block would be
  // noticed.
  for (int i = 0; i < 70000; ++i) jpeg += static_cast<char>((i * 31 + i / 7) & 0xFF);
  jpeg += "\r\n\n\r";  // a text-mode transfer would change these
  WriteFile(folder / "me.jpg", jpeg);
  const std::string me = (folder / "me.jpg").string();
  const PhotoUploadServer member = PhotoServerAt(ftp.port(), "photos");
  ASSERT_TRUE(UploadPhoto(me, "Ann", "Ann-pw", member));
  // The stored name comes from the nick, not from the local me.jpg. Comparing inside EXPECT_TRUE
  // keeps a mismatch from printing the whole picture.
  EXPECT_TRUE(ReadFile(folder / "drop" / "photos" / "Ann.jpg") == jpeg);

  // The fixed login of the settings, whoever the member is.
  const PhotoUploadServer fixed = PhotoServerAt(ftp.port(), "photos", FtpLoginMode::kFixed, "Ann", "Ann-pw");
  // The server has no member Bob, so this works only if the fixed login is used, while the file is
  // still named after Bob.
  ASSERT_TRUE(UploadPhoto(me, "Bob", "Bob-pw", fixed));
  EXPECT_TRUE(ReadFile(folder / "drop" / "photos" / "Bob.jpg") == jpeg);

  PhotoUploadServer tls = member;
  tls.Tls = FtpTlsMode::kRequired;  // this server has none: nothing is sent in the clear instead
  // Each row changes one thing about a login that would work. The Cid rows show that the nick is
  // part of the member login and that a wrong fixed password is not replaced by the member's own
  // valid one.
  const struct {
    const char* why;
    std::string nick, password;
    PhotoUploadServer server;
  } refused[] = {
      {"wrong member password", "Ann", "wrong", member},
      {"another member with Ann's password", "Cid", "Ann-pw", member},
      {"fixed login, wrong password", "Cid", "Ann-pw",
       PhotoServerAt(ftp.port(), "photos", FtpLoginMode::kFixed, "Ann", "wrong")},
      {"TLS required", "Ann", "Ann-pw", tls},
  };
  // The content differs from the first picture, so an upload that slipped through under Ann's name
  // would change Ann.jpg.
  WriteFile(folder / "other.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + "other");
  for (const auto& r : refused) {
    EXPECT_FALSE(UploadPhoto((folder / "other.jpg").string(), r.nick, r.password, r.server)) << r.why;
    // The Cid rows would create this file and the Ann rows would overwrite Ann.jpg, so the two
    // checks together cover every row.
    EXPECT_FALSE(std::filesystem::exists(folder / "drop" / "photos" / "Cid.jpg")) << r.why;
    EXPECT_TRUE(ReadFile(folder / "drop" / "photos" / "Ann.jpg") == jpeg) << r.why;
  }
}

// A Cyrillic nick logs in as the same code page 1251 bytes that name its
// photo file, not as UTF-8: the club's FTP server matches the two.
TEST(ClubFailures, AMemberLogsInWithTheBytesOfItsFileName) {
  QTemporaryDir temp;
  const std::filesystem::path folder = temp.path().toStdString();
  // The four letters take 4 bytes in code page 1251 (C0 ED ED E0) but 8 in UTF-8, so the two forms
  // are different logins to the server.
  const std::string anna = Utf8ToCp1251("Анна");
  ASSERT_TRUE(PyFtpServer::Available()) << "install python3-pyftpdlib";
  std::filesystem::create_directory(folder / "photos");
  PyFtpServer ftp((folder / "photos").string(), anna, "pw");
  ASSERT_TRUE(ftp.Running());
  const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "picture";
  WriteFile(folder / "me.jpg", jpeg);
  // With an empty folder the photo lands directly in the login folder.
  const PhotoUploadServer server = PhotoServerAt(ftp.port(), "");
  ASSERT_TRUE(UploadPhoto((folder / "me.jpg").string(), anna, "pw", server));
  EXPECT_TRUE(ReadFile(folder / "photos" / (anna + ".jpg")) == jpeg);
  // The same name in UTF-8 must be refused: the nick goes out as given, with no conversion that
  // would make it match.
  EXPECT_FALSE(UploadPhoto((folder / "me.jpg").string(), "Анна", "pw", server));
}

// A login crosses the network in the clear only when the settings say so.
TEST(ClubFailures, PhotoUploadUsesTlsToAnyHostButThisMachine) {
  using platform::FtpSecurity;
  // By host, only this machine gets a plain connection. "127.0.0.1.example.org" starts like the
  // loopback address but is an ordinary host name, so a prefix comparison would wrongly send its
  // login in the clear. The last two rows show that an explicit setting overrides the host in both
  // directions.
  const struct {
    FtpTlsMode tls;
    const char* host;
    FtpSecurity security;
  } cases[] = {
      {FtpTlsMode::kByHost, "127.0.0.1", FtpSecurity::kPlainToLoopback},
      {FtpTlsMode::kByHost, "localhost", FtpSecurity::kPlainToLoopback},
      {FtpTlsMode::kByHost, "::1", FtpSecurity::kPlainToLoopback},
      {FtpTlsMode::kByHost, "192.0.2.1", FtpSecurity::kTls},
      {FtpTlsMode::kByHost, "photos.example.org", FtpSecurity::kTls},
      {FtpTlsMode::kByHost, "127.0.0.1.example.org", FtpSecurity::kTls},
      {FtpTlsMode::kRequired, "127.0.0.1", FtpSecurity::kTls},
      {FtpTlsMode::kOff, "192.0.2.1", FtpSecurity::kPlain},
  };
  for (const auto& c : cases) EXPECT_EQ(PhotoUploadSecurity(c.tls, c.host), c.security) << c.host;
}
