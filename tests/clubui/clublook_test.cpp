// How the club windows look to a player, in both languages: one face for
// every text with no letter borrowed from another face, every control inside
// its window and its frame picture, edits that show the start of their text,
// the World Top Ten caption on the window's own backdrop, and long texts from
// the club kept inside their table cells. No club server: every request is
// refused, or answered by a tiny server with the texts a test wants.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <functional>

#include "club/club_test_support.h"
#include "club/protocol/codec.h"
#include "club/session.h"
#include "clubui/accountpage.h"
#include "clubui/clubdraw.h"
#include "clubui/clubrequests.h"
#include "clubui/clubwindow.h"
#include "clubui/profileeditor.h"
#include "clubui/worldtoptenwindow.h"
#include "clubui/worldsubmissionwindow.h"
#include "clubui/statisticswindow.h"
#include "clubui/resultspages.h"
#include "controls/quzsuperbutton.h"
#include "shell/settings.h"
#include "shell/words.h"
#include "support/font_faces.h"
#include "support/tiny_http_server.h"
#include "ui/draw.h"
#include "ui/windowlook.h"

namespace vellory::testing {
namespace {

std::string Cp1251(const char* utf8) { return club::Utf8ToCp1251(utf8); }

// The texts a window's widgets show, with the fonts they show them in.
QList<std::pair<QString, QFont>> WidgetTexts(const QWidget& window) {
  QList<std::pair<QString, QFont>> texts;
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&window)) continue;
    if (auto* label = qobject_cast<const QLabel*>(w)) texts.push_back({label->text(), label->font()});
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) texts.push_back({button->text(), button->font()});
    if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
      texts.push_back({edit->displayText(), edit->font()});
      texts.push_back({edit->placeholderText(), edit->font()});
    }
    if (auto* box = qobject_cast<const QComboBox*>(w))
      for (int i = 0; i < box->count(); ++i) texts.push_back({box->itemText(i), box->font()});
    if (auto* bar = qobject_cast<const QTabBar*>(w))
      for (int i = 0; i < bar->count(); ++i) texts.push_back({bar->tabText(i), bar->font()});
  }
  return texts;
}

QString Describe(const QWidget* w) {
  QString text;
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
  if (auto* edit = qobject_cast<const QLineEdit*>(w)) text = edit->text();
  return QString::fromLatin1(w->metaObject()->className()) + " \"" + text + "\"";
}

// Where an edit draws the first letter of its text, found from where it
// draws its cursor.
int FirstLetterX(const QLineEdit& edit) {
  const int cursorX = edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
  return cursorX - QFontMetrics(edit.font()).horizontalAdvance(edit.displayText().left(edit.cursorPosition()));
}

// Where the same edit draws its first letter with nothing scrolled away.
int UnscrolledFirstLetterX(const QLineEdit& edit) {
  QLineEdit copy;
  copy.setStyle(edit.style());
  copy.setFont(edit.font());
  copy.resize(edit.size());
  copy.setEchoMode(edit.echoMode());
  copy.setAlignment(edit.alignment());
  copy.setFrame(edit.hasFrame());
  copy.setTextMargins(edit.textMargins());
  copy.setText(edit.text());
  copy.setCursorPosition(0);
  copy.grab();
  return FirstLetterX(copy);
}

// The pixels of `a` and `b` that differ outside `keep` (rows of `band`).
int ChangedOutside(const QImage& a, const QImage& b, const QRect& band, int keepLeft, int keepRight) {
  int changed = 0;
  for (int y = band.top(); y <= band.bottom(); ++y)
    for (int x = band.left(); x <= band.right(); ++x)
      if ((x < keepLeft || x > keepRight) && a.pixel(x, y) != b.pixel(x, y)) ++changed;
  return changed;
}

class ClubLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    club::ResetClubSession();
    Settings() = DefaultSettings();
    Words().LanguageIndex = 0;
    WorldTopTenList() = {};
    ClubWindowsUi() = {};
    // No club: requests are refused before any connection.
    ClubWindowsUi().Addresses = [this] { return addresses_; };
    ClubWindowsUi().Message = [](QWidget*, const QString&, const QString&) {};
    ClubWindowsUi().PlainMessage = [](QWidget*, const QString&) {};
    ASSERT_TRUE(LoadJpegResource("BGMenu", menuBackground_));
  }
  void TearDown() override {
    DrawnTextObserver() = nullptr;
    ClubWindowsUi() = {};
    club::ResetClubSession();
    Settings() = DefaultSettings();
    Words().LanguageIndex = 0;
    WorldTopTenList() = {};
  }

  // A member from a Russian city with an e-mail address longer than its box.
  static void LogIn() {
    club::ClubSessionState& s = club::ClubSession();
    s.ClubState = club::kLoggedIn;
    club::TQuzUser& u = s.QuzUser;
    u.Nick = "Rosalind";
    u.Pw = "Rosalind-pw";
    u.City = Cp1251("Санкт-Петербург");
    u.EMail = "rosalind.lakeside@vellory.org";
    u.Country2 = "1-001";
    u.Country1 = "Russia";
    u.Sex = "W";
    u.DateR = "14.12.2026";
  }

  static void FillProfile() {
    club::TInfo14& info = club::ClubSession().QuzUser.Info;
    info.Name1 = Cp1251("Розалинда");
    info.Name2 = "Lakeside";
    info.About = Cp1251("Стреляю по уткам с детства, и всё ещё мимо");
    info.EMailO = "rosalind.lakeside@vellory.org";
  }

  // The top ten the club sent: Latin and Cyrillic cities.
  static void FillTopTen() {
    club::ClubSessionState& s = club::ClubSession();
    s.TopTen[0] = {"Marlowe", "Oslo", "1-035", "M", 2140.5};
    s.TopTen[1] = {"Mstislav", Cp1251("Москва"), "1-001", "M", 1905.25};
    s.TopTenRead = true;
  }

  // Every club window in the states a player sees, shown: `look` gets each
  // one with a name for the messages, the club window once per tab.
  void ForEveryClubWindow(const std::function<void(QWidget&, const QString&)>& look) {
    for (const bool member : {false, true}) {
      club::ResetClubSession();
      if (member) LogIn();
      TFAcc1 window(member);
      window.show();
      FillTopTen();
      for (int tab = 0; tab < 6; ++tab) {
        window.PageControl1->setCurrentIndex(tab);
        window.DrawCurrentPage();
        QApplication::processEvents();
        look(window, QString("club window (%1), tab %2").arg(member ? "member" : "logged out").arg(tab + 1));
      }
    }
    FillProfile();
    {
      TFAcc2 editor;
      editor.show();
      QApplication::processEvents();
      look(editor, "profile editor");
    }
    for (const bool windows : {true, false}) {
      WorldTopTenList().PlatformWindows = windows;
      TFormServerRead list(menuBackground_);
      list.show();
      look(list, windows ? "World Top Ten" : "World Top Ten, Android");
    }
    {
      club::ClubSession().WorldScore = 1650;
      club::ClubSession().WorldPlace = -1;
      TFormServerWrite send(menuBackground_);
      send.show();
      look(send, "World Top Ten entry");
    }
    {
      TFStat stat(menuBackground_);
      stat.show();
      look(stat, "statistics");
    }
  }

  club::ClubAddresses addresses_;
  QImage menuBackground_;
};

TEST_F(ClubLookTest, NoTextOfAClubWindowTakesLettersFromAnotherFace) {
  for (const uint8_t language : {0, 1}) {
    Words().LanguageIndex = language;
    QList<std::pair<QString, QFont>> texts;
    DrawnTextObserver() = [&texts](const QString& text, const QFont& font) { texts.push_back({text, font}); };
    ForEveryClubWindow([&texts](QWidget& window, const QString&) { texts += WidgetTexts(window); });
    DrawnTextObserver() = nullptr;
    ASSERT_GT(texts.size(), 200);
    for (const auto& [text, font] : texts) EXPECT_TRUE(InOneFace(text, font)) << "language " << int(language);
  }
}

