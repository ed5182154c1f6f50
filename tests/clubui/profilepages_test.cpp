/*
 * Checks the two profile pages of the club window, the member's own and the chairman's, by drawing
 * them and comparing the images pixel by pixel. Data goes into the session or the fixture's server
 * before a page is drawn, because a page shows what the session held at that moment; a later
 * change needs another DrawPage. Mouse and key events are sent straight to the widgets, and the
 * copied texts, opened addresses, messages and clicks they cause are read from the fixture's
 * recorders. A separate test covers the rule that turns a contact text into a web address.
 */
#include <gtest/gtest.h>

#include "clubui_fixture.h"

#include <QApplication>
#include <QBuffer>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <memory>

#include "club/profile.h"
#include "clubui/clubreads.h"
#include "clubui/clubwindow.h"
#include "clubui/profileeditor.h"
#include "clubui/profilepages.h"
#include "controls/quzsuperbutton.h"
#include "platform/assets/resources.h"
#include "ui/draw.h"

namespace vellory::testing {

// Pixels of `photo` that differ from what `picture` shows with the photo's
// top-left corner at `at`, counted where the frame (20 pixels up and left of
// the photo) leaves the photo visible. `compared` gets how many were looked at.
int PhotoMismatches(const QImage& picture, QPoint at, const QImage& photo, int* compared) {
  // The frame lies over the photo, so only where it is fully transparent can the photo's own
  // colour be expected; a partly transparent frame pixel would give a blend.
  const QImage frame = platform::LoadImageResource("GAcFrame");
  int differ = 0, seen = 0;
  for (int y = 0; y < photo.height(); ++y)
    for (int x = 0; x < photo.width(); ++x) {
      if (qAlpha(frame.pixel(x + 20, y + 20)) != 0) continue;
      ++seen;
      // Setting the alpha byte on both sides leaves only red, green and blue to compare, so images
      // with and without an alpha channel can be equal.
      if ((picture.pixel(at.x() + x, at.y() + y) | 0xFF000000) != (photo.pixel(x, y) | 0xFF000000)) ++differ;
    }
  if (compared) *compared = seen;
  return differ;
}

// Input as the player gives it (QTest is not linked into this test).
void SendRelease(QWidget* widget, Qt::MouseButton button, QPoint at) {
  // The set of held buttons is empty because a release event reports the state after the button
  // has gone up.
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), button, Qt::NoButton, {});
  QApplication::sendEvent(widget, &release);
}
void SendClick(QWidget* widget) {
  const QPoint at = widget->rect().center();
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(widget, &press);
  SendRelease(widget, Qt::LeftButton, at);
}
void TypeText(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    // The key code can stay 0 because a line edit inserts the event's text, so letters of any
    // alphabet need no key table.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

// True when the photo area of `picture` shows exactly `photo`.
bool ShowsPhoto(const QImage& picture, QPoint at, const QImage& photo) {
  int compared = 0;
  // Zero mismatches would also result if the frame hid everything, so a minimum must have been
  // compared: of a 200 by 250 photo, more than 20000 of its 50000 pixels.
  return PhotoMismatches(picture, at, photo, &compared) == 0 && compared > 20000;
}

// Pixels of the profile texts' red (and their dark red shadow) inside `area`.
int RedTextPixels(const QImage& picture, const QRect& area) {
  int n = 0;
  // bottom() and right() are the last coordinates inside a QRect, hence <=: a top of 10 and a
  // height of 31 end at 40.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      // The bands stay out of this range, since they start with blue at 100 and fade towards
      // white. The red limit is as low as 110 so that the dark shadow counts too.
      if (c.red() >= 110 && c.green() < 50 && c.blue() < 50) ++n;
    }
  return n;
}

