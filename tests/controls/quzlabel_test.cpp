// The gradient label on real pixels, drawn on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "controls/quzlabel.h"

using namespace vellory;

namespace {

const QRgb kBackground = qRgb(0x20, 0x40, 0x60);

struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  bool Empty() const { return right < 0; }
};

// Bounding box of the pixels that pass `keep`.
template <typename Keep>
Box InkBox(const QImage& img, Keep keep) {
  Box b;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (keep(img.pixel(x, y))) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

bool Opaque(QRgb c) { return qAlpha(c) > 0; }

class LabelTest : public testing::Test {
 protected:
  void SetUp() override {
    host.setAutoFillBackground(true);
    QPalette pal = host.palette();
    pal.setColor(QPalette::Window, QColor(kBackground));
    host.setPalette(pal);
    host.resize(600, 400);
    label = new TQuzLabel(&host);
    host.show();
  }

  void UseFont(int pixelSize, QColor colour) {
    QFont f("Comic Sans MS");
    f.setPixelSize(pixelSize);
    label->setFont(f);
    label->SetFontColor(colour);
  }

  // Unpadded text width and height of the caption in the label's font.
  QSize TextSize() const {
    const QFontMetrics fm(label->font());
    return QSize(fm.horizontalAdvance(label->Caption()), fm.height());
  }

  QWidget host;
  TQuzLabel* label = nullptr;
};

}  // namespace

TEST_F(LabelTest, Defaults) {
  EXPECT_EQ(label->size(), QSize(150, 50));
  EXPECT_EQ(label->Caption(), "Quz Label");
  EXPECT_EQ(label->font().family(), "Comic Sans MS");
  EXPECT_EQ(label->font().pixelSize(), 40);
  EXPECT_EQ(label->FontColor(), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(label->ColorTo(), QColor(255, 255, 255));
  EXPECT_EQ(label->Angle(), 0);
  EXPECT_EQ(label->AngleGrad(), 0);
  EXPECT_EQ(label->Align(), QLeft);
  EXPECT_FALSE(label->Down());
  EXPECT_FALSE(label->Grad());
  EXPECT_FALSE(label->AutoSize());
}

TEST_F(LabelTest, Sizing) {
  UseFont(30, Qt::yellow);
  label->SetCaption("Sized");
  const QSize t = TextSize();
  EXPECT_EQ(label->size(), QSize(150, 50));  // unrotated, no AutoSize: kept
  label->SetAutoSize(true);
  EXPECT_EQ(label->size(), QSize(t.width() + 4, t.height() + 4));
  // Rotated: always sized, AutoSize or not. 90 swaps the unrotated box.
  label->SetAutoSize(false);
  label->SetAngle(90);
  EXPECT_EQ(label->size(), QSize(t.height() + 4, t.width() + 4));
  label->SetAngle(30);
  EXPECT_EQ(label->size(), RotatedBoxSize(30, t.width() + 4, t.height() + 4));
  label->SetAngle(400);
  EXPECT_EQ(label->Angle(), 180);
}

TEST_F(LabelTest, CentredCaptionStartsHalfWayAcrossTheSpareWidth) {
  UseFont(30, Qt::yellow);
  label->SetCaption("Quz");
  label->resize(210, 50);
  const int x0 = TextOrigin(0, QCenter, {210, 50}, TextSize().width(), 0, 0).x();
  EXPECT_EQ(x0, static_cast<int>(std::lround(std::nearbyint((210 - TextSize().width() - 4) / 2.0))));
  const QImage left = label->RenderText();
  label->SetAlign(QCenter);
  const QImage centred = label->RenderText();
  // The same picture, moved right by x0 (the copy one pixel left of the text
  // cell is cut off at the label's edge when left-aligned).
  for (int y = 0; y < 50; ++y)
    for (int x = 1; x + x0 < 210; ++x)
      ASSERT_EQ(centred.pixel(x + x0, y), left.pixel(x, y)) << x << "," << y;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < x0 - 1; ++x) ASSERT_EQ(qAlpha(centred.pixel(x, y)), 0);
}

TEST_F(LabelTest, EmbossedCopiesOfYellowText) {
  UseFont(40, QColor(255, 255, 0));
  // Upright stems with square ends ("Arial": Liberation Sans), so that each
  // copy's edge shows as whole pixels of its own colour; the rounded face
  // that stands in for the label's own font leaves few such pixels.
  QFont stems("Arial");
  stems.setPixelSize(40);
  label->setFont(stems);
  label->SetCaption("HIH");
  label->SetAutoSize(true);
  const QRgb light = qRgb(0xFF, 0xFF, 0xCC), dark = qRgb(0x80, 0x80, 0x00);
  // Mean position of the fully covered pixels of one colour.
  auto centre = [](const QImage& img, QRgb want, int& count) {
    double sx = 0, sy = 0;
    count = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) == want) {
          sx += x;
          sy += y;
          ++count;
        }
    return count ? QPointF(sx / count, sy / count) : QPointF();
  };
  for (bool down : {false, true}) {
    SCOPED_TRACE(down ? "sunken" : "raised");
    label->SetDown(down);
    const QImage img = label->RenderText();
    int nl = 0, nd = 0;
    const QPointF l = centre(img, light, nl), d = centre(img, dark, nd);
    ASSERT_GT(nl, 10);
    ASSERT_GT(nd, 10);
    // Raised: the light copy shows up and left, the dark one down and right;
    // sunken the other way round.
    const double sign = down ? -1 : 1;
    EXPECT_GT(sign * (d.x() - l.x()), 1.0);
    EXPECT_GT(sign * (d.y() - l.y()), 1.0);
  }
}