TEST_F(ClubLookTest, EveryControlStaysInsideItsWindowAndItsFramePicture) {
  for (const uint8_t language : {0, 1}) {
    Words().LanguageIndex = language;
    ForEveryClubWindow([](QWidget& window, const QString& name) {
      for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(&window)) continue;
        const QRect place(w->mapTo(&window, QPoint(0, 0)), w->size());
        EXPECT_TRUE(window.rect().contains(place)) << name.toStdString() << ": " << Describe(w).toStdString();
      }
      for (const QWidget* w : window.findChildren<QWidget*>()) {
        // The pages have no meta-object of their own: qobject_cast cannot tell them.
        const auto* page = dynamic_cast<const ClubPage*>(w);
        if (!page || !page->isVisibleTo(&window)) continue;
        for (const QRect& frame : page->FramePictures())
          for (const QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control == page->Picture() || !control->isVisibleTo(page)) continue;
            const QRect place = control->geometry();
            if (!place.intersects(frame)) continue;
            EXPECT_TRUE(frame.contains(place))
                << name.toStdString() << ": " << Describe(control).toStdString() << " leaves its frame by "
                << std::max({frame.left() - place.left(), place.right() - frame.right(), frame.top() - place.top(),
                             place.bottom() - frame.bottom()})
                << " px";
          }
      }
    });
  }
}

TEST_F(ClubLookTest, EditsShowTheirTextFromItsFirstLetter) {
  for (const uint8_t language : {0, 1}) {
    Words().LanguageIndex = language;
    int edits = 0;
    ForEveryClubWindow([&edits](QWidget& window, const QString& name) {
      window.grab();
      for (const QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        if (!edit->isVisibleTo(&window) || edit->text().isEmpty()) continue;
        ++edits;
        EXPECT_EQ(FirstLetterX(*edit), UnscrolledFirstLetterX(*edit))
            << name.toStdString() << ": " << Describe(edit).toStdString();
      }
    });
    EXPECT_GE(edits, 12);
  }
}

TEST_F(ClubLookTest, WorldTopTenCaptionLiesOnTheWindowsOwnBackdrop) {
  TFormServerWrite send(menuBackground_);
  send.show();
  const QImage caption = send.ImageCap->Picture().convertToFormat(QImage::Format_RGB32);
  const QImage backdrop = send.Backdrop().convertToFormat(QImage::Format_RGB32);
  const QPoint at = send.ImageCap->pos();
  ASSERT_FALSE(caption.isNull());
  // The ends of the strip hold no letter: there it is the window's backdrop.
  int seam = 0;
  for (int y = 0; y < caption.height(); ++y)
    for (const int x : {0, 1, 2, 3, 4, caption.width() - 5, caption.width() - 4, caption.width() - 3,
                        caption.width() - 2, caption.width() - 1})
      seam += caption.pixel(x, y) != backdrop.pixel(at.x() + x, at.y() + y);
  EXPECT_EQ(seam, 0);
}

// Long texts from the club: the rest of the row draws as it does for a short
// one, the cell shows the start of the text and its tooltip all of it.
struct LongTopTenText {
  const char* what;
  std::function<void(club::TQuzTop10&)> lengthen;
  QString full;
  int cellLeft, cellRight;
};

