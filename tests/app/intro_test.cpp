/*
 * Checks the intro screen from its parts up to whole pictures: letter positions, fonts, the ring
 * of letter colours, the path of the four sprites, then the drawing itself. One IntroState carries
 * the sprite positions, the ring and its tick count between calls. DrawIntro0 resets that state
 * and paints the still screen; DrawIntro1 then paints one tick's letters and sprites over it and
 * advances the state for the next. Drawing tests therefore start from StillScreen and count one
 * tick per DrawIntro1 call.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

#include <cstdlib>
#include <map>
#include <set>

#include "app/intro.h"
#include "platform/assets/resources.h"

using namespace vellory;

namespace {

// The background behind letters and sprites. LetterColours skips it when counting, and the
// expected sprite squares are filled with it.
const QColor kSilver(0xC0, 0xC0, 0xC0);

// The still screen, as the first paint draws it.
QImage StillScreen(IntroState& state) {
  // Starts as a null image: DrawIntro0 gives it its 960x540 size, and resets the caller's state as
  // well.
  QImage image;
  DrawIntro0(image, state, "9 May, 2020", "Made by the Vellory team", "V 2.2");
  return image;
}

// Evenly spaced positions for names without a W or an I: Steps(405, 39, 4) gives 405, 444, 483,
// 522.
std::vector<int> Steps(int start, int step, int count) {
  std::vector<int> xs;
  for (int i = 0; i < count; ++i) xs.push_back(start + i * step);
  return xs;
}

// Position along the sprites' rectangle, clockwise from the top-left corner.
constexpr int kWidth = kIntroSpriteRight - kIntroSpriteLeft;
constexpr int kHeight = kIntroSpriteBottom - kIntroSpriteTop;
// With corners at 117,102 and 782,376 the sides are 665 and 274, so one lap is 1878.
constexpr int kPerimeter = 2 * (kWidth + kHeight);

// -1 when the point is not on the rectangle.
int Along(int x, int y) {
  const bool inX = x >= kIntroSpriteLeft && x <= kIntroSpriteRight;
  const bool inY = y >= kIntroSpriteTop && y <= kIntroSpriteBottom;
  // The top edge has to be tested first: the top-left corner also lies on the left edge, whose
  // formula would give a full kPerimeter instead of 0.
  if (y == kIntroSpriteTop && inX) return x - kIntroSpriteLeft;
  if (x == kIntroSpriteRight && inY) return kWidth + (y - kIntroSpriteTop);
  if (y == kIntroSpriteBottom && inX) return kWidth + kHeight + (kIntroSpriteRight - x);
  if (x == kIntroSpriteLeft && inY) return 2 * kWidth + kHeight + (kIntroSpriteBottom - y);
  return -1;
}

// Expects a position already reduced modulo kPerimeter. A full lap is not recognised as corner 0,
// and the -1 for a point off the rectangle is no corner either.
bool IsCorner(int along) {
  return along == 0 || along == kWidth || along == kWidth + kHeight || along == 2 * kWidth + kHeight;
}

std::array<QPoint, 4> Positions(const IntroState& s) {
  return {QPoint(s.x1, s.y1), QPoint(s.x2, s.y2), QPoint(s.x3, s.y3), QPoint(s.x4, s.y4)};
}

// The colour that covers most of the non-silver pixels of letter i's column
// band (from its x to the next letter's), over the rows of the letter cells.
std::vector<QRgb> LetterColours(const QImage& image, const std::vector<int>& xs) {
  // Smoothed glyph edges blend into many shades, so the commonest colour in a band is taken as the
  // pen's. A band holding nothing but silver yields 0, which equals no opaque colour.
  std::vector<QRgb> colours;
  for (size_t i = 0; i < xs.size(); ++i) {
    // The last letter has no neighbour to end its band, so it gets 40 pixels.
    const int right = i + 1 < xs.size() ? xs[i + 1] : xs[i] + 40;
    std::map<QRgb, int> counts;
    for (int y = kIntroLetterTop; y < kIntroLetterTop + 52; ++y)
      for (int x = xs[i]; x < right; ++x)
        if (image.pixelColor(x, y) != kSilver) ++counts[image.pixel(x, y) | 0xFF000000u];
    QRgb best = 0;
    int most = 0;
    for (auto [colour, n] : counts)
      if (n > most) best = colour, most = n;
    colours.push_back(best);
  }
  return colours;
}

// Converts through QColor so that the values, opaque alpha included, compare directly with those
// from LetterColours.
std::vector<QRgb> Rgb(std::initializer_list<TColor> colours) {
  std::vector<QRgb> out;
  for (TColor c : colours) out.push_back(ToQColor(c).rgb());
  return out;
}

// Covers x 190 to 769 and y 175 to 364. Letters are compared inside it and sprite squares must
// stay out of it, so the two can be checked separately.
const QRect kInnerFrame(190, 175, 580, 190);

}  // namespace

TEST(IntroLetterX, FollowsTheLayoutTableAndTheWAndIOffsets) {
  struct Case {
    QString name;
    std::vector<int> xs;
  };
  const Case cases[] = {
      {"VELLORY", {348, 387, 426, 465, 504, 543, 582}},
      {"ВЕЛРИ", {386, 426, 466, 506, 546}},  // a Cyrillic И has no offset
      {"VELRI", {391, 431, 471, 511, 551}},  // a Latin I moves the start, no later letter
      {"WAAAAAA", {343, 390, 429, 468, 507, 546, 585}},
      {"AAAIAAA", {353, 392, 431, 470, 497, 536, 575}},
      {"WI", {443, 490}},
      {"IW", {443, 470}},
      {"WWW", {409, 456, 503}},
      {"SWIMS", {386, 426, 474, 502, 542}},
      {"wi", {443, 482}},  // only the capitals count
      {"A", {462}},
      {"W", {457}},
      {"ABCD", Steps(405, 39, 4)},
      {"ABCDEF", Steps(367, 39, 6)},
      {"ABCDEFGH", Steps(329, 39, 8)},
      {"ABCDEFGHJ", Steps(308, 39, 9)},
      {"ABCDEFGHJK", Steps(298, 39, 10)},
      {"ABCDEFGHJKLMNO", Steps(298, 39, 14)},
      {"", {}},
      {"ABCDEFGHJKL", {}},     // 11: not in the table
      {"ABCDEFGHJKLMN", {}},   // 13
      {"ABCDEFGHJKLMNOP", {}}, // 15
  };
  for (const Case& c : cases) EXPECT_EQ(IntroLetterX(c.name), c.xs) << c.name.toStdString();
}

TEST(IntroFonts, CellHeightsAreTheWindowsFontHeights) {
  struct Case {
    QFont font;
    int cell;
    bool bold;
  };
  const Case cases[] = {
      {IntroLetterFont(5), 52, true},
      {IntroLetterFont(7), 46, true},
      {IntroLetterFont(3), 46, true},
      {FontWithCellHeight("Arial", 24), 24, false},
  };
  for (const Case& c : cases) {
    const QFontMetrics metrics(c.font);
    // A font's cell is its ascent plus its descent. One pixel of slack allows for rounding in the
    // metrics.
    EXPECT_LE(std::abs(metrics.ascent() + metrics.descent() - c.cell), 1) << c.cell;
    EXPECT_EQ(c.font.bold(), c.bold) << c.cell;
    // QFontInfo reports the font actually in use, while QFont::family() would only repeat the
    // requested name, such as Arial.
    EXPECT_EQ(QFontInfo(c.font).family(), "Liberation Sans") << c.cell;
  }
}

TEST(TurnRing, FirstTurnsAtTheEleventhTickThenEveryTenth) {
  IntroState state;
  std::vector<int> turns;
  for (int tick = 1; tick <= 45; ++tick) {
    const auto before = state.IntroLetterColours;
    TurnRing(state);
    // Comparing copies detects a turn because the ring's colours are not all equal, so rotating it
    // by one changes the array.
    if (state.IntroLetterColours != before) turns.push_back(tick);
  }
  EXPECT_EQ(turns, (std::vector<int>{11, 21, 31, 41}));
}

TEST(TurnRing, MovesEntryOneToTheBack) {
  IntroState state;
  for (int tick = 0; tick < 11; ++tick) TurnRing(state);
  // Entry one is index 0. Its 0x000080 lands behind the old last entry, which has the same value,
  // so the turned ring ends with that colour twice.
  const std::array<TColor, 14> turned = {0xFF0000, 0x00FFFF, 0x008000, 0x0000FF, 0x800000,
                                         0x4080FF, 0xFFFF00, 0x800080, 0x00FF00, 0x008080,
                                         0x808000, 0xFF8040, 0x000080, 0x000080};
  EXPECT_EQ(state.IntroLetterColours, turned);
  // The turning tick already counts as the first of the next round, which is why the second turn
  // comes ten ticks later and not eleven.
  EXPECT_EQ(state.colourTick, 1);
}

TEST(MoveSprites, FirstStepFromEachCorner) {
  IntroState state;
  MoveSprites(state);
  // The sprites are numbered row by row, not clockwise: 3 starts at the bottom left and climbs, 4
  // starts at the bottom right and heads left.
  EXPECT_EQ(Positions(state),
            (std::array<QPoint, 4>{QPoint(118, 102), QPoint(782, 103), QPoint(117, 375),
                                   QPoint(781, 376)}));
}

TEST(MoveSprites, StayOnTheRectangleInTheBandAndRunClockwise) {
  IntroState state;
  const QRect band(107, 92, 746, 356);  // inside the outer frame's sunken edge
  std::array<int, 4> travelled{};
  for (int tick = 0; tick < 4000; ++tick) {
    const auto before = Positions(state);
    MoveSprites(state);
    const auto after = Positions(state);
    for (int i = 0; i < 4; ++i) {
      const int from = Along(before[i].x(), before[i].y());
      const int to = Along(after[i].x(), after[i].y());
      // Must come before the modulo below, which would turn the -1 for a lost sprite into a
      // plausible distance.
      ASSERT_GE(to, 0) << "sprite " << i + 1 << " left the rectangle at tick " << tick;
      // Adding kPerimeter keeps the step positive across the top-left corner: from 1877 to 0 gives
      // 1. A step backwards would give 1877 and fail the next check.
      const int step = (to - from + kPerimeter) % kPerimeter;
      // One pixel along an edge; at a corner the turn adds the second.
      ASSERT_TRUE(step == 1 || step == 2) << "sprite " << i + 1 << " tick " << tick;
      // A two-pixel step has to pass over a corner, as from 664 to 666 past 665.
      if (step == 2) {
        ASSERT_TRUE(IsCorner((from + 1) % kPerimeter)) << "sprite " << i + 1 << " tick " << tick;
      }
      travelled[i] += step;
      const QRect square(after[i], QSize(kIntroSpriteSize, kIntroSpriteSize));
      ASSERT_TRUE(band.contains(square)) << "sprite " << i + 1 << " tick " << tick;
      ASSERT_FALSE(square.intersects(kInnerFrame)) << "sprite " << i + 1 << " tick " << tick;
    }
  }
  // Two laps are 3756 pixels, and 4000 ticks of at least one pixel each cover them.
  for (int i = 0; i < 4; ++i) EXPECT_GE(travelled[i], 2 * kPerimeter) << "sprite " << i + 1;
}

TEST(MoveSprites, EachSpriteStopsOnlyOnTheCornersItsEdgeOrderAllows) {
  // The corners a sprite ends a tick on; at the others its edge order turns it
  // within the tick that reaches them.
  using Corner = std::pair<int, int>;
  const Corner topLeft{117, 102}, topRight{782, 102}, bottomRight{782, 376}, bottomLeft{117, 376};
  const std::array<std::set<Corner>, 4> expected = {{
      {topLeft, bottomRight},
      {topLeft, topRight},
      {bottomRight, bottomLeft},
      {bottomRight},
  }};
  std::array<std::set<Corner>, 4> stops;
  IntroState state;
  // At least one pixel a tick makes this two laps or more, so each sprite passes all four corners.
  // Positions are recorded after the move, so a starting corner counts only once the sprite has
  // come back to it.
  for (int tick = 0; tick < 2 * kPerimeter; ++tick) {
    MoveSprites(state);
    const auto at = Positions(state);
    for (int i = 0; i < 4; ++i)
      if (IsCorner(Along(at[i].x(), at[i].y()))) stops[i].insert({at[i].x(), at[i].y()});
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(stops[i], expected[i]) << "sprite " << i + 1;
}

TEST(DrawIntro0, DrawsTheStillScreen) {
  IntroState state;
  const QImage image = StillScreen(state);
  ASSERT_EQ(image.size(), QSize(960, 540));

  struct Pixel {
    int x, y;
    QColor colour;
  };
  // The points at 99,84 and 860,455 lie just outside the outer frame's opposite corners, so a
  // frame drawn one pixel too large fails.
  const Pixel pixels[] = {
      {0, 0, Qt::black},       {99, 84, Qt::black},     {860, 455, Qt::black},
      {959, 539, Qt::black},   {480, 60, Qt::black},    {100, 85, Qt::white},
      {105, 90, Qt::black},    {150, 130, kSilver},     {820, 400, kSilver},
      {190, 175, Qt::white},   {195, 180, Qt::black},   {480, 200, kSilver},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(image.pixelColor(p.x, p.y), p.colour) << p.x << "," << p.y;

  // Each text in its colour, on its own rows only, centred on x 480.
  struct Text {
    TColor colour;
    int top;
  };
  // Each text has a colour of its own, so scanning the whole image for that exact colour finds
  // that text alone. The 24-pixel rows end at 288, 318 and 348 and do not overlap.
  const Text texts[] = {{0x0000FF, 265}, {0xFF0000, 295}, {0x646400, 325}};
  for (const Text& t : texts) {
    const QColor colour = ToQColor(t.colour);
    int inside = 0, outside = 0, left = 960, right = -1;
    for (int y = 0; y < 540; ++y)
      for (int x = 0; x < 960; ++x) {
        if (image.pixelColor(x, y) != colour) continue;
        if (y >= t.top && y < t.top + 24) {
          ++inside;
          left = std::min(left, x);
          right = std::max(right, x);
        } else {
          ++outside;
        }
      }
    // Has to be checked along with the centring: with no pixel found, the starting bounds 960 and
    // -1 average 479.5, which would pass as centred.
    EXPECT_GT(inside, 20) << std::hex << t.colour;
    EXPECT_EQ(outside, 0) << std::hex << t.colour;
    EXPECT_NEAR((left + right) / 2.0, 480, 4) << std::hex << t.colour;
  }

  // The logo's opaque pixels at both places.
  const QImage logo = platform::LoadImageResource("Logo").convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(logo.size(), QSize(64, 64));
  for (QPoint at : {QPoint(220, 275), QPoint(675, 275)}) {
    int opaque = 0, differing = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const QRgb p = logo.pixel(x, y);
        // Partly transparent pixels blend with the background, so only fully opaque ones can be
        // compared directly.
        if (qAlpha(p) != 255) continue;
        ++opaque;
        if (image.pixel(at + QPoint(x, y)) != p) ++differing;
      }
    // Keeps the comparison from passing merely because the logo had hardly any opaque pixels to
    // compare.
    EXPECT_GT(opaque, 500);
    EXPECT_EQ(differing, 0) << at.x();
  }
}

TEST(DrawIntro0, ResetsTheState) {
  IntroState state;
  // Spoils the sprites, the tick count and the ring, and passes an image of the wrong size, so
  // that only a full reset can satisfy the checks below.
  state.x1 = 5, state.y3 = 7, state.x4 = 9, state.colourTick = 4;
  state.IntroLetterColours.fill(0x123456);
  QImage image(10, 10, QImage::Format_ARGB32);
  DrawIntro0(image, state, "d", "c", "v");
  EXPECT_EQ(image.size(), QSize(960, 540));
  const IntroState initial;
  EXPECT_EQ(Positions(state), Positions(initial));
  EXPECT_EQ(state.IntroLetterColours, kIntroLetterColours);
  EXPECT_EQ(state.colourTick, 0);
}

TEST(DrawIntro1, DrawsTheLettersInTheirFontColourAndPlace) {
  struct Case {
    QString name;
    std::vector<int> xs;
  };
  const Case cases[] = {
      {"VELLORY", {348, 387, 426, 465, 504, 543, 582}},
      {"ВЕЛРИ", {386, 426, 466, 506, 546}},
  };
  for (const Case& c : cases) {
    IntroState state;
    QImage drawn = StillScreen(state);
    QImage expected = drawn;
    DrawIntro1(drawn, state, c.name);
    {
      // The inner block ends the painter before the image is compared.
      QPainter p(&expected);
      p.setFont(IntroLetterFont(static_cast<int>(c.xs.size())));
      const int ascent = QFontMetrics(p.font()).ascent();
      for (size_t i = 0; i < c.xs.size(); ++i) {
        // Letters read the ring from the back: the first takes entry 13, the second entry 12.
        p.setPen(ToQColor(kIntroLetterColours[13 - i]));
        // drawText places the baseline, so the ascent is added to the cell's top at 200.
        p.drawText(c.xs[i], 200 + ascent, QString(c.name[static_cast<qsizetype>(i)]));
      }
    }
    EXPECT_EQ(drawn.copy(kInnerFrame), expected.copy(kInnerFrame)) << c.name.toStdString();
  }
}

TEST(DrawIntro1, AfterATurnEachLetterShowsThePreviousLettersColour) {
  IntroState state;
  QImage image = StillScreen(state);
  const std::vector<int> xs = IntroLetterX("VELLORY");
  std::map<int, std::vector<QRgb>> seen;
  // Letters are drawn before the ring turns, so the turn made in tick 11 first shows in tick 12,
  // and the one made in tick 21 shows in tick 22.
  for (int tick = 1; tick <= 22; ++tick) {
    DrawIntro1(image, state, "VELLORY");
    seen[tick] = LetterColours(image, xs);
  }
  const auto first = Rgb({0x000080, 0xFF8040, 0x808000, 0x008080, 0x00FF00, 0x800080, 0xFFFF00});
  // The first letter takes entry 1's old colour, now at the back of the ring.
  const auto second = Rgb({0x000080, 0x000080, 0xFF8040, 0x808000, 0x008080, 0x00FF00, 0x800080});
  const auto third = Rgb({0xFF0000, 0x000080, 0x000080, 0xFF8040, 0x808000, 0x008080, 0x00FF00});
  for (int tick = 1; tick <= 11; ++tick) EXPECT_EQ(seen[tick], first) << tick;
  for (int tick = 12; tick <= 21; ++tick) EXPECT_EQ(seen[tick], second) << tick;
  EXPECT_EQ(seen[22], third);
}

TEST(DrawIntro1, DrawingTheLettersAgainChangesNoPixelUntilTheRingTurns) {
  IntroState state;
  QImage image = StillScreen(state);
  DrawIntro1(image, state, "VELLORY");
  const QImage once = image.copy(kInnerFrame);
  // Smoothed edges would grow heavier if letters were painted over their old selves, so ten more
  // draws expose any build-up.
  for (int tick = 2; tick <= 11; ++tick) DrawIntro1(image, state, "VELLORY");
  EXPECT_EQ(image.copy(kInnerFrame), once);
}

TEST(DrawIntro1, DrawsTheSpritesOnSilverSquaresAndLeavesNoTrail) {
  IntroState state;
  QImage image = StillScreen(state);
  const QImage still = image;
  std::array<QImage, 4> onSilver;
  for (int i = 0; i < 4; ++i) {
    // Uses the screen's own format so that the image comparison is about pixels alone.
    onSilver[i] = QImage(60, 60, image.format());
    onSilver[i].fill(kSilver);
    QPainter p(&onSilver[i]);
    p.drawImage(0, 0, platform::LoadImageResource(platform::FrameName("GIntro", i + 1)));
  }
  for (int tick = 0; tick < 900; ++tick) {
    // Taken before the call, because DrawIntro1 paints the sprites where they are and then moves
    // them.
    const auto at = Positions(state);
    DrawIntro1(image, state, "VELLORY");
    if (tick % 150 != 0) continue;
    for (int i = 0; i < 4; ++i)
      ASSERT_EQ(image.copy(QRect(at[i], QSize(60, 60))), onSilver[i]) << i + 1 << " tick " << tick;
  }
  // Outside the squares of the last two positions the band is as the still
  // screen left it.
  int changed = 0;
  for (int y = 92; y < 448; ++y)
    for (int x = 107; x < 853; ++x) {
      const QPoint p(x, y);
      if (kInnerFrame.contains(p)) continue;
      bool underSprite = false;
      // The state is already one move ahead of the last square drawn, which is at most two pixels
      // away. A margin of two on every side of the 60-pixel square covers both.
      for (QPoint s : Positions(state))
        if (QRect(s - QPoint(2, 2), QSize(64, 64)).contains(p)) underSprite = true;
      if (!underSprite && image.pixel(p) != still.pixel(p)) ++changed;
    }
  EXPECT_EQ(changed, 0);
}

TEST(DrawIntro1, OtherLengthsAndANullImage) {
  {
    IntroState state;
    QImage image = StillScreen(state);
    const QImage still = image;
    DrawIntro1(image, state, "ABCDEFGHJKL");  // 11 letters: not laid out
    EXPECT_EQ(image.copy(kInnerFrame), still.copy(kInnerFrame));
    // The tick advances even though no letter was drawn.
    EXPECT_EQ(state.colourTick, 1);
  }
  {
    IntroState state;
    QImage image = StillScreen(state);
    DrawIntro1(image, state, "ABC");  // the seven-letter metrics
    // Three letters start at 424 and step by 39, and take ring entries 13, 12 and 11.
    const auto colours = LetterColours(image, {424, 463, 502});
    EXPECT_EQ(colours, Rgb({0x000080, 0xFF8040, 0x808000}));
  }
  {
    IntroState state;
    QImage none;
    // A null image gets no painting, yet the colour tick and the sprites move on as usual.
    DrawIntro1(none, state, "VELLORY");
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(state.colourTick, 1);
    EXPECT_EQ(state.x1, 118);
  }
}
