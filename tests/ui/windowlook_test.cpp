// The window kit's widget-free pieces: the message box's widths, the
// backdrop pieces behind the pictures and the fonts by cell height and width.
#include "ui/windowlook.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

using namespace vellory;

namespace {

// Decoding comes before repeating, so times counts letters and not bytes: "ж" is two bytes in
// UTF-8 but one QChar, and 50 repeats give a length of 50.
QString Repeat(const char* unit, int times) { return QString::fromUtf8(unit).repeated(times); }

// The expected layout is compared as a whole, so a case fixes both widths and all three visibility
// flags at once.
struct NoticeCase {
  const char* name;
  QString line1, line2, link;
  NoticeLayout expected;
};

class NoticeLayoutTest : public testing::TestWithParam<NoticeCase> {};

TEST_P(NoticeLayoutTest, WidthsAndVisibleLines) {
  const NoticeCase& c = GetParam();
  EXPECT_EQ(LayoutNotice(c.line1, c.line2, c.link), c.expected);
}

const NoticeLayout kNarrow{400, 390, false, false, false};
NoticeLayout Narrow(bool l1, bool l2, bool link) { return {400, 390, l1, l2, link}; }
NoticeLayout Wide(bool l1, bool l2, bool link) { return {620, 610, l1, l2, link}; }

// The limit is tried from both sides, 50 narrow and 51 wide, for the first line and for the link.
// One long line is enough to widen the box, even beside a short or an empty one.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoticeLayoutTest,
    testing::Values(NoticeCase{"Empty", "", "", "", kNarrow},
                    NoticeCase{"OneShortLine", "Login failed!", "", "", Narrow(true, false, false)},
                    NoticeCase{"Line1Of50", Repeat("a", 50), "", "", Narrow(true, false, false)},
                    NoticeCase{"Line1Of51", Repeat("a", 51), "", "", Wide(true, false, false)},
                    NoticeCase{"Line2Of51", "x", Repeat("b", 51), "", Wide(true, true, false)},
                    NoticeCase{"LinkAloneOf51", "", "", Repeat("c", 51), Wide(false, false, true)},
                    NoticeCase{"LinkOf50", "", "", Repeat("c", 50), Narrow(false, false, true)},
                    NoticeCase{"AllThreeShort", "one", "two", "https://vellory.example.org",
                               Narrow(true, true, true)},
                    NoticeCase{"SecondLineOnly", "", "two", "", Narrow(false, true, false)},
                    // Cyrillic letters count one each, like Latin ones.
                    NoticeCase{"Cyrillic50", Repeat("ж", 50), "", "", Narrow(true, false, false)},
                    NoticeCase{"Cyrillic51", Repeat("ж", 51), "", "", Wide(true, false, false)},
                    NoticeCase{"BlanksCount", Repeat(" ", 51), "", "", Wide(true, false, false)}),
    [](const testing::TestParamInfo<NoticeCase>& p) { return p.param.name; });

// A background whose every pixel differs from its neighbours, so that any
// misplaced piece shows.
QImage TestBackground() {
  // The pixel at (10, 2) is (10, 2, 76) and its right neighbour (11, 2, 83), so a shift by one
  // pixel changes the colour. The pattern comes round again only after 256 pixels.
  QImage bg(960, 540, QImage::Format_RGB32);
  for (int y = 0; y < bg.height(); ++y)
    for (int x = 0; x < bg.width(); ++x)
      bg.setPixel(x, y, qRgb(x % 256, y % 256, (x * 7 + y * 3) % 256));
  return bg;
}

// The window's own paint: the background stretched over the client area.
QImage StretchedWindow(const QImage& bg, QSize client) {
  QImage window(client, QImage::Format_ARGB32_Premultiplied);
  QPainter canvas(&window);
  // Smooth scaling blends neighbouring pixels, so the reference must be scaled the same way as the
  // backdrop under test, or the exact comparison would fail on rounding alone.
  canvas.setRenderHint(QPainter::SmoothPixmapTransform);
  canvas.drawImage(QRect(QPoint(0, 0), client), bg);
  return window;
}

// The control's rectangle is in client coordinates of the window and has to lie inside the client
// size, since the test reads the window's pixels under it.
struct BackdropCase {
  QSize client;
  QRect control;
};

