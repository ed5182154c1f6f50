// Menu screen pictures: the backdrop every window shares, the status lamps and
// the blank template of picture resizing.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

#include "../art.h"
#include "drawkit.h"
#include "style.h"

namespace vellory::assets {
namespace {

using style::Noise;

// ---- The menu backdrop: a lake at dusk seen from the grassy bank the three
// shooters stand on. Every other window stretches it behind light captions
// (orange, yellow, white, aqua), so it is kept dark where they fall: a deep
// evening sky, clouds no brighter than a dusky rose, and a middle band (the
// far shore and the water, rows 270-405, under the reward window's orange
// lines) in deep greens and blues. The one bright glow, where the sun has
// just set, sits low on the left behind the hills, where no caption falls.
struct DuskStyle {
  // The sky's stops, top down: rows 100-130 (the menu's orange "last result"
  // line) stay deep blue, and the rose lower down stays dark enough for the
  // yellow and white captions over it (luminance under 0.2).
  QColor skyTop{18, 32, 94}, skyHigh{26, 42, 130}, skyMid{32, 48, 146}, skyRose{120, 86, 160},
      skyLow{160, 92, 138}, skyHorizon{214, 124, 120};
  QColor glow{255, 180, 108};
  QPointF glowCentre{170, 268};
  double glowRx = 320, glowRy = 64;
  QColor moon{248, 240, 210}, star{214, 218, 244};
  QColor cloudTop{64, 66, 132}, cloudBelly{156, 96, 126}, cloudInk{30, 26, 66};
  QColor farHillRim{122, 90, 150}, farHill{70, 64, 122}, farHillShade{44, 44, 92}, farInk{28, 26, 64};
  QColor woodLit{66, 64, 78}, wood{32, 54, 54}, woodShade{18, 34, 38};
  QColor needleLit{54, 68, 66}, needle{28, 50, 46}, needleShade{14, 30, 32}, treeInk{8, 14, 20};
  QColor waterFar{60, 58, 110}, waterMid{30, 48, 96}, waterNear{20, 40, 76};
  QColor glowOnWater{160, 90, 116}, rippleLight{168, 146, 196}, rippleDark{12, 24, 52};
  QColor sand{128, 104, 90}, wetSand{76, 64, 64};
  QColor grassLit{96, 108, 62}, grass{46, 70, 46}, grassShade{20, 36, 32};
  QColor bushLit{70, 92, 62}, bush{34, 60, 46}, bushShade{16, 34, 30};
  QColor reedLit{58, 76, 46}, reed{38, 62, 38}, reedShade{16, 34, 26}, cattail{100, 62, 42};
  QColor firefly{255, 228, 130};
  double waterline = 300;  // the far shore
  double bankTop = 432;    // the near bank, under the shooters' feet (rows 440-480)
  // Rows where the reward window's orange lines fall, and the luminance they
  // need under them (orange text is 0.37: 0.05 gives 4.2 : 1); the cap
  // eases off over `captionBandFade` rows either side.
  double captionBandTop = 268, captionBandBottom = 405, captionBandCeiling = 0.05, captionBandFade = 14;
};

constexpr double kPi = 3.14159265358979;

// The near bank's edge, where the lake laps at it.
double BankEdge(const DuskStyle& s, double x) {
  return s.bankTop + 5 * std::sin(x / 93.0 + 0.4) + 2.5 * std::sin(x / 29.0 + 1.7);
}

void DrawDuskSky(QPainter& p, const DuskStyle& s) {
  QLinearGradient sky(0, 0, 0, s.waterline);
  sky.setColorAt(0, s.skyTop);
  sky.setColorAt(0.3, s.skyHigh);
  sky.setColorAt(0.45, s.skyMid);
  sky.setColorAt(0.62, s.skyRose);
  sky.setColorAt(0.76, s.skyLow);
  sky.setColorAt(1, s.skyHorizon);
  p.fillRect(QRectF(0, 0, 960, s.waterline + 2), sky);
  // The afterglow: a flat ellipse of warm light hugging the left horizon.
  p.save();
  p.translate(s.glowCentre);
  p.scale(1, s.glowRy / s.glowRx);
  QRadialGradient glow(QPointF(0, 0), s.glowRx);
  glow.setColorAt(0, kit::WithAlpha(s.glow, 230));
  glow.setColorAt(0.3, kit::WithAlpha(s.glow, 130));
  glow.setColorAt(0.65, kit::WithAlpha(s.glow, 36));
  glow.setColorAt(1, kit::WithAlpha(s.glow, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(QPointF(0, 0), s.glowRx, s.glowRx);
  p.restore();
}

// Faint stars coming out high up, a few brighter ones on the left, and a
// young moon in the top left corner, away from every caption.
void DrawNightLights(QPainter& p, const DuskStyle& s, Noise& n) {
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 70; ++i) {
    const double x = n.range(0, 960), y = 4 + std::pow(n.next(), 1.5) * 96;
    const bool bright = x < 420 && n.next() < 0.3;
    p.setBrush(kit::WithAlpha(s.star, int((bright ? n.range(130, 200) : n.range(40, 80)) * (1 - y / 130))));
    p.drawEllipse(QPointF(x, y), bright ? 1.1 : 0.8, bright ? 1.1 : 0.8);
  }
  const QPointF moon(62, 34);
  QRadialGradient halo(moon, 46);
  halo.setColorAt(0, kit::WithAlpha(s.moon, 70));
  halo.setColorAt(1, kit::WithAlpha(s.moon, 0));
  p.setBrush(halo);
  p.drawEllipse(moon, 46, 46);
  const QPainterPath crescent = kit::Circle(moon, 14).subtracted(kit::Circle(moon + QPointF(6, -4), 12.5));
  p.setBrush(s.moon);
  p.setPen(kit::Ink(1.2, QColor(120, 110, 120)));
  p.drawPath(crescent);
}

// A heaped cloud: one contour around a row of big puffs on top of a row of
// flatter ones, so it has a rounded base and no puff shows a seam. Its top is
// in the blue shade of evening; its belly catches the afterglow from below.
void DrawDuskCloud(QPainter& p, QPointF base, double w, double h, const DuskStyle& s, Noise& n) {
  QPainterPath puffs;
  puffs.setFillRule(Qt::WindingFill);
  const int count = 3 + int(w / 50);
  std::vector<QRectF> tops;
  for (int i = 0; i < count; ++i) {
    const double f = (i + n.range(0.35, 0.65)) / count;
    const double r = h * (0.36 + 0.5 * std::sin(f * kPi)) * n.range(0.85, 1.12);
    const QPointF c(base.x() - w / 2 + w * f, base.y() - h * 0.35 - r * 0.55);
    tops.push_back(QRectF(c.x() - r * 1.15, c.y() - r, r * 2.3, r * 2));
    puffs.addEllipse(tops.back());
  }
  for (int i = 0; i < count + 1; ++i) {
    const double f = (i + 0.5) / (count + 1);
    const double rx = w / (count + 1) * n.range(0.75, 0.95), ry = h * n.range(0.26, 0.34);
    puffs.addEllipse(QPointF(base.x() - w / 2 + w * f, base.y() - ry * 0.9), rx, ry);
  }
  const QPainterPath body = puffs.simplified();
  const QRectF box = body.boundingRect();
  QLinearGradient belly(0, box.top(), 0, box.bottom());
  belly.setColorAt(0, kit::Mix(s.cloudTop, s.cloudBelly, 0.5));
  belly.setColorAt(1, s.cloudBelly);
  p.setPen(Qt::NoPen);
  p.setBrush(belly);
  p.drawPath(body);
  p.save();
  p.setClipPath(body);
  QLinearGradient shade(box.topLeft(), QPointF(box.right(), box.bottom()));
  shade.setColorAt(0, kit::Mix(s.cloudTop, s.cloudBelly, 0.3));
  shade.setColorAt(0.6, s.cloudTop);
  shade.setColorAt(1, s.cloudTop.darker(112));
  p.setBrush(shade);
  p.drawPath(body.translated(w * 0.03, -h * 0.22));
  // Where one puff bulges over the next: soft shade arcs on their lower right.
  p.setBrush(Qt::NoBrush);
  p.setPen(kit::Ink(1.8, kit::WithAlpha(s.cloudTop.darker(125), 120)));
  for (size_t i = 1; i + 1 < tops.size(); ++i) p.drawArc(tops[i].adjusted(3, 3, -3, -3), -10 * 16, -55 * 16);
  p.restore();
  p.setBrush(Qt::NoBrush);
  p.setPen(kit::Ink(1.4, s.cloudInk));
  p.drawPath(body);
}

// A long thin streak of cloud low in the sky, lit from below.
void DrawCloudStreak(QPainter& p, QPointF c, double w, double h, const QColor& colour) {
  QPainterPath streak(QPointF(c.x() - w / 2, c.y()));
  streak.cubicTo(QPointF(c.x() - w / 4, c.y() - h), QPointF(c.x() + w / 4, c.y() - h * 1.2), QPointF(c.x() + w / 2, c.y()));
  streak.cubicTo(QPointF(c.x() + w / 5, c.y() + h * 0.5), QPointF(c.x() - w / 5, c.y() + h * 0.4), QPointF(c.x() - w / 2, c.y()));
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(streak);
}

// Paints `shape` in `rim`, then covers all but a band along its upper left
// edges with `body` moved down and right: a cel-shaded rim of light.
void RimLit(QPainter& p, const QPainterPath& shape, const QBrush& rim, const QBrush& body, QPointF shift) {
  p.setPen(Qt::NoPen);
  p.setBrush(rim);
  p.drawPath(shape);
  p.save();
  p.setClipPath(shape);
  p.setBrush(body);
  p.drawPath(shape.translated(shift));
  p.restore();
}

// The far hills: rounded humps in evening blue, rimmed by the afterglow.
void DrawFarHills(QPainter& p, const DuskStyle& s) {
  std::vector<QPointF> pts{{-60, 300}, {60, 292}, {170, 272}, {260, 240}, {350, 218}, {430, 226},
                           {540, 196}, {630, 210}, {720, 188}, {810, 206}, {890, 184}, {1010, 206}};
  pts.push_back({1040, 360});
  pts.push_back({-80, 360});
  const QPainterPath hills = kit::SmoothClosed(pts, 0.8);
  QLinearGradient fill(0, 184, 0, 290);
  fill.setColorAt(0, s.farHill);
  fill.setColorAt(1, s.farHillShade);
  RimLit(p, hills, s.farHillRim, fill, {7, 5});
  p.setBrush(Qt::NoBrush);
  p.setPen(kit::Ink(1.5, s.farInk));
  p.drawPath(hills);
}

// Wooded hills closer in: a ridge of rounded crowns, outlined, with a few
// crowns marked inside and the afterglow catching their left sides.
void DrawWoodedHills(QPainter& p, const DuskStyle& s, Noise& n) {
  auto ridge = [](double x) { return 264 - 9 * std::sin(x / 120.0 - 0.6) - 5 * std::sin(x / 41.0) - 8 * (x / 960); };
  QPainterPath hill(QPointF(-20, s.waterline + 6));
  for (double x = -20; x <= 980;) {  // one bump per crown along the top
    const double r = n.range(7, 12);
    hill.lineTo(x, ridge(x));
    hill.quadTo(QPointF(x + r, ridge(x + r) - r * 1.2), QPointF(x + 2 * r, ridge(x + 2 * r)));
    x += 2 * r;
  }
  hill.lineTo(980, s.waterline + 6);
  hill.closeSubpath();
  QLinearGradient fill(0, 240, 0, s.waterline);
  fill.setColorAt(0, s.wood);
  fill.setColorAt(1, s.woodShade);
  RimLit(p, hill, s.woodLit, fill, {4, 3});
  p.save();
  p.setClipPath(hill);
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 90; ++i) {  // crown edges lower down: short dark arcs
    const double x = n.range(-10, 970), y = ridge(x) + n.range(10, 34), r = n.range(6, 10);
    p.setPen(kit::Ink(1.1, kit::WithAlpha(s.woodShade.darker(130), 200)));
    p.drawArc(QRectF(x - r, y - r, 2 * r, 2 * r), 200 * 16, 140 * 16);
    p.setPen(kit::Ink(1.0, kit::WithAlpha(s.woodLit, 150)));
    p.drawArc(QRectF(x - r * 0.8, y - r * 0.8, 1.6 * r, 1.6 * r), 100 * 16, 60 * 16);
  }
  p.restore();
  p.setBrush(Qt::NoBrush);
  p.setPen(kit::Ink(1.5, s.treeInk));
  p.drawPath(hill);
}

// A spruce of drooping tiers with ragged hems, lit on its left.
void DrawShoreSpruce(QPainter& p, double x, double base, double height, const DuskStyle& s, Noise& n) {
  const double halfWidth = height * n.range(0.26, 0.32);
  const int tiers = 3 + int(height / 16);
  QPainterPath tree;
  tree.setFillRule(Qt::WindingFill);
  for (int i = 0; i < tiers; ++i) {
    const double f0 = double(i) / tiers, f1 = double(i + 1) / tiers;
    const double top = base - height + height * 0.92 * f0 * 0.85;
    const double hem = base - height + height * 0.92 * f1;
    const double w = halfWidth * (0.22 + 0.78 * f1);
    QPainterPath tier(QPointF(x, top));
    tier.quadTo(QPointF(x - w * 0.45, (top + hem) / 2), QPointF(x - w, hem + 2));
    for (int k = 1; k < 6; ++k) tier.lineTo(x - w + 2 * w * k / 6.0, hem + (k % 2 ? -2.5 : 1.5) + n.range(-1, 1));
    tier.lineTo(x + w, hem + 2);
    tier.quadTo(QPointF(x + w * 0.45, (top + hem) / 2), QPointF(x, top));
    tree.addPath(tier);
  }
  tree.addRect(QRectF(x - 1.5, base - height * 0.1, 3, height * 0.1));
  tree = tree.simplified();
  QLinearGradient fill(x - halfWidth, 0, x + halfWidth, 0);
  fill.setColorAt(0, s.needleLit);
  fill.setColorAt(0.45, s.needle);
  fill.setColorAt(1, s.needleShade);
  kit::Inked(p, tree, fill, 0.8, s.treeInk);
}

void DrawFarShoreTrees(QPainter& p, const DuskStyle& s, Noise& n) {
  struct Stand {
    double from, to, minHeight, maxHeight;
  };
  const Stand stands[] = {{-10, 150, 26, 58}, {250, 330, 20, 38}, {470, 560, 22, 40}, {690, 980, 30, 70}};
  for (const Stand& st : stands)
    for (double x = st.from; x < st.to; x += n.range(9, 16))
      DrawShoreSpruce(p, x, s.waterline + 2, n.range(st.minHeight, st.maxHeight), s, n);
}

// The lake: evening colours deepening towards the viewer, the shore mirrored
// with a ripple, the afterglow's reflection and drifting streaks.
void DrawDuskLake(QImage& img, const DuskStyle& s, Noise& n) {
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient water(0, s.waterline, 0, s.bankTop + 10);
  water.setColorAt(0, s.waterFar);
  water.setColorAt(0.4, s.waterMid);
  water.setColorAt(1, s.waterNear);
  p.fillRect(QRectF(0, s.waterline, 960, 540 - s.waterline), water);
  p.end();
  const int top = int(s.waterline);
  const int depth = 100;
  const QImage above = img.copy(0, top - depth, 960, depth);
  for (int y = top; y < top + depth; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    const double d = double(y - top) / depth;
    const double strength = 0.6 * std::pow(1 - d, 1.2);
    const int sy = depth - 1 - (y - top);
    for (int x = 0; x < 960; ++x) {
      const int sx = std::clamp(int(std::lround(x + (1 + 3 * d) * std::sin(y * 0.9 + x * 0.011))), 0, 959);
      const QColor mirrored = QColor(above.pixel(sx, sy)).darker(140);
      line[x] = kit::Mix(QColor(line[x]), mirrored, strength).rgb();
    }
  }
  p.begin(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The afterglow on the water: a soft column below it.
  p.save();
  p.translate(s.glowCentre.x(), s.waterline + 40);
  p.scale(1, 0.35);
  QRadialGradient column(QPointF(0, 0), 220);
  column.setColorAt(0, kit::WithAlpha(s.glowOnWater, 80));
  column.setColorAt(1, kit::WithAlpha(s.glowOnWater, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(column);
  p.drawEllipse(QPointF(0, 0), 220, 220);
  p.restore();
  p.setPen(Qt::NoPen);
  // Streaks: short near the far shore, longer towards the viewer.
  for (int i = 0; i < 160; ++i) {
    const double f = std::pow(n.next(), 1.3);
    const double y = s.waterline + 6 + f * (s.bankTop - s.waterline - 8);
    const double len = n.range(10, 40) * (0.5 + 1.5 * f), thick = n.range(0.5, 1.0) * (0.6 + f);
    const double x = n.next() < 0.3 ? s.glowCentre.x() + n.range(-160, 160) : n.range(-20, 980);
    p.setBrush(n.next() < 0.65 ? kit::WithAlpha(s.rippleLight, int(n.range(14, 34)))
                               : kit::WithAlpha(s.rippleDark, int(n.range(16, 36))));
    p.drawEllipse(QPointF(x, y), len, thick);
  }
  // The far shore's edge, faintly lit.
  p.setPen(kit::Ink(1.0, kit::WithAlpha(s.rippleLight, 40)));
  p.drawLine(QPointF(0, s.waterline + 3), QPointF(960, s.waterline + 3));
}

// A low bush on the bank: a scalloped dome lit from the left by the afterglow.
void DrawBankBush(QPainter& p, QPointF foot, double rx, double ry, const DuskStyle& s, Noise& n) {
  QPainterPath bush(foot + QPointF(-rx, 0));
  const int lobes = 3 + int(rx / 14);
  for (int i = 0; i < lobes; ++i) {
    const double a0 = kPi + kPi * i / lobes, a1 = kPi + kPi * (i + 1) / lobes, am = (a0 + a1) / 2;
    const double bulge = n.range(1.12, 1.25);
    bush.quadTo(foot + QPointF(std::cos(am) * rx * bulge, std::sin(am) * ry * 2 * bulge),
                foot + QPointF(std::cos(a1) * rx, std::sin(a1) * ry * 2 * (i + 1 < lobes ? 0.95 : 0)));
  }
  bush.closeSubpath();
  QRadialGradient fill(foot + QPointF(-rx * 0.45, -ry * 1.5), rx * 1.6);
  fill.setColorAt(0, s.bushLit);
  fill.setColorAt(0.5, s.bush);
  fill.setColorAt(1, s.bushShade);
  kit::Inked(p, bush, fill, 0.8);
  p.save();
  p.setClipPath(bush);
  p.setBrush(Qt::NoBrush);
  for (int k = 0; k < lobes + 2; ++k) {  // leaf clumps: a dark arc under, a lit one over
    const QPointF c = foot + QPointF(n.range(-0.7, 0.7) * rx, -n.range(0.4, 1.5) * ry);
    const double r = ry * n.range(0.45, 0.65);
    p.setPen(kit::Ink(1.1, kit::WithAlpha(s.bushShade.darker(130), 190)));
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), -110 * 16, 140 * 16);
    p.setPen(kit::Ink(1.1, kit::WithAlpha(s.bushLit.lighter(110), 150)));
    p.drawArc(QRectF(c.x() - r * 0.75, c.y() - r * 0.75, 1.5 * r, 1.5 * r), 100 * 16, 60 * 16);
  }
  p.restore();
}

// The near bank: a sandy lip where the water laps, then grass to the bottom.
void DrawNearBank(QPainter& p, const DuskStyle& s, Noise& n) {
  for (const QPointF& at : {QPointF(40, 440), QPointF(338, 440), QPointF(600, 442), QPointF(910, 438)})
    DrawBankBush(p, at, n.range(30, 44), n.range(14, 18), s, n);
  QPainterPath bank(QPointF(-4, 545));
  for (double x = -4; x <= 964; x += 4) bank.lineTo(x, BankEdge(s, x));
  bank.lineTo(964, 545);
  bank.closeSubpath();
  QLinearGradient ground(0, s.bankTop - 6, 0, 540);
  ground.setColorAt(0, s.sand);
  ground.setColorAt(0.07, s.wetSand);
  ground.setColorAt(0.1, s.grassLit);
  ground.setColorAt(0.4, s.grass);
  ground.setColorAt(1, s.grassShade);
  kit::Inked(p, bank, ground, 0.9);
  // Lapping water along the edge.
  QPainterPath lap(QPointF(0, BankEdge(s, 0) - 3));
  for (double x = 4; x <= 960; x += 4) lap.lineTo(x, BankEdge(s, x) - 3 + std::sin(x / 11.0));
  p.setBrush(Qt::NoBrush);
  p.setPen(kit::Ink(1.2, kit::WithAlpha(s.rippleLight, 110)));
  p.drawPath(lap);
  // Pebbles on the lip, then tufts of grass down the bank.
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 60; ++i) {
    const double x = n.range(0, 960), y = BankEdge(s, x) + n.range(1.5, 4), r = n.range(0.9, 1.8);
    p.setBrush(s.wetSand.darker(130));
    p.drawEllipse(QPointF(x, y), r * 1.3, r);
    p.setBrush(s.sand.lighter(112));
    p.drawEllipse(QPointF(x - r * 0.3, y - r * 0.3), r * 0.5, r * 0.35);
  }
  for (int i = 0; i < 1400; ++i) {  // single blades, thinning out down the bank
    const double x = n.range(-4, 964);
    const double edge = BankEdge(s, x) + 7;
    const double f = std::pow(n.next(), 1.8), y = edge + f * (545 - edge);
    const double k = n.next();
    const QColor c = k < 0.45 ? s.grassShade : k < 0.8 ? kit::Mix(s.grassLit, s.grass, f) : s.grass.lighter(115);
    p.setPen(QPen(kit::WithAlpha(c, 170), 1.0 + f * 0.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(x, y), QPointF(x + n.range(-2.5, 2.5), y - n.range(3, 7) * (1 + f)));
  }
  for (int i = 0; i < 150; ++i) {
    const double x = n.range(-4, 964);
    const double edge = BankEdge(s, x) + 8;
    const double f = std::pow(n.next(), 1.4), y = edge + f * (545 - edge);
    const double h = n.range(4, 8) * (1 + 1.6 * f);
    const QColor tip = kit::Mix(s.grassLit, s.grass, f * 0.8);
    for (int k = 0; k < 5; ++k) {  // a tuft fans out from one root
      const double spread = (k - 2) * n.range(1.2, 2.2);
      p.setPen(QPen(kit::WithAlpha(k % 2 ? s.grassShade : tip, 220), 1.0 + f, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(x + spread * 0.3, y), QPointF(x + spread, y - h * n.range(0.7, 1.0)));
    }
  }
  p.setPen(Qt::NoPen);
  const QColor petals[] = {QColor(226, 220, 200), QColor(224, 196, 96), QColor(206, 140, 160)};
  for (int i = 0; i < 46; ++i) {
    const double x = n.range(0, 960), y = n.range(BankEdge(s, x) + 16, 540);
    p.setBrush(petals[i % 3].darker(125));
    p.drawEllipse(QPointF(x, y), 1.8, 1.5);
  }
}

// Reeds and cattails framing the bottom corners.
void DrawCornerReeds(QPainter& p, const DuskStyle& s, double from, double to, int count, Noise& n) {
  for (int i = 0; i < count; ++i) {
    const double x = n.range(from, to);
    const double edgeness = std::min(std::abs(x - from), std::abs(to - x)) / std::abs(to - from);
    const double top = n.range(330, 390) + edgeness * 120;  // tallest at the frame
    const double lean = n.range(-10, 10) + (from < to ? -6 : 6);
    const double half = n.range(3.2, 5.0);
    QPainterPath blade(QPointF(x - half, 545));
    blade.quadTo(QPointF(x + lean * 0.2, (545 + top) / 2), QPointF(x + lean, top));
    blade.quadTo(QPointF(x + lean * 0.2 + half, (545 + top) / 2), QPointF(x + half, 545));
    QLinearGradient fill(x - half, 0, x + half, 0);
    fill.setColorAt(0, s.reedLit);
    fill.setColorAt(1, kit::Mix(s.reed, s.reedShade, n.range(0.1, 0.7)));
    p.setPen(style::OutlinePen(0.9));
    p.setBrush(fill);
    p.drawPath(blade);
    if (i % 5 == 2 && top + 10 > s.captionBandBottom - 30) {  // heads only below the captions
      const QRectF head(x + lean * 0.9 - 3.5, std::max(top + 10, s.captionBandBottom), 7, 22);
      p.setBrush(style::Rounded(s.cattail, head));
      p.drawRoundedRect(head, 3.5, 3.5);
    }
  }
}

// Fireflies over the grass, below every caption's band.
void DrawFireflies(QPainter& p, const DuskStyle& s, Noise& n) {
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 18; ++i) {
    const QPointF at(n.range(20, 940), n.range(446, 482));
    QRadialGradient glow(at, 7);
    glow.setColorAt(0, kit::WithAlpha(s.firefly, 150));
    glow.setColorAt(1, kit::WithAlpha(s.firefly, 0));
    p.setBrush(glow);
    p.drawEllipse(at, 7, 7);
    p.setBrush(s.firefly);
    p.drawEllipse(at, 1.2, 1.2);
  }
}

// Relative luminance (sRGB, as contrast checks measure it) and back.
double ToLinear(int c) {
  const double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
int ToSrgb(double v) {
  const double c = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
  return std::clamp(int(std::lround(c * 255)), 0, 255);
}

// Keeps rows [from, to] at most `ceiling` in luminance, easing in above 80%
// of it, so no reflection or rim of light there weakens the captions over it.
// Over `fade` rows either side the cap rises to no cap, leaving no seam.
void CapLuminance(QImage& img, int from, int to, double ceiling, int fade) {
  for (int y = std::max(0, from - fade); y <= std::min(img.height() - 1, to + fade); ++y) {
    const double outside = y < from ? double(from - y) / fade : y > to ? double(y - to) / fade : 0;
    const double cap = ceiling + (1 - ceiling) * outside * outside, knee = cap * 0.8;
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const double r = ToLinear(qRed(line[x])), g = ToLinear(qGreen(line[x])), b = ToLinear(qBlue(line[x]));
      const double l = 0.2126 * r + 0.7152 * g + 0.0722 * b;
      if (l <= knee) continue;
      const double k = (knee + (cap - knee) * std::tanh((l - knee) / (cap - knee))) / l;
      line[x] = qRgb(ToSrgb(r * k), ToSrgb(g * k), ToSrgb(b * k));
    }
  }
}

// A soft mottle, like paint laid on with a brush: smooth random values on a
// coarse grid plus a little fine grain.
void Mottle(QImage& img, Noise& n) {
  constexpr int kCell = 24, kCols = 960 / kCell + 2, kRows = 540 / kCell + 2;
  std::vector<double> grid(kCols * kRows);
  for (double& v : grid) v = n.range(-4, 4);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    const int gy = y / kCell;
    const double ty = double(y % kCell) / kCell;
    for (int x = 0; x < img.width(); ++x) {
      const int gx = x / kCell;
      const double tx = double(x % kCell) / kCell;
      const double a = grid[gy * kCols + gx], b = grid[gy * kCols + gx + 1];
      const double c = grid[(gy + 1) * kCols + gx], d = grid[(gy + 1) * kCols + gx + 1];
      const int delta = int(std::lround((a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty + n.range(-1.5, 1.5)));
      const QRgb px = line[x];
      line[x] = qRgb(std::clamp(qRed(px) + delta, 0, 255), std::clamp(qGreen(px) + delta, 0, 255),
                     std::clamp(qBlue(px) + delta, 0, 255));
    }
  }
}

QImage DrawMenuBackdrop(const DuskStyle& s) {
  QImage img(960, 540, QImage::Format_RGB32);
  Noise n(20201);
  {
    QPainter p(&img);
    kit::Smooth(p);
    DrawDuskSky(p, s);
    DrawNightLights(p, s, n);
    DrawCloudStreak(p, {150, 190}, 280, 6, kit::WithAlpha(s.cloudBelly.lighter(115), 170));
    DrawCloudStreak(p, {320, 170}, 190, 4, kit::WithAlpha(s.cloudBelly, 120));
    DrawDuskCloud(p, {130, 160}, 230, 32, s, n);
    DrawDuskCloud(p, {810, 152}, 220, 56, s, n);
    DrawDuskCloud(p, {545, 206}, 190, 28, s, n);
    DrawDuskCloud(p, {930, 236}, 110, 22, s, n);
    DrawFarHills(p, s);
    DrawWoodedHills(p, s, n);
    DrawFarShoreTrees(p, s, n);
  }
  DrawDuskLake(img, s, n);
  {
    QPainter p(&img);
    kit::Smooth(p);
    DrawNearBank(p, s, n);
    DrawCornerReeds(p, s, -10, 150, 26, n);
    DrawCornerReeds(p, s, 970, 840, 24, n);
    DrawFireflies(p, s, n);
    QRadialGradient vignette(QPointF(480, 300), 640);
    vignette.setColorAt(0.6, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(4, 6, 20, 90));
    p.fillRect(img.rect(), vignette);
  }
  Mottle(img, n);
  CapLuminance(img, int(s.captionBandTop), int(s.captionBandBottom), s.captionBandCeiling, int(s.captionBandFade));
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
  t.pictures["BGMenu"] = [](const ManifestEntry&) { return Still(DrawMenuBackdrop(DuskStyle{})); };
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