namespace {

class ProfilePagesTest : public ClubWindowTest {
 protected:
  std::unique_ptr<TFAcc1> OpenWindow() {
    auto window = std::make_unique<TFAcc1>(false);
    window->ReadOpeningData();
    window->TabSheet5->DrawPage();
    window->TabSheet6->DrawPage();
    return window;
  }
  static QImage Picture(ClubPage* page) { return page->Picture()->Picture(); }
};

// Bands from `top` (row 1's band top), 31 pixels apart: the top row of each
// has the band's first colour and the last row is almost white; the icon's
// square is not just the band.
void ExpectBandsAndIcons(const QImage& picture, int rows, int top, const char* const* icons) {
  for (int i = 1; i <= rows; ++i) {
    SCOPED_TRACE(i);
    // With a top of 10, row 14 starts at 10 + 31 * 13 = 413 and ends at 443, inside the page's
    // height of 452.
    const int y = top + 31 * (i - 1);
    EXPECT_EQ(picture.pixelColor(262, y), i % 2 ? QColor(255, 255, 100) : QColor(255, 100, 100));
    // Both ends of a pixel line must have the same colour; the icon check below relies on this
    // when it takes column 262 as the background.
    EXPECT_EQ(picture.pixelColor(699, y).rgb(), picture.pixelColor(262, y).rgb());
    EXPECT_GE(picture.pixelColor(699, y + 30).blue(), 245);
    QImage icon = platform::LoadImageResource(icons[i - 1]);
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(ResizePng(icon, 27, 27));
    // The icon at (265, band top + 2) over the band, which is the same colour along a row.
    int opaque = 0;
    for (int iy = 0; iy < 27; ++iy)
      for (int ix = 0; ix < 27; ++ix) {
        const int alpha = qAlpha(icon.pixel(ix, iy));
        const QRgb shown = picture.pixel(265 + ix, y + 2 + iy) | 0xFF000000;
        // The band must show through transparent pixels, and opaque ones must have the icon's own
        // colour. Partly transparent pixels are not checked, as they show a mixture.
        if (alpha == 0) {
          EXPECT_EQ(shown, picture.pixel(262, y + 2 + iy) | 0xFF000000) << ix << "," << iy;
        }
        if (alpha == 255) {
          ++opaque;
          EXPECT_EQ(shown, icon.pixel(ix, iy) | 0xFF000000) << ix << "," << iy;
        }
      }
    // A blank icon would pass the loop above by matching the band everywhere, so some opaque
    // pixels are required.
    EXPECT_GT(opaque, 50);
  }
}

// In the row order of the member's own page. The chairman's page lacks the first two rows, the
// names, so its test passes kIcons + 2.
constexpr const char* kIcons[14] = {"GAcName1",   "GAcName2", "GAcAbout", "GAcTelephone", "GAcEMail",
                                    "GAcWebSite", "GAcSkype", "GAcOK",    "GAcVK",        "GAcTelegram",
                                    "GAcFaceBook", "GAcTwitter", "GAcInstagramm", "GAcYouTube"};

TEST_F(ProfilePagesTest, LoggedOutAboutMeShowsDefaultPictureBandsAndIconsButNoTexts) {
  // A stored user's profile must not show while nobody is logged in.
  club::ClubSession().QuzUser.Info.Name1 = "Ann";
  club::ClubSession().QuzUser.Info.YouTube = "yt";
  club::ClubSession().QuzUser.Sex = "M";
  auto window = OpenWindow();
  const QImage page = Picture(window->TabSheet5);
  ASSERT_EQ(page.size(), QSize(702, 452));
  EXPECT_TRUE(ShowsPhoto(page, {30, 50}, platform::LoadImageResource("GAcNoM")));
  ExpectBandsAndIcons(page, 14, 10, kIcons);
  // The area starts at x 300 because the icons reach up to 265 + 26 = 291, and red in an icon must
  // not count as text.
  EXPECT_EQ(RedTextPixels(page, QRect(300, 10, 400, 31 * 14)), 0);
  EXPECT_FALSE(window->TabSheet5->ButtonAva1->isEnabled());
  EXPECT_TRUE(window->TabSheet5->ButtonAva1->GrayDis());
  EXPECT_EQ(window->TabSheet5->ButtonAva1->geometry(), QRect(10, 364, 240, 45));
  EXPECT_EQ(window->TabSheet5->ButtonAva1->text(), "Refresh");
}

TEST_F(ProfilePagesTest, LoggedInAboutMeShowsTheOwnTextsRowByRow) {
  Join("Ann");
  BecomeMember("Ann");
  club::TInfo14 info;
  info.Name1 = "Ann";
  info.YouTube = "\xC0\xED\xED\xE0";  // "Анна" in code page 1251
  // The profile has to be on the server before the window opens, so that the opening read finds
  // it.
  ASSERT_TRUE(club::SaveInfo(*client_, addresses_, "Ann", info));
  Words().LanguageIndex = 1;
  auto window = OpenWindow();
  const QImage page = Picture(window->TabSheet5);
  EXPECT_TRUE(window->TabSheet5->ButtonAva1->isEnabled());
  EXPECT_EQ(window->TabSheet5->ButtonAva1->text(), "Обновить");
  for (int row = 1; row <= 14; ++row) {
    SCOPED_TRACE(row);
    // 31 * row - 21 is the band's top: 10 for row 1 and 413 for row 14.
    const int texts = RedTextPixels(page, QRect(300, 31 * row - 21, 400, 31));
    if (row == 1 || row == 14)
      EXPECT_GT(texts, 20);
    else
      EXPECT_EQ(texts, 0);
  }
  // A woman (the member's sex letter "W") without a photo.
  EXPECT_FALSE(club::ClubSession().OwnPhotoLoaded);
  EXPECT_TRUE(ShowsPhoto(page, {30, 50}, platform::LoadImageResource("GAcNoF")));
}

TEST_F(ProfilePagesTest, ChairmanPageWithoutTopTenShowsTheMansPictureAndNoTexts) {
  auto window = OpenWindow();
  // A nick here would put text under the photo and spoil the zero counts below.
  ASSERT_EQ(club::ClubSession().TopTen[0].Nick, "");
  const QImage page = Picture(window->TabSheet6);
  EXPECT_TRUE(ShowsPhoto(page, {30, 60}, platform::LoadImageResource("GAcNoM")));
  ExpectBandsAndIcons(page, 12, 40, kIcons + 2);
  EXPECT_EQ(RedTextPixels(page, QRect(0, 320, 260, 130)), 0);
  EXPECT_EQ(RedTextPixels(page, QRect(300, 40, 400, 31 * 12)), 0);
  // The yellow title.
  int yellow = 0;
  // The scan stops at y 33, above the first band at 40, and counts only exact yellow.
  for (int x = 0; x < 700; ++x)
    for (int y = 10; y < 34; ++y) yellow += page.pixelColor(x, y) == QColor(255, 255, 0);
  EXPECT_GT(yellow, 200);
}

TEST_F(ProfilePagesTest, ChairmanPageShowsTheChairmansNamesPhotoAndContacts) {
  // The window opens first, so its opening reads cannot replace the values set by hand below.
  auto window = OpenWindow();
  club::ClubSessionState& s = club::ClubSession();
  s.TopTen[0].Nick = "Zed";
  s.TopTen[0].City = "Oslo";
  s.TopTen[0].Sex = "W";
  s.ChairmanInfo.Name1 = "Zoe";
  s.ChairmanInfo.Telephone = "123";
  window->TabSheet6->DrawPage();
  const QImage page = Picture(window->TabSheet6);
  EXPECT_TRUE(ShowsPhoto(page, {30, 60}, platform::LoadImageResource("GAcNoF")));
  // Nick, first name and city each fill a line under the photo. The unset last name leaves its
  // line at 353 blank, and the lines below it do not move up.
  for (int top : {331, 371, 391}) EXPECT_GT(RedTextPixels(page, QRect(10, top + 2, 240, 16)), 10) << top;
  EXPECT_EQ(RedTextPixels(page, QRect(10, 353, 240, 16)), 0);  // no last name
  EXPECT_GT(RedTextPixels(page, QRect(300, 71, 400, 31)), 10);  // row 2, the telephone
  EXPECT_EQ(RedTextPixels(page, QRect(300, 40, 400, 31)), 0);

  // A downloaded photo takes the default picture's place.
  QImage photo(200, 250, QImage::Format_RGB32);
  photo.fill(QColor(0, 128, 0));
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  ASSERT_TRUE(photo.save(&buffer, "JPEG", 100));
  s.ChairmanPhoto = jpeg.toStdString();
  s.ChairmanPhotoLoaded = true;
  window->TabSheet6->DrawPage();
  // This is the middle of a 200 by 250 photo placed at (30, 60). JPEG is lossy, so the colour gets
  // a small tolerance.
  const QColor centre = Picture(window->TabSheet6).pixelColor(130, 185);
  EXPECT_NEAR(centre.green(), 128, 3);
  EXPECT_LT(centre.red() + centre.blue(), 6);
}

// A refused read leaves no earlier chairman's names, phone or photo beside
// the nick of the top ten's first row.
TEST_F(ProfilePagesTest, AFailedChairmanReadLeavesNoEarlierProfile) {
  club::ClubSessionState& s = club::ClubSession();
  s.TopTen[0].Nick = "Zed";
  s.ChairmanInfo.Name1 = "Zoe";
  s.ChairmanInfo.Telephone = "123";
  s.ChairmanPhotoLoaded = true;
  s.ChairmanPhoto = "old";
  RefusingPort refusing;
  // The lambda refers to the local port object, which must therefore live until ReadChairman has
  // made its calls.
  ClubWindowsUi().Addresses = [&] { return AddressesAt(refusing.port()); };
  ReadChairman();
  EXPECT_EQ(s.ChairmanInfo, club::TInfo14{});
  EXPECT_FALSE(s.ChairmanPhotoLoaded);
}

// An empty list means that nothing of the kind happens, while a list with one empty text means
// that an empty text was copied.
struct ChairmanClick {
  QPoint at;
  Qt::MouseButton button;
  QStringList copied, opened;  // what the click copies and opens
};

TEST_F(ProfilePagesTest, ChairmanClicksCopyOrOpenTheRowUnderTheReleaseOnly) {
  auto window = OpenWindow();
  club::TInfo14& info = club::ClubSession().ChairmanInfo;
  info.About = "";  // an empty copy row still copies
  info.Telephone = "+7 123";
  info.EMailO = "zoe@mail.org";
  info.WebSite = "example.com/me";
  info.Skype = "zoe.s";
  info.OK = "ok.ru/zoe";
  info.VK = "HTTPS://vk.com/id1";
  info.Telegram = "@zoe";
  info.FaceBook = "Zoe Zed";
  info.Twitter = "@zoe";
  info.Instagramm = "zoe@insta.com";
  info.YouTube = "http://youtube.com/c/zoe";
  window->TabSheet6->DrawPage();
  // Row n reacts strictly between its edges, from 40 + 31 * (n - 1) + 1 to 40 + 31 * n - 1: row 1
  // at y 41 to 70, row 2 at 72 to 101, row 12 at 382 to 411. About, telephone, e-mail, Skype and
  // Telegram are copied; the other rows are opened if they hold a web address.
  const ChairmanClick cases[] = {
      {{400, 71}, Qt::LeftButton, {}, {}},  // between rows 1 and 2
      {{400, 72}, Qt::LeftButton, {"+7 123"}, {}},
      {{400, 72}, Qt::RightButton, {"+7 123"}, {}},
      {{400, 40}, Qt::LeftButton, {}, {}},  // the top edge of row 1
      {{400, 41}, Qt::MiddleButton, {""}, {}},
      {{259, 50}, Qt::LeftButton, {}, {}},
      {{260, 50}, Qt::LeftButton, {""}, {}},
      {{700, 80}, Qt::LeftButton, {"+7 123"}, {}},
      {{701, 80}, Qt::LeftButton, {}, {}},
      {{400, 110}, Qt::LeftButton, {"zoe@mail.org"}, {}},
      {{400, 140}, Qt::LeftButton, {}, {"https://example.com/me"}},
      {{400, 170}, Qt::RightButton, {"zoe.s"}, {}},
      {{400, 200}, Qt::LeftButton, {}, {"https://ok.ru/zoe"}},
      {{400, 230}, Qt::LeftButton, {}, {"HTTPS://vk.com/id1"}},
      {{400, 260}, Qt::LeftButton, {"@zoe"}, {}},
      {{400, 290}, Qt::LeftButton, {}, {}},  // a name is no web address
      {{400, 320}, Qt::LeftButton, {}, {}},  // nor is a nick
      {{400, 350}, Qt::LeftButton, {}, {}},  // nor an e-mail address
      {{400, 411}, Qt::LeftButton, {}, {"http://youtube.com/c/zoe"}},
      {{400, 412}, Qt::LeftButton, {}, {}},
  };
  for (const ChairmanClick& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.at.x() << "," << c.at.y() << " button " << c.button);
    // The recorders add up over events, so they are emptied to see the effect of one release.
    clipboard_.clear();
    opened_.clear();
    messages_.clear();
    // No press is sent first: the place of the release alone decides.
    SendRelease(window->TabSheet6->Picture(), c.button, c.at);
    EXPECT_EQ(clipboard_, c.copied);
    EXPECT_EQ(opened_, c.opened);
    // Only a copy is announced; opening an address or hitting no row stays silent.
    EXPECT_EQ(messages_, c.copied.isEmpty() ? QStringList() : QStringList{"Copied to clipboard!"});
  }
  // The language changes without a redraw, so the message must be chosen at the moment of the
  // click.
  Words().LanguageIndex = 1;
  messages_.clear();
  SendRelease(window->TabSheet6->Picture(), Qt::LeftButton, QPoint(300, 50));
  EXPECT_EQ(messages_, QStringList{"Скопировано в буфер обмена!"});
}

