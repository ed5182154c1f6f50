#include <gtest/gtest.h>

#include "controls/labelgeometry.h"

using namespace vellory;

TEST(LabelGeometry, ReferenceAngle) {
  struct Case { int angle, p; };
  const Case cases[] = {{0, 0},    {1, 1},     {45, 45},   {90, 90},   {91, 89},  {120, 60},
                        {180, 0},  {-1, 1},    {-30, 30},  {-90, 90},  {-91, 89}, {-120, 60},
                        {-180, 0}};
  for (const Case& c : cases) EXPECT_EQ(ReferenceAngle(c.angle), c.p) << c.angle;
}

TEST(LabelGeometry, ExactSinesAndCosines) {
  EXPECT_EQ(SinDeg(30), 0.5);
  EXPECT_EQ(CosDeg(60), 0.5);
  EXPECT_EQ(SinDeg(-30), -0.5);
  EXPECT_EQ(CosDeg(90), 0.0);
  EXPECT_EQ(SinDeg(180), 0.0);
  EXPECT_EQ(SinDeg(45), CosDeg(45));
  EXPECT_NEAR(SinDeg(17), 0.2923717, 1e-7);
}

TEST(LabelGeometry, RotatedBox) {
  // 90 degrees either way swaps width and height; 180 keeps them.
  EXPECT_EQ(RotatedBoxSize(90, 120, 40), QSize(40, 120));
  EXPECT_EQ(RotatedBoxSize(-90, 120, 40), QSize(40, 120));
  EXPECT_EQ(RotatedBoxSize(180, 120, 40), QSize(120, 40));
  EXPECT_EQ(RotatedBoxSize(-180, 120, 40), QSize(120, 40));
  // 30: cos 30 * 100 + 0.5 * 20 = 96.6, 0.5 * 100 + cos 30 * 20 = 67.3.
  EXPECT_EQ(RotatedBoxSize(30, 100, 20), QSize(97, 67));
  EXPECT_EQ(RotatedBoxSize(150, 100, 20), QSize(97, 67));
  EXPECT_EQ(RotatedBoxSize(-30, 100, 20), QSize(97, 67));
  EXPECT_EQ(RotatedBoxSize(-150, 100, 20), QSize(97, 67));
  EXPECT_EQ(RotatedBoxSize(60, 100, 20), QSize(67, 97));
}

TEST(LabelGeometry, UnrotatedOriginByAlignment) {
  // A centred caption in a 210-pixel label starts at round((210 - tw - 4) / 2).
  EXPECT_EQ(TextOrigin(0, QCenter, {210, 50}, 101, 105, 44), QPoint(52, 0));  // 52.5
  EXPECT_EQ(TextOrigin(0, QCenter, {210, 50}, 103, 107, 44), QPoint(52, 0));  // 51.5
  EXPECT_EQ(TextOrigin(0, QCenter, {210, 50}, 100, 104, 44), QPoint(53, 0));
  EXPECT_EQ(TextOrigin(0, QLeft, {210, 50}, 101, 105, 44), QPoint(0, 0));
  EXPECT_EQ(TextOrigin(0, QRight, {210, 50}, 101, 105, 44), QPoint(105, 0));
}

