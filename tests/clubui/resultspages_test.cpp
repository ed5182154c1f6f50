#include "clubui/resultspages.h"

#include <gtest/gtest.h>

#include <QTabWidget>
#include <algorithm>

#include "club/gamerecord.h"
#include "clubui/flags.h"
#include "clubui_fixture.h"
#include "controls/quzsuperbutton.h"
#include "platform/assets/resources.h"

namespace vellory::testing {
namespace {

// Pixels of pure red (the tables' text colour) inside `area`.
int RedPixels(const QImage& picture, const QRect& area) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += picture.pixelColor(x, y) == QColor(255, 0, 0);
  return count;
}

// True when every opaque pixel of `icon` shows at (x, y) of `picture`.
bool ShowsIcon(const QImage& picture, const QImage& icon, int x, int y) {
  for (int j = 0; j < icon.height(); ++j)
    for (int i = 0; i < icon.width(); ++i) {
      const QColor c = icon.pixelColor(i, j);
      if (c.alpha() == 255 && picture.pixelColor(x + i, y + j).rgb() != c.rgb()) return false;
    }
  return true;
}

class ResultsPagesTest : public ClubWindowTest {
 protected:
  void JoinAs(const std::string& nick, const std::string& sex) {
    platform::HttpClient other;
    club::TQuzUser u = ValidMember(nick, nick + "-pw");
    u.Sex = sex;
    ASSERT_EQ(club::CreateUser(other, addresses_, u), club::kCreated) << nick;
  }

  // Rated games of a member on a client of its own.
  void PlayRated(const std::string& nick, const std::vector<int>& scores) {
    platform::HttpClient c;
    ClubWindowTest::PlayRated(c, nick, scores);
  }

  static int Count(const QStringList& texts, const QString& text) { return static_cast<int>(texts.count(text)); }
};

constexpr int kResultsTab = 1;
constexpr int kTopTenTab = 2;

TEST_F(ResultsPagesTest, LoggedOutResultsShowNoConnectInTheFiveValueRows) {
  TFAcc1 w(false);
  w.ReadOpeningData();
  w.PageControl1->setCurrentIndex(kResultsTab);
  const QImage page = w.TabSheet2->Picture()->Picture();
  ASSERT_EQ(page.size(), QSize(702, 452));
  const QStringList& texts = w.TabSheet2->DrawnTexts();
  EXPECT_EQ(Count(texts, "No Connect"), 5);
  EXPECT_EQ(Count(texts, "Vellory"), 1);
  EXPECT_TRUE(texts.contains("My best score:"));
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const int top = 60 + 55 * i;
    // Bands start yellow on even rows and pink on odd ones, and fade to white.
    EXPECT_EQ(page.pixelColor(360, top + 1), i % 2 ? QColor(255, 103, 103) : QColor(255, 255, 103));
    EXPECT_EQ(page.pixelColor(360, top + 54), QColor(255, 255, 255));
    // Maroon outlines on the top edge and the shared middle edge.
    EXPECT_EQ(page.pixelColor(200, top), QColor(128, 0, 0));
    EXPECT_EQ(page.pixelColor(350, top + 20), QColor(128, 0, 0));
    // Every row has a value (the game's name or "No Connect") in red.
    EXPECT_GT(RedPixels(page, QRect(360, top + 5, 320, 45)), 30);
  }
}

TEST_F(ResultsPagesTest, MemberSeesOwnRecordAndRefreshReadsItAgain) {
  ASSERT_NO_FATAL_FAILURE(Join("Ann"));
  ASSERT_NO_FATAL_FAILURE(Join("Bob"));
  ASSERT_NO_FATAL_FAILURE(PlayRated("Bob", {1700}));
  ASSERT_NO_FATAL_FAILURE(PlayRated("Ann", {1600, 1600, 1601}));
  ASSERT_NO_FATAL_FAILURE(BecomeMember("Ann"));
  TFAcc1 w(false);
  w.ReadOpeningData();
  w.PageControl1->setCurrentIndex(kResultsTab);
  QStringList texts = w.TabSheet2->DrawnTexts();
  // Values in row order: the game, nick, rating, place, games, best.
  const QStringList values = {"Vellory", "Ann", "1603,333", "2", "3", "1601"};
  for (const QString& v : values) EXPECT_TRUE(texts.contains(v)) << v.toStdString();
  EXPECT_EQ(Count(texts, "No Connect"), 0);

  // A game played meanwhile shows only after the refresh.
  ASSERT_NO_FATAL_FAILURE(PlayRated("Ann", {0}));
  w.PageControl1->setCurrentIndex(0);
  w.PageControl1->setCurrentIndex(kResultsTab);
  EXPECT_TRUE(w.TabSheet2->DrawnTexts().contains("1603,333"));
  w.TabSheet2->ButtonRef2->click();
  texts = w.TabSheet2->DrawnTexts();
  EXPECT_TRUE(texts.contains("1204,250")) << texts.join(" ").toStdString();  // 4801 / 4 + 4
  EXPECT_TRUE(texts.contains("4"));
  EXPECT_EQ(clicks_, 1);

  // Logged out: the values go, and no "No Connect" since the read worked;
  // the refresh sends nothing then.
  club::ClubSession().ClubState = club::kLoggedOut;
  ASSERT_NO_FATAL_FAILURE(PlayRated("Ann", {0}));
  w.TabSheet2->ButtonRef2Click();
  texts = w.TabSheet2->DrawnTexts();
  EXPECT_FALSE(texts.contains("Ann"));
  EXPECT_EQ(Count(texts, "No Connect"), 0);
  EXPECT_EQ(club::ClubSession().QuzGame.Kon, 4);
}