class BackdropTest : public testing::TestWithParam<BackdropCase> {};

// A picture control shows exactly the part of the window's background it
// covers, so nothing betrays its edges.
TEST_P(BackdropTest, PieceMatchesTheStretchedWindowUnderTheControl) {
  const auto [client, control] = GetParam();
  const QImage bg = TestBackground();
  const QImage window = StretchedWindow(bg, client);
  const QImage backdrop = StretchedBackdrop(bg, client);
  // The sizes are asserted first because the loops below read pixels by these bounds.
  ASSERT_EQ(backdrop.size(), client);
  const QImage piece = PictureOnBackdrop(backdrop, control);
  ASSERT_EQ(piece.size(), control.size());
  int differences = 0;
  // The piece has its own origin: for the control at (275, 30), its pixel (10, 50) is compared
  // with the window's (285, 80). Mismatches are counted, so a misplaced piece gives one failure
  // with a number instead of one for each pixel.
  for (int y = 0; y < control.height(); ++y)
    for (int x = 0; x < control.width(); ++x)
      differences += piece.pixel(x, y) != window.pixel(control.x() + x, control.y() + y);
  EXPECT_EQ(differences, 0);
}

// The picture controls of the options, reward and about windows.
INSTANTIATE_TEST_SUITE_P(Controls, BackdropTest,
                         testing::Values(BackdropCase{{350, 220}, {50, 10, 160, 156}},
                                         BackdropCase{{350, 220}, {275, 30, 20, 100}},
                                         BackdropCase{{350, 220}, {165, 8, 20, 100}},
                                         BackdropCase{{350, 220}, {5, 110, 340, 55}},
                                         BackdropCase{{436, 395}, {180, 5, 255, 50}},
                                         BackdropCase{{436, 395}, {5, 108, 170, 210}},
                                         BackdropCase{{436, 395}, {60, 323, 64, 64}}));

// Without a background the pictures keep the size asked for and are transparent. This holds for
// both steps: stretching a null image, and cutting a piece straight from one.
TEST(Backdrop, NullBackgroundGivesTransparentPictures) {
  const QImage backdrop = StretchedBackdrop(QImage(), QSize(350, 220));
  ASSERT_EQ(backdrop.size(), QSize(350, 220));
  EXPECT_EQ(qAlpha(backdrop.pixel(100, 100)), 0);
  const QImage piece = PictureOnBackdrop(QImage(), QRect(5, 5, 10, 10));
  ASSERT_EQ(piece.size(), QSize(10, 10));
  EXPECT_EQ(qAlpha(piece.pixel(4, 4)), 0);
}

// The champions window draws the background unscaled: its pieces are the
// background's own pixels.
TEST(Backdrop, UnscaledPieceIsThePartOfTheBackgroundUnderTheControl) {
  const QImage bg = TestBackground();
  const QRect control(5, 5, 700, 460);
  // QImage comparison also looks at the format, so the piece is first brought to the RGB32 of the
  // background.
  EXPECT_EQ(PictureOnBackdrop(bg, control).convertToFormat(QImage::Format_RGB32), bg.copy(control));
}

