// Sprites and the frame compositor on real pixels.
#include <gtest/gtest.h>

#include <QPainter>
#include <vector>

#include "support/quiet_random.h"
#include "game/compositor.h"
#include "game/gameassets.h"
#include "game/rules.h"
#include "platform/core/random.h"

using namespace vellory;

namespace {

// A sprite with every kind of pixel: opaque, half transparent, invisible.
QImage Mixed() {
  QImage img(6, 3, QImage::Format_ARGB32);
  const QRgb row[6] = {qRgba(200, 10, 10, 255), qRgba(0, 0, 0, 0),      qRgba(10, 200, 10, 128),
                       qRgba(10, 10, 200, 255), qRgba(90, 90, 90, 1),   qRgba(0, 0, 0, 0)};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) img.setPixel(x, y, row[x]);
  return img;
}

// The colour depends on the position, so a sprite blended over the wrong pixel gives a wrong
// result. The pixels are opaque.
QImage Backdrop(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 20 % 256, y * 40 % 256, 77));
  return img;
}

// Returns the largest gap in red, green or blue; alpha is not compared. b must be at least as
// large as a.
int MaxChannelDifference(const QImage& a, const QImage& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q))});
    }
  return worst;
}

// Rows and columns unlike each other, with holes and soft edges at varying
// places: a sprite that mixed up whose pixels belong to which run would show.
QImage Patchy(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Pixel (5, 1) is a hole, since 5 + 2 = 7; pixel (1, 1) gets alpha 90, since 1 % 5 = 1; the
      // rest are opaque.
      const int a = (x + 2 * y) % 7 == 0 ? 0 : (x * y) % 5 == 1 ? 90 : 255;
      img.setPixel(x, y, qRgba(x * 13 % 256, y * 29 % 256, (x + y) * 7 % 256, a));
    }
  return img;
}

}  // namespace

// QPainter's default source-over drawing is the reference. The places push the sprite over each
// edge and over corners, and (20, 20) puts it wholly outside its 10 by 6 frame.
TEST(Sprite, BlendsLikeSourceOverAndClipsAtEveryEdge) {
  struct Place {
    int x, y;
  };
  const struct {
    QImage picture;
    QSize frame;
    std::vector<Place> places;
  } cases[] = {
      {Mixed(), {10, 6}, {{2, 2}, {-3, 1}, {7, -1}, {-5, -2}, {9, 4}, {20, 20}}},
      {Patchy(23, 17), {32, 24}, {{3, 2}, {-7, 4}, {20, -5}, {-4, -9}, {25, 12}}},
  };
  for (const auto& c : cases) {
    const Sprite sprite(c.picture);
    for (const Place& at : c.places) {
      // The two images share pixels only until one is written to; QImage then separates them, so
      // both start from the same backdrop.
      QImage ours = Backdrop(c.frame.width(), c.frame.height()), reference = ours;
      sprite.DrawOn(ours, at.x, at.y);
      QPainter p(&reference);
      p.drawImage(at.x, at.y, c.picture);
      p.end();
      // One step per channel is allowed because the two blends may round differently.
      EXPECT_LE(MaxChannelDifference(ours, reference), 1) << c.picture.width() << ": " << at.x << "," << at.y;
    }
  }
}

