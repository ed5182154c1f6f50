/*
 * Drives TFormServerRead and TFormServerWrite with hand-made Qt events and checks what they paint
 * by counting white pixels and comparing flag and lamp pixels. Scores reach the server as a
 * player's would: a member is created, plays a rated game, and only then is the result sent. The
 * chosen table in WorldTopTenList() and the score and place in ClubSession() outlive a window, so
 * the fixtures set them before each test. The submission fixture builds on the list fixture and
 * uses its helpers.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QKeyEvent>

#include "club/protocol/codec.h"
#include "club/tournament.h"
#include "clubui/flags.h"
#include "clubui/worldtoptenwindow.h"
#include "clubui/worldsubmissionwindow.h"
#include "clubui_fixture.h"
#include "controls/quzsuperbutton.h"
#include "platform/assets/resources.h"
#include "ui/draw.h"

namespace vellory::testing {
namespace {

// The target links no Qt test library: clicks and keys are sent by hand.
void Click(QWidget* widget, const QPoint& at) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // The release reports no button held, since the left one is already up by then. sendEvent
    // returns only after the widget has handled the event, so callers can check the result at
    // once.
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
  }
}

void Type(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      // The line edit takes the character from the event's text, so no real key code is needed.
      QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(widget, &event);
    }
  }
}

QImage MenuBackground() {
  QImage picture;
  // A fatal ASSERT_TRUE cannot stand in a function that returns a value, so a failed load is
  // recorded and the picture is returned all the same.
  EXPECT_TRUE(LoadJpegResource("BGMenu", picture));
  return picture;
}

// Pure white pixels in a band of the picture: the rows' and the message's
// text is white, the scroll behind it never is.
int WhitePixels(const QImage& picture, const QRect& band) {
  int n = 0;
  // QRect's bottom() and right() are the last pixels inside the band, hence <= in both loops.
  for (int y = band.top(); y <= band.bottom(); ++y)
    for (int x = band.left(); x <= band.right(); ++x) n += picture.pixel(x, y) == qRgb(255, 255, 255);
  return n;
}

// The band of row n (1 to 10) of the list.
QRect RowBand(int n) { return QRect(40, 28 * n + 60, 620, 26); }

bool FlagDrawnAt(const QImage& picture, int x, int y, int continent, int index) {
  // Only fully opaque flag pixels are compared, because half-transparent ones mix with the scroll
  // beneath and match neither picture.
  const QImage flag = FlagPicture(continent, index).convertToFormat(QImage::Format_ARGB32);
  for (int j = 0; j < flag.height(); ++j)
    for (int i = 0; i < flag.width(); ++i)
      if (qAlpha(flag.pixel(i, j)) == 255 && picture.pixel(x + i, y + j) != flag.pixel(i, j)) return false;
  return true;
}

class WorldTopTenTest : public ClubWindowTest {
 protected:
  void SetUp() override {
    ClubWindowTest::SetUp();
    // The table chosen in one test would otherwise still be chosen in the next, and the list test
    // expects to start on the Windows table.
    WorldTopTenList() = {};
  }
  void TearDown() override {
    WorldTopTenList() = {};
    ClubWindowTest::TearDown();
  }

  // A member of that nick, made on `player` (which then holds its session),
  // with a rated game of that score: the club takes only such results.
  void PlayAs(platform::HttpClient& player, const std::string& nick, int score) {
    ASSERT_EQ(club::CreateUser(player, addresses_, ValidMember(nick, nick + "-pw")), club::kCreated) << nick;
    ASSERT_NO_FATAL_FAILURE(PlayRated(player, nick, {score}));
  }
  void SendResult(const std::string& nick, const std::string& city, const std::string& code, const std::string& sex,
                  int score) {
    // A client of its own for each result keeps the members' sessions apart and leaves client_ of
    // the fixture untouched.
    platform::HttpClient player;
    // A fatal assertion leaves only the function it stands in. The wrapper stops this one too, so
    // no result is sent for a member who could not play.
    ASSERT_NO_FATAL_FAILURE(PlayAs(player, nick, score));
    ASSERT_TRUE(club::SendWorldResult(player, addresses_, nick, city, code, sex, score)) << nick;
  }
  // Results reach the Android table only from the other platform's program.
  void SendAndroidResult(const std::string& nick, int score) {
    platform::HttpClient player;
    ASSERT_NO_FATAL_FAILURE(PlayAs(player, nick, score));
    // The form is posted directly because what SendWorldResult sends appears on the Windows table.
    // City and country are the same as Ann's in the list test, so the two tables can be compared.
    club::Fields fields{{"gid", "101"}, {"nick", nick}, {"city", "Oslo"}, {"country", "1-035"}};
    fields.insert(fields.end(), {{"score", std::to_string(score)}, {"R7", "W"}, {"R8", "2.2"}, {"R9", "#"}});
    fields.push_back({"R10", "#"});
    const std::string body = club::EncodeTextBody(fields) + "*";
    ASSERT_TRUE(club::PostFormText(player, addresses_.WorldTopTen, body));
  }

  void ClickPicture(TFormServerRead& w, const QRect& icon) {
    Click(w.Image2, icon.center());
  }
};

TEST_F(WorldTopTenTest, ListShowsEachTableAndSwitchesByItsIcons) {
  SendResult("Ann", "Oslo", "1-035", "W", 2450);
  SendResult("Bob", "Moscow", "1-001", "M", 2100);
  SendAndroidResult("Cid", 1900);
  {
    // This window is gone before the next one opens, which proves that the choice is kept outside
    // the window.
    TFormServerRead w(MenuBackground());
    w.show();
    const QImage windows = w.Image2->Picture();
    EXPECT_GT(WhitePixels(windows, RowBand(1)), 0);
    EXPECT_GT(WhitePixels(windows, RowBand(2)), 0);
    EXPECT_EQ(WhitePixels(windows, RowBand(3)), 0);
    // The flag of row n starts at y = 28 * n + 68, so at 96 for Ann and 124 for Bob. The code
    // "1-035" is continent 1, picture 35.
    EXPECT_TRUE(FlagDrawnAt(windows, 95, 28 + 60 + 8, 1, 35));  // Norway for Ann
    EXPECT_TRUE(FlagDrawnAt(windows, 95, 56 + 60 + 8, 1, 1));   // Russia for Bob
    EXPECT_EQ(WhitePixels(windows, QRect(0, 245, 700, 35)), 0);  // no "No Connect"
    EXPECT_EQ(clicks_, 0);

    // The icon of the table shown does nothing.
    ClickPicture(w, TFormServerRead::kWindowsIcon);
    EXPECT_EQ(clicks_, 0);
    EXPECT_TRUE(WorldTopTenList().PlatformWindows);

    ClickPicture(w, TFormServerRead::kAndroidIcon);
    EXPECT_EQ(clicks_, 1);
    EXPECT_FALSE(WorldTopTenList().PlatformWindows);
    const QImage android = w.Image2->Picture();
    EXPECT_GT(WhitePixels(android, RowBand(1)), 0);
    EXPECT_EQ(WhitePixels(android, RowBand(2)), 0);
    // Cid's country is 1-035 as well, yet this table paints no flag for it.
    EXPECT_FALSE(FlagDrawnAt(android, 95, 28 + 60 + 8, 1, 35));
    // The city is followed by the country code on this table: a longer text.
    EXPECT_GT(WhitePixels(android, QRect(340, 88, 280, 26)), WhitePixels(windows, QRect(340, 88, 280, 26)));
  }
  // The next window opens on the table chosen last.
  TFormServerRead again(MenuBackground());
  again.show();
  EXPECT_EQ(WhitePixels(again.Image2->Picture(), RowBand(2)), 0);
  ClickPicture(again, TFormServerRead::kWindowsIcon);
  // One click for each real change of table. Opening the second window and pressing the icon of
  // the table already shown add none.
  EXPECT_EQ(clicks_, 2);
  EXPECT_TRUE(WorldTopTenList().PlatformWindows);
  EXPECT_GT(WhitePixels(again.Image2->Picture(), RowBand(2)), 0);
}

TEST_F(WorldTopTenTest, ListWithoutServerSaysNoConnectAndStaysUsable) {
  server_->Stop();
  TFormServerRead w(MenuBackground());
  w.show();
  const QImage picture = w.Image2->Picture();
  EXPECT_GT(WhitePixels(picture, QRect(0, 245, 700, 35)), 0);
  // Rows stop at 6 because the band of row 7, y 256 to 281, lies across the message, which is
  // looked for at y 245 to 279.
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(WhitePixels(picture, RowBand(n)), 0) << n;
  ClickPicture(w, TFormServerRead::kAndroidIcon);
  EXPECT_EQ(clicks_, 1);
  // The other table cannot be read either, so the message must be there again after the switch.
  EXPECT_GT(WhitePixels(w.Image2->Picture(), QRect(0, 245, 700, 35)), 0);
}

TEST_F(WorldTopTenTest, HandCursorOnlyOverTheOtherTablesIcon) {
  TFormServerRead w(MenuBackground());
  w.show();
  auto cursorAt = [&](const QPoint& at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w.Image2->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // The move goes straight to the picture, so the test depends neither on the real pointer nor
    // on mouse tracking.
    QCoreApplication::sendEvent(w.Image2, &move);
    return w.Image2->cursor().shape();
  };
  EXPECT_EQ(cursorAt(TFormServerRead::kAndroidIcon.center()), Qt::PointingHandCursor);
  // Coming from the other icon, the cursor has to change back from the hand, not merely stay an
  // arrow.
  EXPECT_EQ(cursorAt(TFormServerRead::kWindowsIcon.center()), Qt::ArrowCursor);
  EXPECT_EQ(cursorAt(QPoint(350, 200)), Qt::ArrowCursor);
}

TEST_F(WorldTopTenTest, OkClicksAndCloses) {
  TFormServerRead w(MenuBackground());
  w.show();
  w.Button1->click();
  EXPECT_EQ(clicks_, 1);
  EXPECT_FALSE(w.isVisible());
}

// ---- Submission ----

class WorldSubmissionTest : public WorldTopTenTest {
 protected:
  void SetUp() override {
    WorldTopTenTest::SetUp();
    club::ClubSession().WorldScore = 2450;
    // -1 stands for no place yet: a failed send must leave it, a successful one replaces it.
    club::ClubSession().WorldPlace = -1;
  }
  // The tests read the same pixel of the window's lamp, so one colour is enough to tell red,
  // yellow and green apart.
  static QRgb LampCentre(const char* name) { return platform::LoadImageResource(name).pixel(12, 12); }
};

TEST_F(WorldSubmissionTest, LampsAndSendFollowTheNick) {
  struct Case {
    const char* nick;
    const char* lamp;
    bool send;
  };
  // All cases run in one window, so the button goes from disabled to enabled and back. The yellow
  // lamp still allows sending.
  const Case cases[] = {
      {"A", "LampR24", false},
      {"Ann", "LampG24", true},
      {"Анна", "LampY24", true},
      {"", "LampR24", false},
  };
  // With a good city set beforehand, the nick alone decides about the button.
  Settings().City = "Oslo";
  TFormServerWrite w(MenuBackground());
  w.show();
  for (const Case& c : cases) {
    w.Edit1->setText(QString::fromUtf8(c.nick));
    EXPECT_EQ(w.Image3->Picture().pixel(12, 12), LampCentre(c.lamp)) << c.nick;
    EXPECT_EQ(w.Button1->isEnabled(), c.send) << c.nick;
  }
  // A bad city keeps it disabled whatever the nick.
  w.Edit1->setText("Ann");
  w.Edit2->setText("O");
  EXPECT_EQ(w.Image4->Picture().pixel(12, 12), LampCentre("LampR24"));
  EXPECT_FALSE(w.Button1->isEnabled());
}

TEST_F(WorldSubmissionTest, ShowTakesTheSettingsAndEditsGoBackToThem) {
  Settings().Nick = "Incognito";
  Settings().City = "Moscow";
  Settings().Sex = "W";
  Settings().CountryCode = "1-035";
  TFormServerWrite w(MenuBackground());
  w.show();
  EXPECT_EQ(w.Edit1->text(), "Incognito");
  EXPECT_EQ(w.Edit2->text(), "Moscow");
  EXPECT_EQ(w.ComboBox3->currentIndex(), 1);
  // The digit before the dash is the continent counted from 1, so "1-035" selects index 0 here and
  // index 35 in the country box.
  EXPECT_EQ(w.ComboBox1->currentIndex(), 0);
  EXPECT_EQ(w.ComboBox2->currentIndex(), 35);
  // The default nick may be sent here, whereas the like button of the statistics window asks for
  // another one.
  EXPECT_TRUE(w.Button1->isEnabled());

  w.Edit1->clear();
  Type(w.Edit1, "Ann Lee&");  // the blank and "&" are not taken
  EXPECT_EQ(w.Edit1->text(), "AnnLee");
  EXPECT_EQ(Settings().Nick, "AnnLee");
  w.Edit2->setText("Город");
  // The settings hold the city as code page 1251 bytes while the box holds Unicode, so the
  // expected text is converted first.
  EXPECT_EQ(Settings().City, club::Utf8ToCp1251("Город"));
  // An invalid text is not stored.
  w.Edit1->setText("Z");
  EXPECT_EQ(Settings().Nick, "AnnLee");

  w.ComboBox3->setCurrentIndex(0);
  EXPECT_EQ(Settings().Sex, "M");
  w.ComboBox1->setCurrentIndex(4);  // Oceania
  // Continent index 4 is stored as 5. The country starts over at 000, because the old index 35
  // belonged to another continent's list.
  EXPECT_EQ(Settings().CountryCode, "5-000");
  EXPECT_EQ(w.ComboBox2->currentIndex(), 0);
  w.ComboBox2->setCurrentIndex(6);
  EXPECT_EQ(Settings().CountryCode, "5-006");
}

// Characters composed by an input method (dead keys, compose) reach the
// boxes as a commit string, not a key press: the same filter holds them.
TEST_F(WorldSubmissionTest, TypedAndComposedCharactersPassTheSameFilter) {
  struct Case {
    QString typed;
    bool taken;
  } const cases[] = {
      {"&", false},   // outside the club's characters
      {" ", false},   // the blank
      {"é", false},   // no code page 1251 form: would be stored as "?"
      {"ё", true},    // Cyrillic
      {"b", true},
  };
  TFormServerWrite w(MenuBackground());
  w.show();
  for (QLineEdit* edit : {w.Edit1, w.Edit2}) {
    for (const Case& c : cases) {
      // setText leaves the cursor at the end, so an accepted character lands behind "Ann". The box
      // is reset before the composed character too, or the typed one would still be there.
      edit->setText("Ann");
      Type(edit, c.typed);
      EXPECT_EQ(edit->text(), c.taken ? "Ann" + c.typed : "Ann") << "key " << c.typed.toStdString();
      edit->setText("Ann");
      QInputMethodEvent composed;
      composed.setCommitString(c.typed);
      QCoreApplication::sendEvent(edit, &composed);
      EXPECT_EQ(edit->text(), c.taken ? "Ann" + c.typed : "Ann") << "composed " << c.typed.toStdString();
    }
  }
}

TEST_F(WorldSubmissionTest, SendStoresThePlaceOnce) {
  // Bob's higher score is on the table first, which makes second place the only right answer for
  // Ann's 2450.
  SendResult("Bob", "Moscow", "1-001", "M", 3000);
  // The program's member has just played the rated game of 2450.
  ASSERT_NO_FATAL_FAILURE(Join("Ann"));
  ASSERT_NO_FATAL_FAILURE(BecomeMember("Ann", club::kRatedArmed));
  // The rated score has to equal the WorldScore from SetUp, since that is what the window sends
  // and the club accepts it only after such a game.
  ASSERT_NO_FATAL_FAILURE(PlayRated(*client_, "Ann", {2450}));
  Settings().Nick = "Ann";
  Settings().City = "Oslo";
  TFormServerWrite w(MenuBackground());
  w.show();
  const QImage before = w.Image2->Picture();
  w.Button1->click();
  EXPECT_EQ(clicks_, 1);
  EXPECT_TRUE(messages_.isEmpty());
  EXPECT_EQ(club::ClubSession().WorldPlace, 2);
  EXPECT_TRUE(w.WorldSent());
  EXPECT_FALSE(w.Button1->isEnabled());
  // The count is compared with the picture taken before the click, because this band may have held
  // white text already.
  EXPECT_GT(WhitePixels(w.Image2->Picture(), QRect(0, 95, 250, 55)), WhitePixels(before, QRect(0, 95, 250, 55)));
  // Editing the nick never enables it again.
  w.Edit1->setText("Annie");
  EXPECT_FALSE(w.Button1->isEnabled());

  std::array<club::TQuzRecord, 10> rows;
  ASSERT_TRUE(club::ReadWorldTopTen(*client_, addresses_, club::kWindowsTable, rows));
  // The rows count from 0, so index 1 is second place. Reading them back from the server shows
  // that the result was stored there and not just displayed.
  EXPECT_EQ(rows[1].Nick, "Ann");
  EXPECT_EQ(rows[1].Score, 2450);
}

TEST_F(WorldSubmissionTest, FailedSendSaysSoAndMayBeRepeated) {
  Settings().Nick = "Ann";
  server_->Stop();
  TFormServerWrite w(MenuBackground());
  w.show();
  w.Button1->click();
  // Exactly one message is expected although the server was already down when the window opened,
  // so opening it must not complain by itself.
  EXPECT_EQ(messages_, QStringList{"Unable to write the result of the game!"});
  EXPECT_EQ(club::ClubSession().WorldPlace, -1);
  EXPECT_FALSE(w.WorldSent());
  EXPECT_TRUE(w.Button1->isEnabled());
}

}  // namespace
}  // namespace vellory::testing