TEST_F(LabelTest, RotatedNinetyRunsUpFromTheBottomLeft) {
  UseFont(30, Qt::yellow);
  label->SetCaption("Label");
  label->SetAutoSize(true);
  const QImage flat = label->RenderText();
  const Box f = InkBox(flat, Opaque);
  const int w = TextSize().width() + 4;

  label->SetAngle(90);
  const QImage up = label->RenderText();
  EXPECT_EQ(up.size(), flat.size().transposed());
  const Box r = InkBox(up, Opaque);
  // A point (u, v) of the text cell lands on (v, w - u).
  EXPECT_NEAR(r.left, f.top, 2);
  EXPECT_NEAR(r.right, f.bottom, 2);
  EXPECT_NEAR(r.top, w - f.right, 2);
  EXPECT_NEAR(r.bottom, w - f.left, 2);
}

TEST_F(LabelTest, RotatedTextStaysWholeInsideItsBox) {
  UseFont(30, Qt::yellow);
  label->SetCaption("Rotated");
  auto inked = [](const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += qAlpha(img.pixel(x, y)) > 0;
    return n;
  };
  const int flat = inked(label->RenderText());
  ASSERT_GT(flat, 300);
  // A wrong origin for an angle range puts part of the text outside the box.
  for (int angle : {1, 30, 89, 90, 91, 120, 180, -1, -30, -90, -91, -120, -179, -180}) {
    label->SetAngle(angle);
    const QImage img = label->RenderText();
    EXPECT_EQ(img.size(), label->size());
    EXPECT_GT(inked(img), flat * 85 / 100) << angle;
  }
}

TEST_F(LabelTest, RightAnglesDrawNoGradient) {
  UseFont(40, QColor(200, 30, 30));
  label->SetCaption("Quz");
  label->SetAutoSize(true);
  const QImage plain = label->RenderText();
  label->SetGrad(true);
  for (int angleGrad : {90, -90, 180, -180}) {
    label->SetAngleGrad(angleGrad);
    EXPECT_EQ(label->RenderText(), plain) << angleGrad;
  }
  label->SetAngleGrad(45);
  EXPECT_NE(label->RenderText(), plain);
}

// Pixels fully inside the text and of the text's own colour: the gradient
// must give them exactly the computed colour.
class LabelGradient : public LabelTest {
 protected:
  void SetUp() override {
    LabelTest::SetUp();
    UseFont(64, QColor(0, 0, 200));
    label->SetCaption("HIMH");
    label->SetAutoSize(true);
    label->SetColorTo(QColor(255, 240, 0));
    plain = label->RenderText();
    label->SetGrad(true);
  }
  template <typename Expected>
  int CheckTextPixels(const QImage& graded, Expected expected) {
    int checked = 0;
    for (int y = 0; y < plain.height(); ++y)
      for (int x = 0; x < plain.width(); ++x)
        if (plain.pixel(x, y) == qRgb(0, 0, 200)) {
          EXPECT_EQ(graded.pixel(x, y), expected(x, y)) << x << "," << y;
          ++checked;
        }
    return checked;
  }
  QImage plain;
};

TEST_F(LabelGradient, VerticalFromTheTextColourTowardsColorTo) {
  label->SetAngleGrad(0);
  const QImage graded = label->RenderText();
  const int H = graded.height();
  const QRgb from = qRgb(0, 0, 200), to = qRgb(255, 240, 0);
  EXPECT_GT(CheckTextPixels(graded, [&](int, int y) { return VerticalGradientColour(from, to, y, H); }),
            200);
  // Top rows of the text keep nearly its colour, bottom rows come near ColorTo.
  const Box ink = InkBox(plain, [](QRgb c) { return c == qRgb(0, 0, 200); });
  const QRgb top = graded.pixel(ink.left, ink.top);
  int bottomX = 0;
  for (int x = 0; x < plain.width(); ++x)
    if (plain.pixel(x, ink.bottom) == qRgb(0, 0, 200)) bottomX = x;
  const QRgb bottom = graded.pixel(bottomX, ink.bottom);
  EXPECT_LT(qRed(top), 128);
  EXPECT_GT(qBlue(top), 100);
  EXPECT_GT(qRed(bottom), 150);
  EXPECT_LT(qBlue(bottom), 80);
}

TEST_F(LabelGradient, AngledBandsFromEachCorner) {
  const QRgb from = qRgb(0, 0, 200), to = qRgb(255, 240, 0);
  for (int angleGrad : {30, 150, -150, -30, 75}) {
    SCOPED_TRACE(angleGrad);
    label->SetAngleGrad(angleGrad);
    const QImage graded = label->RenderText();
    const auto start = AngledStartFor(angleGrad);
    ASSERT_TRUE(start.has_value());
    const AngledGradient bands(graded.width(), graded.height(), start->corner, start->theta);
    EXPECT_GT(CheckTextPixels(graded, [&](int x, int y) {
                return bands.BandColour(from, to, bands.BandOf(x, y));
              }),
              200);
  }
}

TEST_F(LabelTest, PaintsItsTextOverWhatLiesBeneath) {
  UseFont(40, QColor(255, 255, 0));
  label->SetCaption("Quz");
  label->SetAutoSize(true);
  label->move(20, 30);
  QCoreApplication::processEvents();
  const QImage shown = host.grab(label->geometry()).toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage text = label->RenderText();
  QImage expected(label->size(), QImage::Format_ARGB32);
  expected.fill(kBackground);
  QPainter p(&expected);
  p.drawImage(0, 0, text);
  p.end();
  EXPECT_EQ(shown, expected);
}

TEST_F(LabelTest, ClickIsDelivered) {
  QSignalSpy clicks(label, &TQuzLabel::clicked);
  QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(clicks.count(), 1);
  // Released outside: no click.
  QTest::mousePress(label, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(500, 10));
  EXPECT_EQ(clicks.count(), 1);
}
