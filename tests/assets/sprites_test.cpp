// The built hit explosion, running deer and crosshair cursor, read back as the
// game reads them: the blast must fill its frame early and be gone by its end
// with smoke that has no dark outline; the deer must fit inside its frames;
// the crosshair must aim where shots land and read on light and dark ground.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QString>
#include <algorithm>
#include <optional>

#include "platform/assets/cursorfile.h"
#include "platform/assets/resources.h"

using vellory::platform::ResourceBytes;

namespace {

QImage Frame(const char* stem, int n) {
  const std::string name = std::string(stem) + std::to_string(n);
  return QImage::fromData(ResourceBytes(name)).convertToFormat(QImage::Format_ARGB32);
}

bool Opaque(QRgb c) { return qAlpha(c) >= 128; }
int Luma(QRgb c) { return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000; }

double OpaqueShare(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += Opaque(img.pixel(x, y));
  return double(n) / (img.width() * img.height());
}

constexpr int kExplosionFrames = 29;

TEST(Explosion, FillsMostOfItsFrameEarlyAndIsGoneAtTheEnd) {
  std::vector<double> share;
  for (int n = 1; n <= kExplosionFrames; ++n) {
    const QImage f = Frame("GBax", n);
    ASSERT_EQ(f.size(), QSize(64, 64)) << n;
    share.push_back(OpaqueShare(f));
  }
  for (int n = 4; n <= 10; ++n) EXPECT_GT(share[n - 1], 0.40) << "frame " << n;
  // The smoke thins out over the second half and has all but vanished at the end.
  EXPECT_LT(share[20 - 1], 0.6 * *std::max_element(share.begin(), share.begin() + 10));
  for (int n = 27; n <= kExplosionFrames; ++n) EXPECT_LT(share[n - 1], 0.03) << "frame " << n;
}

TEST(Explosion, SmokeHasNoDarkOutline) {
  // Once the fire is out, no edge pixel of the smoke is near-black: the
  // puffs end in their own soft tones, not in an ink line.
  for (int n = 16; n <= kExplosionFrames; ++n) {
    const QImage f = Frame("GBax", n);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        if (!Opaque(f.pixel(x, y))) continue;
        const bool edge = x == 0 || y == 0 || x == 63 || y == 63 || !Opaque(f.pixel(x - 1, y)) ||
                          !Opaque(f.pixel(x + 1, y)) || !Opaque(f.pixel(x, y - 1)) || !Opaque(f.pixel(x, y + 1));
        if (edge) {
          ASSERT_GT(Luma(f.pixel(x, y)), 90) << "frame " << n << " at " << x << "," << y;
        }
      }
  }
}

TEST(Deer, EveryFrameFitsInsideItsPicture) {
  // A figure cut by its picture's edge shows a hard straight line on screen.
  for (int n = 1; n <= 9; ++n) {
    const QImage f = Frame("GAnti1", n);
    ASSERT_EQ(f.size(), QSize(75, 50)) << n;
    for (int x = 0; x < f.width(); ++x) {
      EXPECT_FALSE(Opaque(f.pixel(x, 0))) << "frame " << n << " top at " << x;
      EXPECT_FALSE(Opaque(f.pixel(x, f.height() - 1))) << "frame " << n << " bottom at " << x;
    }
    for (int y = 0; y < f.height(); ++y) {
      EXPECT_FALSE(Opaque(f.pixel(0, y))) << "frame " << n << " left at " << y;
      EXPECT_FALSE(Opaque(f.pixel(f.width() - 1, y))) << "frame " << n << " right at " << y;
    }
  }
}

class Crosshair : public ::testing::Test {
 protected:
  static constexpr int kAim = 16;  // shots land this far right of and below the hot spot

  void SetUp() override {
    QFile f(VELLORY_PROGRAM_DIR "/Vellory.cur");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto picture = vellory::platform::ReadCursorData(f.readAll());
    ASSERT_TRUE(picture.has_value());
    image = picture->image.convertToFormat(QImage::Format_ARGB32);
    hot = picture->hotSpot;
    ASSERT_EQ(image.size(), QSize(32, 32));
  }

  QPoint Aim() const { return hot + QPoint(kAim, kAim); }

  QImage image;
  QPoint hot;
};

TEST_F(Crosshair, AimsWhereShotsLand) {
  EXPECT_EQ(hot, QPoint(0, 0));
  // The pixel under the shot is the red dot, not a line colour.
  const QRgb dot = image.pixel(Aim());
  EXPECT_EQ(qAlpha(dot), 255);
  EXPECT_GT(qRed(dot) - qGreen(dot), 100);
  // The cross is centred on that pixel: its shape mirrors about it both ways.
  const QPoint a = Aim();
  for (int dy = -15; dy <= 15; ++dy)
    for (int dx = 1; dx <= 15; ++dx) {
      ASSERT_EQ(Opaque(image.pixel(a.x() + dx, a.y() + dy)), Opaque(image.pixel(a.x() - dx, a.y() + dy)))
          << dx << "," << dy;
      ASSERT_EQ(Opaque(image.pixel(a.x() + dy, a.y() + dx)), Opaque(image.pixel(a.x() + dy, a.y() - dx)))
          << dy << "," << dx;
    }
}

TEST_F(Crosshair, EveryArmHasALightCoreAndADarkEdge) {
  // Light lines alone vanish on the bright sky and dark ones in the forest:
  // each arm, taken across its width, shows both.
  const QPoint a = Aim();
  const struct { QPoint along, across; } arms[] = {
      {{-1, 0}, {0, 1}}, {{1, 0}, {0, 1}}, {{0, -1}, {1, 0}}, {{0, 1}, {1, 0}}};
  for (const auto& arm : arms) {
    const QPoint mid = a + arm.along * 14;  // outside the ring
    int darkest = 255, lightest = 0;
    for (int k = -2; k <= 2; ++k) {
      const QRgb c = image.pixel(mid + arm.across * k);
      if (!Opaque(c)) continue;
      darkest = std::min(darkest, Luma(c));
      lightest = std::max(lightest, Luma(c));
    }
    EXPECT_LT(darkest, 80) << arm.along.x() << "," << arm.along.y();
    EXPECT_GT(lightest, 200) << arm.along.x() << "," << arm.along.y();
  }
}

}  // namespace
