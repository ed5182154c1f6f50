// Menu screen pictures: the backdrop every window shares, the status lamps and
// the blank template of picture resizing.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "../art.h"
#include "style.h"

namespace vellory::assets {
namespace {

using style::Noise;

// ---- The menu backdrop: a calm lake at the foot of wooded hills in warm
// afternoon light, kept soft and low in contrast so captions read over it.
struct BackdropStyle {
  QColor skyTop{58, 112, 170}, skyHorizon{246, 214, 160};
  QColor sunGlow{255, 236, 190};
  QColor farHills{126, 150, 170}, midHills{84, 118, 108}, nearForest{40, 72, 52};
  QColor waterTop{150, 170, 170}, waterBottom{28, 62, 78};
  QColor reeds{52, 60, 30};
  double horizon = 318;  // the waterline
};

QPainterPath Ridge(double baseY, double amplitude, double width, int bumps, Noise& n, double w = 960) {
  QPainterPath path(QPointF(0, 540));
  path.lineTo(0, baseY);
  const int steps = 96;
  double phase1 = n.range(0, 6.28), phase2 = n.range(0, 6.28);
  for (int i = 0; i <= steps; ++i) {
    const double x = w * i / steps;
    const double y = baseY - amplitude * (0.6 * std::sin(x / width * bumps + phase1) * 0.5 + 0.5) -
                     amplitude * 0.4 * (std::sin(x / width * bumps * 2.7 + phase2) * 0.5 + 0.5);
    path.lineTo(x, y);
  }
  path.lineTo(w, 540);
  path.closeSubpath();
  return path;
}

// A row of soft conifer and broadleaf crowns along a line.
void TreeLine(QPainter& p, double baseY, double height, const QColor& colour, Noise& n, double x0, double x1) {
  p.setPen(Qt::NoPen);
  for (double x = x0; x < x1; x += n.range(6, 14)) {
    const double h = height * n.range(0.6, 1.1);
    QColor c = colour.lighter(int(n.range(92, 112)));
    p.setBrush(c);
    if (n.next() < 0.6) {
      QPainterPath tree;
      tree.moveTo(x, baseY - h);
      tree.lineTo(x + h * 0.28, baseY);
      tree.lineTo(x - h * 0.28, baseY);
      tree.closeSubpath();
      p.drawPath(tree);
    } else {
      p.drawEllipse(QPointF(x, baseY - h * 0.45), h * 0.32, h * 0.5);
    }
  }
}

QImage DrawMenuBackdrop(const BackdropStyle& s) {
  QImage img(960, 540, QImage::Format_ARGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  Noise n(20201);

  QLinearGradient sky(0, 0, 0, s.horizon);
  sky.setColorAt(0, s.skyTop);
  sky.setColorAt(0.75, s.skyHorizon.darker(105));
  sky.setColorAt(1, s.skyHorizon);
  p.fillRect(0, 0, 960, int(s.horizon) + 1, sky);

  QRadialGradient sun(QPointF(700, 200), 260);
  sun.setColorAt(0, QColor(s.sunGlow.red(), s.sunGlow.green(), s.sunGlow.blue(), 220));
  sun.setColorAt(1, QColor(s.sunGlow.red(), s.sunGlow.green(), s.sunGlow.blue(), 0));
  p.fillRect(0, 0, 960, int(s.horizon), sun);

  // Soft clouds: clusters of translucent ellipses.
  p.setPen(Qt::NoPen);
  for (int c = 0; c < 7; ++c) {
    const double cx = n.range(40, 920), cy = n.range(40, 170), scale = n.range(0.6, 1.3);
    for (int k = 0; k < 9; ++k) {
      p.setBrush(QColor(255, 250, 240, int(n.range(20, 45))));
      p.drawEllipse(QPointF(cx + n.range(-70, 70) * scale, cy + n.range(-12, 12) * scale),
                    n.range(30, 70) * scale, n.range(10, 22) * scale);
    }
  }

  p.setBrush(s.farHills);
  p.drawPath(Ridge(s.horizon - 40, 70, 960, 5, n));
  p.setBrush(s.midHills);
  p.drawPath(Ridge(s.horizon - 8, 45, 960, 8, n));
  TreeLine(p, s.horizon + 2, 34, s.nearForest, n, 0, 330);
  TreeLine(p, s.horizon + 2, 26, s.nearForest.lighter(115), n, 600, 960);

  // Water: a gradient with the sky's light mirrored and gentle streaks.
  QLinearGradient water(0, s.horizon, 0, 540);
  water.setColorAt(0, s.waterTop);
  water.setColorAt(1, s.waterBottom);
  p.fillRect(QRectF(0, s.horizon, 960, 540 - s.horizon), water);
  QRadialGradient glint(QPointF(700, s.horizon + 30), 220);
  glint.setColorAt(0, QColor(255, 240, 200, 110));
  glint.setColorAt(1, QColor(255, 240, 200, 0));
  p.fillRect(QRectF(0, s.horizon, 960, 540 - s.horizon), glint);
  for (int i = 0; i < 140; ++i) {
    const double y = s.horizon + 4 + std::pow(n.next(), 1.6) * (540 - s.horizon);
    const double len = n.range(20, 90) * (0.4 + (y - s.horizon) / 200);
    const double x = n.range(-40, 960);
    p.setPen(QPen(QColor(255, 255, 240, int(n.range(14, 40))), 1.2));
    p.drawLine(QPointF(x, y), QPointF(x + len, y));
  }

  // Foreground reeds in both lower corners frame the picture.
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < 70; ++i) {
      const double x = side == 0 ? n.range(-10, 170) : n.range(800, 970);
      const double h = n.range(60, 190) * (side == 0 ? 1.0 : 0.8);
      const double lean = n.range(-25, 25);
      QPainterPath blade(QPointF(x - 3, 540));
      blade.quadTo(QPointF(x + lean * 0.3, 540 - h * 0.6), QPointF(x + lean, 540 - h));
      blade.quadTo(QPointF(x + lean * 0.3 + 2, 540 - h * 0.6), QPointF(x + 3, 540));
      p.setPen(Qt::NoPen);
      p.setBrush(s.reeds.lighter(int(n.range(85, 140))));
      p.drawPath(blade);
    }
  }

