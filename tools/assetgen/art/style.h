// The house style every drawing routine shares, so the set reads as one hand:
// warm cartoon shapes, soft shading lit from the upper left, and dark warm
// brown outlines (never pure black). Use these instead of local constants.
#pragma once

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QRadialGradient>
#include <cstdint>

namespace vellory::assets::style {

// ---- Palette (shared so neighbouring pictures agree).
inline const QColor kOutline{44, 30, 22};      // outlines of every figure
inline const QColor kHighlight{255, 250, 228};  // specular glints
inline const QColor kSkyTop{70, 134, 204}, kSkyHorizon{214, 232, 240};
inline const QColor kWaterLight{96, 170, 190}, kWaterDeep{26, 84, 112}, kFoam{236, 248, 250};
inline const QColor kLeafLight{120, 170, 64}, kLeafDark{34, 82, 40}, kBark{98, 66, 42};
inline const QColor kStone{128, 126, 120}, kSand{214, 190, 140};
inline const QColor kFeatherWhite{246, 244, 238}, kFeatherGrey{150, 160, 172};
inline const QColor kBrass{214, 160, 60}, kSteel{150, 160, 170};
// Cartridge tips by kind: bronze, violet, green, blue.
inline const QColor kTipBronze{196, 120, 56}, kTipViolet{150, 80, 200}, kTipGreen{60, 170, 70},
    kTipBlue{60, 120, 220};
// Pure red (255, 0, 0) is the transparent key of the country lists: never use it in flags.

// ---- Shading helpers.
inline QColor Lit(const QColor& c, int percent = 135) { return c.lighter(percent); }
inline QColor Shade(const QColor& c, int percent = 150) { return c.darker(percent); }

// A body fill lit from the upper left across the bounds.
inline QLinearGradient Shaded(const QColor& base, const QRectF& r) {
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, Lit(base));
  g.setColorAt(0.5, base);
  g.setColorAt(1, Shade(base));
  return g;
}

// A rounded, volume-giving fill for round bodies (balls, heads, balloons).
inline QRadialGradient Rounded(const QColor& base, const QRectF& r) {
  QRadialGradient g(r.center() + QPointF(-r.width() * 0.22, -r.height() * 0.25),
                    std::max(r.width(), r.height()) * 0.75);
  g.setColorAt(0, Lit(base, 150));
  g.setColorAt(0.55, base);
  g.setColorAt(1, Shade(base, 170));
  return g;
}

// Outline pen; `scale` follows the sprite size (1.0 for a ~60-pixel figure).
inline QPen OutlinePen(double scale = 1.0) {
  QPen pen(kOutline, 1.3 * scale);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  return pen;
}

// A transparent ARGB32 canvas of the given size.
inline QImage Canvas(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  return img;
}

// Deterministic pseudo-random numbers: the same art on every build (the
// standard distributions differ between library versions).
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  double next() {  // 0..1
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) / double(1u << 24);
  }
  double range(double lo, double hi) { return lo + (hi - lo) * next(); }

 private:
  uint32_t state_;
};

// Sprites saved as PNG: drop nearly invisible fringe pixels and give every
// fully transparent pixel the colour black-transparent, so no halo of any
// background colour survives scaling or blending.
inline QImage CleanPng(QImage img, int minAlpha = 10) {
  img = img.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(line[x]) < minAlpha) line[x] = 0;
  }
  return img;
}

// Sprites saved as GIF have one transparent colour: alpha is cut at 128.
// Semi-transparent edge pixels are first flattened over `edge` (the outline
// colour by default) so the cut edge is dark and clean, not a pale fringe.
inline QImage HardEdges(QImage img, const QColor& edge = kOutline) {
  img = img.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = line[x];
      const int a = qAlpha(p);
      if (a < 128) { line[x] = 0; continue; }
      auto mix = [&](int c, int e) { return (c * a + e * (255 - a)) / 255; };
      line[x] = qRgba(mix(qRed(p), edge.red()), mix(qGreen(p), edge.green()), mix(qBlue(p), edge.blue()), 255);
    }
  }
  return img;
}

}  // namespace vellory::assets::style
