// The club window's frame against the real club server: what opening reads
// in each club state, the status icon, tabs that switch without a request,
// and the wait every club request goes through.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "club/gamerecord.h"
#include "club/profile.h"
#include "clubui/clubrequests.h"
#include "clubui/clubwindow.h"
#include "clubui/resultspages.h"
#include "clubui_fixture.h"
#include "controls/quzsuperbutton.h"
#include "platform/assets/resources.h"
#include "ui/draw.h"

using namespace vellory;
using namespace vellory::testing;

namespace {

class ClubFrameTest : public ClubWindowTest {
 protected:
  // Ann joins with a profile of her own, so that a read of it would show.
  void SetUp() override {
    ClubWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Join("Ann"));
    platform::HttpClient ann;
    club::TQuzUser user;
    ASSERT_TRUE(club::ReadUser(ann, addresses_, "Ann", "Ann-pw", user));
    club::TInfo14 info;
    info.Name1 = "Annie";
    ASSERT_TRUE(club::SaveInfo(ann, addresses_, "Ann", info));
  }
};

TEST_F(ClubFrameTest, OpeningLoggedOutReadsNothingThatNeedsALogin) {
  club::ClubSessionState& s = club::ClubSession();
  s.QuzUser.Nick = "Ann";  // as a stored user file leaves it
  s.QuzUser.Pw = "Ann-pw";
  TFAcc1 window(true);
  window.ReadOpeningData();
  EXPECT_TRUE(s.TopTenRead);
  EXPECT_TRUE(s.MemberCountRead);
  EXPECT_EQ(s.MemberCount, 1);
  EXPECT_FALSE(s.GameRecordRead);
  EXPECT_FALSE(s.OwnPhotoLoaded);
  EXPECT_EQ(s.QuzUser.Info.Name1, "");
  EXPECT_EQ(s.ClubState, club::kLoggedOut);
}

TEST_F(ClubFrameTest, OpeningLoggedInReadsTheRecordPlaceAndProfile) {
  ASSERT_NO_FATAL_FAILURE(BecomeMember("Ann"));
  club::ClubSessionState& s = club::ClubSession();
  TFAcc1 window(false);
  window.ReadOpeningData();
  EXPECT_TRUE(s.TopTenRead);
  EXPECT_TRUE(s.GameRecordRead);
  EXPECT_EQ(s.QuzGame.Kon, 0);
  EXPECT_GE(s.QuzGame.Place, 1);
  EXPECT_EQ(s.QuzUser.Info.Name1, "Annie");
  EXPECT_FALSE(s.OwnPhotoLoaded);  // no photo uploaded
  EXPECT_EQ(s.ClubState, club::kLoggedIn);
}

TEST_F(ClubFrameTest, ServerDownLeavesEveryReadFlagCleared) {
  ASSERT_NO_FATAL_FAILURE(BecomeMember("Ann"));
  client_.reset();
  ASSERT_EQ(server_->Stop(), "");
  client_ = std::make_unique<platform::HttpClient>();
  ClubWindowsUi().Client = client_.get();
  club::ClubSessionState& s = club::ClubSession();
  TFAcc1 window(true);
  window.ReadOpeningData();
  window.show();
  EXPECT_FALSE(s.TopTenRead);
  EXPECT_FALSE(s.GameRecordRead);
  EXPECT_FALSE(s.MemberCountRead);
  EXPECT_FALSE(s.ChairmanPhotoLoaded);
  for (int i = 0; i < 6; ++i) window.PageControl1->setCurrentIndex(i);
}

// The icon is the background under it, the account picture and the lamp.
TEST_F(ClubFrameTest, StatusIconShowsTheLampOfTheState) {
  const struct {
    int state;
    const char* lamp;
  } cases[] = {{1, "LampR24"}, {2, "LampY24"}, {3, "LampG24"}};
  TFAcc1 window(false);
  window.ReadOpeningData();
  const QImage account = platform::LoadImageResource("Account48");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lamp);
    window.DrawStateIcon(c.state);
    const QImage icon = window.ImageIco->Picture().convertToFormat(QImage::Format_RGB32);
    const QImage lamp = platform::LoadImageResource(c.lamp);
    EXPECT_EQ(icon.pixel(24 + 12, 12), lamp.convertToFormat(QImage::Format_RGB32).pixel(12, 12));
    // Where neither picture covers it, the window's background shows.
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 24; ++x)
        if (qAlpha(account.pixel(x, y)) == 0) {
          EXPECT_EQ(icon.pixel(x, y), window.BackgroundPicture().pixel(x + 5, y + 5)) << x << "," << y;
          return;
        }
  }
}

