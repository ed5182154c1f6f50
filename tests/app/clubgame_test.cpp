// The main window's club steps against the real club server: the start-up
// login and report, a rated game from the account tab to the rating, place
// and top ten on the server, the World Top Ten reward, and a server that
// goes away around a rated game.
#include <QCheckBox>
#include <QLineEdit>

#include "club/account.h"
#include "club/club_test_support.h"
#include "club/currency.h"
#include "club/gamerecord.h"
#include "club/protocol/records.h"
#include "club/statistics.h"
#include "clubui/accountpage.h"
#include "clubui/facc1.h"
#include "clubui/formserverwrite.h"
#include "mainwindow_fixture.h"
#include "support/club_server.h"

using namespace vellory;
using namespace vellory::testing;

namespace {

class ClubGameTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The user file lives in the folder above the program's: both inside
    // this test's own folder.
    folder = dir.path() + "/program/";
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteBytes(folder + kChampionsFileName, ShippedChampionsTable());
    services.Folder = folder;
    // The rated game's shortest accepted length, cut to a second.
    server_ = std::make_unique<ClubServer>(VELLORY_CLUB_EXECUTABLE,
                                           std::vector<std::string>{"--rated-game-seconds", "1"});
    ASSERT_TRUE(server_->Running()) << server_->error();
    addresses_ = AddressesAt(server_->port());
    ClubWindowsUi().Addresses = [this] { return addresses_; };
    ClubWindowsUi().Client = client_.get();
    ClubWindowsUi().ProgramFolder = folder;
    ClubWindowsUi().Message = [this](QWidget*, const QString& a, const QString& b) { clubMessages << a + "|" + b; };
  }
  void TearDown() override {
    form.reset();
    ClubWindowsUi() = {};
    client_.reset();  // the server waits for open connections
    if (server_) {
      EXPECT_EQ(server_->Stop(), "");
    }
    club::ResetClubSession();
    MainWindowTest::TearDown();
  }

  void Join(const std::string& nick) {
    platform::HttpClient other;
    ASSERT_EQ(club::CreateUser(other, addresses_, ValidMember(nick, nick + "-pw")), club::kCreated);
  }
  // The client's open connection goes first: the server waits for it.
  void StopServer() {
    client_ = std::make_unique<platform::HttpClient>();
    ClubWindowsUi().Client = client_.get();
    ASSERT_EQ(server_->Stop(), "");
  }
  // Waits out the server's shortest rated game (one second).
  static void WaitPastShortestGame() { QTest::qWait(1300); }

  std::unique_ptr<ClubServer> server_;
  club::ClubAddresses addresses_;
  std::unique_ptr<platform::HttpClient> client_ = std::make_unique<platform::HttpClient>();
  QStringList clubMessages;
};

TEST_F(ClubGameTest, StartUpLogsTheStoredMemberInAndReportsTheStart) {
  ASSERT_NO_FATAL_FAILURE(Join("Ann"));
  ASSERT_TRUE(club::WriteUserFile(folder, "Ann", EncodeText("Ann-pw", Config().ClubKey)));
  Open();
  const club::ClubSessionState& s = club::ClubSession();
  EXPECT_EQ(s.ClubState, club::kLoggedIn);
  EXPECT_TRUE(s.UserFileStored);
  EXPECT_EQ(s.QuzUser.Nick, "Ann");
  EXPECT_EQ(s.QuzUser.City, "Oslo");  // the server's record, not the file's
  club::TQuzStat stat;
  platform::HttpClient reader;
  ASSERT_TRUE(club::ReadStatistics(reader, addresses_, stat));
  EXPECT_EQ(stat.Stat1, 1);
}

