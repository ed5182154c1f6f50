// The club client library against the real club server (and a real FTP
// server for photos), each simulated player with an HTTP client of its own,
// as the program keeps one shared client.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "club/account.h"
#include "club/currency.h"
#include "club/gamerecord.h"
#include "club/profile.h"
#include "club/statistics.h"
#include "club/tournament.h"
#include "club/protocol/codec.h"
#include "club_test_support.h"
#include "support/club_server.h"
#include "support/ftp_server.h"
#include "support/pg_server.h"

using namespace vellory;
using namespace vellory::club;
using namespace vellory::testing;
using platform::HttpClient;

namespace {

const std::vector<std::string> kQuickServer = {"--transfer-timeout", "1", "--rated-game-seconds", "1"};

// Sleeps past a server time limit of whole seconds: only ever longer.
void WaitPast(int seconds) { std::this_thread::sleep_for(std::chrono::milliseconds(seconds * 1000 + 300)); }

// One server per test, started with the options of the test's fixture; the
// members "Ann" and "Bob" have clients of their own.
class ClubIntegrationTest : public ClubTest {
 protected:
  virtual std::vector<std::string> ServerOptions() const { return {}; }

  void SetUp() override {
    ClubTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartServer(ServerOptions()));
  }
  void TearDown() override {
    StopServer();
    MutableConfig() = savedConfig_;
    ClubTest::TearDown();
  }

  // The clients go first: the server waits for their open connections.
  void StopServer() {
    ann_.reset();
    bob_.reset();
    if (server_) {
      EXPECT_EQ(server_->Stop(), "");
    }
  }

  // Replaces the server (and its data) with a fresh one, on the store that
  // VELLORY_TEST_STORE names.
  void StartServer(std::vector<std::string> options) {
    StopServer();
    std::string error;
    const std::vector<std::string> store = TestStoreOptions(&error);
    ASSERT_TRUE(error.empty()) << error;
    options.insert(options.end(), store.begin(), store.end());
    server_ = std::make_unique<ClubServer>(VELLORY_CLUB_EXECUTABLE, options);
    ASSERT_TRUE(server_->Running()) << server_->error();
    addresses_ = AddressesAt(server_->port());
    ann_ = std::make_unique<HttpClient>();
    bob_ = std::make_unique<HttpClient>();
  }

  // Creates the account and logs its client in (which opens its session).
  void Join(HttpClient& client, const std::string& nick) {
    ASSERT_EQ(CreateUser(client, addresses_, ValidMember(nick, nick + "-pw")), kCreated) << nick;
    TQuzUser user;
    ASSERT_TRUE(ReadUser(client, addresses_, nick, nick + "-pw", user)) << nick;
  }

  // Makes `nick` the program's member, logged in with the given state.
  void BecomeMember(HttpClient& client, const std::string& nick, int state) {
    ClubSessionState& s = ClubSession();
    ASSERT_TRUE(ReadUser(client, addresses_, nick, nick + "-pw", s.QuzUser)) << nick;
    s.ClubState = state;
  }

  // A rated game of the program's member, charged and ended by the club
  // (a server of one-second games).
  void PlayRated(HttpClient& client, int32_t score) {
    ClubSession().ClubState = kRatedArmed;
    ASSERT_TRUE(StartRatedGame(client, addresses_));
    WaitPast(1);
    ASSERT_TRUE(EndRatedGame(client, addresses_, score, [] { return false; }));
  }

  // A World Top Ten result of the program's member and the reward it earns.
  int32_t SubmitAndReward(HttpClient& client, int32_t score) {
    const TQuzUser& u = ClubSession().QuzUser;
    const auto place = SendWorldResult(client, addresses_, u.Nick, u.City, u.Country2, u.Sex, score);
    return place ? RewardWorldPlace(client, addresses_, *place) : -1;
  }

  TQuzGame GameOnServer(HttpClient& client, const std::string& nick) {
    TQuzGame game;
    EXPECT_TRUE(ReadGame(client, addresses_, nick, nick + "-pw", game)) << nick;
    return game;
  }
  int32_t Balance(const std::string& nick) {
    HttpClient anyone;
    return ReadQuzs(anyone, addresses_, nick).value_or(-1);
  }