  // Vignette.
  QRadialGradient vignette(QPointF(480, 270), 620);
  vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
  vignette.setColorAt(1, QColor(0, 0, 0, 110));
  p.fillRect(img.rect(), vignette);
  return img;
}

// ---- Status lamps: glossy glass beads with a dark rim.
QImage DrawLamp(const QColor& colour, int size = 24) {
  QImage img(size, size, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(size / 2.0, size / 2.0);
  const double r = size / 2.0 - 1.5;
  QRadialGradient body(centre + QPointF(-r * 0.3, -r * 0.35), r * 1.4);
  body.setColorAt(0, colour.lighter(170));
  body.setColorAt(0.45, colour);
  body.setColorAt(1, colour.darker(220));
  p.setPen(QPen(colour.darker(330), 1.4));
  p.setBrush(body);
  p.drawEllipse(centre, r, r);
  QRadialGradient shine(centre + QPointF(-r * 0.25, -r * 0.45), r * 0.55);
  shine.setColorAt(0, QColor(255, 255, 255, 230));
  shine.setColorAt(1, QColor(255, 255, 255, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(shine);
  p.drawEllipse(centre + QPointF(-r * 0.2, -r * 0.42), r * 0.55, r * 0.38);
  return img;
}

std::vector<Frame> Still(const QImage& img) { return {Frame{img, 0}}; }

}  // namespace

void RegisterMenuArt(ArtTable& t) {
  t.pictures["BGMenu"] = [](const ManifestEntry&) { return Still(DrawMenuBackdrop(BackdropStyle{})); };
  t.pictures["LampR24"] = [](const ManifestEntry&) { return Still(DrawLamp(QColor(226, 32, 24))); };
  t.pictures["LampY24"] = [](const ManifestEntry&) { return Still(DrawLamp(QColor(246, 196, 20))); };
  t.pictures["LampG24"] = [](const ManifestEntry&) { return Still(DrawLamp(QColor(40, 190, 48))); };
  t.pictures["GFree"] = [](const ManifestEntry& e) {
    QImage blank(e.width, e.height, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    return Still(blank);
  };
}

}  // namespace vellory::assets
