/*
 * Checks the calculations behind the skinned buttons with tables of inputs and exact results,
 * without creating a button. The rounding helpers come first, since tints, tile counts and glyph
 * positions depend on where a half goes. Colours follow, then the body colour columns, and last
 * the sizes, positions and drawing states. A height is first turned into one of the classes Q30,
 * Q45 and Q60, which then selects cap width, insets and column. The tests share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "controls/buttonskin.h"
#include "controls/rounding.h"

using namespace vellory;

namespace {

// The tables write colours without alpha. The top byte of a QRgb is alpha, so without 0xFF each
// colour would be fully transparent and differ from the opaque results.
QRgb Rgb(uint32_t rgb) { return 0xFF000000u | rgb; }

}  // namespace

// ---------------------------------------------------------------------------
// Rounding

TEST(Rounding, HalvesGoToEven) {
  struct Case { int64_t num, den, expected; };
  // 189/2 is 94.5 and falls to 94, while 191/2 is 95.5 and rises to 96. The same holds below zero,
  // where -3/2 gives -2. The tenths are no halves and simply go to the nearest integer.
  const Case cases[] = {{1, 2, 0},   {3, 2, 2},   {5, 2, 2},  {7, 2, 4},  {-1, 2, 0},
                        {-3, 2, -2}, {-5, 2, -2}, {7, 10, 1}, {14, 10, 1}, {-7, 10, -1},
                        {189, 2, 94}, {191, 2, 96}};
  for (const Case& c : cases)
    EXPECT_EQ(RoundHalfEven(c.num, c.den), c.expected) << c.num << "/" << c.den;
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(-2.6), -3);
  EXPECT_EQ(RoundHalfEven(0.49999), 0);
}

TEST(Rounding, MulDivRoundsHalvesAwayFromZero) {
  // 2.5 becomes 3 here, while RoundHalfEven makes it 2, so exchanging the two functions would move
  // results by one.
  EXPECT_EQ(MulDiv(5, 1, 2), 3);
  EXPECT_EQ(MulDiv(-5, 1, 2), -3);
  EXPECT_EQ(MulDiv(-253, 1, 2), -127);
  EXPECT_EQ(MulDiv(10, 3, 4), 8);  // 7.5
  EXPECT_EQ(MulDiv(10, 1, 3), 3);
  // Two negative signs cancel before rounding: -5 / -2 is 2.5, which gives 3.
  EXPECT_EQ(MulDiv(5, -1, -2), 3);
  // A zero divisor is answered with -1 instead of a division. As -1 is also an ordinary result,
  // callers cannot tell the two apart by the value.
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

// ---------------------------------------------------------------------------
// Tint

TEST(Tint, EverySchemeAsATable) {
  struct Case { TColorSB scheme; uint32_t in, out; };
  // The channels of 0x8C2040 all differ, so each result shows where a channel went: green swaps
  // red and green, navy swaps red and blue, yellow copies red into green and violet copies it into
  // blue.
  const Case cases[] = {
      {QRed, 0x8C2040, 0x8C2040},
      {QGreen, 0x8C2040, 0x208C40},
      // Blue takes the old blue into red and the old red into green and blue.
      {QBlue, 0x8C2040, 0x408C8C},
      {QBlue, 0xED0000, 0x00EDED},
      {QNavy, 0x8C2040, 0x40208C},
      {QYellow, 0x8C2040, 0x8C8C40},
      {QViolet, 0x8C2040, 0x8C208C},
      // Orange: B = round(0.7 * 64) = 45, G = 45 + round(0.4 * 95) = 83.
      {QOrang, 0x8C2040, 0x8C532D},
      // 0.7 * 15 = 10.5 goes to 10; G = 10 + round(0.4 * 245) = 108.
      {QOrang, 0xFF000F, 0xFF6C0A},
      // 0.7 * 5 = 3.5 goes to 4.
      {QOrang, 0xC80005, 0xC85204},
      // Only when red is above both other channels.
      {QOrang, 0x8C8C00, 0x8C8C00},
      {QOrang, 0x408C20, 0x408C20},
      {QOrang, 0x80208C, 0x80208C},
      {QOrang, 0x000000, 0x000000},
  };
  // A lightening of 0 changes nothing, so only the scheme's own effect is compared.
  for (const Case& c : cases)
    EXPECT_EQ(Tint(Rgb(c.in), c.scheme, 0), Rgb(c.out))
        << "scheme " << c.scheme << " colour " << std::hex << c.in;
}

TEST(Tint, LighteningWashesTowardsWhiteWithHalvesToEven) {
  struct Case { TColorSB scheme; uint32_t in; int k; uint32_t out; };
  // Each channel c becomes c + (255 - c) * k / 100. For c = 140 and k = 50 that is 197.5, rounded
  // to 198 or 0xC6. Above k = 100 the sum can pass 255 and is cut to one byte instead of being
  // held at white.
  const Case cases[] = {
      {QRed, 0x8C0000, 50, 0xC68080},  // 197.5 -> 198, 127.5 -> 128
      {QRed, 0x020202, 50, 0x808080},  // 128.5 -> 128
      {QRed, 0x8C0000, 0, 0x8C0000},
      {QRed, 0x8C0000, 100, 0xFFFFFF},
      {QRed, 0x000000, 200, 0xFEFEFE},  // 510 kept to its low 8 bits
      {QRed, 0x000000, 255, 0x8A8A8A},  // 650.25 -> 650 -> 138
      {QGreen, 0x8C0000, 50, 0x80C680},  // the swap comes first
  };
  for (const Case& c : cases)
    EXPECT_EQ(Tint(Rgb(c.in), c.scheme, c.k), Rgb(c.out)) << std::hex << c.in << " k " << std::dec << c.k;
}

TEST(Tint, KeepsAlphaAndTintsWholePictures) {
  EXPECT_EQ(qAlpha(Tint(qRgba(0x8C, 0, 0, 77), QNavy, 30)), 77);
  // This format stores colours not multiplied by alpha, so the pixel with alpha 200 keeps its
  // exact channels and can be compared without rounding loss.
  QImage piece(2, 1, QImage::Format_ARGB32);
  piece.setPixel(0, 0, qRgba(0x8C, 0x20, 0x40, 200));
  piece.setPixel(1, 0, qRgba(0, 0, 0, 0));
  const QImage tinted = TintImage(piece, QYellow, 0);
  EXPECT_EQ(tinted.pixel(0, 0), qRgba(0x8C, 0x8C, 0x40, 200));
  // Only alpha is checked here, as the colour of a fully transparent pixel is not visible.
  EXPECT_EQ(qAlpha(tinted.pixel(1, 0)), 0);
}

// ---------------------------------------------------------------------------
// Body colour columns

TEST(BodyColumns, LengthsFollowTheHeight) {
  for (THeightSB h : {Q30, Q45, Q60}) {
    // The pieces fill the height less one row: one top row, the body, and a bottom strip of two
    // rows plain or one row lit. For height 30 that is 1 + 26 + 2 or 1 + 27 + 1, both 29.
    EXPECT_EQ(static_cast<int>(BodyColumn(h, false).size()), HeightOf(h) - 4) << HeightOf(h);
    EXPECT_EQ(static_cast<int>(BodyColumn(h, true).size()), HeightOf(h) - 3) << HeightOf(h);
    // Row 0 belongs to the top strip and body lines count from 1, so the number of the last line
    // equals their count.
    EXPECT_EQ(static_cast<int>(BodyColumn(h, false).size()), LastBodyLine(HeightOf(h), false));
    EXPECT_EQ(static_cast<int>(BodyColumn(h, true).size()), LastBodyLine(HeightOf(h), true));
  }
  EXPECT_EQ(BodyColumn(Q30, false).size(), 26u);
  EXPECT_EQ(BodyColumn(Q30, true).size(), 27u);
  EXPECT_EQ(BodyColumn(Q45, false).size(), 41u);
  EXPECT_EQ(BodyColumn(Q45, true).size(), 42u);
  EXPECT_EQ(BodyColumn(Q60, false).size(), 56u);
  EXPECT_EQ(BodyColumn(Q60, true).size(), 57u);
}

TEST(BodyColumns, PlainThirtyIsTheFixedColumn) {
  const std::vector<uint32_t> expected = {
      0x120000, 0x847676, 0xDED9D9, 0xD0C7C7, 0xC4B5B5, 0xB9A3A3, 0xAF9090, 0xA78080, 0xA06E6E,
      0x995B5B, 0x954949, 0x913737, 0x8F2525, 0x880909, 0x8C0000, 0x950000, 0x9E0000, 0xA70000,
      0xB00000, 0xB80000, 0xC10000, 0xCA0000, 0xD30000, 0xDC0000, 0xE50000, 0xED0000};
  const auto column = BodyColumn(Q30, false);
  // std::span has no operator==, so the column is copied into a vector for the comparison.
  EXPECT_EQ(std::vector<uint32_t>(column.begin(), column.end()), expected);
}

// The shape every column shares, checked line by line.
TEST(BodyColumns, AllSixHaveTheSameShape) {
  for (THeightSB h : {Q30, Q45, Q60})
    for (bool lit : {false, true}) {
      SCOPED_TRACE(testing::Message() << "height " << HeightOf(h) << (lit ? " lit" : " plain"));
      const auto all = BodyColumn(h, lit);
      std::span<const uint32_t> shape = all;
      if (lit) {
        // Glow: FF C0 C0, then C1-C2 90 90 above; FE-FD 90 90, then FF C0 C0 below.
        ASSERT_GE(all.size(), 8u);
        EXPECT_EQ(all[0], 0xFFC0C0u);
        EXPECT_TRUE(all[1] == 0xC19090u || all[1] == 0xC29090u) << std::hex << all[1];
        EXPECT_TRUE(all[all.size() - 2] == 0xFE9090u || all[all.size() - 2] == 0xFD9090u)
            << std::hex << all[all.size() - 2];
        EXPECT_EQ(all[all.size() - 1], 0xFFC0C0u);
        // Two glow lines are cut off at each end, 27 lines becoming 23 for Q30, so that the checks
        // below find the outline at index 0 in both looks. The size check above keeps the unsigned
        // size - 4 from wrapping.
        shape = all.subspan(2, all.size() - 4);
      }
      // The channels are returned as int so that a falling step comes out negative and fails the
      // check on minStep, instead of wrapping to a huge unsigned number.
      auto r = [&](size_t i) { return int(shape[i] >> 16); };
      auto g = [&](size_t i) { return int((shape[i] >> 8) & 0xFF); };
      auto b = [&](size_t i) { return int(shape[i] & 0xFF); };
      // Near-black outline, then a greyish-red highlight.
      EXPECT_LE(std::max({r(0), g(0), b(0)}), 0x20);
      EXPECT_GT(r(1), g(1));
      EXPECT_EQ(g(1), b(1));
      EXPECT_GE(g(1), 0x40);
      // A near-white gloss that darkens line by line to a dark red...
      EXPECT_GE(std::min({r(2), g(2), b(2)}), 0xC0);
      size_t firstRed = 2;
      // The gloss ends at the first line without green. In the plain Q30 column that is index 14,
      // 0x8C0000, right after 0x880909.
      while (firstRed < shape.size() && g(firstRed) != 0) {
        if (firstRed > 2) {
          EXPECT_LT(g(firstRed), g(firstRed - 1)) << "line " << firstRed;
          EXPECT_LE(r(firstRed), r(firstRed - 1)) << "line " << firstRed;
        }
        EXPECT_EQ(g(firstRed), b(firstRed));
        ++firstRed;
      }
      // ... in the upper half,
      EXPECT_LE(firstRed, shape.size() / 2 + 2);
      EXPECT_LE(r(firstRed), 0x90);
      // then pure reds rising evenly to a bright red at the bottom.
      int minStep = 255, maxStep = 0;
      for (size_t i = firstRed; i < shape.size(); ++i) {
        EXPECT_EQ(g(i), 0);
        EXPECT_EQ(b(i), 0);
        if (i > firstRed) {
          // An even slope rounded to whole numbers has steps that differ by one at most. The plain
          // Q30 column rises by 9 and now and then by 8, as from 0xB0 to 0xB8.
          minStep = std::min(minStep, r(i) - r(i - 1));
          maxStep = std::max(maxStep, r(i) - r(i - 1));
        }
      }
      EXPECT_GT(minStep, 0);
      EXPECT_LE(maxStep - minStep, 1);
      EXPECT_GE(r(shape.size() - 1), 0xE0);
      EXPECT_GE(shape.size() - firstRed, shape.size() / 2 - 2);
    }
}

// ---------------------------------------------------------------------------
// Classes, pieces and geometry

TEST(SizeClasses, OnlyTheThreeExactHeights) {
  EXPECT_EQ(SizeClassOf(30), Q30);
  EXPECT_EQ(SizeClassOf(45), Q45);
  EXPECT_EQ(SizeClassOf(60), Q60);
  // Heights next to a class are not moved to it: 44 and 46 have no class at all, so callers must
  // handle an empty result.
  for (int h : {0, 29, 31, 44, 46, 59, 61, 100}) EXPECT_FALSE(SizeClassOf(h).has_value()) << h;
  EXPECT_EQ(CapWidth(Q30), 16);
  EXPECT_EQ(CapWidth(Q45), 26);
  EXPECT_EQ(CapWidth(Q60), 34);
}

TEST(SizeClasses, PieceNames) {
  struct Case { THeightSB h; Piece piece; bool lit; const char* name; };
  // The number in a name is the height less one, which is how tall the caps are. The top tile is
  // the R29 one even for Q45 and Q60. The plain bottom tile follows the height, while the lit one
  // is the same picture as the lit top tile.
  const Case cases[] = {
      {Q30, Piece::Left, false, "R29_Left"},     {Q30, Piece::Left, true, "R29_LeftL"},
      {Q45, Piece::Right, false, "R44_Right"},   {Q60, Piece::Right, true, "R59_RightL"},
      {Q45, Piece::TopTile, false, "R29_Telo1"}, {Q60, Piece::TopTile, true, "R29_TeloL1"},
      {Q30, Piece::BottomTile, false, "R29_Telo2"}, {Q45, Piece::BottomTile, false, "R44_Telo2"},
      {Q60, Piece::BottomTile, false, "R59_Telo2"}, {Q60, Piece::BottomTile, true, "R29_TeloL1"},
  };
  for (const Case& c : cases) EXPECT_EQ(PieceName(c.h, c.piece, c.lit), QString(c.name));
}

TEST(Geometry, A240By45Button) {
  EXPECT_EQ(LeftCapRect(45, 26), QRect(0, 0, 26, 44));
  // The last column is left free: 240 - 1 - 26 = 213.
  EXPECT_EQ(RightCapRect(240, 45, 26), QRect(213, 0, 26, 44));
  // 94 tiles of two pixels cover 188 columns, one more than the 187 between the caps, columns 26
  // to 212.
  EXPECT_EQ(TileCount(240, 26), 94);
  // 41 body lines plain, 42 lit; the bottom strip right below them.
  EXPECT_EQ(LastBodyLine(45, false), 41);
  EXPECT_EQ(LastBodyLine(45, true), 42);
  EXPECT_EQ(BottomStripY(45, false), 42);
  EXPECT_EQ(BottomStripY(45, true), 43);
  EXPECT_EQ(BodyLineLastX(240, 26), 212);
}

TEST(Geometry, TileCountRoundsHalvesToEven) {
  struct Case { int w, s, n; };
  // The count is (w - 2 * s) / 2: for 241 that is 94.5, giving 94, and for 243 it is 95.5, giving
  // 96. Two caps of 34 just fill 68, and a narrower button gives a count below zero, which is not
  // raised to 0.
  const Case cases[] = {{240, 26, 94}, {241, 26, 94}, {243, 26, 96}, {100, 16, 34},
                        {101, 16, 34}, {103, 16, 36}, {68, 34, 0},   {60, 34, -4}};
  for (const Case& c : cases) EXPECT_EQ(TileCount(c.w, c.s), c.n) << c.w << " " << c.s;
}

TEST(Geometry, GlyphPlacement) {
  struct Case { int w, h; QSize glyph; TButtonLayout layout; THeightSB cls; QPoint at; };
  using L = TButtonLayout;
  // The inset from the side is 15, 18 or 20 pixels for Q30, Q45 and Q60. The y position is (h -
  // glyph height - 1) / 2, but centring across the width has no such - 1: (101 - 20) / 2 = 40.5
  // goes to 40.
  const Case cases[] = {
      {100, 30, {10, 10}, L::blGlyphLeft, Q30, {15, 10}},    // (30-10-1)/2 = 9.5 -> 10
      {100, 30, {12, 12}, L::blGlyphLeft, Q30, {15, 8}},     // 8.5 -> 8
      {170, 45, {20, 20}, L::blGlyphLeft, Q45, {18, 12}},
      {170, 45, {20, 20}, L::blGlyphRight, Q45, {132, 12}},  // 170 - 20 - 18
      {200, 60, {16, 16}, L::blGlyphRight, Q60, {164, 22}},  // 200 - 16 - 20; 21.5 -> 22
      {101, 30, {20, 20}, L::blGlyphBottom, Q30, {40, 4}},   // 40.5 -> 40; 4.5 -> 4
      {103, 30, {20, 20}, L::blGlyphBottom, Q30, {42, 4}},   // 41.5 -> 42
  };
  for (const Case& c : cases) {
    const auto at = GlyphPosition(c.w, c.h, c.glyph, c.layout, c.cls);
    // The check must be fatal, because the next line reads the value and an empty optional has
    // none.
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(*at, c.at) << c.w << "x" << c.h << " layout " << int(c.layout);
  }
  // A glyph on top gets no position from this function, so the result has to be tested before use.
  EXPECT_FALSE(GlyphPosition(100, 30, {10, 10}, L::blGlyphTop, Q30).has_value());
}

TEST(Geometry, CaptionRectangle) {
  using L = TButtonLayout;
  // A margin of -1 centres the caption over the whole button and pays no attention to the glyph.
  const auto centred = CaptionRect(170, 45, false, -1, L::blGlyphLeft, 20, Q45);
  EXPECT_EQ(centred.rect, QRect(0, 0, 170, 45));
  EXPECT_EQ(centred.flags, int(Qt::AlignCenter | Qt::TextSingleLine));
  // Pressing moves the rectangle by one pixel each way and keeps its size.
  EXPECT_EQ(CaptionRect(170, 45, true, -1, L::blGlyphLeft, 20, Q45).rect, QRect(1, 1, 170, 45));

  // With a margin: left-aligned, clear of the glyph by its width + 25 / 28 / 30.
  const auto left = CaptionRect(170, 45, false, 0, L::blGlyphLeft, 20, Q45);
  EXPECT_EQ(left.rect, QRect(QPoint(48, 0), QPoint(169, 44)));
  EXPECT_EQ(left.flags, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine));
  // The margin of 3 is not added: 10 + 25 = 35. Its value only chooses left alignment over
  // centring. The pressed Q60 case below gives 10 + 30 + 1 = 41.
  EXPECT_EQ(CaptionRect(170, 30, false, 3, L::blGlyphLeft, 10, Q30).rect.left(), 35);
  EXPECT_EQ(CaptionRect(170, 60, true, 3, L::blGlyphLeft, 10, Q60).rect.left(), 41);
  // A glyph on the right takes its 20 + 28 = 48 pixels from the right edge instead, and the left
  // edge stays at 0.
  EXPECT_EQ(CaptionRect(170, 45, false, 0, L::blGlyphRight, 20, Q45).rect,
            QRect(QPoint(0, 0), QPoint(169 - 48, 44)));
  // No glyph, or a glyph above or below: the rectangle stays whole.
  EXPECT_EQ(CaptionRect(170, 45, false, 0, L::blGlyphLeft, 0, Q45).rect, QRect(0, 0, 170, 45));
  EXPECT_EQ(CaptionRect(170, 45, false, 0, L::blGlyphBottom, 20, Q45).rect, QRect(0, 0, 170, 45));
}

TEST(Geometry, FocusOutlineRectangles) {
  struct Case { THeightSB cls; int h; bool pressed; FocusOutline o; };
  // The outline lies symmetrically in the button: right is 100 - left and bottom is h - top, as 45
  // - 6 = 39. Pressing adds 1 to all four sides but leaves the corner size alone.
  const Case cases[] = {
      {Q30, 30, false, {10, 4, 90, 26, 7}},  {Q45, 45, false, {20, 6, 80, 39, 9}},
      {Q60, 60, false, {25, 7, 75, 53, 11}}, {Q45, 45, true, {21, 7, 81, 40, 9}},
  };
  for (const Case& c : cases) {
    const FocusOutline o = FocusOutlineOf(100, c.h, c.cls, c.pressed);
    EXPECT_EQ(o.left, c.o.left);
    EXPECT_EQ(o.top, c.o.top);
    EXPECT_EQ(o.right, c.o.right);
    EXPECT_EQ(o.bottom, c.o.bottom);
    EXPECT_EQ(o.corner, c.o.corner);
  }
}

TEST(Geometry, FocusPenBySchemeAsWritten) {
  EXPECT_EQ(FocusPenColour(QRed), Rgb(0xFFC8C8));
  EXPECT_EQ(FocusPenColour(QYellow), Rgb(0xFFC8C8));
  // The pen is looked up for the scheme and is not a tint of it: green gets a pale blue, blue and
  // navy share a pale green.
  EXPECT_EQ(FocusPenColour(QGreen), Rgb(0xC8C8FF));
  EXPECT_EQ(FocusPenColour(QBlue), Rgb(0xC8FFC8));
  EXPECT_EQ(FocusPenColour(QNavy), Rgb(0xC8FFC8));
  EXPECT_EQ(FocusPenColour(QViolet), Rgb(0xFFFFC8));
  EXPECT_EQ(FocusPenColour(QOrang), Rgb(0xFF8040));
}

TEST(States, LitLookAndFocusOutline) {
  // Lit: lightRect and (mouse over, or default button with the focus).
  EXPECT_TRUE(IsLit(true, true, false, 0));
  EXPECT_TRUE(IsLit(true, false, true, odFocus));
  // Each case that is not lit lacks one condition: a default button without focus, focus without
  // being the default, and at last lightRect itself, which outweighs everything else.
  EXPECT_FALSE(IsLit(true, false, true, 0));
  EXPECT_FALSE(IsLit(true, false, false, odFocus));
  EXPECT_FALSE(IsLit(false, true, true, odFocus));

  EXPECT_TRUE(DrawsFocusOutline(true, odFocus, false, true));
  // The focus is tested as one bit of the state, so other bits set beside it must not hide the
  // outline.
  EXPECT_TRUE(DrawsFocusOutline(true, odFocus | odSelected, false, true));
  EXPECT_FALSE(DrawsFocusOutline(true, odFocus, true, true));  // never with lightRect
  EXPECT_FALSE(DrawsFocusOutline(true, odFocus, false, false));
  EXPECT_FALSE(DrawsFocusOutline(false, odFocus, false, true));
  EXPECT_FALSE(DrawsFocusOutline(true, 0, false, true));
}

TEST(States, CaptionColour) {
  const QColor font(Qt::yellow), mouse(Qt::green), silver(0xC0, 0xC0, 0xC0);
  struct Case { bool lightFont, mouseIn, disabled, grayDis; QColor expected; };
  // Silver needs both disabled and grayDis and then wins over the mouse colour. A disabled button
  // without grayDis keeps the plain font colour even under the mouse, and grayDis alone changes
  // nothing.
  const Case cases[] = {
      {true, false, false, false, font},  {true, true, false, false, mouse},
      {false, true, false, false, font},  {true, true, true, true, silver},
      {true, false, true, true, silver},  {true, true, true, false, font},
      {false, false, false, true, font},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CaptionColour(font, mouse, c.lightFont, c.mouseIn, c.disabled, c.grayDis), c.expected)
        << c.lightFont << c.mouseIn << c.disabled << c.grayDis;
}
