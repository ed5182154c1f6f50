// How the club windows look to a player, in both languages: one face for
// every text with no letter borrowed from another face, every control inside
// its window and its frame picture, edits that show the start of their text,
// and the World Top Ten caption on the window's own backdrop. No club server:
// every request is refused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QRawFont>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextLayout>
#include <functional>

#include "club/club_test_support.h"
#include "club/protocol/codec.h"
#include "club/session.h"
#include "clubui/accountpage.h"
#include "clubui/clubdraw.h"
#include "clubui/clubrequests.h"
#include "clubui/facc1.h"
#include "clubui/facc2.h"
#include "clubui/formserverread.h"
#include "clubui/formserverwrite.h"
#include "clubui/fstat.h"
#include "clubui/resultspages.h"
#include "controls/quzsuperbutton.h"
#include "platform/assets/fonts.h"
#include "shell/settings.h"
#include "shell/words.h"
#include "support/tiny_http_server.h"
#include "ui/draw.h"
#include "ui/formkit.h"

namespace vellory::testing {
namespace {

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

std::string Cp1251(const char* utf8) { return club::Utf8ToCp1251(utf8); }

// The faces whose glyphs draw `text` in `font`; `missing` when a letter has
// no glyph in any of them.
struct Faces {
  QStringList families;
  bool missing = false;
};

Faces FacesOf(QString text, const QFont& font) {
  // Line ends are no letters.
  text.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f]")));
  QTextLayout layout(text, font);
  layout.beginLayout();
  while (layout.createLine().isValid()) {
  }
  layout.endLayout();
  Faces faces;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QString family = run.rawFont().familyName();
    if (!faces.families.contains(family, Qt::CaseInsensitive)) faces.families << family;
    if (run.glyphIndexes().contains(0)) faces.missing = true;
  }
  return faces;
}

// The family `font` resolves to, without the foundry that tells
// same-named families apart.
QString FamilyOf(const QFont& font) {
  return QFontInfo(font).family().remove(QRegularExpression(QStringLiteral(" \\[.*\\]$")));
}

// Every letter of `text` drawn by the face `font` resolves to.
AssertionResult InOneFace(const QString& text, const QFont& font) {
  const QString own = FamilyOf(font);
  const Faces faces = FacesOf(text, font);
  if (faces.missing) return AssertionFailure() << "\"" << text.toStdString() << "\" has a letter no face holds";
  for (const QString& family : faces.families)
    if (family.compare(own, Qt::CaseInsensitive) != 0)
      return AssertionFailure() << "\"" << text.toStdString() << "\" in " << own.toStdString() << " takes letters from "
                                << family.toStdString();
  return AssertionSuccess();
}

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

// The faces the club windows ask for: bold pages and controls, the profile
// editor's bold italic edits and its plain buttons.
std::vector<QFont> ClubFaces() {
  QFont italic = ClubPageFont(16);
  italic.setItalic(true);
  return {ClubPageFont(20), italic, CellHeightFont(QStringLiteral("Comic Sans MS"), 16, false)};
}

TEST(ClubFace, IsTheRoundedFaceAndHoldsEveryTextOfTheWordTable) {
  // Without the font package the texts would fall back to another face.
  ASSERT_EQ(FamilyOf(ClubPageFont(20)).compare(platform::kRoundedFace, Qt::CaseInsensitive), 0)
      << "install fonts-eurofurence";
  for (const QFont& font : ClubFaces())
    for (const WordPair* pair : WordTable())
      for (const char* text : pair->text) EXPECT_TRUE(InOneFace(QString::fromUtf8(text), font));
}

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

}  // namespace
}  // namespace vellory::testing