  const AppConfig savedConfig_ = Config();  // tests may point it elsewhere
  std::unique_ptr<ClubServer> server_;
  ClubAddresses addresses_;
  std::unique_ptr<HttpClient> ann_, bob_;
};

// Time limits of one second, for the tests that wait them out.
class QuickClubIntegrationTest : public ClubIntegrationTest {
 protected:
  std::vector<std::string> ServerOptions() const override { return kQuickServer; }
};

}  // namespace

TEST_F(ClubIntegrationTest, AccountsAreCreatedOnceAndLogInOnlyWithTheirPassword) {
  const std::string nicks[] = {"Ann", Utf8ToCp1251("Анна")};
  int32_t members = 0;
  for (const std::string& nick : nicks) {
    SCOPED_TRACE(nick);
    HttpClient client;
    EXPECT_EQ(CreateUser(client, addresses_, ValidMember(nick, "pw1")), kCreated);
    EXPECT_EQ(CreateUser(client, addresses_, ValidMember(nick, "other")), kNickTaken);
    EXPECT_EQ(ReadMemberCount(client, addresses_), ++members);

    TQuzUser user;
    ASSERT_TRUE(ReadUser(client, addresses_, nick, "pw1", user));
    EXPECT_EQ(user.Nick, nick);
    EXPECT_EQ(user.City, "Oslo");
    EXPECT_EQ(user.Country2, "1-035");
    EXPECT_EQ(user.Sex, "W");
    EXPECT_EQ(user.R04, 0);
    TQuzUser refused;
    EXPECT_FALSE(ReadUser(client, addresses_, nick, "other", refused));
  }
  HttpClient client;
  EXPECT_EQ(CreateUser(client, addresses_, ValidMember("Bad nick$", "pw")), kCreateFailed);
  EXPECT_EQ(ReadMemberCount(client, addresses_), members);
}

TEST_F(ClubIntegrationTest, AutoLoginLogsInTheMemberOfTheUserFile) {
  ASSERT_NO_FATAL_FAILURE(Join(*ann_, "Ann"));
  struct Case {
    const char* storedPassword;
    bool loggedIn;
  };
  for (const Case& c : {Case{"Ann-pw", true}, Case{"wrong", false}}) {
    SCOPED_TRACE(c.storedPassword);
    ResetClubSession();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString program = root.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(program));
    ASSERT_TRUE(WriteUserFile(program, "Ann", EncodeText(c.storedPassword, Config().ClubKey)));

    HttpClient client;
    EXPECT_EQ(AutoLogin(client, addresses_, program), c.loggedIn);
    const ClubSessionState& s = ClubSession();
    EXPECT_EQ(s.ClubState, c.loggedIn ? kLoggedIn : kLoggedOut);
    EXPECT_TRUE(s.UserFileStored);
    EXPECT_EQ(s.QuzUser.Nick, "Ann");
    EXPECT_EQ(s.QuzUser.City == "Oslo", c.loggedIn);
  }
}