TEST(Backdrop, OverlayCoversTheBackdropWhereItIsOpaque) {
  const QImage backdrop = StretchedBackdrop(TestBackground(), QSize(350, 220));
  QImage overlay(20, 100, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it is cleared before the single opaque pixel is set.
  overlay.fill(Qt::transparent);
  overlay.setPixel(3, 4, qRgba(10, 20, 30, 255));
  const QRect control(275, 30, 20, 100);
  const QImage picture = PictureOnBackdrop(backdrop, control, overlay);
  EXPECT_EQ(picture.pixel(3, 4), qRgb(10, 20, 30));
  // Where the overlay is transparent the backdrop shows through, offset by the control's corner:
  // 275 + 10 = 285 and 30 + 50 = 80.
  EXPECT_EQ(picture.pixel(10, 50), backdrop.pixel(285, 80));
}

class CellHeightFontTest : public testing::TestWithParam<int> {};

// The largest font whose line fits the height.
TEST_P(CellHeightFontTest, LineFitsTheHeightAndOneMorePixelWouldNot) {
  const int height = GetParam();
  // Regular and bold are checked apart, since a family's metrics may differ between weights.
  for (bool bold : {false, true}) {
    const QFont font = CellHeightFont("Arial", height, bold);
    EXPECT_EQ(font.bold(), bold);
    EXPECT_LE(QFontMetrics(font).height(), height);
    QFont bigger = font;
    // This relies on a font sized in pixels; one sized in points would report a pixelSize of -1.
    bigger.setPixelSize(font.pixelSize() + 1);
    EXPECT_GT(QFontMetrics(bigger).height(), height);
  }
}

INSTANTIATE_TEST_SUITE_P(WindowHeights, CellHeightFontTest,
                         testing::Values(14, 18, 20, 24, 32, 64));

// The width is in pixels and the text is UTF-8, decoded in the test before it is measured.
struct FitCase {
  const char* text;
  int width;
};

class FitFontToWidthTest : public testing::TestWithParam<FitCase> {};

// A text that fits keeps its font; one that does not gets the largest font
// with which it fits.
TEST_P(FitFontToWidthTest, LargestFontThatFits) {
  const FitCase& c = GetParam();
  const QString text = QString::fromUtf8(c.text);
  const QFont font = CellHeightFont("Arial", 20, true);
  const QFont fitted = FitFontToWidth(font, text, c.width);
  EXPECT_EQ(fitted.bold(), font.bold());
  EXPECT_EQ(fitted.family(), font.family());
  EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(text), c.width);
  // A smaller font must be the largest that fits, so one pixel more has to overflow. Otherwise the
  // size must be unchanged, which also rules out enlarging a text that had room to spare.
  if (fitted.pixelSize() < font.pixelSize()) {
    QFont bigger = fitted;
    bigger.setPixelSize(fitted.pixelSize() + 1);
    EXPECT_GT(QFontMetrics(bigger).horizontalAdvance(text), c.width);
  } else {
    EXPECT_EQ(fitted.pixelSize(), font.pixelSize());
  }
}

// Which texts shrink depends on the fonts installed, so the cases name no expected size and leave
// the choice of branch to the test.
INSTANTIATE_TEST_SUITE_P(Texts, FitFontToWidthTest,
                         testing::Values(FitCase{"Good result!", 340},
                                         FitCase{"Вы получаете Проникающие патроны!!!", 340},
                                         FitCase{"Вы получаете Тефлоновые патроны!!!", 340},
                                         FitCase{"You get Super cartridges!!!", 120}));

// Down to the last line's baseline.
int WrappedHeight(const QFont& font, const QString& text, int width) {
  const QFontMetrics metrics(font);
  // The rectangle is 65536 high, so only the width limits the wrapping. The last line's descent
  // does not count: three lines of 16 pixels with a descent of 3 measure 48 - 3 = 45.
  return metrics
             .boundingRect(QRect(0, 0, width, 1 << 16), Qt::TextWordWrap | Qt::AlignHCenter, text)
             .height() -
         metrics.descent();
}

TEST(FitFontToWrappedBox, KeepsAFontThatFitsAndShrinksOneThatDoesNot) {
  const QFont font = CellHeightFont("Arial", 14, true);
  const QString shortText = "Many thanks.";
  EXPECT_EQ(FitFontToWrappedBox(font, shortText, QSize(236, 41)).pixelSize(), font.pixelSize());
  const QString longText = QString("Many thanks to everybody. ").repeated(8);
  // The long text must overflow at the starting size, or the shrinking checked below would prove
  // nothing.
  ASSERT_GT(WrappedHeight(font, longText, 236), 41);
  const QFont fitted = FitFontToWrappedBox(font, longText, QSize(236, 41));
  EXPECT_LT(fitted.pixelSize(), font.pixelSize());
  EXPECT_LE(WrappedHeight(fitted, longText, 236), 41);
  // The fitted font must also be the largest one: a pixel more has to overflow the 41 pixels
  // again.
  QFont bigger = fitted;
  bigger.setPixelSize(fitted.pixelSize() + 1);
  EXPECT_GT(WrappedHeight(bigger, longText, 236), 41);
}

}  // namespace
