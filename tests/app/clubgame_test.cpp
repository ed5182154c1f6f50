// The main window's club steps against the real club server: the start-up
// login and report, a rated game from the account tab to the rating, place
// and top ten on the server, the World Top Ten reward, and a server that
// goes away around a rated game.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "club/account.h"
#include "club/club_test_support.h"
#include "club/currency.h"
#include "club/gamerecord.h"
#include "club/protocol/records.h"
#include "club/statistics.h"
#include "clubui/accountpage.h"
#include "clubui/clubwindow.h"
#include "clubui/worldsubmissionwindow.h"
#include "mainwindow_fixture.h"
#include "support/club_server.h"
#include "support/tiny_http_server.h"

using namespace vellory;
using namespace vellory::testing;

namespace {

// The main window with the club's hooks pointed at `addresses_`, the user
// file's folder above the program's (both inside this test's own folder),
// and the club's messages recorded.
class ClubMainWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    folder = dir.path() + "/program/";
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteBytes(folder + kChampionsFileName, ShippedChampionsTable());
    services.Folder = folder;
    ClubWindowsUi().Addresses = [this] { return addresses_; };
    ClubWindowsUi().Client = client_.get();
    ClubWindowsUi().ProgramFolder = folder;
    ClubWindowsUi().Message = [this](QWidget*, const QString& a, const QString& b) { clubMessages << a + "|" + b; };
  }
  void TearDown() override {
    form.reset();
    ClubWindowsUi() = {};
    client_.reset();  // a server waits for open connections
    StopServers();
    club::ResetClubSession();
    MainWindowTest::TearDown();
  }
  virtual void StopServers() {}

  club::ClubAddresses addresses_;
  std::unique_ptr<platform::HttpClient> client_ = std::make_unique<platform::HttpClient>();
  QStringList clubMessages;
};

