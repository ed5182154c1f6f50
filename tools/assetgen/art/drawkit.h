// Small drawing helpers shared by the art files: colour mixing, the outline
// pen, simple shapes, shapes with an outer contour, smooth closed curves,
// the drawing font and a glossy sheen.
#pragma once

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "style.h"

namespace vellory::assets::kit {

inline double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

inline QColor Mix(const QColor& a, const QColor& b, double t) {
  t = Clamp01(t);
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

inline QColor WithAlpha(QColor c, int alpha) {
  c.setAlpha(alpha);
  return c;
}

inline QPen Ink(double width, const QColor& colour = style::kOutline) {
  QPen pen(colour, width);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  return pen;
}

// Fills a shape and gives it a dark contour `rim` pixels wide outside it. The
// contour is painted first as a fat stroke and the body covers its inner half,
// so a shape made of overlapping pieces still gets one clean outer line.
inline void Inked(QPainter& p, const QPainterPath& path, const QBrush& body, double rim,
                  const QColor& ink = style::kOutline) {
  p.setPen(Ink(2 * rim, ink));
  p.setBrush(ink);
  p.drawPath(path);
  p.setPen(Qt::NoPen);
  p.setBrush(body);
  p.drawPath(path);
}

// A closed curve through the points (Catmull-Rom turned into cubic segments).
inline QPainterPath SmoothClosed(const std::vector<QPointF>& pts, double tension = 1.0) {
  QPainterPath path;
  const size_t n = pts.size();
  path.moveTo(pts[0]);
  for (size_t i = 0; i < n; ++i) {
    const QPointF& p0 = pts[(i + n - 1) % n];
    const QPointF& p1 = pts[i];
    const QPointF& p2 = pts[(i + 1) % n];
    const QPointF& p3 = pts[(i + 2) % n];
    path.cubicTo(p1 + (p2 - p0) * (tension / 6.0), p2 - (p3 - p1) * (tension / 6.0), p2);
  }
  path.closeSubpath();
  return path;
}

// Antialiased lines and smooth scaling.
inline void Smooth(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
}

inline QPainterPath Circle(QPointF c, double r) {
  QPainterPath path;
  path.addEllipse(c, r, r);
  return path;
}

inline QPainterPath Oval(QPointF c, double rx, double ry) {
  QPainterPath path;
  path.addEllipse(c, rx, ry);
  return path;
}

inline QPainterPath Polygon(std::initializer_list<QPointF> pts) {
  QPainterPath path;
  path.addPolygon(QPolygonF(pts));
  path.closeSubpath();
  return path;
}

inline QPainterPath RoundRect(const QRectF& r, double radius) {
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  return path;
}

// A 100-pixel outline font without hinting, for text drawn as paths.
inline QFont Font(const char* family, bool bold) {
  QFont f(family);
  f.setPixelSize(100);
  f.setBold(bold);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::PreferOutline);
  return f;
}

// A glossy sheen over the upper part of a shape, clipped to it.
inline void Gloss(QPainter& p, const QPainterPath& shape, const QRectF& band, int alpha = 150) {
  p.save();
  p.setClipPath(shape, Qt::IntersectClip);
  QLinearGradient g(band.topLeft(), band.bottomLeft());
  g.setColorAt(0, QColor(255, 255, 255, alpha));
  g.setColorAt(1, QColor(255, 255, 255, alpha / 6));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(band);
  p.restore();
}

}  // namespace vellory::assets::kit