TEST_F(QuickClubIntegrationTest, RatedGamesStoreTheRatingAndRankTheMember) {
  ASSERT_NO_FATAL_FAILURE(Join(*ann_, "Ann"));
  ASSERT_NO_FATAL_FAILURE(Join(*bob_, "Bob"));
  ASSERT_NO_FATAL_FAILURE(BecomeMember(*ann_, "Ann", kRatedArmed));
  // The rating is the average score plus the number of games, the running
  // game counting 0.
  struct Game {
    int32_t score;
    double ratingAtStart, ratingAtEnd;
    int32_t best;
  };
  const Game games[] = {
      {1200, 1, 1201, 1200}, {1400, 602, 1302, 1400}, {1100, 2600.0 / 3 + 3, 3700.0 / 3 + 3, 1400}};
  int32_t kon = 0;
  for (const Game& g : games) {
    SCOPED_TRACE(g.score);
    ClubSession().ClubState = kRatedArmed;
    ASSERT_TRUE(StartRatedGame(*ann_, addresses_));
    ++kon;
    TQuzGame charged = GameOnServer(*ann_, "Ann");
    EXPECT_EQ(charged.Kon, kon);
    EXPECT_NEAR(charged.Rating, g.ratingAtStart, 1e-3);

    WaitPast(1);
    int asked = 0;
    EXPECT_TRUE(EndRatedGame(*ann_, addresses_, g.score, [&] { return ++asked < 5; }));
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(ClubSession().RatedGame);
    const TQuzGame stored = GameOnServer(*ann_, "Ann");
    EXPECT_EQ(stored.Kon, kon);
    EXPECT_NEAR(stored.Rating, g.ratingAtEnd, 1e-3);
    EXPECT_EQ(stored.Best, g.best);
    EXPECT_EQ(ClubSession().QuzGame.Best, g.best);
  }

  EXPECT_EQ(ReadPlace(*bob_, addresses_, 1300), 1);
  EXPECT_EQ(ReadPlace(*bob_, addresses_, 1000), 2);
  std::array<TQuzTop10, 10> top;
  ASSERT_TRUE(ReadTopTen(*bob_, addresses_, top));
  EXPECT_EQ(top[0].Nick, "Ann");
  EXPECT_EQ(top[0].City, "Oslo");
  EXPECT_NEAR(top[0].Rating, 3700.0 / 3 + 3, 1e-3);
  EXPECT_NE(top[1].Nick, "Ann");

  // Another password reads a record without games, not Ann's.
  TQuzGame other;
  ReadGame(*bob_, addresses_, "Ann", "Bob-pw", other);
  EXPECT_EQ(other.Kon, 0);
  EXPECT_EQ(other.Best, 0);
  EXPECT_EQ(other.Rating, 0);
}