TEST_F(ClubFrameTest, SwitchingTabsSendsNoRequest) {
  ASSERT_NO_FATAL_FAILURE(BecomeMember("Ann"));
  club::ClubSessionState& s = club::ClubSession();
  TFAcc1 window(false);
  window.ReadOpeningData();
  window.show();
  EXPECT_EQ(window.PageControl1->currentIndex(), 0);
  EXPECT_EQ(window.windowTitle(), Text(wClubTitle));
  // With the server gone, any read would clear its flag.
  client_.reset();
  ASSERT_EQ(server_->Stop(), "");
  client_ = std::make_unique<platform::HttpClient>();
  ClubWindowsUi().Client = client_.get();
  for (int i : {1, 2, 3, 4, 5, 0, 3})
    window.PageControl1->setCurrentIndex(i);
  EXPECT_TRUE(s.TopTenRead);
  EXPECT_TRUE(s.GameRecordRead);
  EXPECT_TRUE(s.MemberCountRead);
  EXPECT_EQ(s.QuzUser.Info.Name1, "Annie");
  const int clicks = clicks_;
  window.ButtonOk->click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(clicks_, clicks + 1);  // "Ok" sounds like every closing button
}

// A server that takes each request and never answers (the limit cut short
// by a read time-out): the window is up before anything is asked, the first
// request's silence ends the opening, and the rows say "No Connect".
TEST_F(ClubFrameTest, ASilentServerHoldsNeitherTheWindowNorTheRestOfTheOpening) {
  ASSERT_NO_FATAL_FAILURE(BecomeMember("Ann"));
  TinyHttpServer silent(InTurn{std::vector<Reply>(8, Silent())});
  ClubWindowsUi().Addresses = [&] { return AddressesAt(silent.port()); };
  client_->SetReadTimeout(std::chrono::milliseconds(300));
  club::ClubSessionState& s = club::ClubSession();
  s.TopTenRead = true;  // an earlier window's answers
  s.MemberCountRead = true;
  TFAcc1 window(false);
  // What the window draws once its opening has begun and before anything
  // came back: the first request is still on its way or held.
  QStringList drawnWhileAsking;
  DrawnTextObserver() = [&](const QString& text, const QFont&) {
    if (window.Loading() && silent.Requests() == 0) drawnWhileAsking << text;
  };
  window.show();
  EXPECT_EQ(silent.Requests(), 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return silent.Requests() > 0 && !window.Loading(); }, 20000));
  DrawnTextObserver() = nullptr;
  // Meanwhile the account page said that the club was being asked.
  EXPECT_TRUE(drawnWhileAsking.contains(QString::fromUtf8("Loading…"))) << drawnWhileAsking.join('|').toStdString();
  window.PageControl1->setCurrentIndex(2);
  EXPECT_EQ(silent.Requests(), 1);
  EXPECT_FALSE(s.TopTenRead);
  EXPECT_FALSE(s.GameRecordRead);
  EXPECT_FALSE(s.MemberCountRead);
  EXPECT_TRUE(window.TabSheet3->DrawnTexts().contains(NoConnectText()));
  client_.reset();  // the server waits for open connections
}

// Waits up to ten seconds for `flag`: long enough for any machine, and a
// wait that never ends is the fault being tested.
bool WaitFor(const std::atomic<bool>& flag) {
  for (int i = 0; i < 1000 && !flag; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return flag;
}

TEST(WaitForClubTest, WindowKeepsRunningUnderABusyCursorWhileTheRequestWaits) {
  std::atomic<bool> timerRan{false};
  bool busyDuringWait = false;
  bool nestedRanAtOnce = false;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    busyDuringWait = cursor && cursor->shape() == Qt::BusyCursor;
    // A request made while another waits runs directly instead of nesting.
    bool ran = false;
    WaitForClub([&] { ran = true; });
    nestedRanAtOnce = ran;
    timerRan = true;
  });
  timer.start(0);
  const bool sawTimer = ClubRequest([&] { return WaitFor(timerRan); });
  EXPECT_TRUE(sawTimer);
  EXPECT_TRUE(busyDuringWait);
  EXPECT_TRUE(nestedRanAtOnce);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(WaitForClubTest, ResultsAndErrorsComeBackToTheCaller) {
  EXPECT_EQ(ClubRequest([] { return 42; }), 42);
  EXPECT_THROW(ClubRequest([]() -> int { throw std::runtime_error("lost"); }), std::runtime_error);
  // The cursor is restored after an error too.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