TEST_F(ProfilePagesTest, TheHandShowsOverTheContactRowsOnly) {
  auto window = OpenWindow();
  QWidget* picture = window->TabSheet6->Picture();
  // Without tracking, Qt reports moves only while a button is held. The events below are sent
  // directly and would arrive anyway, so the setting needs its own check.
  EXPECT_TRUE(picture->hasMouseTracking());
  // The hand's rectangle includes its edges, x 260 to 700 and y 40 to 412, so it shows on the two
  // outer lines where a release does nothing. The hand cases come first, so the later ones also
  // prove that the arrow returns.
  const std::pair<QPoint, bool> cases[] = {{{260, 40}, true},   {{700, 412}, true}, {{400, 200}, true},
                                           {{259, 100}, false}, {{701, 100}, false}, {{400, 39}, false},
                                           {{400, 413}, false}, {{100, 100}, false}};
  for (const auto& [at, hand] : cases) {
    QMouseEvent move(QEvent::MouseMove, at, picture->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(picture, &move);
    EXPECT_EQ(picture->cursor().shape(), hand ? Qt::PointingHandCursor : Qt::ArrowCursor) << at.x() << "," << at.y();
  }
}

TEST(WebAddressToOpenTest, SchemesAreKeptBareHostsGetHttpsAndTheRestIsRefused) {
  // Outer spaces are trimmed. With http or https a host is enough, even one without a dot such as
  // localhost. Without a scheme the text must look like a host name: "zoe" has no dot, "1.2" is
  // only a number, and an inner space or an @ rules a text out. A refusal gives an empty string.
  const std::pair<const char*, const char*> cases[] = {
      {"https://example.com/a?b=c", "https://example.com/a?b=c"},
      {"http://localhost:8080/", "http://localhost:8080/"},
      {"  www.example.com  ", "https://www.example.com"},
      {"example.com/me", "https://example.com/me"},
      {"t.me/zoe", "https://t.me/zoe"},
      {"сайт.рф/я", "https://сайт.рф/я"},
      {"", ""},
      {"Zoe Zed", ""},
      {"example.com/my page", ""},
      {"zoe", ""},
      {"@zoe", ""},
      {"zoe@mail.org", ""},
      {"+79991234567", ""},
      {"1.2", ""},
      {"javascript:alert(1)", ""},
      {"ftp://example.com/f", ""},
      {"mailto:zoe@mail.org", ""},
      {"https://", ""},
  };
  for (const auto& [text, address] : cases)
    EXPECT_EQ(WebAddressToOpen(QString::fromUtf8(text)), QString::fromUtf8(address)) << text;
}

TEST_F(ProfilePagesTest, ProfileSavedInTheEditorShowsOnTheAboutMePageAfterItCloses) {
  Join("Ann");
  BecomeMember("Ann");
  auto window = OpenWindow();
  AboutMePage* page = window->TabSheet5;
  // Row 1 must be empty at first, or the red pixels counted at the end would prove nothing.
  ASSERT_EQ(RedTextPixels(Picture(page), QRect(300, 10, 400, 31)), 0);
  // The member leads the top ten: the chairman read after the editor shows the new profile.
  club::ClubSession().TopTen[0].Nick = "Ann";
  bool editorSeen = false;
  // The click below does not return while the modal editor is open, so this work is queued
  // beforehand and runs in the editor's event loop.
  QTimer::singleShot(0, [&] {
    auto* editor = dynamic_cast<TFAcc2*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    editorSeen = true;
    TypeText(editor->Edits[0], "Annabel");
    editor->ButtonOkI->click();
    // Saving leaves the editor open with its OK button disabled; Cancel then closes it and does
    // not undo the save.
    EXPECT_FALSE(editor->ButtonOkI->isEnabled());
    editor->ButtonCancel->click();
  });
  const int clicksBefore = clicks_;
  page->ButtonAva1->click();
  // A failed ASSERT in the lambda ends only the lambda, and without the editor it might not run in
  // time; the flag shows that it got through.
  EXPECT_TRUE(editorSeen);
  EXPECT_EQ(club::ClubSession().QuzUser.Info.Name1, "Annabel");
  EXPECT_EQ(club::ClubSession().ChairmanInfo.Name1, "Annabel");
  // The test does not call DrawPage, so the page must have redrawn itself after the editor closed.
  EXPECT_GT(RedTextPixels(Picture(page), QRect(300, 10, 400, 31)), 20);
  EXPECT_EQ(clicks_ - clicksBefore, 3);  // the page's button and the editor's two
}

}  // namespace
}  // namespace vellory::testing
