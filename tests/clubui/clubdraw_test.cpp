// The club pages' shared drawing: gradient rows, faces and ratings.
#include <gtest/gtest.h>

#include <QPainter>

#include "clubui/clubdraw.h"
#include "platform/assets/resources.h"

using namespace vellory;

TEST(ClubDrawing, RatingsHaveThreeDecimalsAndAComma) {
  struct Case {
    double rating;
    const char* text;
  };
  const Case cases[] = {{12.3456, "12,346"}, {7, "7,000"},       {0.5, "0,500"},     {1250.75, "1250,750"},
                        {1205, "1205,000"},  {885.1, "885,100"}, {0.0004, "0,000"}, {-2.25, "-2,250"},
                        {0.0125, "0,012"}};  // halves to even
  for (const Case& c : cases) EXPECT_EQ(FormatRating(c.rating), c.text) << c.rating;
}

TEST(ClubDrawing, GradientRunsFromTheTopColourToTheBottomOne) {
  QImage page(4, 6, QImage::Format_RGB32);
  page.fill(Qt::black);
  {
    QPainter p(&page);
    FillVerticalGradient(p, 1, 1, 3, 6, QColor(100, 100, 255), QColor(100, 255, 255));
  }
  // Five rows, h = 4: green 100, 138.75, 177.5, 216.25, 255 rounded halves to even.
  const int greens[] = {100, 139, 178, 216, 255};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(page.pixel(1, 1 + i), qRgb(100, greens[i], 255)) << i;
    EXPECT_EQ(page.pixel(2, 1 + i), qRgb(100, greens[i], 255)) << i;
  }
  EXPECT_EQ(page.pixel(0, 3), qRgb(0, 0, 0));  // left of the band
  EXPECT_EQ(page.pixel(3, 3), qRgb(0, 0, 0));  // right is exclusive
  EXPECT_EQ(page.pixel(1, 0), qRgb(0, 0, 0));

  // A band of one row: the top colour, no division by zero.
  QImage row(2, 1, QImage::Format_RGB32);
  row.fill(Qt::black);
  {
    QPainter p(&row);
    FillVerticalGradient(p, 0, 0, 2, 1, QColor(255, 100, 100), Qt::white);
  }
  EXPECT_EQ(row.pixel(0, 0), qRgb(255, 100, 100));
}

TEST(ClubDrawing, FacesByTheSexLetter) {
  auto drawn = [](const QString& sex) {
    QImage canvas(16, 16, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    DrawSexIcon(sex, 0, 0, p);
    p.end();
    return canvas;
  };
  auto face = [](const char* name) {
    return platform::LoadImageResource(name).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  };
  EXPECT_EQ(drawn("M"), face("FaceMan16"));
  EXPECT_EQ(drawn("W"), face("FaceWoman16"));
  EXPECT_EQ(drawn("#"), face("FaceWoman16"));  // anything but "M"
  EXPECT_NE(face("FaceMan16"), face("FaceWoman16"));
}
