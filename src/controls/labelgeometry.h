// The gradient label's geometry and colours without a widget: the size of a
// rotated caption, where its text starts, the emboss colours and both
// gradients. TQuzLabel paints with these; tests check them directly.
#pragma once

#include <QPoint>
#include <QSize>
#include <QColor>
#include <optional>
#include <vector>

namespace vellory {

// Horizontal alignment of unrotated text.
enum TAlign : int { QLeft = 0, QCenter, QRight };

// Sine and cosine of whole degrees; exact where the value is rational (0, 30,
// 60, 90, ...) and equal at 45, so that rounding sees true halves.
double SinDeg(int degrees);
double CosDeg(int degrees);

// The angle's reference angle p in 0..90: the angle itself for 0..90,
// 180 - angle for 90..180, -angle for -90..0, angle + 180 for -180..-90.
int ReferenceAngle(int angle);

// The box a caption of the padded size w x h (text size + 4 each way) needs
// when rotated by a non-zero angle.
QSize RotatedBoxSize(int angle, int w, int h);

// Where the text starts (the top-left corner of its unrotated text cell,
// before rotation) in a label of size box. textWidth is unpadded.
QPoint TextOrigin(int angle, TAlign align, QSize box, int textWidth, int w, int h);

// Emboss copies: dark = round(c / 2), light = round((255 - c) * 0.8 + c)
// channel by channel, halves to even. Alpha is kept.
QRgb EmbossDark(QRgb c);
QRgb EmbossLight(QRgb c);

// The vertical gradient: a channel v in row y of H rows fades towards the end
// channel e as round(v - (v - e) * y / H).
int VerticalGradientChannel(int v, int e, int y, int H);
QRgb VerticalGradientColour(QRgb v, QRgb e, int y, int H);

enum class GradientCorner { TopLeft, TopRight, BottomRight, BottomLeft };

struct AngledGradientStart {
  GradientCorner corner;
  int theta;  // strictly between 0 and 90
};
// The start corner and angle for AngleGrad; none for 0 (the vertical
// gradient) and for the right angles 90, -90, 180, -180.
std::optional<AngledGradientStart> AngledStartFor(int angleGrad);

// The bands of an angled gradient over a W x H rectangle: at most 256 bands
// of equal length along the gradient, each bounded by lines through (a_k, 0)
// and (0, b_k) measured from the start corner.
class AngledGradient {
 public:
  AngledGradient(int W, int H, GradientCorner corner, int theta);

  int Bands() const { return static_cast<int>(a_.size()); }
  int A(int k) const { return a_[k - 1]; }  // k = 1..Bands()
  int B(int k) const { return b_[k - 1]; }

  // Band of pixel (px, py), counted from 0. Distances are measured in pixels
  // from the corner pixel (x = W - 1 - px for a right corner, y = H - 1 - py
  // for a bottom one). A pixel on a band's line goes to the later band when
  // the start is at the top, to the earlier one when it is at the bottom.
  int BandOf(int px, int py) const;
  // The colour of a pixel of value v in band u: v + (e - v) * u / (n - 1) by
  // channel, rounded halves away from zero. A single band keeps v.
  QRgb BandColour(QRgb v, QRgb e, int u) const;

 private:
  int w_, h_;
  GradientCorner corner_;
  std::vector<int> a_, b_;
};

}  // namespace vellory