TEST(LabelGeometry, RotatedOriginByAngleRange) {
  const int w = 101, h = 41;
  struct Case { int angle; QPoint origin; };
  const QSize b30 = RotatedBoxSize(30, w, h);
  const QSize b150 = RotatedBoxSize(150, w, h);
  const QSize b120 = RotatedBoxSize(-120, w, h);
  const Case cases[] = {
      {90, {0, w}},                     // starts at (0, w)
      {30, {0, 50}},                    // sin 30 * 101 = 50.5 -> 50
      {1, {0, 2}},                      // sin 1 * 101 = 1.76
      {150, {87, b150.height()}},       // cos 30 * 101 = 87.47
      {180, {w, h}},
      {-30, {20, 0}},                   // sin 30 * 41 = 20.5 -> 20
      {-90, {h, 0}},
      {-120, {b120.width(), 20}},       // cos 60 * 41 = 20.5 -> 20
      {-180, {w, h}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextOrigin(c.angle, QCenter, RotatedBoxSize(c.angle, w, h), w - 4, w, h), c.origin)
        << c.angle;
  EXPECT_EQ(b30, QSize(108, 86));
  // Halves go to even: 103 / 2 = 51.5 -> 52.
  EXPECT_EQ(TextOrigin(30, QLeft, RotatedBoxSize(30, 103, h), 99, 103, h), QPoint(0, 52));
}

TEST(LabelColours, EmbossCopies) {
  EXPECT_EQ(EmbossLight(qRgb(0xFF, 0xFF, 0x00)), qRgb(0xFF, 0xFF, 0xCC));
  EXPECT_EQ(EmbossDark(qRgb(0xFF, 0xFF, 0x00)), qRgb(0x80, 0x80, 0x00));
  // Grey: 127 * 0.8 + 128 = 229.6.
  EXPECT_EQ(EmbossLight(qRgb(0x80, 0x80, 0x80)), qRgb(0xE6, 0xE6, 0xE6));
  EXPECT_EQ(EmbossDark(qRgb(0x80, 0x80, 0x80)), qRgb(0x40, 0x40, 0x40));
  // Halves to even: 129 / 2 = 64.5 -> 64, 131 / 2 = 65.5 -> 66.
  EXPECT_EQ(EmbossDark(qRgb(0x81, 0x83, 0x01)), qRgb(64, 66, 0));
  EXPECT_EQ(qAlpha(EmbossDark(qRgba(10, 10, 10, 99))), 99);
}

TEST(LabelColours, VerticalGradient) {
  EXPECT_EQ(VerticalGradientChannel(200, 40, 0, 50), 200);
  EXPECT_EQ(VerticalGradientChannel(200, 40, 50, 50), 40);
  EXPECT_EQ(VerticalGradientChannel(200, 40, 25, 50), 120);
  EXPECT_EQ(VerticalGradientChannel(255, 0, 1, 2), 128);  // 127.5
  EXPECT_EQ(VerticalGradientChannel(1, 0, 1, 2), 0);      // 0.5
  EXPECT_EQ(VerticalGradientChannel(3, 0, 1, 2), 2);      // 1.5
  EXPECT_EQ(VerticalGradientChannel(0, 255, 1, 3), 85);
  EXPECT_EQ(VerticalGradientColour(qRgba(255, 0, 100, 77), qRgb(0, 255, 100), 1, 4),
            qRgba(191, 64, 100, 77));  // 191.25, 63.75
}

TEST(AngledGradient, StartCornerByAngle) {
  using C = GradientCorner;
  struct Case { int angleGrad; C corner; int theta; };
  const Case cases[] = {
      {1, C::TopLeft, 1},         {45, C::TopLeft, 45},       {89, C::TopLeft, 89},
      {91, C::TopRight, 89},      {135, C::TopRight, 45},     {179, C::TopRight, 1},
      {-179, C::BottomRight, 1},  {-135, C::BottomRight, 45}, {-91, C::BottomRight, 89},
      {-89, C::BottomLeft, 89},   {-30, C::BottomLeft, 30},   {-1, C::BottomLeft, 1},
  };
  for (const Case& c : cases) {
    const auto start = AngledStartFor(c.angleGrad);
    ASSERT_TRUE(start.has_value()) << c.angleGrad;
    EXPECT_EQ(start->corner, c.corner) << c.angleGrad;
    EXPECT_EQ(start->theta, c.theta) << c.angleGrad;
  }
  for (int none : {0, 90, -90, 180, -180}) EXPECT_FALSE(AngledStartFor(none).has_value()) << none;
}

TEST(AngledGradient, BandCountAndLines) {
  // L = (10 + 10 / tan 45) / cos 45 = 28.28: 28 bands of length 1.
  const AngledGradient small(10, 10, GradientCorner::TopLeft, 45);
  ASSERT_EQ(small.Bands(), 28);
  const int a[] = {1, 1, 2, 3, 4, 4, 5, 6, 6, 7};  // round(k * cos 45)
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(small.A(k), a[k - 1]) << k;
    EXPECT_EQ(small.B(k), a[k - 1]) << k;  // tan 45 = 1
  }
  // L = (400 + 100 / tan 30) / cos 30 = 661.9: capped at 256 bands of L / 256.
  const AngledGradient wide(400, 100, GradientCorner::TopLeft, 30);
  ASSERT_EQ(wide.Bands(), 256);
  EXPECT_EQ(wide.A(1), 2);     // 2.586 * cos 30 = 2.24
  EXPECT_EQ(wide.B(1), 1);     // 2 * tan 30 = 1.15
  EXPECT_EQ(wide.A(256), 573);  // the last line passes the far corner: 400 + 100 / tan 30
  EXPECT_EQ(wide.B(256), 331);
}