TEST_F(ClubLookTest, LongTopTenTextsStayInTheirCells) {
  const std::string nick(30, 'W');
  const LongTopTenText cases[] = {
      {"nick", [&](club::TQuzTop10& r) { r.Nick = nick; }, QString::fromStdString(nick), 50, 250},
      {"city", [](club::TQuzTop10& r) { r.City = "Wolverhampton-on-the-Long-Lake"; },
       "Wolverhampton-on-the-Long-Lake", 350, 550},
      {"rating", [](club::TQuzTop10& r) { r.Rating = 123456789012.5; }, "123456789012,500", 550, 692},
  };
  TFAcc1 window(false);
  window.PageControl1->setCurrentIndex(2);
  auto draw = [&](const club::TQuzTop10& row) {
    club::ClubSession().TopTen[0] = row;
    club::ClubSession().TopTenRead = true;
    window.TabSheet3->DrawPage();
    return window.TabSheet3->Picture()->Picture().convertToFormat(QImage::Format_RGB32);
  };
  const club::TQuzTop10 shortRow{"Ann", "Oslo", "1-035", "W", 3.0};
  const QImage plain = draw(shortRow);
  const QRect band(10, 90, 683, 31);  // row 1 with its outlines
  for (const LongTopTenText& c : cases) {
    SCOPED_TRACE(c.what);
    club::TQuzTop10 row = shortRow;
    c.lengthen(row);
    const QImage drawn = draw(row);
    EXPECT_EQ(ChangedOutside(plain, drawn, band, c.cellLeft + 1, c.cellRight - 1), 0);
    EXPECT_EQ(window.TabSheet3->Picture()->TipAt(QPoint((c.cellLeft + c.cellRight) / 2, 100)).toStdString(),
              c.full.toStdString());
    const QStringList& texts = window.TabSheet3->DrawnTexts();
    EXPECT_FALSE(texts.contains(c.full));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) {
      return t.endsWith(QChar(0x2026)) && c.full.startsWith(t.chopped(1));
    }));
  }
  // A text that fits has no tooltip.
  draw(shortRow);
  EXPECT_EQ(window.TabSheet3->Picture()->TipAt(QPoint(150, 100)).toStdString(), "");
}

// One row of the World Top Ten, as the club answers it.
std::string WorldRow(const std::string& nick, const std::string& city) {
  return "$1 17 2450 " + nick + " 1-035 " + city + " W 2.2 # #*";
}

TEST_F(ClubLookTest, LongWorldTopTenTextsStayInTheirCells) {
  struct Case {
    const char* what;
    std::string nick, city;
    int keepLeft, keepRight;  // what may change; the rest of the row may not
    QPoint tipAt;
    QString full;
  };
  const Case cases[] = {
      {"nick", std::string(20, 'W'), "Oslo", 145, 339, QPoint(200, 100), QString(20, 'W')},
      {"city", "Ann", "WOLVERHAMPTONNN", 340, 589, QPoint(400, 100), "WOLVERHAMPTONNN"},
  };
  auto draw = [&](const std::string& nick, const std::string& city, QString* tip, QPoint tipAt) {
    TinyHttpServer server({{"/wtt", Answer(200, WorldRow(nick, city))}});
    addresses_ = AddressesAt(server.port());
    TFormServerRead list(menuBackground_);
    list.show();
    if (tip) *tip = list.Image2->TipAt(tipAt);
    return list.Image2->Picture().convertToFormat(QImage::Format_RGB32);
  };
  const QImage plain = draw("Ann", "Oslo", nullptr, {});
  const QRect band(40, 28 + 60, 660, 26);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString tip;
    const QImage drawn = draw(c.nick, c.city, &tip, c.tipAt);
    EXPECT_EQ(ChangedOutside(plain, drawn, band, c.keepLeft, c.keepRight), 0);
    EXPECT_EQ(tip.toStdString(), c.full.toStdString());
  }
}

TEST_F(ClubLookTest, LongLastLikeStaysInItsCell) {
  auto show = [&](const std::string& lastLike, QString* tip) {
    TinyHttpServer server({{"/stat", Answer(200, "$10 5 3 " + lastLike + " 4 2 0 0 0 0 0 0 0 0 0 0 0 z*")}});
    addresses_ = AddressesAt(server.port());
    TFStat stat(menuBackground_);
    stat.show();
    *tip = stat.SG->item(3, 1)->toolTip();
    EXPECT_EQ(stat.SG->item(3, 1)->text().toStdString(), lastLike);
    return stat.SG->grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  QString tip;
  const QImage plain = show("Ann", &tip);
  EXPECT_EQ(tip.toStdString(), "");
  const std::string nick(40, 'W');
  const QImage drawn = show(nick, &tip);
  EXPECT_EQ(tip.toStdString(), nick);
  // The name of the row, left of the value's cell, is drawn as before.
  const int top = 3 * 25 + 1;
  EXPECT_EQ(ChangedOutside(plain, drawn, QRect(0, top, 190, 24), 190, 190), 0);
}

}  // namespace
}  // namespace vellory::testing