// The whole way of a rated game: an account made in the account tab, the
// rating box ticked, a game of 1650 and the tournament's first place.
TEST_F(ClubGameTest, RatedGameFromTheAccountTabToTheServersTopTen) {
  Open();
  ASSERT_EQ(club::ClubSession().ClubState, club::kLoggedOut);
  int clubWindows = 0;
  form->OnClubWindow = [&](bool openedForNewGame) {
    ++clubWindows;
    TFAcc1 window(openedForNewGame, form.get());
    window.show();
    AccountPage& page = *window.TabSheet1;
    QTest::keyClicks(page.Edit1, "Ann");
    QTest::keyClicks(page.Edit2, "secret1");
    QTest::keyClicks(page.Edit4, "Oslo");
    QTest::keyClicks(page.Edit5, "ann@x.no");
    page.Button1->click();  // create the account
    ASSERT_EQ(club::ClubSession().ClubState, club::kLoggedIn);
    ASSERT_TRUE(page.CheckBox2->isEnabled());
    page.CheckBox2->click();
    EXPECT_EQ(club::ClubSession().ClubState, club::kRatedArmed);
    window.ButtonOk->click();
  };
  int submissions = 0;
  form->OnWorldTopTenSubmit = [&] {
    ++submissions;
    TFormServerWrite window(Main().MenuBackground, form.get());
    window.show();
    window.Button1->click();  // send
    window.close();
  };
  StartGame();
  EXPECT_EQ(clubWindows, 1);
  EXPECT_EQ(clubMessages, QStringList{Text(wAccountCreated) + "|"});
  ASSERT_TRUE(club::ClubSession().RatedGame);  // charged at the start
  WaitPastShortestGame();
  FinishGame(1650);

  const club::ClubSessionState& s = club::ClubSession();
  EXPECT_FALSE(s.RatedGame);
  EXPECT_EQ(s.ClubState, club::kLoggedIn);  // armed for one game only
  EXPECT_EQ(submissions, 1);
  EXPECT_EQ(s.WorldPlace, 1);
  EXPECT_TRUE(notices.contains(Text(wYouEarned) + " 25 Quzs!!!||"));
  EXPECT_EQ(s.QuzUser.R04, 25);

  // On the server: one game, the rating rule, first place and the top ten.
  platform::HttpClient reader;
  club::TQuzUser user;
  ASSERT_TRUE(club::ReadUser(reader, addresses_, "Ann", "secret1", user));
  club::TQuzGame game;
  ASSERT_TRUE(club::ReadGame(reader, addresses_, "Ann", "secret1", game));
  EXPECT_EQ(game.Kon, 1);
  EXPECT_EQ(game.Best, 1650);
  const double charged = club::RatingAddGame(1, 1, 0, 0, 1);
  EXPECT_DOUBLE_EQ(game.Rating, club::RatingAddScore(1, 1650, 0, charged, 1));
  EXPECT_DOUBLE_EQ(game.Rating, 1651);
  EXPECT_EQ(club::ReadPlace(reader, addresses_, game.Rating), 1);
  std::array<club::TQuzTop10, 10> top{};
  ASSERT_TRUE(club::ReadTopTen(reader, addresses_, top));
  EXPECT_EQ(top[0].Nick, "Ann");
  EXPECT_DOUBLE_EQ(top[0].Rating, 1651);
  EXPECT_EQ(top[1].Nick, "");
  EXPECT_EQ(club::ReadQuzs(reader, addresses_, "Ann"), 25);
}

TEST_F(ClubGameTest, ArmedGameRunsUnratedWhenTheServerIsGone) {
  ASSERT_NO_FATAL_FAILURE(Join("Ann"));
  Open();
  club::ClubSessionState& s = club::ClubSession();
  ASSERT_TRUE(club::ReadUser(*client_, addresses_, "Ann", "Ann-pw", s.QuzUser));
  s.ClubState = club::kRatedArmed;
  form->OnClubWindow = [](bool) {};
  StopServer();
  StartGame();
  EXPECT_TRUE(notices.contains(Text(wCouldNotConnect) + "|" + Text(wGameNotRated) + "|"));
  EXPECT_EQ(s.ClubState, club::kLoggedOut);
  EXPECT_FALSE(s.RatedGame);
  EXPECT_TRUE(Main().Playing);
}

TEST_F(ClubGameTest, RatedGameEndWithTheServerGoneAsksToRepeat) {
  ASSERT_NO_FATAL_FAILURE(Join("Ann"));
  Open();
  club::ClubSessionState& s = club::ClubSession();
  ASSERT_TRUE(club::ReadUser(*client_, addresses_, "Ann", "Ann-pw", s.QuzUser));
  form->OnClubWindow = [&s](bool) { s.ClubState = club::kRatedArmed; };
  QStringList questions;
  form->OnConfirm = [&](const QString& question) {
    questions << question;
    return questions.size() < 2;  // yes once, then no
  };
  StartGame();
  ASSERT_TRUE(s.RatedGame);
  StopServer();
  FinishGame(1200);
  const QString question = Text(wCouldNotConnect) + "\n\r" + Text(wRepeat);
  EXPECT_EQ(questions, (QStringList{question, question}));
  EXPECT_FALSE(s.RatedGame);
  EXPECT_EQ(s.ClubState, club::kLoggedIn);
}

}  // namespace