TEST(AngledGradient, BandsOfTheFourCorners) {
  const int W = 37, H = 23;
  const AngledGradient tl(W, H, GradientCorner::TopLeft, 35);
  const AngledGradient tr(W, H, GradientCorner::TopRight, 35);
  const AngledGradient br(W, H, GradientCorner::BottomRight, 35);
  const AngledGradient bl(W, H, GradientCorner::BottomLeft, 35);
  const int n = tl.Bands();
  ASSERT_GT(n, 2);
  // Each start corner's pixel is in the first band, the opposite corner's in
  // one of the last (the last line passes beyond the far pixel).
  EXPECT_EQ(tl.BandOf(0, 0), 0);
  EXPECT_EQ(tr.BandOf(W - 1, 0), 0);
  EXPECT_EQ(br.BandOf(W - 1, H - 1), 0);
  EXPECT_EQ(bl.BandOf(0, H - 1), 0);
  EXPECT_GE(tl.BandOf(W - 1, H - 1), n - 4);
  EXPECT_GE(br.BandOf(0, 0), n - 4);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // The top corners mirror each other, and so do the bottom ones.
      EXPECT_EQ(tl.BandOf(x, y), tr.BandOf(W - 1 - x, y)) << x << "," << y;
      EXPECT_EQ(bl.BandOf(x, y), br.BandOf(W - 1 - x, y)) << x << "," << y;
      // Bands grow away from the corner.
      if (x > 0) {
        EXPECT_GE(tl.BandOf(x, y), tl.BandOf(x - 1, y));
      }
      if (y > 0) {
        EXPECT_GE(tl.BandOf(x, y), tl.BandOf(x, y - 1));
      }
      // Top and bottom starts agree except on the lines themselves.
      const int top = tl.BandOf(x, y), bottom = bl.BandOf(x, H - 1 - y);
      EXPECT_TRUE(top == bottom || top > bottom) << x << "," << y;
    }
}

TEST(AngledGradient, PixelsOnALineGoLaterFromTheTopEarlierFromTheBottom) {
  // 45 degrees over 10 x 10: line k is x + y = a_k with a = 1, 1, 2, 3, 4, ...
  const AngledGradient tl(10, 10, GradientCorner::TopLeft, 45);
  const AngledGradient bl(10, 10, GradientCorner::BottomLeft, 45);
  const AngledGradient tr(10, 10, GradientCorner::TopRight, 45);
  const AngledGradient br(10, 10, GradientCorner::BottomRight, 45);
  // (1, 0) from the corner lies on lines 1 and 2 (a = 1): from the top it
  // belongs to band 3 (u = 2), from the bottom to band 1 (u = 0).
  EXPECT_EQ(tl.BandOf(1, 0), 2);
  EXPECT_EQ(tr.BandOf(8, 0), 2);
  EXPECT_EQ(bl.BandOf(1, 9), 0);
  EXPECT_EQ(br.BandOf(8, 9), 0);
  // (2, 1) lies on line 4 (a = 3): top -> band 5, bottom -> band 4.
  EXPECT_EQ(tl.BandOf(2, 1), 4);
  EXPECT_EQ(bl.BandOf(2, 8), 3);
  // (1, 1) lies on line 3 (a = 2): top -> band 4, bottom -> band 3.
  EXPECT_EQ(tl.BandOf(1, 1), 3);
  EXPECT_EQ(bl.BandOf(1, 8), 2);
  // Off the lines both agree: (0, 0) is before line 1.
  EXPECT_EQ(tl.BandOf(0, 0), bl.BandOf(0, 9));
}

TEST(AngledGradient, BandColoursRoundLikeMulDiv) {
  // 1 x 1 at 45 degrees: L = 2.83, three bands.
  const AngledGradient g(1, 1, GradientCorner::TopLeft, 45);
  ASSERT_EQ(g.Bands(), 3);
  const QRgb v = qRgb(253, 0, 100), e = qRgb(0, 255, 100);
  EXPECT_EQ(g.BandColour(v, e, 0), v);
  EXPECT_EQ(g.BandColour(v, e, 2), e);
  // 253 - 126.5 -> 253 - 127 (away from zero); 0 + 127.5 -> 128.
  EXPECT_EQ(g.BandColour(v, e, 1), qRgb(126, 128, 100));
  EXPECT_EQ(qAlpha(g.BandColour(qRgba(10, 10, 10, 40), e, 1)), 40);
}