TEST(Sprite, KeepsOnlyTheVisiblePixelsAndGivesThePictureBack) {
  const QImage picture = Patchy(23, 17);
  // The comparison is made in premultiplied form, where a pixel of alpha 0 loses its colour.
  // Patchy's holes do carry colour, so the original format would not compare equal.
  EXPECT_EQ(Sprite(picture).image(), picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  // A full-frame overlay with a small visible patch holds that patch and its
  // run table, not the 2 MB frame.
  QImage overlay(960, 540, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so the overlay must be cleared before the patch is drawn.
  overlay.fill(Qt::transparent);
  // The temporary painter ends with this statement, so the overlay is finished before the sprite
  // reads it.
  QPainter(&overlay).drawImage(100, 300, picture);
  const Sprite sprite(overlay);
  // The limit is 6256 bytes, 16 for each pixel of the patch; the whole frame at 4 bytes a pixel
  // takes 2073600.
  EXPECT_LT(sprite.BytesHeld(), 16u * 23 * 17);
  EXPECT_EQ(sprite.image(), overlay.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

TEST(Sprite, InvisiblePixelsLeaveTheFrameAlone) {
  QImage frame = Backdrop(6, 3);
  const QImage before = frame;
  Sprite(Mixed()).DrawOn(frame, 0, 0);
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(frame.pixel(1, y), before.pixel(1, y));
    EXPECT_EQ(frame.pixel(5, y), before.pixel(5, y));
    EXPECT_EQ(frame.pixel(0, y), qRgb(200, 10, 10));
  }
}

class CompositorTest : public ::testing::Test {
 protected:
  // The pictures are loaded once and shared by the whole suite, so a test must not change them.
  static void SetUpTestSuite() {
    assets = new GameAssets;
    ASSERT_TRUE(assets->LoadSprites());
    ASSERT_TRUE(assets->LoadBackgrounds());
  }
  static void TearDownTestSuite() { delete assets; }
  static GameAssets* assets;
};
GameAssets* CompositorTest::assets = nullptr;

TEST_F(CompositorTest, EveryKindHasItsFramesInOrder) {
  // Kinds count from 1, so entry 0 is a filler. The list needs an entry for each kind up to
  // kTargetKinds, or the loop reads past its end.
  const int counts[] = {0, 26, 26, 9, 9, 7, 14, 14, 8, 11, 26, 26, 4, 9, 14};
  for (int k = 1; k <= kTargetKinds; ++k) EXPECT_EQ(assets->Targets[k].size(), size_t(counts[k])) << k;
  // The frame order is not numeric: this list begins with 107 and ends with 105, so sorting the
  // names would break it.
  EXPECT_EQ(TargetFrameNames(6).front(), "GFish107");
  EXPECT_EQ(TargetFrameNames(6).back(), "GFish105");
  EXPECT_EQ(TargetFrameNames(7).front(), "GFish57");
  EXPECT_EQ(TargetFrameNames(7).back(), "GFish55");
  for (int k : {6, 7})
    for (const auto& n : TargetFrameNames(k)) EXPECT_NE(n.substr(n.size() - 1), "6") << n;
  EXPECT_EQ(assets->Explosion.size(), 29u);
  EXPECT_EQ(assets->Layer.size(), 25u);
}

TEST_F(CompositorTest, SamplesReadTheComposedFrame) {
  SceneCompositor c(*assets);
  c.DrawBackground();
  // The mask drops the alpha byte, as Sample returns the colour alone.
  EXPECT_EQ(c.Sample(100, 100), assets->Background.pixel(100, 100) & 0xFFFFFFu);
  for (auto [x, y] : {std::pair{960, 10}, {10, 540}, {-1, 0}, {976, 556}}) EXPECT_EQ(c.Sample(x, y), kNoColour);
}

TEST_F(CompositorTest, ShownFrameCarriesScoreAndClockButTheFrameDoesNot) {
  SceneCompositor c(*assets);
  c.DrawBackground();
  c.Show();
  // A deep copy, so later drawing into the compositor's frame cannot change the picture it is
  // compared with.
  const QImage frameBefore = c.FrameBitmap().copy();
  c.DrawScoreAndTime(1234, 7);
  EXPECT_EQ(c.FrameBitmap(), frameBefore);
  EXPECT_NE(c.GamePicture(), frameBefore);
  // Digits land on their places: the score's first digit at 270, the clock's single one at 185.
  auto changed = [&](int x0) {
    for (int y = 5; y < 45; ++y)
      for (int x = x0; x < x0 + 30; ++x)
        if (c.GamePicture().pixel(x, y) != frameBefore.pixel(x, y)) return true;
    return false;
  };
  EXPECT_TRUE(changed(270));
  EXPECT_TRUE(changed(360));
  EXPECT_TRUE(changed(185));
  // The score's fourth digit starts at 360 and its 30 columns end at 389, so nothing may change
  // from 400 on.
  EXPECT_FALSE(changed(400));
}

TEST_F(CompositorTest, AShotTouchesATargetOnlyWhereItIsOpaque) {
  // A small gull flying right, alone on screen; shots through each of its pixels.
  SceneCompositor c(*assets);
  const Sprite& gull = assets->Targets[1][0];
  const QImage& pixels = gull.image();
  int touchedOpaque = 0, touchedClear = 0;
  // Every third row and column is tried, which keeps the number of full frames run small.
  for (int y = 0; y < gull.height(); y += 3)
    for (int x = 0; x < gull.width(); x += 3) {
      // Each shot gets a fresh state, so an effect from an earlier hit cannot count again.
      GameState g;
      ResetForNewGame(g);
      g.Slots[1] = TargetSlot{true, 1, 400, 100, 2, 0};  // tick 2: no movement this frame
      // The gull's corner is at (400, 100), so its pixel (3, 6) is shot at (403, 106).
      g.ShotX = 400 + x;
      g.ShotY = 100 + y;
      // Never spawns anything else.
      vellory::testing::QuietRandom quiet;
      RunFrame(g, c, quiet, {}, 4);
      // The effect has the same index as the target's slot, here 1.
      const bool touched = g.Effects[1].active;
      if (qAlpha(pixels.pixel(x, y)) == 0) touchedClear += touched;
      else if (qAlpha(pixels.pixel(x, y)) == 255) touchedOpaque += touched;
    }
  EXPECT_EQ(touchedClear, 0);
  // Guards the check above, which would also pass if no shot ever hit. Half-transparent pixels are
  // counted on neither side.
  EXPECT_GT(touchedOpaque, 0);
}
