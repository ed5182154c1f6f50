#include "textcontrast.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace vellory::contrast {
namespace {

TEST(ContrastRatio, FollowsTheLuminanceFormula) {
  EXPECT_NEAR(ContrastRatio(qRgb(0, 0, 0), qRgb(255, 255, 255)), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(qRgb(90, 140, 30), qRgb(90, 140, 30)), 1.0, 1e-9);
  EXPECT_NEAR(Luminance(qRgb(255, 128, 64)), 0.3707, 5e-4);  // the game's orange
  // Order does not matter.
  EXPECT_DOUBLE_EQ(ContrastRatio(qRgb(255, 255, 0), qRgb(20, 40, 90)),
                   ContrastRatio(qRgb(20, 40, 90), qRgb(255, 255, 0)));
}

// A 300x60 backdrop, dark on the left and pale on the right, with a grey
// panel in the middle; a window draws texts and an icon over it.
class TextOverBackdrop : public ::testing::Test {
 protected:
  static constexpr QRgb kDark = qRgb(25, 35, 70), kPale = qRgb(225, 220, 200), kPanel = qRgb(128, 128, 128),
                        kOrange = qRgb(255, 128, 64), kRed = qRgb(200, 0, 0);

  static QImage Backdrop() {
    QImage b(300, 60, QImage::Format_RGB32);
    QPainter p(&b);
    p.fillRect(0, 0, 150, 60, QColor(kDark));
    p.fillRect(150, 0, 150, 60, QColor(kPale));
    return b;
  }

  // The window's own drawing over a backdrop.
  static QImage Window(const QImage& backdrop) {
    QImage w = backdrop.copy();
    QPainter p(&w);
    p.fillRect(100, 0, 100, 60, QColor(kPanel));
    QFont font("DejaVu Sans");
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(kOrange));
    p.drawText(QRect(5, 0, 90, 30), Qt::AlignLeft, "Good");   // over the dark part
    p.drawText(QRect(205, 0, 90, 30), Qt::AlignLeft, "Good"); // over the pale part
    p.drawText(QRect(105, 0, 90, 30), Qt::AlignLeft, "Good"); // on the panel
    p.fillRect(10, 40, 15, 15, QColor(kRed));                 // an icon, not text
    return w;
  }

  std::vector<TextReading> Read(const std::vector<TextArea>& areas) {
    return MeasureTexts(Window(Backdrop()), Window(StandInBackdrop(Backdrop())), areas);
  }
};

TEST_F(TextOverBackdrop, ReadsTextAgainstTheBackdropBesideIt) {
  // Glyph edges blend into the backdrop: the reading is a little below the
  // pure colours' ratio, never above it.
  const auto dark = Read({{"dark", QRect(0, 0, 100, 30), {}}});
  ASSERT_EQ(dark.size(), 1u);
  EXPECT_LE(dark[0].ratio, ContrastRatio(kOrange, kDark) + 1e-9);
  EXPECT_GT(dark[0].ratio, 0.95 * ContrastRatio(kOrange, kDark));
  EXPECT_EQ(dark[0].colour, kOrange);
  EXPECT_TRUE(QRect(0, 0, 100, 30).contains(dark[0].box));

  const auto pale = Read({{"pale", QRect(200, 0, 100, 30), {}}});
  ASSERT_EQ(pale.size(), 1u);
  EXPECT_NEAR(pale[0].ratio, ContrastRatio(kOrange, kPale), 0.05 * ContrastRatio(kOrange, kPale));
  EXPECT_LT(pale[0].ratio, 3.0);
}

TEST_F(TextOverBackdrop, TextOnAPanelIsNotOverTheBackdrop) {
  // The panel's own edge touches the backdrop, the text inside it does not.
  EXPECT_TRUE(Read({{"panel", QRect(104, 0, 92, 30), {}}}).empty());
}

TEST_F(TextOverBackdrop, PicturesCountOnlyTheirTextColours) {
  // The area holds the text and the red icon: only orange is read.
  const auto readings = Read({{"picture", QRect(0, 0, 100, 60), {kOrange}}});
  ASSERT_EQ(readings.size(), 1u);
  EXPECT_EQ(readings[0].colour, kOrange);
  EXPECT_LT(readings[0].box.bottom(), 40);
  // Without the filter the icon counts as text of its own colour.
  const auto all = Read({{"label", QRect(0, 35, 100, 25), {}}});
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].colour, kRed);
}

TEST_F(TextOverBackdrop, OutlinedTextReadsAgainstItsOutline) {
  // Orange over the pale part, ringed by a dark outline 3 pixels wide.
  constexpr QRgb kOutline = qRgb(48, 24, 8);
  auto window = [](const QImage& backdrop) {
    QImage w = backdrop.copy();
    QPainter p(&w);
    QFont font("DejaVu Sans");
    font.setPixelSize(22);
    font.setBold(true);
    QPainterPath letters;
    letters.addText(210, 22, font, "Good");
    p.setPen(QPen(QColor(kOutline), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(kOutline));
    p.drawPath(letters);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kOrange));
    p.drawPath(letters);
    return w;
  };
  const QImage over = window(Backdrop()), under = window(StandInBackdrop(Backdrop()));
  const QRect area(200, 0, 100, 30);
  // The outline keeps the letters off the backdrop...
  EXPECT_TRUE(MeasureTexts(over, under, {{"bare", area, {kOrange}}}).empty());
  // ...and is what they read against.
  const auto outlined = MeasureTexts(over, under, {{"outlined", area, {kOrange}, {kOutline}}});
  ASSERT_EQ(outlined.size(), 1u);
  EXPECT_NEAR(outlined[0].ratio, ContrastRatio(kOrange, kOutline), 0.05 * ContrastRatio(kOrange, kOutline));
  EXPECT_GT(outlined[0].ratio, 3 * ContrastRatio(kOrange, kPale));
}

TEST_F(TextOverBackdrop, DrawingsOfDifferentSizesGiveNoReading) {
  EXPECT_TRUE(MeasureTexts(Window(Backdrop()), Backdrop().copy(0, 0, 299, 60),
                           {{"dark", QRect(0, 0, 100, 30), {}}}).empty());
}

}  // namespace
}  // namespace vellory::contrast