TEST_F(ResultsPagesTest, FailedReadAfterLoginShowsNoConnect) {
  ASSERT_NO_FATAL_FAILURE(Join("Ann"));
  ASSERT_NO_FATAL_FAILURE(BecomeMember("Ann"));
  TFAcc1 w(false);
  w.ReadOpeningData();
  w.PageControl1->setCurrentIndex(kResultsTab);
  EXPECT_EQ(Count(w.TabSheet2->DrawnTexts(), "No Connect"), 0);
  // Nothing listens on port 1: the refresh fails.
  ClubWindowsUi().Addresses = [] { return AddressesAt(1); };
  w.TabSheet2->ButtonRef2Click();
  EXPECT_EQ(Count(w.TabSheet2->DrawnTexts(), "No Connect"), 5);
  EXPECT_EQ(club::ClubSession().QuzGame.Place, -1);
  EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(ResultsPagesTest, TopTenOfThreePlayersLeavesSevenEmptyBands) {
  ASSERT_NO_FATAL_FAILURE(JoinAs("Ann", "W"));
  ASSERT_NO_FATAL_FAILURE(JoinAs("Bob", "M"));
  ASSERT_NO_FATAL_FAILURE(JoinAs("Cid", "W"));
  // Ratings 3 and 2.5 (average plus games) and one with a long fraction.
  ASSERT_NO_FATAL_FAILURE(PlayRated("Ann", {0, 0, 0}));
  ASSERT_NO_FATAL_FAILURE(PlayRated("Bob", {1, 0}));
  ASSERT_NO_FATAL_FAILURE(PlayRated("Cid", {1600, 1600, 1601}));
  TFAcc1 w(false);
  w.ReadOpeningData();
  w.PageControl1->setCurrentIndex(kTopTenTab);
  const QImage page = w.TabSheet3->Picture()->Picture();
  const QStringList& texts = w.TabSheet3->DrawnTexts();
  for (const char* t : {"Nick", "City", "Rating", "1.", "2.", "3.", "Cid", "Ann", "Bob", "1603,333", "3,000", "2,500"})
    EXPECT_TRUE(texts.contains(t)) << t;
  EXPECT_FALSE(texts.contains("4."));
  EXPECT_EQ(Count(texts, "Oslo"), 3);

  const QImage man = platform::LoadImageResource("FaceMan16");
  const QImage woman = platform::LoadImageResource("FaceWoman16");
  const QImage norway = FlagPicture(1, 35);
  struct Row {
    int place;
    const QImage* face;
  };
  for (const Row r : {Row{1, &woman}, Row{2, &woman}, Row{3, &man}}) {
    SCOPED_TRACE(r.place);
    EXPECT_TRUE(ShowsIcon(page, *r.face, 318, 68 + 30 * r.place));
    EXPECT_TRUE(ShowsIcon(page, norway, 268, 70 + 30 * r.place));
  }
  for (int i = 4; i <= 10; ++i) {
    SCOPED_TRACE(i);
    const int top = 60 + 30 * i;
    // An empty band: its gradient (green on odd rows) and no text anywhere.
    EXPECT_EQ(page.pixelColor(100, top + 1), i % 2 ? QColor(105, 255, 105) : QColor(255, 255, 105));
    EXPECT_EQ(RedPixels(page, QRect(11, top + 1, 680, 28)), 0);
  }
  EXPECT_EQ(page.pixelColor(100, 61), QColor(255, 105, 105));  // the header

  // The refresh reads the table again.
  ASSERT_NO_FATAL_FAILURE(JoinAs("Dan", "M"));
  ASSERT_NO_FATAL_FAILURE(PlayRated("Dan", {0}));
  w.TabSheet3->ButtonRef3->click();
  EXPECT_TRUE(w.TabSheet3->DrawnTexts().contains("Dan"));
  EXPECT_TRUE(w.TabSheet3->DrawnTexts().contains("4."));
  EXPECT_EQ(club::ClubSession().TopTen[3].Nick, "Dan");
}

TEST_F(ResultsPagesTest, UnreadTopTenShowsNoConnectInEveryRow) {
  ClubWindowsUi().Addresses = [] { return AddressesAt(1); };
  TFAcc1 w(false);
  w.ReadOpeningData();
  w.PageControl1->setCurrentIndex(kTopTenTab);
  EXPECT_EQ(Count(w.TabSheet3->DrawnTexts(), "No Connect"), 10);
  EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(ResultsPagesTest, RussianPagesUseTheRussianWords) {
  Words().LanguageIndex = 1;
  TFAcc1 w(false);
  w.ReadOpeningData();
  w.PageControl1->setCurrentIndex(kResultsTab);
  EXPECT_TRUE(w.TabSheet2->DrawnTexts().contains(QString::fromUtf8("Мой лучший результат:")));
  EXPECT_TRUE(w.TabSheet2->DrawnTexts().contains(QString::fromUtf8("Велри")));
  w.PageControl1->setCurrentIndex(kTopTenTab);
  EXPECT_TRUE(w.TabSheet3->DrawnTexts().contains(QString::fromUtf8("Город")));
}

}  // namespace
}  // namespace vellory::testing