TEST_F(ClubIntegrationTest, RatedGameEndsAreRefusedTooSoonOrWithAnImpossibleScore) {
  struct Case {
    const char* name;
    const char* ratedGameSeconds;
    bool waitOut;
    int32_t score;
  };
  const Case cases[] = {
      {"too soon", "600", false, 1500},
      {"above any game", "1", true, 64201},
      {"below any game", "1", true, -3001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetClubSession();
    ASSERT_NO_FATAL_FAILURE(StartServer({"--rated-game-seconds", c.ratedGameSeconds}));
    ASSERT_NO_FATAL_FAILURE(Join(*ann_, "Ann"));
    ASSERT_NO_FATAL_FAILURE(BecomeMember(*ann_, "Ann", kRatedArmed));
    ASSERT_TRUE(StartRatedGame(*ann_, addresses_));
    if (c.waitOut) WaitPast(1);

    int asked = 0;
    EXPECT_FALSE(EndRatedGame(*ann_, addresses_, c.score, [&] { return ++asked < 2; }));
    EXPECT_EQ(asked, 2);  // once more after the first refusal, then no
    EXPECT_FALSE(ClubSession().RatedGame);
    const TQuzGame stored = GameOnServer(*ann_, "Ann");
    EXPECT_EQ(stored.Kon, 1);
    EXPECT_NEAR(stored.Rating, 1, 1e-9);  // as charged
    EXPECT_EQ(stored.Best, 0);
  }
}

// The club takes a World Top Ten result only as the score of a rated game it
// charged and ended for the same session, once; a member stands in the table
// once, with its best.
TEST_F(QuickClubIntegrationTest, WorldTopTenTakesOnlyRatedGamesTheClubEndedAndRewardsThemOnce) {
  ASSERT_NO_FATAL_FAILURE(Join(*ann_, "Ann"));
  ASSERT_NO_FATAL_FAILURE(BecomeMember(*ann_, "Ann", kRatedArmed));

  // A typed result, with no game behind it, takes no place.
  EXPECT_EQ(SendWorldResult(*ann_, addresses_, "Ann", "Oslo", "1-035", "W", 2000), std::nullopt);
  ASSERT_NO_FATAL_FAILURE(PlayRated(*ann_, 2000));
  EXPECT_EQ(SubmitAndReward(*ann_, 2000), 25);
  EXPECT_EQ(ClubSession().QuzUser.R04, 25);
  EXPECT_EQ(RewardWorldPlace(*ann_, addresses_, 1), 0);  // the same reward again
  EXPECT_EQ(SendWorldResult(*ann_, addresses_, "Ann", "Oslo", "1-035", "W", 2000), std::nullopt);  // the same game
  EXPECT_FALSE(AddQuzs(*ann_, addresses_, "Ann", 10));  // no result earned it
  ASSERT_NO_FATAL_FAILURE(PlayRated(*ann_, 1800));
  EXPECT_EQ(SubmitAndReward(*ann_, 1800), 10);  // behind her own 2000
  EXPECT_EQ(Balance("Ann"), 35);

  // Below the tournament's entry, or from a client without the session.
  ASSERT_NO_FATAL_FAILURE(PlayRated(*ann_, 1599));
  EXPECT_EQ(SendWorldResult(*ann_, addresses_, "Ann", "Oslo", "1-035", "W", 1599), std::nullopt);
  ASSERT_NO_FATAL_FAILURE(PlayRated(*ann_, 1900));
  HttpClient anonymous;
  EXPECT_EQ(SendWorldResult(anonymous, addresses_, "Zed", "Rome", "3-044", "M", 1900), std::nullopt);
  EXPECT_FALSE(AddQuzs(*ann_, addresses_, "Ann", 10));
  EXPECT_EQ(Balance("Ann"), 35);

  std::array<TQuzRecord, 10> rows;
  ASSERT_TRUE(ReadWorldTopTen(*bob_, addresses_, kWindowsTable, rows));
  EXPECT_EQ(rows[0].Nick, "Ann");
  EXPECT_EQ(rows[0].Score, 2000);
  EXPECT_EQ(rows[0].City, "Oslo");
  EXPECT_EQ(rows[1], WorldRowsBeforeRead(kWindowsTable)[1]);
  EXPECT_EQ(ReadWorldGameCount(*bob_, addresses_, kWindowsTable), 2);

  ASSERT_TRUE(ReadWorldTopTen(*bob_, addresses_, kAndroidTable, rows));
  EXPECT_EQ(rows, WorldRowsBeforeRead(kAndroidTable));
  EXPECT_EQ(ReadWorldGameCount(*bob_, addresses_, kAndroidTable), 0);
}

TEST_F(QuickClubIntegrationTest, TransfersCreditTheRecipientOnlyWithTheSendersDebit) {
  ASSERT_NO_FATAL_FAILURE(Join(*ann_, "Ann"));
  ASSERT_NO_FATAL_FAILURE(Join(*bob_, "Bob"));
  ASSERT_NO_FATAL_FAILURE(BecomeMember(*ann_, "Ann", kRatedArmed));
  ASSERT_NO_FATAL_FAILURE(PlayRated(*ann_, 2000));
  ASSERT_EQ(SubmitAndReward(*ann_, 2000), 25);
  ClubSession().ClubState = kLoggedIn;

  // The two halves by hand: the credit waits for the matching debit.
  ASSERT_TRUE(AddQuzs(*ann_, addresses_, "Bob", 5));
  EXPECT_EQ(Balance("Bob"), 0);
  EXPECT_FALSE(AddQuzs(*ann_, addresses_, "Ann", -4));
  EXPECT_EQ(Balance("Bob"), 0);
  EXPECT_TRUE(AddQuzs(*ann_, addresses_, "Ann", -5));
  EXPECT_EQ(Balance("Bob"), 5);
  EXPECT_EQ(Balance("Ann"), 20);

  ClubSession().QuzUser.R04 = 20;
  const auto yes = [](const std::string&, int32_t) { return true; };
  EXPECT_EQ(TransferQuzs(*ann_, addresses_, 15, "Bob", yes), TransferOutcome::Done);
  EXPECT_EQ(ClubSession().QuzUser.R04, 5);
  EXPECT_EQ(Balance("Bob"), 20);
  EXPECT_EQ(TransferQuzs(*ann_, addresses_, 5, "Nobody", yes), TransferOutcome::NoMember);
  EXPECT_EQ(ClubSession().QuzUser.R04, 5);

  // What no session may do.
  EXPECT_FALSE(AddQuzs(*ann_, addresses_, "Bob", 6));   // more than Ann holds
  EXPECT_FALSE(AddQuzs(*bob_, addresses_, "Bob", 5));   // a gift to oneself
  EXPECT_FALSE(AddQuzs(*bob_, addresses_, "Ann", -5));  // taking from another
  HttpClient anonymous;
  EXPECT_FALSE(AddQuzs(anonymous, addresses_, "Bob", 1));
  EXPECT_EQ(Balance("Ann"), 5);
  EXPECT_EQ(Balance("Bob"), 20);
}

TEST_F(QuickClubIntegrationTest, ACreditWhoseDebitNeverComesLapses) {
  ASSERT_NO_FATAL_FAILURE(Join(*ann_, "Ann"));
  ASSERT_NO_FATAL_FAILURE(Join(*bob_, "Bob"));
  ASSERT_NO_FATAL_FAILURE(BecomeMember(*ann_, "Ann", kRatedArmed));
  ASSERT_NO_FATAL_FAILURE(PlayRated(*ann_, 2000));
  ASSERT_EQ(SubmitAndReward(*ann_, 2000), 25);

  ASSERT_TRUE(AddQuzs(*ann_, addresses_, "Bob", 10));
  WaitPast(1);
  EXPECT_EQ(Balance("Bob"), 0);
  EXPECT_FALSE(AddQuzs(*ann_, addresses_, "Ann", -10));  // too late: the credit lapsed
  EXPECT_EQ(Balance("Bob"), 0);
  EXPECT_EQ(Balance("Ann"), 25);
}

TEST_F(ClubIntegrationTest, ProfilesAreSavedOnlyFromTheMembersOwnSession) {
  ASSERT_NO_FATAL_FAILURE(Join(*ann_, "Ann"));
  ASSERT_NO_FATAL_FAILURE(Join(*bob_, "Bob"));
  TInfo14 info;
  info.Name1 = "Ann";
  info.About = "pays $5~ each";
  info.Skype = Utf8ToCp1251("анна.s");
  ASSERT_TRUE(SaveInfo(*ann_, addresses_, "Ann", info));

  TInfo14 forged;
  forged.Name1 = "Mallory";
  EXPECT_FALSE(SaveInfo(*bob_, addresses_, "Ann", forged));
  HttpClient anonymous;
  EXPECT_FALSE(SaveInfo(anonymous, addresses_, "Ann", forged));

  TInfo14 read;
  ASSERT_TRUE(ReadInfo(anonymous, addresses_, "Ann", read));
  EXPECT_EQ(read.Name1, "Ann");
  EXPECT_EQ(read.About, "pays  5  each");
  EXPECT_EQ(read.Skype, info.Skype);
}

TEST_F(ClubIntegrationTest, PhotosUploadedByFtpAreServedByteForByte) {
  ASSERT_TRUE(PyFtpServer::Available()) << PyFtpServer::kPython << " cannot import pyftpdlib";
  // The member's own login, as the club's FTP server checks it.
  PyFtpServer ftp((server_->dir() / "photos").string(), "Ann", "Ann-pw");
  ASSERT_TRUE(ftp.Running());
  PointPhotoUploadsAt(ftp.port());

  // Every byte value, line breaks among them: a text-mode transfer would show.
  std::string jpeg = "\xFF\xD8\xFF\xE0\r\n\n\r";
  for (int i = 0; i < 3 * 256; ++i) jpeg += static_cast<char>(i % 256);
  QTemporaryDir folder;
  const std::string file = folder.filePath(QStringLiteral("me.jpg")).toStdString();
  std::ofstream(file, std::ios::binary) << jpeg;
  const std::string notJpeg = folder.filePath(QStringLiteral("me.png")).toStdString();
  std::ofstream(notJpeg, std::ios::binary) << "\x89PNG\r\n";

  const PhotoUploadServer upload = PhotoUploadServerFromConfig();
  ASSERT_TRUE(UploadPhoto(file, "Ann", "Ann-pw", upload));
  EXPECT_EQ(ReadPhoto(addresses_, "Ann"), jpeg);
  EXPECT_FALSE(UploadPhoto(notJpeg, "Ann", "Ann-pw", upload));
  EXPECT_FALSE(UploadPhoto(file, "Bob", "Bob-pw", upload));
  EXPECT_EQ(ReadPhoto(addresses_, "Bob"), std::nullopt);
}

// The game's upload, through the club's own photo server, which asks the
// club whether the member's password is right and takes only a real photo
// of the member's own, over plain FTP on this machine and over TLS.
TEST_F(ClubIntegrationTest, PhotosGoThroughTheClubsFtpServerAsTheirMember) {
  ASSERT_TRUE(PyFtpServer::TlsAvailable()) << "install python3-pyftpdlib and python3-openssl";
  ASSERT_NO_FATAL_FAILURE(Join(*ann_, "Ann"));
  ASSERT_NO_FATAL_FAILURE(Join(*bob_, "Bob"));
  QTemporaryDir folder;
  const std::string photo = folder.filePath(QStringLiteral("me.jpg")).toStdString();
  const std::string pem = folder.filePath(QStringLiteral("club.pem")).toStdString();
  const std::string ca = folder.filePath(QStringLiteral("club.crt")).toStdString();
  const std::string make =
      "/usr/bin/python3 -c \"import sys; from PIL import Image; Image.new('RGB', (200, 250), (20, 90, 160))"
      ".save(sys.argv[1], 'JPEG')\" '" + photo + "' && "
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1"
      " -addext subjectAltName=IP:127.0.0.1 -keyout '" + pem + "' -out '" + ca + "' >/dev/null 2>&1 && "
      "cat '" + ca + "' >> '" + pem + "'";
  ASSERT_EQ(std::system(make.c_str()), 0) << "python3-pil and openssl make the photo and the certificate";
  std::string bytes;
  {
    std::ifstream in(photo, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string photos = (server_->dir() / "photos").string();
  const std::string club = "http://127.0.0.1:" + std::to_string(server_->port()) + "/club";

  const auto plain = PyFtpServer::ClubPhotos(VELLORY_PHOTO_FTP, photos, club);
  ASSERT_TRUE(plain->Running());
  PointPhotoUploadsAt(plain->port());
  const PhotoUploadServer upload = PhotoUploadServerFromConfig();
  EXPECT_FALSE(UploadPhoto(photo, "Ann", "wrong", upload));
  EXPECT_FALSE(UploadPhoto(photo, "Bob", "Ann-pw", upload));
  ASSERT_TRUE(UploadPhoto(photo, "Ann", "Ann-pw", upload));
  EXPECT_EQ(ReadPhoto(addresses_, "Ann"), bytes);
  EXPECT_EQ(ReadPhoto(addresses_, "Bob"), std::nullopt);

  // Over TLS, as a club on another machine takes it.
  const auto tls = PyFtpServer::ClubPhotos(VELLORY_PHOTO_FTP, photos, club, pem);
  ASSERT_TRUE(tls->Running());
  platform::FtpTarget target{"127.0.0.1", tls->port(), "Bob", "Bob-pw", "", platform::FtpSecurity::kTls, ca};
  platform::HttpLimits limits;
  limits.total = std::chrono::seconds(30);
  ASSERT_TRUE(platform::FtpUpload(target, "Bob.jpg", bytes, limits));
  EXPECT_EQ(ReadPhoto(addresses_, "Bob"), bytes);
  target.password = "wrong";
  EXPECT_FALSE(platform::FtpUpload(target, "Bob.jpg", bytes, limits));
}

TEST_F(ClubIntegrationTest, StatisticsCountStartsGamesAndLikes) {
  TQuzStat before;
  ASSERT_TRUE(ReadStatistics(*ann_, addresses_, before));
  EXPECT_TRUE(ReportStart(*ann_, addresses_, true));
  EXPECT_TRUE(ReportStart(*ann_, addresses_, false));
  EXPECT_TRUE(ReportGame(*ann_, addresses_, 1700));
  EXPECT_TRUE(ReportGame(*ann_, addresses_, 900));
  EXPECT_TRUE(SendLike(*ann_, addresses_, "Ann"));

  TQuzStat after;
  ASSERT_TRUE(ReadStatistics(*bob_, addresses_, after));
  EXPECT_EQ(after.Stat1 - before.Stat1, 2);  // starts
  EXPECT_EQ(after.Stat2 - before.Stat2, 1);  // first starts
  EXPECT_EQ(after.Stat3 - before.Stat3, 1);  // likes
  EXPECT_EQ(after.Stat4, "Ann");             // the last to like
  EXPECT_EQ(after.StatX[0] - before.StatX[0], 2);  // games
  EXPECT_EQ(after.StatX[1] - before.StatX[1], 1);  // good games
}
