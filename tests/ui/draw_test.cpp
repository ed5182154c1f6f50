/*
 * Checks the drawing helpers down to single pixels. Texts are drawn once by the helper and once by
 * plain QPainter calls with the same font on an equal canvas, so only a wrong position or colour
 * can make the two images differ. Frames, shadow colours and resized pictures are compared with
 * values worked out by hand, and the JPEG loader by its result and the picture's size.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>

#include "ui/draw.h"

using namespace vellory;

namespace {

// A new QImage holds uninitialised memory; without the fill two canvases would differ in pixels
// nobody drew.
QImage Blank(int w = 420, int h = 60) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(Qt::white);
  return img;
}

// Width() and the painters of the compared texts must share this font, or the expected positions
// would be off.
QFont TestFont() { return QFont("Arial", 14); }

// What a text drawn with its cell's top-left corner at (x, top) looks like.
void Reference(QImage& img, int x, int top, const QString& text, const QColor& colour) {
  QPainter p(&img);
  p.setFont(TestFont());
  p.setPen(colour);
  // drawText wants the baseline, so the font's ascent is added to the top of the cell.
  p.drawText(x, top + QFontMetrics(p.font()).ascent(), text);
}

int Width(const QString& text) { return QFontMetrics(TestFont()).horizontalAdvance(text); }

}  // namespace

// The odd values tell the roundings apart: cutting off would turn 255 into 127, and rounding
// halves up would turn 5 into 3 instead of 2.
TEST(ShadowColour, HalvesEachChannelHalvesToEven) {
  struct Case { TColor in, out; };
  const Case cases[] = {
      {0x4080FF, 0x204080},  // the game's orange
      {0xFFFFFF, 0x808080},  // 255 -> 128
      {0x7F7F7F, 0x404040},  // 127 -> 64
      {0x010305, 0x000202},  // 5 -> 2, 3 -> 2, 1 -> 0
      {0x000000, 0x000000},
  };
  for (const Case& c : cases) EXPECT_EQ(ShadowColour(c.in), c.out) << std::hex << c.in;
}

TEST(DrawShadowText, PlacesShadowAndTextByAlignment) {
  const QString text = "Last result: 1234";
  const int w = Width(text);
  struct Case { char align; int left, right, x; };
  // Left alignment ignores the right bound and right alignment the left one, hence the far-off
  // 9999 and -500. The last row's range is 3 pixels narrower than its text: -3 / 2 gives -1, so
  // the text starts at 9, where rounding down would give 8.
  const Case cases[] = {
      {'c', 0, 400, (400 - w) / 2},
      {'l', 17, 9999, 17},
      {'r', -500, 380, 380 - w},
      {'c', 10, 10 + w - 3, 10 - 1},  // a negative half truncates towards zero
  };
  for (const Case& c : cases) {
    QImage drawn = Blank(), expected = Blank();
    {
      // The scope ends this painter before the image is compared.
      QPainter p(&drawn);
      p.setFont(TestFont());
      DrawShadowText(text, c.left, c.right, 20, p, 0x4080FF, c.align);
    }
    // Shadow first, one pixel right and down, then the text over it; in the other order the shadow
    // would cover parts of the letters.
    Reference(expected, c.x + 1, 21, text, ToQColor(0x204080));
    Reference(expected, c.x, 20, text, ToQColor(0x4080FF));
    EXPECT_EQ(drawn, expected) << c.align << " " << c.left << ".." << c.right;
  }
}

TEST(DrawShadowText, LeavesThePainterPenAlone) {
  QImage img = Blank();
  QPainter p(&img);
  p.setPen(Qt::green);
  // TColor keeps red in its lowest byte, so this text is red and a pen left behind by the helper
  // would not be green.
  DrawShadowText("x", 0, 100, 0, p, 0x0000FF, 'l');
  EXPECT_EQ(p.pen().color(), QColor(Qt::green));
}

TEST(DrawCentredAndRightText, UseTheTextWidth) {
  const QString text = "Champions";
  const int w = Width(text);
  QImage drawn = Blank(), expected = Blank();
  {
    QPainter p(&drawn);
    p.setFont(TestFont());
    p.setPen(Qt::black);
    DrawCentredText(text, 0, 401, p, 5);
    DrawRightText(text, 410, 30, p);
  }
  Reference(expected, (401 - w) / 2, 5, text, Qt::black);
  Reference(expected, 410 - w, 30, text, Qt::black);
  EXPECT_EQ(drawn, expected);
}

// The probes lie along the middle of the edges, away from the corners where light and dark meet.
// In a 40 by 30 frame the last column is 39 and the last row 29, so five pixels in from there is
// column 34 and row 24.
TEST(DrawBevelFrame, RaisedOuterAndSunkenInnerEdges) {
  QImage img = Blank(40, 30);
  {
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    DrawBevelFrame(0, 0, 40, 30, p);
  }
  auto at = [&](int x, int y) { return QColor(img.pixel(x, y)); };
  const QColor white(Qt::white), black(Qt::black), silver(0xC0, 0xC0, 0xC0);
  // Outer two pixels: light top and left, dark bottom and right.
  EXPECT_EQ(at(10, 0), white);
  EXPECT_EQ(at(10, 1), white);
  EXPECT_EQ(at(0, 10), white);
  EXPECT_EQ(at(10, 29), black);
  EXPECT_EQ(at(10, 28), black);
  EXPECT_EQ(at(39, 10), black);
  EXPECT_EQ(at(38, 10), black);
  // Between the edges: silver.
  EXPECT_EQ(at(10, 3), silver);
  EXPECT_EQ(at(3, 10), silver);
  // Inner edge five and six pixels in: dark top and left, light bottom and right.
  EXPECT_EQ(at(10, 5), black);
  EXPECT_EQ(at(10, 6), black);
  EXPECT_EQ(at(5, 10), black);
  EXPECT_EQ(at(10, 24), white);
  EXPECT_EQ(at(10, 23), white);
  EXPECT_EQ(at(34, 10), white);
  EXPECT_EQ(at(20, 15), silver);
}

// A flat colour must come through the interpolation unchanged, borders included, and the picture
// is replaced in place by one with an opaque alpha channel.
TEST(ResizePng, RgbSourceGivesOpaqueRgba) {
  QImage rgb(10, 10, QImage::Format_RGB32);
  rgb.fill(QColor(10, 200, 30));
  ASSERT_TRUE(ResizePng(rgb, 20, 20));
  EXPECT_EQ(rgb.size(), QSize(20, 20));
  EXPECT_TRUE(rgb.hasAlphaChannel());
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(rgb.pixel(x, y), qRgba(10, 200, 30, 255));
}

TEST(ResizePng, BilinearWeightsRoundHalvesToEven) {
  // Two source columns, stretched to four: weights 1, 3/4, 1/2, 1/4.
  QImage src(2, 2, QImage::Format_ARGB32);
  for (int y = 0; y < 2; ++y) {
    src.setPixel(0, y, qRgba(255, 1, 3, 255));
    src.setPixel(1, y, qRgba(0, 0, 0, 0));
  }
  // Output column x reads the source at x * (2 - 1) / 4, so the last one still takes a quarter of
  // the left pixel. Colours are weighted without regard to alpha: the transparent black pixel
  // pulls red down to 191 at x = 1.
  ASSERT_TRUE(ResizePng(src, 4, 2));
  const int red[] = {255, 191, 128, 64};     // 191.25, 127.5 -> 128, 63.75
  const int green[] = {1, 1, 0, 0};          // 0.75, 0.5 -> 0, 0.25
  const int blue[] = {3, 2, 2, 1};           // 2.25, 1.5 -> 2, 0.75
  const int alpha[] = {255, 191, 128, 64};
  for (int x = 0; x < 4; ++x) {
    const QRgb p = src.pixel(x, 0);
    EXPECT_EQ(qRed(p), red[x]) << x;
    EXPECT_EQ(qGreen(p), green[x]) << x;
    EXPECT_EQ(qBlue(p), blue[x]) << x;
    EXPECT_EQ(qAlpha(p), alpha[x]) << x;
  }
}

TEST(ResizePng, RefusesPaletteAndGreyPictures) {
  for (QImage::Format f : {QImage::Format_Indexed8, QImage::Format_Grayscale8, QImage::Format_Mono}) {
    QImage img(4, 4, f);
    // Index 0 needs an entry in the colour table before the picture is filled with it.
    if (f == QImage::Format_Indexed8) img.setColorTable({qRgb(1, 2, 3)});
    img.fill(0);
    // The copy shares its pixels only until one side is written to, so it would keep the old
    // contents if ResizePng changed the picture.
    const QImage before = img;
    QString error;
    EXPECT_FALSE(ResizePng(img, 8, 8, &error));
    EXPECT_EQ(error, "Only COLOR_RGBALPHA and COLOR_RGB formats are supported");
    EXPECT_EQ(img, before);
  }
}

// A single pixel has no neighbour to blend with, so all six output pixels repeat it, alpha
// included.
TEST(ResizePng, OnePixelSourceIsStretched) {
  QImage img(1, 1, QImage::Format_ARGB32);
  img.setPixel(0, 0, qRgba(9, 8, 7, 200));
  ASSERT_TRUE(ResizePng(img, 3, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(img.pixel(x, y), qRgba(9, 8, 7, 200));
}

TEST(LoadJpegResource, DecodesByNameAndRefusesOthers) {
  QImage picture;
  ASSERT_TRUE(LoadJpegResource("bgmenu", picture));
  EXPECT_EQ(picture.size(), QSize(960, 540));
  // A refused load must leave the caller's picture as it was. Its pixels are never filled, so only
  // the size is compared.
  QImage untouched(3, 3, QImage::Format_RGB32);
  EXPECT_FALSE(LoadJpegResource("NoSuchPicture", untouched));
  EXPECT_FALSE(LoadJpegResource("LampR24", untouched));  // a PNG, not a JPEG
  EXPECT_EQ(untouched.size(), QSize(3, 3));
}
