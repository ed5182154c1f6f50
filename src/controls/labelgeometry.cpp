/*
 * Computes the layout and colours of a label's rotated text without drawing anything. Angles are
 * folded to 0..90 degrees, and the box size and text start follow from their sine and cosine. For
 * a slanted gradient AngledStartFor picks the corner and angle, the AngledGradient constructor
 * tabulates the band lines, BandOf finds a pixel's band and BandColour mixes its colour.
 */
#include "controls/labelgeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "controls/rounding.h"

namespace vellory {
namespace {

// sin of p in 0..90 degrees.
double SinQuadrant(int p) {
  switch (p) {
    case 0: return 0.0;
    case 30: return 0.5;
    case 45: return std::sqrt(0.5);
    case 90: return 1.0;
    default: return std::sin(p * std::numbers::pi / 180.0);
  }
}

int Round(double x) { return static_cast<int>(RoundHalfEven(x)); }

// u = 0 gives v and u = n - 1 gives e. n must be at least 2, which BandColour checks first.
int BandChannel(int v, int e, int u, int n) {
  return v + static_cast<int>(MulDiv(e - v, u, n - 1));
}

}  // namespace

double SinDeg(int degrees) {
  // % keeps the sign in C++, hence the added 360: -30 becomes 330, then 150, then 30 with sign -1,
  // giving -0.5.
  int d = ((degrees % 360) + 360) % 360;  // 0..359
  const double sign = d >= 180 ? -1.0 : 1.0;
  if (d >= 180) d -= 180;
  return sign * SinQuadrant(d <= 90 ? d : 180 - d);
}

double CosDeg(int degrees) { return SinDeg(90 - degrees); }

int ReferenceAngle(int angle) {
  if (angle >= 0) return angle <= 90 ? angle : 180 - angle;
  return angle >= -90 ? -angle : angle + 180;
}

QSize RotatedBoxSize(int angle, int w, int h) {
  const int p = ReferenceAngle(angle);
  const double c = CosDeg(p), s = SinDeg(p);
  return QSize(Round(c * w + s * h), Round(s * w + c * h));
}

QPoint TextOrigin(int angle, TAlign align, QSize box, int textWidth, int w, int h) {
  const int p = ReferenceAngle(angle);
  if (angle == 0) {
    switch (align) {
      case QLeft: return QPoint(0, 0);
      case QCenter:
        // A box 150 wide with text 81 wide gives 65 / 2, rounded to 32. Text wider than the box
        // gives a negative x.
        return QPoint(static_cast<int>(RoundHalfEven(int64_t(box.width()) - textWidth - 4, 2)), 0);
      case QRight: return QPoint(box.width() - textWidth - 4, 0);
    }
    return QPoint(0, 0);
  }
  // The text turns about its start, so each range puts that point on the edge from which the
  // turned cell fills the box. Here the far end rises and the start moves down the left edge, to
  // (0, w) at 90 degrees.
  if (angle > 0 && angle <= 90) return QPoint(0, Round(SinDeg(p) * w));
  if (angle > 90) return QPoint(Round(CosDeg(p) * w), box.height());
  if (angle >= -90) return QPoint(Round(SinDeg(p) * h), 0);
  return QPoint(box.width(), Round(CosDeg(p) * h));
}

QRgb EmbossDark(QRgb c) {
  auto half = [](int v) { return static_cast<int>(RoundHalfEven(v, 2)); };
  return qRgba(half(qRed(c)), half(qGreen(c)), half(qBlue(c)), qAlpha(c));
}

QRgb EmbossLight(QRgb c) {
  // (255 - v) * 0.8 + v = ((255 - v) * 4 + 5 v) / 5
  auto light = [](int v) { return static_cast<int>(RoundHalfEven((255 - v) * 4 + 5 * v, 5)); };
  return qRgba(light(qRed(c)), light(qGreen(c)), light(qBlue(c)), qAlpha(c));
}

// H must not be 0. The last row stops short of e: from 0 to 255 over 50 rows, row 49 gets 249.9,
// rounded to 250.
int VerticalGradientChannel(int v, int e, int y, int H) {
  return static_cast<int>(RoundHalfEven(int64_t(v) * H - int64_t(v - e) * y, H));
}

QRgb VerticalGradientColour(QRgb v, QRgb e, int y, int H) {
  return qRgba(VerticalGradientChannel(qRed(v), qRed(e), y, H),
               VerticalGradientChannel(qGreen(v), qGreen(e), y, H),
               VerticalGradientChannel(qBlue(v), qBlue(e), y, H), qAlpha(v));
}

std::optional<AngledGradientStart> AngledStartFor(int angleGrad) {
  if (angleGrad >= 1 && angleGrad <= 89) return AngledGradientStart{GradientCorner::TopLeft, angleGrad};
  if (angleGrad >= 91 && angleGrad <= 179)
    return AngledGradientStart{GradientCorner::TopRight, 180 - angleGrad};
  if (angleGrad >= -179 && angleGrad <= -91)
    return AngledGradientStart{GradientCorner::BottomRight, angleGrad + 180};
  if (angleGrad >= -89 && angleGrad <= -1)
    return AngledGradientStart{GradientCorner::BottomLeft, -angleGrad};
  // Right angles must not reach the constructor, which divides by the cosine and tangent.
  return std::nullopt;
}

AngledGradient::AngledGradient(int W, int H, GradientCorner corner, int theta)
    : w_(W), h_(H), corner_(corner) {
  const double c = CosDeg(theta), s = SinDeg(theta), t = s / c;
  // Makes the last line pass through the far corner, before rounding. For 100 x 50 at 45 degrees L
  // is 212.1, so there are 212 bands of length 1.
  const double L = (W + H / t) / c;
  int n;
  double length;
  if (L >= 256) {
    n = 256;
    length = L / 256;
  } else {
    n = Round(L);
    length = 1;
  }
  for (int k = 1; k <= n; ++k) {
    const int a = Round(length * c * k);
    a_.push_back(a);
    b_.push_back(Round(a * t));
  }
}

int AngledGradient::BandOf(int px, int py) const {
  const bool right = corner_ == GradientCorner::TopRight || corner_ == GradientCorner::BottomRight;
  const bool bottom = corner_ == GradientCorner::BottomLeft || corner_ == GradientCorner::BottomRight;
  const int64_t x = right ? w_ - 1 - px : px;
  const int64_t y = bottom ? h_ - 1 - py : py;
  // Before line k: x / a + y / b < 1, i.e. x b + y a < a b. Holds from some
  // k on, since the lines move away from the corner as k grows. A line that
  // rounds onto an axis bounds an empty band.
  auto before = [&](int k) {
    const int64_t a = a_[k], b = b_[k];
    if (a == 0 || b == 0) return false;
    // Multiplied out to avoid dividing. In that 100 x 50 example pixel (10, 5) lies on the line a
    // = b = 15, so from the top left it falls to the next line, 16, in band 21.
    const int64_t side = x * b + y * a - a * b;
    return bottom ? side <= 0 : side < 0;
  };
  int lo = 0, hi = Bands();  // first band index whose line the pixel lies before
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (before(mid)) hi = mid;
    else lo = mid + 1;
  }
  // Rounding can leave the last line short of the farthest pixels; they join the last band.
  return std::min(lo, Bands() - 1);
}

QRgb AngledGradient::BandColour(QRgb v, QRgb e, int u) const {
  const int n = Bands();
  if (n <= 1) return v;
  return qRgba(BandChannel(qRed(v), qRed(e), u, n), BandChannel(qGreen(v), qGreen(e), u, n),
               BandChannel(qBlue(v), qBlue(e), u, n), qAlpha(v));
}

}  // namespace vellory