class ClubGameTest : public ClubMainWindowTest {
 protected:
  void SetUp() override {
    ClubMainWindowTest::SetUp();
    // The rated game's shortest accepted length, cut to a second.
    server_ = std::make_unique<ClubServer>(VELLORY_CLUB_EXECUTABLE,
                                           std::vector<std::string>{"--rated-game-seconds", "1"});
    ASSERT_TRUE(server_->Running()) << server_->error();
    addresses_ = AddressesAt(server_->port());
  }
  void StopServers() override {
    if (server_) {
      EXPECT_EQ(server_->Stop(), "");
    }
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
  form->Hooks().OnClubWindow = [&](bool openedForNewGame) {
    ++clubWindows;
    TFAcc1 window(openedForNewGame, form.get());
    window.ReadOpeningData();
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
  form->Hooks().OnWorldTopTenSubmit = [&] {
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
  form->Hooks().OnClubWindow = [](bool) {};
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
  form->Hooks().OnClubWindow = [&s](bool) { s.ClubState = club::kRatedArmed; };
  QStringList questions;
  form->Hooks().OnConfirm = [&](const QString& question) {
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

// A club server that takes each request and never answers: every wait below
// would last its request's whole limit of 30 s. A close from the window's
// frame ends the window at once all the same, and nothing after it asks the
// club or the player anything.
class ClosingDuringAWaitTest : public ClubMainWindowTest {
 protected:
  void SetUp() override {
    ClubMainWindowTest::SetUp();
    // Until a test goes silent, every request is refused at once.
    addresses_ = AddressesAt(refusing_.port());
  }
  void StopServers() override { silent_.reset(); }

  void GoSilent() {
    silent_ = std::make_unique<TinyHttpServer>(InTurn{std::vector<Reply>(8, Silent())});
    addresses_ = AddressesAt(silent_->port());
  }
  // The window manager's close of `window` after `ms`, queued as the window
  // system queues it: with the player's input.
  static void CloseFromTheFrame(std::function<QWidget*()> window, int ms) {
    QTimer::singleShot(ms, [window] {
      if (QWidget* w = window(); w && w->windowHandle())
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(w->windowHandle());
    });
  }
  // The same for the main window, once the silent server holds a request.
  void CloseTheMainWindowWhileItWaits() {
    auto* poll = new QTimer(&timers_);
    QObject::connect(poll, &QTimer::timeout, [this, poll] {
      if (silent_->Requests() == 0) return;
      poll->stop();
      poll->deleteLater();
      CloseFromTheFrame([this] { return form.get(); }, 100);
    });
    poll->start(20);
  }
  // Far below the 30 s a request would wait, far above any machine's pace.
  static constexpr qint64 kPromptly = 15000;

  RefusingPort refusing_;
  std::unique_ptr<TinyHttpServer> silent_;
  QObject timers_;  // the test's timers go with it
};

TEST_F(ClosingDuringAWaitTest, TheStartUpsRequestEndsWithTheWindow) {
  // A stored login: the start-up would report the start and log in.
  ASSERT_TRUE(club::WriteUserFile(folder, "Ann", EncodeText("Ann-pw", Config().ClubKey)));
  GoSilent();
  CloseTheMainWindowWhileItWaits();
  QElapsedTimer waited;
  waited.start();
  Open();
  EXPECT_LT(waited.elapsed(), kPromptly);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(silent_->Requests(), 1);  // the request after it never went out
  EXPECT_EQ(club::ClubSession().ClubState, club::kLoggedOut);
  EXPECT_EQ(notices, QStringList());
}

// Left alone, the start-up waits out one silent request (its limit cut short
// here by a read time-out), not one per request.
TEST_F(ClosingDuringAWaitTest, TheStartUpWaitsOutASilentServerOnce) {
  ASSERT_TRUE(club::WriteUserFile(folder, "Ann", EncodeText("Ann-pw", Config().ClubKey)));
  GoSilent();
  client_->SetReadTimeout(std::chrono::milliseconds(300));
  Open();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(silent_->Requests(), 1);
  EXPECT_EQ(club::ClubSession().ClubState, club::kLoggedOut);
}

TEST_F(ClosingDuringAWaitTest, TheEndOfAGamesRequestEndsWithTheWindow) {
  Open();
  StartGame();
  GoSilent();
  CloseTheMainWindowWhileItWaits();
  QElapsedTimer waited;
  waited.start();
  FinishGame(1650);
  EXPECT_LT(waited.elapsed(), kPromptly);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(silent_->Requests(), 1);  // the game's report; no tournament, no reward
  // Nothing opens over a window that is gone.
  EXPECT_EQ(offeredNames, QStringList());
  EXPECT_EQ(notices, QStringList());
}

TEST_F(ClosingDuringAWaitTest, TheClubWindowShowsAtOnceAndClosesWhileItWaits) {
  Open();
  ClickAt(form.get(), QPoint(480, 270));  // leaves the intro
  bool shownBeforeAnyRequest = false;
  form->Hooks().OnClubWindow = [&](bool openedForNewGame) {
    TFAcc1 window(openedForNewGame, form.get());
    QTimer::singleShot(0, [&] { shownBeforeAnyRequest = window.isVisible() && silent_->Requests() == 0; });
    CloseFromTheFrame([&window] { return &window; }, 300);
    window.exec();
  };
  GoSilent();
  QElapsedTimer waited;
  waited.start();
  ClickAt(form.get(), QPoint(90, 84));  // the account icon
  EXPECT_LT(waited.elapsed(), kPromptly);
  EXPECT_TRUE(shownBeforeAnyRequest);
  EXPECT_EQ(silent_->Requests(), 1);  // the top ten; the rest gave up with the window
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(clubMessages, QStringList());
}

// The window manager's close as an X server carries it: a client message to
// the window. Qt drops it while a modal window blocks the window; the close
// box of the main window must work all the same. Runs on the xcb platform
// only (ctest runs it under Xvfb).
class ClosingOnX11Test : public ClosingDuringAWaitTest {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    ClosingDuringAWaitTest::SetUp();
  }
  static xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
  }
  static void SendDeleteWindow(QWidget* window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* connection = x11->connection();
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window->winId());
    message.type = Atom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = Atom(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
  }
};

TEST_F(ClosingOnX11Test, TheCloseBoxEndsTheProgramWhileTheClubWindowWaits) {
  Open();
  ClickAt(form.get(), QPoint(480, 270));  // leaves the intro
  bool clubWindowClosed = false;
  form->Hooks().OnClubWindow = [&](bool openedForNewGame) {
    TFAcc1 window(openedForNewGame, form.get());
    QTimer::singleShot(300, [this] { SendDeleteWindow(form.get()); });
    // Only a program that ignored the close would still have it open here.
    QTimer::singleShot(kPromptly, &window, [&window] { window.close(); });
    window.exec();
    clubWindowClosed = !window.isVisible();
  };
  GoSilent();
  QElapsedTimer waited;
  waited.start();
  ClickAt(form.get(), QPoint(90, 84));  // the account icon
  EXPECT_LT(waited.elapsed(), kPromptly);
  EXPECT_TRUE(clubWindowClosed);
  EXPECT_FALSE(form->isVisible());
}

}  // namespace
