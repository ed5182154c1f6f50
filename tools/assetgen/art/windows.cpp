// The other windows' pictures: the World Top Ten scrolls, the platform badge,
// the little faces, the name-entry trophy, the message and about box pictures,
// and everything the club window shows (lodge wall, globe, coins, photos and
// their frame, the profile field icons, the state stars).
//
// Each picture has one drawing routine with a small style struct; the structs
// come first, so an artist tunes colours, proportions and timing in one place.
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "../art.h"
#include "drawkit.h"
#include "style.h"

namespace vellory::assets {
using kit::Circle;
using kit::Clamp01;
using kit::Font;
using kit::Gloss;
using kit::Ink;
using kit::Inked;
using kit::Mix;
using kit::Oval;
using kit::Polygon;
using kit::RoundRect;
using kit::Smooth;
using kit::SmoothClosed;
using kit::WithAlpha;

namespace {

using style::Noise;
constexpr double kPi = 3.14159265358979323846;

// ================================================ parameters an artist tunes

// A parchment scroll rolled up top and bottom. The texts written over it are
// white and yellow, so the sheet is a deep, calm sepia rather than pale paper;
// the rolls show the sheet's lighter back.
struct ScrollStyle {
  QColor paper{150, 100, 56};     // the sheet's middle
  QColor scorched{84, 50, 26};    // its darkened side edges
  QColor back{226, 192, 132};     // the rolled-up back of the sheet
  QColor knob{118, 70, 38};       // the wooden rod ends
  QColor border{236, 190, 104};   // the thin gilt border inked inside the sheet
  double rollRadius = 13;
  double sideInset = 14;          // sheet edge from the picture edge
  double borderInset = 12;        // gilt border from the sheet edge
  double mottle = 0.12;           // strength of the paper's blotches
  uint32_t seed = 7;
};

const ScrollStyle kBigScroll{};
const ScrollStyle kSmallScroll{.rollRadius = 8, .sideInset = 9, .borderInset = 7, .seed = 8};

// The club window's backdrop: a wood-panelled lodge wall in lamplight.
struct LodgeWallStyle {
  QColor wood{124, 74, 40}, gap{34, 20, 12};
  QColor beam{92, 54, 30};
  QColor lamp{255, 206, 140};
  double plankMin = 58, plankMax = 96;
  double crown = 16;      // the beam along the top
  double skirting = 24;   // the board along the bottom
  uint32_t seed = 11;
};

// A duck's colours; an invalid head or chest colour leaves that part in the body colour.
struct DuckColours {
  QColor body, beak, head{}, chest{};
};

// Shared look of the small badges: bold shapes, dark rim, glossy top.
struct BadgeStyle {
  double rim = 1.6;  // at 48 pixels; smaller badges scale it
};

// The desktop platform badge: a monitor with a four-pane window on screen.
struct DesktopBadgeStyle {
  QColor case_{70, 82, 100}, screenTop{120, 196, 250}, screenBottom{34, 98, 196};
  QColor frame{255, 246, 222}, pane{110, 190, 250};
};

// Tiny faces marking a man or a woman in the lists.
struct FaceStyle {
  QColor skin{250, 206, 168}, cheek{240, 140, 120};
  QColor hair;
  bool longHair;
  QColor bow{236, 70, 120};
};
const FaceStyle kManFace{.hair = {112, 70, 40}, .longHair = false};
const FaceStyle kWomanFace{.hair = {226, 150, 56}, .longHair = true};

// The name entry's prize: a golden cup turning on its plinth among sparkles
// and falling confetti.
struct TrophyStyle {
  int frames = 16;
  int delay = 9;                       // 1/100 s per frame
  QColor gold{244, 184, 40}, plinth{104, 60, 34}, plate{226, 186, 90};
  QColor emblem{220, 52, 40};
  std::array<QColor, 5> confetti{QColor(236, 64, 60), QColor(60, 160, 236), QColor(90, 200, 80),
                                  QColor(250, 210, 50), QColor(200, 90, 220)};
  int confettiCount = 22;
  // The cup's outline: (height, radius) pairs from the lip down to the stem.
  std::array<QPointF, 9> profile{QPointF(16, 43), QPointF(20, 44), QPointF(32, 45), QPointF(46, 43), QPointF(60, 38),
                                 QPointF(74, 29), QPointF(87, 18), QPointF(97, 9), QPointF(103, 6.5)};
  uint32_t seed = 31;
};

// The message box's warning sign.
struct AttentionStyle {
  QColor top{255, 236, 110}, bottom{246, 150, 24}, mark{60, 36, 20};
};

// The about box's program badge: a tin gallery duck before a target.
struct ProgramBadgeStyle {
  QColor ring{206, 44, 36}, field{255, 248, 232}, duck{255, 206, 40}, beak{246, 122, 30};
};

// The about box's portrait: the hunter mascot in an oval gilt cameo.
struct PortraitStyle {
  QColor frame{230, 180, 70};
  QColor skyTop{110, 170, 226}, skyBottom{250, 222, 170};
  QColor skin{248, 204, 166}, nose{238, 142, 120}, hair{110, 68, 38};
  QColor hat{62, 108, 60}, hatBand{120, 70, 40}, feather{222, 64, 44};
  QColor jacket{84, 128, 70}, scarf{226, 186, 60}, shirt{250, 246, 236};
};

// The about box's banner: a gull over a sunlit sea.
struct GullBannerStyle {
  int frames = 16, delay = 8;
  QColor skyTop{86, 150, 210}, skyBottom{250, 220, 170}, sea{40, 112, 150}, foam{236, 248, 250};
  double waveLength = 26;  // divides the banner width, so the waves scroll seamlessly
};

// The about box's little duck bobbing on a wave.
struct BobbingDuckStyle {
  int frames = 12, delay = 8;
  DuckColours duck{.body = {184, 176, 160}, .beak = {250, 176, 40}, .head = {34, 130, 76}, .chest = {140, 80, 50}};
  QColor water{60, 140, 200};
};

// The refresh symbol: two chasing arrows.
struct RefreshStyle {
  QColor light{255, 255, 255}, dark{96, 180, 244};
};

// The club currency: a gold coin stamped with a Q.
struct CoinStyle {
  QColor gold{246, 188, 44}, deep{170, 104, 20};
  QColor enamel{44, 36, 82};  // the big coin's dark middle, under the yellow balance
};

// The default member photos: a soft silhouette on a pale studio backdrop.
struct SilhouetteStyle {
  QColor backTop{214, 228, 240}, backBottom{168, 190, 214};
  QColor figure{96, 114, 142};
  bool woman;
};

// The photo frame: a gilded moulding 20 pixels wide round a 200 x 250 opening.
struct PhotoFrameStyle {
  QColor gold{226, 172, 62}, deep{140, 88, 28};
  double width = 20;
};

// The globe on a stand of the currency tab.
struct GlobeStyle {
  int frames = 24, delay = 10;
  QColor ocean{30, 92, 190}, land{92, 174, 64}, desert{210, 186, 112}, ice{244, 248, 252};
  QColor brass = style::kBrass, wood{110, 66, 36};
  double radius = 21, tilt = 23;  // degrees
  uint32_t seed = 5;
};

// The frame round the state star and the rating box.
struct RatingFrameStyle {
  QColor brass{222, 170, 70};
  double thickness = 5, corner = 14;
};

// The club state star: it rests with a glint, then flips over.
struct StateStarStyle {
  QColor colour;
  int restFrames = 4, restDelay = 20, spinDelay = 5;  // 12 frames in all
  double radius = 19;
};

// The profile field icons: each kind of entry with a symbol of its own.
enum class FieldIcon {
  Person, IdCard, Info, Phone, Mail, Web, VideoCall, RoundFigure, ChatSquare, PaperPlane, People, Bird, Camera, Play
};

// =================================================================== helpers

std::vector<Frame> Still(const QImage& img) { return {Frame{img, 0}}; }

double SmoothStep(double a, double b, double v) {
  const double t = Clamp01((v - a) / (b - a));
  return t * t * (3 - 2 * t);
}

// A star of `points` points, the first pointing up (turned by `turn` radians).
QPainterPath StarPath(QPointF c, double outer, double inner, int points = 5, double turn = 0) {
  QPainterPath path;
  for (int i = 0; i < 2 * points; ++i) {
    const double a = -kPi / 2 + turn + kPi * i / points;
    const double r = i % 2 ? inner : outer;
    const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r);
    if (i == 0) path.moveTo(pt); else path.lineTo(pt);
  }
  path.closeSubpath();
  return path;
}

// A four-pointed twinkle.
QPainterPath Sparkle(QPointF c, double r) {
  QPainterPath path(c + QPointF(0, -r));
  const double k = r * 0.22;
  path.quadTo(c + QPointF(k, -k), c + QPointF(r, 0));
  path.quadTo(c + QPointF(k, k), c + QPointF(0, r));
  path.quadTo(c + QPointF(-k, k), c + QPointF(-r, 0));
  path.quadTo(c + QPointF(-k, -k), c + QPointF(0, -r));
  path.closeSubpath();
  return path;
}

// A glyph as a path, scaled to `height` and centred on `centre`.
QPainterPath Glyph(const QString& text, const QFont& font, QPointF centre, double height) {
  QPainterPath path;
  path.addText(0, 0, font, text);
  const QRectF b = path.boundingRect();
  QTransform t;
  t.translate(centre.x(), centre.y());
  t.scale(height / b.height(), height / b.height());
  t.translate(-b.center().x(), -b.center().y());
  return t.map(path);
}

// A fill lit from the upper left, as style::Rounded but with its own strength.
QRadialGradient Ball(const QColor& base, QPointF c, double r, int light = 150, int dark = 170) {
  QRadialGradient g(c + QPointF(-r * 0.35, -r * 0.4), r * 1.5);
  g.setColorAt(0, base.lighter(light));
  g.setColorAt(0.5, base);
  g.setColorAt(1, base.darker(dark));
  return g;
}

// A horizontal cylinder shading (for rods and rims), light from above.
QLinearGradient RodShade(const QColor& base, double y0, double y1) {
  QLinearGradient g(0, y0, 0, y1);
  g.setColorAt(0, base.darker(125));
  g.setColorAt(0.28, base.lighter(150));
  g.setColorAt(0.55, base);
  g.setColorAt(1, base.darker(190));
  return g;
}

// A vertical cylinder shading (for cups and stems), light from the left.
QLinearGradient PostShade(const QColor& base, double x0, double x1) {
  QLinearGradient g(x0, 0, x1, 0);
  g.setColorAt(0, base.darker(130));
  g.setColorAt(0.22, base.lighter(165));
  g.setColorAt(0.4, base.lighter(115));
  g.setColorAt(0.75, base.darker(125));
  g.setColorAt(1, base.darker(190));
  return g;
}

// ---- Smooth value noise, hashed from lattice points (no tables, no state),
// optionally repeating every `periodX` lattice cells along x.
class ValueNoise {
 public:
  explicit ValueNoise(uint32_t seed, int periodX = 0) : seed_(seed * 747796405u + 2891336453u), period_(periodX) {}

  double at(double x, double y) const {
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const double tx = Fade(x - fx), ty = Fade(y - fy);
    const double a = Lattice(ix, iy), b = Lattice(ix + 1, iy), c = Lattice(ix, iy + 1), d = Lattice(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
  }

  // Fractal sum of octaves, 0..1 (each octave doubles the period).
  double fbm(double x, double y, int octaves) const {
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0; o < octaves; ++o) {
      const ValueNoise layer(seed_ + 101u * uint32_t(o), period_ ? period_ << o : 0, true);
      sum += amp * layer.at(x, y);
      norm += amp;
      x *= 2, y *= 2, amp *= 0.5;
    }
    return sum / norm;
  }

 private:
  ValueNoise(uint32_t rawSeed, int periodX, bool) : seed_(rawSeed), period_(periodX) {}
  static double Fade(double t) { return t * t * (3 - 2 * t); }
  double Lattice(int x, int y) const {
    if (period_ > 0) x = ((x % period_) + period_) % period_;
    uint32_t h = seed_ ^ (uint32_t(x) * 374761393u) ^ (uint32_t(y) * 668265263u);
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / double(0xffffff);
  }
  uint32_t seed_;
  int period_;
};

QRgb Scaled(const QColor& c, double k) {
  return qRgb(std::clamp(int(c.red() * k), 0, 255), std::clamp(int(c.green() * k), 0, 255),
              std::clamp(int(c.blue() * k), 0, 255));
}

// ================================================================= scrolls

// One rolled end of the scroll: a cylinder of the sheet's back with the coil
// showing at both ends and a wooden rod end beyond each.
void DrawScrollRoll(QPainter& p, const ScrollStyle& s, double x0, double x1, double cy, bool top) {
  const double R = s.rollRadius, k = R / 12.0;
  // Rod ends first: a brass collar and a turned wooden knob.
  for (int side = 0; side < 2; ++side) {
    const double dir = side == 0 ? -1 : 1, ex = side == 0 ? x0 : x1;
    const QRectF collar(std::min(ex, ex + dir * 4 * k), cy - R * 0.42, 4 * k, R * 0.84);
    Inked(p, RoundRect(collar, 1.2 * k), RodShade(s.border.darker(110), collar.top(), collar.bottom()), 1.0 * k);
    const QPointF kc(ex + dir * 8.2 * k, cy);
    Inked(p, Oval(kc, 4.4 * k, R * 0.7), Ball(s.knob, kc, R * 0.8, 160, 190), 1.1 * k);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 200, 120));
    p.drawEllipse(kc + QPointF(-1.4 * k, -R * 0.32), 1.6 * k, R * 0.18);
  }
  // The roll.
  const QRectF body(x0, cy - R, x1 - x0, 2 * R);
  Inked(p, RoundRect(body, R * 0.28), RodShade(s.back, body.top(), body.bottom()), 1.3 * k);
  // Where the sheet leaves the roll: one more turn of paper, seen edge on.
  const double lip = top ? cy + R * 0.45 : cy - R * 0.45;
  p.setPen(Ink(0.9 * k, WithAlpha(style::kOutline, 150)));
  p.drawLine(QPointF(x0 + R * 0.5, lip), QPointF(x1 - R * 0.5, lip));
  p.setPen(Ink(0.8 * k, WithAlpha(s.back.lighter(115), 160)));
  p.drawLine(QPointF(x0 + R * 0.5, lip + (top ? 1.2 : -1.2) * k), QPointF(x1 - R * 0.5, lip + (top ? 1.2 : -1.2) * k));
  // The coil at each end.
  for (double ex : {x0 + R * 0.36, x1 - R * 0.36}) {
    const QPointF c(ex, cy);
    Inked(p, Oval(c, R * 0.36, R - 0.6 * k), Ball(s.back.darker(112), c, R, 125, 150), 0.9 * k);
    p.setPen(Ink(0.8 * k, WithAlpha(style::kOutline, 140)));
    p.setBrush(Qt::NoBrush);
    for (double f : {0.72, 0.46, 0.22}) p.drawEllipse(c + QPointF(0, (top ? 1 : -1) * R * (1 - f) * 0.18), R * 0.36 * f, R * f);
  }
}

QImage DrawScroll(const ScrollStyle& s, int w, int h) {
  const double R = s.rollRadius, k = R / 12.0;
  const double topY = R + 1, botY = h - R - 1;
  const double left = s.sideInset, right = w - s.sideInset;
  Noise n(s.seed);

  // The sheet with slightly ragged sides.
  QPainterPath sheet(QPointF(left, topY));
  sheet.lineTo(right, topY);
  for (double y = topY + 6 * k; y < botY - 3 * k; y += n.range(4, 9) * k) sheet.lineTo(right + n.range(-1.3, 0.9) * k, y);
  sheet.lineTo(right, botY);
  sheet.lineTo(left, botY);
  for (double y = botY - 6 * k; y > topY + 3 * k; y -= n.range(4, 9) * k) sheet.lineTo(left + n.range(-0.9, 1.3) * k, y);
  sheet.closeSubpath();

  // Paper: calm blotches and a fine tooth, scorched towards the sides.
  QImage paper(w, h, QImage::Format_ARGB32);
  const ValueNoise blotch(s.seed * 3 + 1), tooth(s.seed * 3 + 2);
  const double blotchScale = 70 * std::max(k, 0.7);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(paper.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const double m = blotch.fbm(x / blotchScale, y / blotchScale, 4);
      const double t = tooth.at(x / 2.2, y / 1.4);
      const double side = std::min(x - left, right - x);
      const double burn = 1 - SmoothStep(0, 44 * k, side);
      const QColor c = Mix(s.paper, s.scorched, burn * 0.85 + std::max(0.0, 0.5 - m) * 0.3);
      line[x] = Scaled(c, 1 + s.mottle * (m - 0.5) * 2 + 0.05 * (t - 0.5));
    }
  }

  QImage img = style::Canvas(w, h);
  QPainter p(&img);
  Smooth(p);
  p.save();
  p.setClipPath(sheet);
  p.drawImage(0, 0, paper);
  // Fibres, light and dark.
  const int fibres = int(w * h / 700.0);
  for (int i = 0; i < fibres; ++i) {
    const QPointF a(n.range(left, right), n.range(topY, botY));
    const double len = n.range(3, 12) * k, ang = n.range(-0.5, 0.5);
    const bool light = n.next() < 0.55;
    p.setPen(QPen(light ? QColor(255, 232, 190, int(n.range(14, 30))) : QColor(50, 26, 10, int(n.range(16, 34))), 0.7));
    p.drawLine(a, a + QPointF(std::cos(ang) * len, std::sin(ang) * len));
  }
  // The rolls' soft shadows on the sheet.
  for (int end = 0; end < 2; ++end) {
    const double y0 = end == 0 ? topY + R - 1 : botY - R + 1;
    const double y1 = end == 0 ? y0 + 10 * k : y0 - 10 * k;
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, QColor(36, 18, 6, 150));
    g.setColorAt(1, QColor(36, 18, 6, 0));
    p.fillRect(QRectF(0, std::min(y0, y1), w, std::abs(y1 - y0)), g);
  }
  p.restore();

  // The gilt border: a double line with a dark undershadow and corner diamonds.
  const QRectF frame(left + s.borderInset, topY + R + s.borderInset * 0.6, right - left - 2 * s.borderInset,
                     botY - topY - 2 * R - s.borderInset * 1.2);
  auto rule = [&](const QRectF& r, double width, int alpha) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(30, 14, 4, alpha / 2), width));
    p.drawRoundedRect(r.translated(0.8, 0.9), 3 * k, 3 * k);
    p.setPen(QPen(WithAlpha(s.border, alpha), width));
    p.drawRoundedRect(r, 3 * k, 3 * k);
  };
  rule(frame, 1.6 * k, 200);
  rule(frame.adjusted(3.6 * k, 3.6 * k, -3.6 * k, -3.6 * k), 0.8 * k, 150);
  for (QPointF c : {frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight()}) {
    const double d = 4.2 * k;
    const QPainterPath diamond = Polygon({c + QPointF(0, -d), c + QPointF(d, 0), c + QPointF(0, d), c + QPointF(-d, 0)});
    Inked(p, diamond, Ball(s.border, c, d, 140, 150), 0.8 * k);
  }
  // Small fleurons halfway along the top and bottom rules.
  for (double y : {frame.top(), frame.bottom()}) {
    const QPointF c(w / 2.0, y);
    const double d = 3.4 * k;
    for (double dx : {-9 * k, 9 * k}) Inked(p, Circle(c + QPointF(dx, 0), d * 0.55), Ball(s.border, c, d, 140, 150), 0.7 * k);
    Inked(p, Polygon({c + QPointF(0, -d), c + QPointF(d * 1.4, 0), c + QPointF(0, d), c + QPointF(-d * 1.4, 0)}),
          Ball(s.border, c, d, 140, 150), 0.8 * k);
  }

  // The sheet's ragged sides.
  p.setPen(Ink(1.3 * k));
  p.setBrush(Qt::NoBrush);
  p.drawPath(sheet);

  DrawScrollRoll(p, s, left - 2 * k, right + 2 * k, topY, true);
  DrawScrollRoll(p, s, left - 2 * k, right + 2 * k, botY, false);
  p.end();
  return style::CleanPng(img);
}

// ======================================================== club window wall

QImage DrawLodgeWall(const LodgeWallStyle& s, int w, int h) {
  Noise n(s.seed);
  struct Plank { double x0, x1, tint, phase; QPointF knot; double knotRx, knotRy; };
  std::vector<Plank> planks;
  for (double x = -n.range(0, s.plankMin * 0.6); x < w;) {
    const double pw = n.range(s.plankMin, s.plankMax);
    planks.push_back({x, x + pw, n.range(0.84, 1.1), n.range(0, 100),
                      QPointF(x + n.range(0.25, 0.75) * pw, n.range(s.crown + 30, h - s.skirting - 30)), n.range(4, 7),
                      n.range(9, 15)});
    x += pw;
  }
  const ValueNoise figure(s.seed + 1), streak(s.seed + 2);
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    size_t i = 0;
    for (int x = 0; x < w; ++x) {
      while (i + 1 < planks.size() && x + 0.5 >= planks[i].x1) ++i;
      const Plank& pl = planks[i];
      const double u = x + 0.5 - pl.x0, pw = pl.x1 - pl.x0;
      if (u < 1.2 || u > pw - 0.8) { line[x] = s.gap.rgb(); continue; }
      // Long grain: rings across the plank bent by a slow noise, fine streaks along it.
      const double f = figure.fbm((x + pl.phase) / 46.0, y / 300.0, 3);
      double tone = pl.tint * (0.84 + 0.12 * (0.5 + 0.5 * std::sin((u + f * 60 + pl.phase) * 0.42)) +
                               0.10 * (streak.at(x / 1.7, y / 55.0) - 0.5) + 0.16 * (f - 0.5));
      // A knot with rings round it.
      const double kx = (x + 0.5 - pl.knot.x()) / pl.knotRx, ky = (y + 0.5 - pl.knot.y()) / pl.knotRy;
      const double d = std::sqrt(kx * kx + ky * ky);
      if (d < 2.6) {
        const double wgt = 1 - d / 2.6;
        tone *= 1 - wgt * wgt * (0.08 + 0.16 * (0.5 + 0.5 * std::sin(d * 9)));
        if (d < 0.5) tone *= 0.86 + 0.28 * d;
      }
      // Bevelled plank edges: lit on the left, shaded on the right.
      if (u < 3.5) tone *= 1.0 + 0.16 * (3.5 - u) / 3.5;
      if (u > pw - 4.5) tone *= 1.0 - 0.32 * (u - (pw - 4.5)) / 4.5;
      line[x] = Scaled(s.wood, tone);
    }
  }

  QPainter p(&img);
  Smooth(p);
  // Crown beam and skirting board.
  auto board = [&](double y0, double height) {
    const QRectF r(-2, y0, w + 4, height);
    p.setPen(Ink(1.6));
    p.setBrush(RodShade(s.beam, r.top(), r.bottom()));
    p.drawRect(r);
    p.setPen(QPen(QColor(255, 220, 170, 60), 1));
    p.drawLine(QPointF(0, y0 + height * 0.35), QPointF(w, y0 + height * 0.35));
  };
  board(-2, s.crown + 2);
  board(h - s.skirting, s.skirting + 2);
  // Cast shadows of the boards on the planks.
  for (int end = 0; end < 2; ++end) {
    const double y0 = end == 0 ? s.crown + 0.8 : h - s.skirting - 0.8, y1 = end == 0 ? y0 + 9 : y0 - 6;
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, QColor(20, 10, 4, 130));
    g.setColorAt(1, QColor(20, 10, 4, 0));
    p.fillRect(QRectF(0, std::min(y0, y1), w, std::abs(y1 - y0)), g);
  }
  // Brass nail heads at the ends of every plank.
  for (const Plank& pl : planks)
    for (double y : {s.crown + 9.0, h - s.skirting - 9.0})
      for (double u : {0.22, 0.78}) {
        const QPointF c(pl.x0 + (pl.x1 - pl.x0) * u, y);
        if (c.x() < 3 || c.x() > w - 3) continue;
        p.setPen(Ink(0.9));
        p.setBrush(Ball(style::kBrass, c, 2.6, 170, 170));
        p.drawEllipse(c, 2.4, 2.4);
      }
  // Warm lamplight from the upper left and a gentle vignette.
  QRadialGradient lamp(QPointF(w * 0.22, -60), w * 0.95);
  lamp.setColorAt(0, WithAlpha(s.lamp, 90));
  lamp.setColorAt(0.5, WithAlpha(s.lamp, 30));
  lamp.setColorAt(1, WithAlpha(s.lamp, 0));
  p.fillRect(img.rect(), lamp);
  QRadialGradient vignette(QPointF(w / 2.0, h / 2.0), std::hypot(w, h) * 0.62);
  vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
  vignette.setColorAt(1, QColor(10, 4, 0, 140));
  p.fillRect(img.rect(), vignette);
  p.end();
  return img;
}

// ================================================================== badges

// The desktop platform: a monitor on a stand, a four-pane window on its screen.
QImage DrawDesktopBadge(const DesktopBadgeStyle& s, const BadgeStyle& b) {
  QImage img = style::Canvas(48, 48);
  QPainter p(&img);
  Smooth(p);
  // Stand: a neck and a flat foot.
  const QPainterPath neck = Polygon({{20, 35}, {28, 35}, {30, 42}, {18, 42}});
  Inked(p, neck, PostShade(s.case_, 18, 30), b.rim * 0.8);
  const QPainterPath foot = RoundRect(QRectF(11, 40, 26, 5.5), 2.6);
  Inked(p, foot, RodShade(s.case_, 40, 45.5), b.rim * 0.8);
  // Case and screen.
  const QPainterPath monitor = RoundRect(QRectF(3, 5, 42, 31), 4.5);
  QLinearGradient body(0, 5, 0, 36);
  body.setColorAt(0, s.case_.lighter(160));
  body.setColorAt(0.45, s.case_);
  body.setColorAt(1, s.case_.darker(150));
  Inked(p, monitor, body, b.rim);
  const QRectF screenRect(7, 9, 34, 23);
  QLinearGradient screen(0, screenRect.top(), 0, screenRect.bottom());
  screen.setColorAt(0, s.screenTop);
  screen.setColorAt(1, s.screenBottom);
  const QPainterPath screenPath = RoundRect(screenRect, 2);
  Inked(p, screenPath, screen, 0.7);
  // A little green hill and a sun make the screen a picture, not a logo.
  p.save();
  p.setClipPath(screenPath);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 230, 120, 200));
  p.drawEllipse(QPointF(36, 13), 2.6, 2.6);
  p.setBrush(QColor(70, 170, 80));
  p.drawEllipse(QPointF(14, 36), 16, 7);
  p.setBrush(QColor(50, 140, 70));
  p.drawEllipse(QPointF(38, 37), 14, 6.5);
  p.restore();
  // The window: a light frame, a cross of glazing bars, four sky panes.
  const QRectF win(13, 11.5, 22, 18);
  Inked(p, RoundRect(win, 1.4), s.frame, 0.9);
  const double bar = 2.0, pad = 1.7;
  const double cx = win.center().x(), cy = win.center().y();
  const QRectF panes[] = {
      QRectF(win.left() + pad, win.top() + pad, cx - bar / 2 - win.left() - pad, cy - bar / 2 - win.top() - pad),
      QRectF(cx + bar / 2, win.top() + pad, win.right() - pad - cx - bar / 2, cy - bar / 2 - win.top() - pad),
      QRectF(win.left() + pad, cy + bar / 2, cx - bar / 2 - win.left() - pad, win.bottom() - pad - cy - bar / 2),
      QRectF(cx + bar / 2, cy + bar / 2, win.right() - pad - cx - bar / 2, win.bottom() - pad - cy - bar / 2)};
  for (const QRectF& r : panes) {
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, s.pane.lighter(125));
    g.setColorAt(1, s.pane.darker(125));
    p.setPen(QPen(WithAlpha(style::kOutline, 150), 0.6));
    p.setBrush(g);
    p.drawRect(r);
    p.setPen(QPen(QColor(255, 255, 255, 200), 0.9));
    p.drawLine(r.topLeft() + QPointF(1.2, r.height() - 1.5), r.topLeft() + QPointF(r.width() - 1.5, 1.2));
  }
  // Glass sheen over the screen, a power light on the case.
  p.save();
  p.setClipPath(screenPath);
  QLinearGradient sheen(7, 9, 30, 32);
  sheen.setColorAt(0, QColor(255, 255, 255, 110));
  sheen.setColorAt(0.45, QColor(255, 255, 255, 30));
  sheen.setColorAt(0.46, QColor(255, 255, 255, 0));
  p.fillRect(screenRect, sheen);
  p.restore();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(120, 240, 120));
  p.drawEllipse(QPointF(40.5, 34), 0.9, 0.9);
  Gloss(p, monitor, QRectF(2, -6, 44, 16), 120);
  p.end();
  return style::CleanPng(img);
}

// The message box's attention sign: a rounded warning triangle.
QImage DrawAttentionBadge(const AttentionStyle& s, const BadgeStyle& b) {
  QImage img = style::Canvas(48, 48);
  QPainter p(&img);
  Smooth(p);
  const QPainterPath tri = SmoothClosed({{24, 3.5}, {27, 5.5}, {45, 38}, {44, 43.5}, {4, 43.5}, {3, 38}, {21, 5.5}}, 0.35);
  QLinearGradient g(0, 4, 0, 44);
  g.setColorAt(0, s.top);
  g.setColorAt(1, s.bottom);
  Inked(p, tri, g, b.rim + 0.2);
  // An inner rim line.
  QTransform t;
  t.translate(24, 31);
  t.scale(0.8, 0.8);
  t.translate(-24, -31);
  p.setPen(QPen(QColor(255, 255, 255, 120), 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(t.map(tri));
  // The exclamation mark: a tapering bar and a dot.
  const QPainterPath bar = SmoothClosed({{21, 15}, {27, 15}, {25.4, 31}, {22.6, 31}}, 0.3);
  const QPainterPath dot = Circle(QPointF(24, 36.5), 2.8);
  p.setPen(Ink(1.2, QColor(255, 250, 200, 150)));
  p.setBrush(s.mark);
  p.drawPath(bar.translated(0, 0.6));
  p.drawPath(dot.translated(0, 0.6));
  p.setPen(Qt::NoPen);
  p.drawPath(bar);
  p.drawPath(dot);
  Gloss(p, tri, QRectF(10, 2, 28, 22), 140);
  p.end();
  return style::CleanPng(img);
}

// A duck facing right: body, head, bill, wing, eye (and a collar and a chest
// when its colours ask for them). `c` is the middle of the body; `k` scales a
// 20-pixel-long duck.
void DrawDuck(QPainter& p, QPointF c, double k, const DuckColours& d, double rim) {
  const QPainterPath torso = SmoothClosed({c + QPointF(-10, -1) * k, c + QPointF(-6, -5) * k, c + QPointF(2, -5.5) * k,
                                           c + QPointF(8, -3) * k, c + QPointF(9, 2) * k, c + QPointF(3, 5) * k,
                                           c + QPointF(-6, 4.5) * k, c + QPointF(-11, 1) * k, c + QPointF(-13, -4) * k},
                                          0.9);
  const QPointF head = c + QPointF(5.5, -8) * k;
  const QPainterPath bill = SmoothClosed({head + QPointF(3.5, -0.5) * k, head + QPointF(9, 0.5) * k,
                                          head + QPointF(9, 2.2) * k, head + QPointF(3.5, 2.8) * k}, 0.6);
  Inked(p, bill, Ball(d.beak, head + QPointF(6, 1) * k, 4 * k), rim);
  Inked(p, torso.united(Circle(head, 4.8 * k)), Ball(d.body, c + QPointF(0, -3) * k, 13 * k, 150, 160), rim);
  if (d.chest.isValid()) {
    p.save();
    p.setClipPath(torso);
    p.setPen(Qt::NoPen);
    p.setBrush(Ball(d.chest, c + QPointF(7, -2) * k, 6 * k, 140, 150));
    p.drawEllipse(c + QPointF(7.5, -1) * k, 5 * k, 5.5 * k);
    p.restore();
  }
  if (d.head.isValid()) {
    p.setPen(Qt::NoPen);
    p.setBrush(Ball(d.head, head, 4.8 * k, 160, 150));
    p.drawEllipse(head, 4.8 * k, 4.8 * k);
    p.setPen(Ink(1.1 * k, QColor(250, 250, 250)));
    p.drawArc(QRectF(head.x() - 4.3 * k, head.y() - 3.5 * k, 8.6 * k, 8.6 * k), -150 * 16, 120 * 16);
  }
  // Wing.
  QPainterPath wing(c + QPointF(-6, -1) * k);
  wing.cubicTo(c + QPointF(-2, -3.5) * k, c + QPointF(3, -2.5) * k, c + QPointF(4, 0.5) * k);
  wing.cubicTo(c + QPointF(0, 2.5) * k, c + QPointF(-4, 2) * k, c + QPointF(-6, -1) * k);
  p.setPen(Ink(0.8 * k, WithAlpha(style::kOutline, 200)));
  p.setBrush(d.body.darker(118));
  p.drawPath(wing);
  Inked(p, Circle(head + QPointF(1.2, -1) * k, 1.3 * k), QColor(30, 22, 18), 0.3 * k);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(head + QPointF(0.8, -1.5) * k, 0.45 * k, 0.45 * k);
}

// The about box's program badge.
QImage DrawProgramBadge(const ProgramBadgeStyle& s, const BadgeStyle& b) {
  QImage img = style::Canvas(48, 48);
  QPainter p(&img);
  Smooth(p);
  const QPointF c(24, 24);
  const QPainterPath disc = Circle(c, 21.5);
  Inked(p, disc, Ball(s.ring, c, 21.5, 150, 170), b.rim);
  // Target rings.
  p.setPen(Qt::NoPen);
  for (auto [r, col] : {std::pair{17.0, s.field}, {13.0, s.ring}, {9.0, s.field}, {5.0, s.ring}}) {
    p.setBrush(Ball(col, c, r, 120, 130));
    p.drawEllipse(c, r, r);
  }
  // Sight ticks on the rim.
  p.setPen(Ink(2.2, s.field));
  for (int i = 0; i < 4; ++i) {
    const QPointF d(std::cos(i * kPi / 2), std::sin(i * kPi / 2));
    p.drawLine(c + d * 18.6, c + d * 21.2);
  }
  // The rail and the duck riding it, just below the middle.
  p.save();
  p.setClipPath(disc);
  Inked(p, RoundRect(QRectF(4, 33.5, 40, 3.4), 1.5), RodShade(style::kSteel, 33.5, 37), 0.8);
  p.restore();
  DrawDuck(p, QPointF(22, 28.5), 1.05, {.body = s.duck, .beak = s.beak}, 1.1);
  Gloss(p, disc, QRectF(8, 2, 30, 20), 110);
  p.end();
  return style::CleanPng(img);
}

// ==================================================================== faces

// A 16-pixel face; drawn in a 16-unit model with thin but dark lines.
QImage DrawFace(const FaceStyle& s) {
  QImage img = style::Canvas(16, 16);
  QPainter p(&img);
  Smooth(p);
  const QPointF c(8, 8.6);
  const double rim = 0.55;
  if (s.longHair) {  // hair falling behind the face to the shoulders
    const QPainterPath back = SmoothClosed({{8, 1.2}, {13.4, 3.6}, {14.6, 9}, {15, 14.6}, {11, 15}, {8, 13},
                                            {5, 15}, {1, 14.6}, {1.4, 9}, {2.6, 3.6}}, 0.8);
    Inked(p, back, Ball(s.hair, QPointF(7, 6), 9, 140, 160), rim);
  }
  Inked(p, Oval(c, 5.3, 5.7), Ball(s.skin, c, 6, 115, 125), rim);
  // Hair on top: a short cap for him, a fringe for her.
  const QPainterPath top = s.longHair
      ? SmoothClosed({{2.8, 8.2}, {3.4, 4.2}, {8, 2.0}, {12.6, 4.2}, {13.2, 8.2}, {11.6, 5.6}, {8.6, 6.1}, {6, 4.9}, {4.2, 6.4}}, 0.7)
      : SmoothClosed({{2.7, 7.6}, {3.4, 4.0}, {8, 2.1}, {12.6, 4.0}, {13.3, 7.6}, {12, 6.0}, {9.5, 5.3}, {6.5, 5.5}, {4, 5.6}}, 0.7);
  Inked(p, top, Ball(s.hair, QPointF(7, 4), 7, 150, 150), rim);
  // Eyes, cheeks and a smile.
  p.setPen(Qt::NoPen);
  p.setBrush(WithAlpha(s.cheek, 120));
  p.drawEllipse(QPointF(4.6, 10.6), 1.2, 0.8);
  p.drawEllipse(QPointF(11.4, 10.6), 1.2, 0.8);
  p.setBrush(style::kOutline);
  p.drawEllipse(QPointF(6.1, 8.6), 0.75, 0.95);
  p.drawEllipse(QPointF(9.9, 8.6), 0.75, 0.95);
  QPainterPath smile(QPointF(6.2, 11.3));
  smile.quadTo(QPointF(8, 13.0), QPointF(9.8, 11.3));
  p.setPen(Ink(0.75, s.longHair ? QColor(190, 40, 60) : style::kOutline));
  p.setBrush(Qt::NoBrush);
  p.drawPath(smile);
  if (s.longHair) {  // a bow in her hair
    const QPointF bc(12.4, 3.6);
    const QPainterPath bow = Polygon({bc, bc + QPointF(2.4, -1.7), bc + QPointF(2.4, 1.7)})
                                 .united(Polygon({bc, bc + QPointF(-2.0, -2.2), bc + QPointF(-0.6, 2.0)}));
    Inked(p, bow, s.bow, 0.45);
    p.setPen(Qt::NoPen);
    p.setBrush(s.bow.lighter(140));
    p.drawEllipse(bc, 0.8, 0.8);
  }
  p.end();
  return style::CleanPng(img);
}

// ================================================================= refresh

QImage DrawRefresh(const RefreshStyle& s) {
  QImage img = style::Canvas(32, 32);
  QPainter p(&img);
  Smooth(p);
  const QPointF c(16, 16);
  const double r = 9.0;
  // Two arcs chasing each other, each ending in an arrow head (clockwise).
  QPainterPath arrows;
  for (int half = 0; half < 2; ++half) {
    const double start = half * 180 + 214, sweep = -112;  // degrees, Qt's counter-clockwise convention
    QPainterPath arc;
    arc.arcMoveTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), start);
    arc.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), start, sweep);
    QPainterPathStroker stroker;
    stroker.setWidth(4.4);
    stroker.setCapStyle(Qt::FlatCap);
    arrows = arrows.united(stroker.createStroke(arc));
    // Head at the arc's end, pointing along the clockwise tangent.
    const double a = (start + sweep) * kPi / 180;
    const QPointF tip(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
    const QPointF along(std::sin(a), std::cos(a));   // clockwise direction on screen
    const QPointF out(std::cos(a), -std::sin(a));
    arrows = arrows.united(Polygon({tip + along * 6.8 - out * 0.3, tip + out * 5.2 - along * 0.4, tip - out * 5.2 - along * 0.4}));
  }
  QLinearGradient g(0, 4, 0, 28);
  g.setColorAt(0, s.light);
  g.setColorAt(1, s.dark);
  Inked(p, arrows.simplified(), g, 1.5);
  p.end();
  return style::CleanPng(img);
}

// ================================================================ trophy

// The cup's radius at height y: a Catmull-Rom curve through the profile's (y, r) pairs.
double CupRadius(const std::array<QPointF, 9>& profile, double y) {
  if (y <= profile.front().x()) return profile.front().y();
  if (y >= profile.back().x()) return profile.back().y();
  size_t i = 0;
  while (profile[i + 1].x() < y) ++i;
  const double t = (y - profile[i].x()) / (profile[i + 1].x() - profile[i].x());
  const double p0 = profile[i == 0 ? 0 : i - 1].y(), p1 = profile[i].y(), p2 = profile[i + 1].y(),
               p3 = profile[std::min(profile.size() - 1, i + 2)].y();
  return 0.5 * (2 * p1 + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t + (-p0 + 3 * p1 - 3 * p2 + p3) * t * t * t);
}

std::vector<Frame> DrawTrophy(const TrophyStyle& s, int w, int h) {
  const double cx = w / 2.0, rimY = s.profile[1].x(), bowlEnd = s.profile.back().x();
  Noise n(s.seed);
  struct Piece { double x, y, sway, phase, spin, flip; QColor colour; };
  std::vector<Piece> confetti;
  for (int i = 0; i < s.confettiCount; ++i)
    confetti.push_back({n.range(8, w - 8.0), n.range(0, h), n.range(3, 8), n.range(0, 1), double(1 + int(n.next() * 2)),
                        n.range(0, 1), s.confetti[size_t(i) % s.confetti.size()]});
  const std::array<QPointF, 7> sparkles{QPointF(26, 26), QPointF(160, 18), QPointF(14, 92), QPointF(170, 84),
                                        QPointF(150, 134), QPointF(30, 136), QPointF(118, 6)};

  // The cup's silhouette, sampled from the profile.
  QPainterPath bowl;
  for (double y = rimY; y <= bowlEnd; y += 1) {
    const QPointF pt(cx - CupRadius(s.profile, y), y);
    if (y == rimY) bowl.moveTo(pt); else bowl.lineTo(pt);
  }
  for (double y = bowlEnd; y >= rimY; y -= 1) bowl.lineTo(cx + CupRadius(s.profile, y), y);
  bowl.closeSubpath();
  bowl = bowl.united(Oval(QPointF(cx, rimY), CupRadius(s.profile, rimY), 7));

  std::vector<Frame> frames;
  for (int f = 0; f < s.frames; ++f) {
    const double t = double(f) / s.frames;
    QImage img = style::Canvas(w, h);
    QPainter p(&img);
    Smooth(p);
    // Confetti falling behind the cup: one fall through the picture per cycle.
    for (const Piece& c : confetti) {
      const double y = std::fmod(c.y + t * (h + 20), h + 20) - 10;
      const double x = c.x + c.sway * std::sin(2 * kPi * (t + c.phase));
      const double turn = 2 * kPi * (c.spin * t + c.phase), flip = std::cos(2 * kPi * (c.spin * t + c.flip));
      QTransform tr;
      tr.translate(x, y);
      tr.rotateRadians(turn);
      tr.scale(1, std::max(0.25, std::abs(flip)));
      const QPainterPath piece = tr.map(RoundRect(QRectF(-2.8, -4.4, 5.6, 8.8), 1));
      Inked(p, piece, flip > 0 ? c.colour : c.colour.darker(135), 0.7);
    }
    // Handles behind the cup first, then the cup, then handles in front.
    const double phi = kPi / 2 + kPi * t;
    auto handle = [&](double az) {
      const double r0 = CupRadius(s.profile, 32), r1 = CupRadius(s.profile, 72);
      const QPointF a(r0 - 2, 32), b(r0 + 34, 18), c(r1 + 36, 54), d(r1 - 2, 72);
      QPainterPath path;
      for (int i = 0; i <= 24; ++i) {
        const double u = i / 24.0, v = 1 - u;
        const QPointF q = a * (v * v * v) + b * (3 * v * v * u) + c * (3 * v * u * u) + d * (u * u * u);
        const QPointF pt(cx + q.x() * std::sin(az), q.y());
        if (i == 0) path.moveTo(pt); else path.lineTo(pt);
      }
      p.setBrush(Qt::NoBrush);
      p.setPen(Ink(10.5));
      p.drawPath(path);
      p.setPen(Ink(7, s.gold));
      p.drawPath(path);
      p.setPen(Ink(2.2, s.gold.lighter(160)));
      p.drawPath(path.translated(-1.2, -1.2));
    };
    for (double az : {phi, phi + kPi})
      if (std::cos(az) < 0) handle(az);

    // Foot, knop and stem.
    const QPainterPath foot = SmoothClosed({{cx - 9, 114}, {cx + 9, 114}, {cx + 20, 124}, {cx + 31, 130}, {cx + 31, 134},
                                            {cx - 31, 134}, {cx - 31, 130}, {cx - 20, 124}}, 0.5);
    Inked(p, foot, PostShade(s.gold, cx - 31, cx + 31), 1.6);
    const QPainterPath stem = RoundRect(QRectF(cx - 6.5, bowlEnd - 4, 13, 20), 3);
    Inked(p, stem, PostShade(s.gold, cx - 6.5, cx + 6.5), 1.6);
    const QPainterPath knop = Oval(QPointF(cx, 108), 11, 4.6);
    Inked(p, knop, PostShade(s.gold, cx - 11, cx + 11), 1.6);
    // Plinth: a narrow step and a wide block with a brass plate.
    const QRectF step(cx - 36, 134, 72, 8), block(cx - 46, 141, 92, 30);
    Inked(p, RoundRect(step, 2), PostShade(s.plinth, step.left(), step.right()), 1.6);
    Inked(p, RoundRect(block, 3), PostShade(s.plinth, block.left(), block.right()), 1.6);
    p.setPen(QPen(QColor(255, 220, 180, 50), 1));
    p.drawLine(QPointF(block.left() + 3, block.top() + 2.5), QPointF(block.right() - 3, block.top() + 2.5));
    const QRectF plate(cx - 20, 148, 40, 16);
    Inked(p, RoundRect(plate, 2), Ball(s.plate, plate.center(), 22, 140, 150), 1.1);
    p.setPen(Qt::NoPen);
    p.setBrush(s.plinth.darker(140));
    for (QPointF sc : {plate.topLeft() + QPointF(3.2, 3.2), plate.topRight() + QPointF(-3.2, 3.2),
                       plate.bottomLeft() + QPointF(3.2, -3.2), plate.bottomRight() + QPointF(-3.2, -3.2)})
      p.drawEllipse(sc, 1, 1);
    Inked(p, StarPath(plate.center(), 6, 2.6), s.emblem, 0.8);

    // The bowl with its lip and the shadowed inside.
    Inked(p, bowl, PostShade(s.gold, cx - 45, cx + 45), 1.8);
    p.save();
    p.setClipPath(bowl);
    // Emblems on the front and back, carried round by the turn.
    for (double az : {phi - kPi / 2, phi + kPi / 2}) {
      const double depth = std::cos(az);
      if (depth < 0.08) continue;
      const double y = 56;
      const QPointF ec(cx + CupRadius(s.profile, y) * std::sin(az), y);
      QTransform tr;
      tr.translate(ec.x(), ec.y());
      tr.scale(depth, 1);
      const QPainterPath medal = tr.map(Circle(QPointF(0, 0), 15));
      const QPainterPath star = tr.map(StarPath(QPointF(0, 0.8), 11, 4.6));
      Inked(p, medal, Ball(s.gold.lighter(110), ec, 15, 150, 150), 1.2);
      p.setPen(Ink(1.2, s.gold.darker(150)));
      p.setBrush(Qt::NoBrush);
      p.drawPath(tr.map(Circle(QPointF(0, 0), 12)));
      Inked(p, star, Ball(s.emblem, ec, 11, 150, 160), 1.0);
    }
    // A bright reflection down the lit side.
    QLinearGradient streak(cx - 34, 0, cx - 24, 0);
    streak.setColorAt(0, QColor(255, 255, 240, 0));
    streak.setColorAt(0.5, QColor(255, 255, 240, 190));
    streak.setColorAt(1, QColor(255, 255, 240, 0));
    p.fillRect(QRectF(cx - 34, rimY, 10, 80), streak);
    p.restore();
    // Lip and inside.
    Inked(p, Oval(QPointF(cx, rimY), CupRadius(s.profile, rimY), 7), RodShade(s.gold.lighter(112), rimY - 7, rimY + 7), 1.6);
    QLinearGradient inside(0, rimY - 5, 0, rimY + 5);
    inside.setColorAt(0, s.gold.darker(230));
    inside.setColorAt(1, s.gold.darker(140));
    p.setPen(Ink(0.9, s.gold.darker(200)));
    p.setBrush(inside);
    p.drawEllipse(QPointF(cx, rimY + 0.6), CupRadius(s.profile, rimY) - 4, 4.6);
    for (double az : {phi, phi + kPi})
      if (std::cos(az) >= 0) handle(az);

    // Sparkles twinkling in turn round the cup.
    for (size_t i = 0; i < sparkles.size(); ++i) {
      const double v = std::sin(2 * kPi * (2 * t + double(i) / sparkles.size()));
      if (v < 0.15) continue;
      const double r = 9 * std::pow(v, 1.3);
      QRadialGradient g(sparkles[i], r);
      g.setColorAt(0, Qt::white);
      g.setColorAt(0.5, QColor(255, 246, 170));
      g.setColorAt(1, QColor(255, 206, 60));
      Inked(p, Sparkle(sparkles[i], r), g, 0.8, s.gold.darker(160));
    }
    // A glint that runs over the lip once a turn.
    {
      const double a = kPi * 0.2 + 2 * kPi * t;
      if (std::sin(a) > 0.2) {
        const QPointF gc(cx - CupRadius(s.profile, rimY) * std::cos(a) * 0.9, rimY + 6 * std::sin(a));
        Inked(p, Sparkle(gc, 6 * std::sin(a)), QColor(255, 255, 236), 0.7, s.gold.darker(160));
      }
    }
    p.end();
    frames.push_back({style::HardEdges(img), s.delay});
  }
  return frames;
}

// ============================================================== about box

// The hunter mascot, head and shoulders, in an oval gilt cameo.
QImage DrawPortrait(const PortraitStyle& s, int w, int h) {
  QImage img = style::Canvas(w, h);
  QPainter p(&img);
  Smooth(p);
  const QPointF c(w / 2.0, h / 2.0);
  const double rx = w / 2.0 - 1.5, ry = h / 2.0 - 1.5, band = 10;
  const QPainterPath outer = Oval(c, rx, ry), inner = Oval(c, rx - band, ry - band);
  const double cx = c.x();

  // The backdrop: a sunny sky over a far shore, as on the menu.
  p.save();
  p.setClipPath(inner);
  QLinearGradient sky(0, 0, 0, h);
  sky.setColorAt(0, s.skyTop);
  sky.setColorAt(0.62, s.skyBottom);
  sky.setColorAt(1, s.skyBottom.darker(110));
  p.fillRect(img.rect(), sky);
  QRadialGradient sun(QPointF(cx + 40, 70), 70);
  sun.setColorAt(0, QColor(255, 244, 210, 200));
  sun.setColorAt(1, QColor(255, 244, 210, 0));
  p.fillRect(img.rect(), sun);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(130, 156, 170));
  p.drawPath(SmoothClosed({{0, 150}, {30, 128}, {60, 138}, {100, 122}, {140, 136}, {170, 126}, {170, 210}, {0, 210}}, 1));
  p.setBrush(QColor(80, 120, 100));
  p.drawPath(SmoothClosed({{0, 160}, {40, 146}, {90, 154}, {130, 142}, {170, 152}, {170, 210}, {0, 210}}, 1));

  // Shoulders in the loden jacket, a white collar and the yellow scarf.
  const QPainterPath jacket = SmoothClosed({{cx - 80, 214}, {cx - 66, 170}, {cx - 34, 152}, {cx + 34, 152},
                                            {cx + 66, 170}, {cx + 80, 214}}, 0.6);
  Inked(p, jacket, style::Shaded(s.jacket, QRectF(cx - 70, 150, 140, 60)), 1.8);
  const QPainterPath collar = Polygon({{cx - 22, 150}, {cx, 176}, {cx + 22, 150}});
  Inked(p, collar, s.shirt, 1.4);
  for (double side : {-1.0, 1.0}) {
    const QPainterPath lapel = SmoothClosed({{cx + side * 22, 150}, {cx + side * 40, 158}, {cx + side * 30, 200},
                                             {cx + side * 6, 182}}, 0.3);
    Inked(p, lapel, s.jacket.darker(125), 1.4);
  }
  const QPainterPath knot = SmoothClosed({{cx - 9, 160}, {cx + 9, 160}, {cx + 7, 172}, {cx - 7, 172}}, 0.6);
  const QPainterPath tails = SmoothClosed({{cx - 6, 170}, {cx + 2, 170}, {cx - 4, 196}, {cx - 12, 192}}, 0.5)
                                 .united(SmoothClosed({{cx - 1, 170}, {cx + 6, 170}, {cx + 12, 190}, {cx + 4, 194}}, 0.5));
  Inked(p, tails, style::Shaded(s.scarf, QRectF(cx - 12, 170, 24, 26)), 1.3);
  Inked(p, knot, Ball(s.scarf, QPointF(cx, 166), 10), 1.3);
  // A button and a little badge on the lapel.
  Inked(p, Circle(QPointF(cx + 30, 176), 4.2), Ball(style::kBrass, QPointF(cx + 30, 176), 4.2), 1.0);

  // Neck, ears and head.
  const QPointF head(cx, 110);
  Inked(p, RoundRect(QRectF(cx - 15, 134, 30, 22), 8), s.skin.darker(112), 1.4);
  for (double side : {-1.0, 1.0}) {
    const QPointF ear(cx + side * 35, 114);
    Inked(p, Oval(ear, 7, 9), Ball(s.skin, ear, 9, 110, 130), 1.5);
    p.setPen(Ink(1.2, s.nose.darker(120)));
    p.drawArc(QRectF(ear.x() - 3.5, ear.y() - 4.5, 7, 9), side < 0 ? 60 * 16 : -120 * 16, 180 * 16);
  }
  const QPainterPath face = SmoothClosed({{cx, 74}, {cx + 30, 84}, {cx + 35, 110}, {cx + 28, 136}, {cx, 147},
                                          {cx - 28, 136}, {cx - 35, 110}, {cx - 30, 84}}, 1.0);
  Inked(p, face, Ball(s.skin, head, 40, 112, 125), 1.8);
  // Sideburns below the hat.
  for (double side : {-1.0, 1.0}) {
    const QPainterPath burn = SmoothClosed({{cx + side * 24, 84}, {cx + side * 35, 90}, {cx + side * 33, 108},
                                            {cx + side * 28, 100}}, 0.7);
    Inked(p, burn, Ball(s.hair, QPointF(cx + side * 30, 94), 12), 1.2);
  }
  // Cheeks.
  p.setPen(Qt::NoPen);
  for (double side : {-1.0, 1.0}) {
    QRadialGradient cheek(QPointF(cx + side * 21, 123), 10);
    cheek.setColorAt(0, WithAlpha(s.nose, 150));
    cheek.setColorAt(1, WithAlpha(s.nose, 0));
    p.setBrush(cheek);
    p.drawEllipse(QPointF(cx + side * 21, 123), 10, 8);
  }
  // Eyes with brows.
  for (double side : {-1.0, 1.0}) {
    const QPointF eye(cx + side * 12.5, 103);
    Inked(p, Oval(eye, 7.2, 9), QColor(255, 255, 255), 1.4);
    Inked(p, Circle(eye + QPointF(-side * 0.8 + 0.6, 1.2), 4.0), Ball(QColor(70, 50, 34), eye, 4, 170, 150), 0.4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 14, 10));
    p.drawEllipse(eye + QPointF(-side * 0.8 + 0.6, 1.4), 2.2, 2.2);
    p.setBrush(Qt::white);
    p.drawEllipse(eye + QPointF(-side * 0.8 - 0.8, -0.4), 1.3, 1.3);
    QPainterPath brow(QPointF(cx + side * 5, 90));
    brow.quadTo(QPointF(cx + side * 12, 85), QPointF(cx + side * 20, 89));
    p.setPen(Ink(3.4, s.hair.darker(120)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(brow);
  }
  // The smile under the moustache.
  QPainterPath mouth(QPointF(cx - 14, 131));
  mouth.cubicTo(QPointF(cx - 8, 142), QPointF(cx + 8, 142), QPointF(cx + 14, 131));
  mouth.cubicTo(QPointF(cx + 6, 135), QPointF(cx - 6, 135), QPointF(cx - 14, 131));
  Inked(p, mouth, QColor(170, 50, 44), 1.3);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(240, 110, 100));
  p.drawEllipse(QPointF(cx, 137.5), 5, 2);
  // Moustache: two curled wings under the nose.
  for (double side : {-1.0, 1.0}) {
    const QPainterPath wing = SmoothClosed({{cx, 122}, {cx + side * 10, 119}, {cx + side * 21, 124},
                                            {cx + side * 25, 119}, {cx + side * 24, 127}, {cx + side * 14, 131},
                                            {cx + side * 3, 129}}, 0.8);
    Inked(p, wing, Ball(s.hair, QPointF(cx + side * 12, 122), 14, 150, 150), 1.3);
  }
  // The big round nose.
  const QPointF nose(cx + 1, 116);
  Inked(p, Oval(nose, 10.5, 9.5), Ball(s.nose, nose, 11, 140, 140), 1.6);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 240, 230, 210));
  p.drawEllipse(nose + QPointF(-3.6, -3.6), 3.2, 2.4);

  // The Tyrolean hat: brim, pinched crown, band and a red feather.
  const QPainterPath brim = SmoothClosed({{cx - 54, 86}, {cx - 40, 76}, {cx, 72}, {cx + 40, 76}, {cx + 54, 82},
                                          {cx + 40, 88}, {cx, 86}, {cx - 40, 90}}, 0.8);
  const QPainterPath crown = SmoothClosed({{cx - 34, 80}, {cx - 30, 52}, {cx - 18, 38}, {cx - 4, 44}, {cx + 4, 40},
                                           {cx + 20, 38}, {cx + 31, 52}, {cx + 34, 80}}, 0.7);
  Inked(p, brim, style::Shaded(s.hat, QRectF(cx - 54, 70, 108, 20)), 1.7);
  Inked(p, crown, style::Shaded(s.hat, QRectF(cx - 34, 38, 68, 42)), 1.7);
  p.setPen(Ink(1.4, s.hat.darker(150)));
  p.drawLine(QPointF(cx, 44), QPointF(cx - 2, 60));  // the crease
  Gloss(p, crown, QRectF(cx - 30, 32, 40, 30), 70);
  // A feather tucked into the band, sweeping up and back over the crown.
  const QPainterPath feather = SmoothClosed({{cx + 14, 74}, {cx + 22, 56}, {cx + 38, 36}, {cx + 60, 18},
                                             {cx + 48, 40}, {cx + 34, 60}, {cx + 22, 76}}, 0.8);
  Inked(p, feather, style::Shaded(s.feather, QRectF(cx + 14, 18, 46, 58)), 1.3);
  QPainterPath quill(QPointF(cx + 18, 75));
  quill.quadTo(QPointF(cx + 32, 50), QPointF(cx + 57, 21));
  p.setPen(Ink(1.0, s.feather.darker(170)));
  p.setBrush(Qt::NoBrush);
  p.drawPath(quill);
  p.setPen(Ink(0.8, s.feather.darker(140)));
  for (double u : {0.3, 0.45, 0.6, 0.75}) {
    const QPointF q = quill.pointAtPercent(u);
    p.drawLine(q, q + QPointF(-5, 3));
    p.drawLine(q, q + QPointF(4, 4.5));
  }
  const QPainterPath hatBand = SmoothClosed({{cx - 33, 68}, {cx, 66}, {cx + 33, 68}, {cx + 34, 78}, {cx, 77},
                                             {cx - 34, 79}}, 0.4);
  Inked(p, hatBand, style::Shaded(s.hatBand, QRectF(cx - 34, 66, 68, 13)), 1.2);
  p.restore();

  // The gilt frame: a bevelled band with a row of beads.
  QPainterPath ring = outer.subtracted(inner);
  QLinearGradient gilt(0, 0, w, h);
  gilt.setColorAt(0, s.frame.lighter(150));
  gilt.setColorAt(0.35, s.frame);
  gilt.setColorAt(0.6, s.frame.darker(120));
  gilt.setColorAt(0.8, s.frame.lighter(115));
  gilt.setColorAt(1, s.frame.darker(170));
  Inked(p, ring, gilt, 1.4);
  p.setPen(QPen(QColor(255, 250, 220, 160), 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, rx - 2.5, ry - 2.5);
  p.setPen(QPen(QColor(90, 50, 10, 160), 1.2));
  p.drawEllipse(c, rx - band + 1.6, ry - band + 1.6);
  for (int i = 0; i < 36; ++i) {
    const double a = 2 * kPi * i / 36;
    const QPointF b(cx + (rx - band / 2) * std::cos(a), c.y() + (ry - band / 2) * std::sin(a));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 50, 10, 120));
    p.drawEllipse(b + QPointF(0.5, 0.6), 1.8, 1.8);
    p.setBrush(Ball(s.frame.lighter(115), b, 2, 170, 140));
    p.drawEllipse(b, 1.7, 1.7);
  }
  p.end();
  return style::CleanPng(img);
}

// A gull gliding towards the right, seen a little from the front: the wings
// make an M that opens and closes; `flap` runs from -1 (down) to 1 (up).
void DrawGull(QPainter& p, QPointF c, double k, double flap) {
  for (double side : {1.0, -1.0}) {
    const double span = side > 0 ? 0.86 : 1.0;  // the far wing, ahead, a little shorter
    const QPointF shoulder = c + QPointF(side * 1.2, -0.6) * k;
    const QPointF elbow = c + QPointF(side * 6 * span, -2.2 - 2.6 * flap) * k;
    const QPointF tip = c + QPointF(side * 13 * span, 1.0 - 7 * flap) * k;
    const QPointF elbowBack = elbow + QPointF(-side * 0.6, 3.0) * k;
    const QPointF shoulderBack = shoulder + QPointF(0, 2.6) * k;
    const QPainterPath wing = SmoothClosed({shoulder, elbow, tip, elbowBack, shoulderBack}, 0.45);
    Inked(p, wing, side > 0 ? QColor(196, 204, 216) : QColor(228, 232, 240), 0.65 * k);
    p.save();
    p.setClipPath(wing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(48, 50, 58));
    p.drawEllipse(tip, 3.2 * k, 3.2 * k);
    p.restore();
  }
  const QPainterPath tail = Polygon({c + QPointF(-3, 0) * k, c + QPointF(-7.5, -0.6) * k, c + QPointF(-7, 1.8) * k});
  Inked(p, tail, QColor(244, 244, 244), 0.6 * k);
  const QPainterPath body = Oval(c + QPointF(0, 0.6) * k, 4.6 * k, 2.2 * k).united(Circle(c + QPointF(4.4, -0.8) * k, 2.2 * k));
  Inked(p, body, Ball(QColor(252, 252, 250), c, 5 * k, 105, 120), 0.6 * k);
  Inked(p, Polygon({c + QPointF(6.2, -1.2) * k, c + QPointF(9.2, -0.6) * k, c + QPointF(6.2, 0.2) * k}), QColor(250, 190, 40),
        0.35 * k);
  p.setPen(Qt::NoPen);
  p.setBrush(style::kOutline);
  p.drawEllipse(c + QPointF(5.0, -1.3) * k, 0.55 * k, 0.55 * k);
}

std::vector<Frame> DrawGullBanner(const GullBannerStyle& s, int w, int h) {
  std::vector<Frame> frames;
  const double horizon = h * 0.62;
  for (int f = 0; f < s.frames; ++f) {
    const double t = double(f) / s.frames;
    QImage img(w, h, QImage::Format_ARGB32);
    QPainter p(&img);
    Smooth(p);
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, s.skyTop);
    sky.setColorAt(1, s.skyBottom);
    p.fillRect(QRectF(0, 0, w, horizon + 1), sky);
    QRadialGradient sun(QPointF(w * 0.8, horizon - 3), 26);
    sun.setColorAt(0, QColor(255, 250, 220, 255));
    sun.setColorAt(0.25, QColor(255, 236, 180, 200));
    sun.setColorAt(1, QColor(255, 236, 180, 0));
    p.fillRect(QRectF(0, 0, w, horizon), sun);
    // A far headland.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 146, 160));
    p.drawPath(SmoothClosed({{-4, horizon + 1}, {6, horizon - 4}, {22, horizon - 5.5}, {36, horizon - 2}, {44, horizon + 1}}, 1));
    // The sea: a gradient, the sun's path and scrolling wave crests.
    QLinearGradient sea(0, horizon, 0, h);
    sea.setColorAt(0, s.sea.lighter(140));
    sea.setColorAt(1, s.sea);
    p.fillRect(QRectF(0, horizon, w, h - horizon), sea);
    QRadialGradient glitter(QPointF(w * 0.8, horizon + 2), 20);
    glitter.setColorAt(0, QColor(255, 244, 200, 150));
    glitter.setColorAt(1, QColor(255, 244, 200, 0));
    p.fillRect(QRectF(0, horizon, w, h - horizon), glitter);
    // Each row of crests repeats every `lambda` pixels and moves on by one
    // repeat per cycle, nearer rows longer and faster.
    for (int row = 0; row < 3; ++row) {
      const double y = horizon + 2.4 + row * 3.5, lambda = s.waveLength * (0.7 + 0.4 * row);
      p.setPen(QPen(WithAlpha(s.foam, 100 + row * 50), 0.7 + row * 0.3, Qt::SolidLine, Qt::RoundCap));
      for (double x0 = -2 * lambda; x0 < w + lambda; x0 += lambda) {
        const double x = x0 + t * lambda;
        for (auto [off, len] : {std::pair{0.0, 0.34}, {0.52, 0.2}}) {
          const double a = x + off * lambda, b = a + len * lambda;
          QPainterPath crest(QPointF(a, y + 0.5));
          crest.quadTo(QPointF((a + b) / 2, y - 0.9 - 0.3 * row), QPointF(b, y + 0.5));
          p.drawPath(crest);
        }
      }
    }
    // The gull: two wingbeats per cycle, gliding gently up and down.
    const double flap = std::cos(2 * kPi * 2 * t);
    DrawGull(p, QPointF(w * 0.42 + 5 * std::sin(2 * kPi * t), h * 0.4 + 1.4 * std::sin(2 * kPi * t + 1)), 1.2, flap);
    p.setPen(QPen(style::kOutline, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    p.end();
    frames.push_back({img, s.delay});
  }
  return frames;
}

std::vector<Frame> DrawBobbingDuck(const BobbingDuckStyle& s, int w, int h) {
  std::vector<Frame> frames;
  const double waterY = h * 0.72, lambda = w / 2.0;
  for (int f = 0; f < s.frames; ++f) {
    const double t = double(f) / s.frames, ph = 2 * kPi * t;
    QImage img = style::Canvas(w, h);
    QPainter p(&img);
    Smooth(p);
    const QPointF c(w * 0.46, waterY - 2.5 + 1.3 * std::sin(ph));
    p.save();
    p.translate(c);
    p.rotate(5 * std::sin(ph + 0.9));
    DrawDuck(p, QPointF(0, 0), 1.02, s.duck, 0.9);
    p.restore();
    // Water in front, its crest rolling one wavelength per cycle.
    QPainterPath water;
    for (int x = 2; x <= w - 2; ++x) {
      const QPointF pt(x, waterY + 1.1 * std::sin(2 * kPi * (x / lambda - t)));
      if (x == 2) water.moveTo(pt); else water.lineTo(pt);
    }
    water.cubicTo(QPointF(w + 0.5, h - 4), QPointF(w * 0.8, h - 0.8), QPointF(w / 2.0, h - 0.8));
    water.cubicTo(QPointF(w * 0.2, h - 0.8), QPointF(-0.5, h - 4), water.elementAt(0));
    water.closeSubpath();
    QLinearGradient g(0, waterY - 1, 0, h);
    g.setColorAt(0, s.water.lighter(135));
    g.setColorAt(1, s.water.darker(130));
    p.setPen(Ink(1.0));
    p.setBrush(g);
    p.drawPath(water);
    // Ripples beside the duck.
    p.setPen(QPen(QColor(240, 250, 255, 220), 1.0));
    p.setBrush(Qt::NoBrush);
    const double spread = 3 + 2 * (0.5 + 0.5 * std::sin(ph));
    p.drawArc(QRectF(c.x() - 13 - spread, waterY + 1.5, 8, 3), 0, 180 * 16);
    p.drawArc(QRectF(c.x() + 7 + spread, waterY + 1.5, 8, 3), 0, 180 * 16);
    p.end();
    frames.push_back({style::HardEdges(img), s.delay});
  }
  return frames;
}

// ============================================================ club window

// A globe on a brass meridian and a turned wooden stand, turning once per cycle.
std::vector<Frame> DrawGlobe(const GlobeStyle& s, int w, int h) {
  const QPointF c(w / 2.0, s.radius + 8);
  const double r = s.radius, tau = s.tilt * kPi / 180;
  const ValueNoise land(s.seed, 10);
  const double lx = -0.45, ly = -0.55, lz = 0.70;  // light from the upper left, towards the viewer
  const int ss = 3;                                 // samples per pixel along each axis
  // Colour of the globe's surface at a latitude/longitude (radians).
  auto surface = [&](double lat, double lon) {
    const double u = lon / (2 * kPi), v = lat / kPi + 0.5;
    const double e = land.fbm(u * 10, v * 5, 4);
    if (std::abs(lat) > 1.22 + 0.14 * e) return s.ice;
    if (e < 0.54) return Mix(s.ocean.darker(112), s.ocean.lighter(118), (e - 0.34) / 0.2);
    const double dry = SmoothStep(0.3, 0.7, 1 - std::abs(lat) / 0.45) * SmoothStep(0.6, 0.68, e);
    return Mix(Mix(s.land.lighter(115), s.land.darker(130), (e - 0.54) / 0.16), s.desert, dry * 0.85);
  };
  const QPointF north(std::sin(tau), -std::cos(tau));
  const double ringR = r + 3.0;

  std::vector<Frame> frames;
  for (int f = 0; f < s.frames; ++f) {
    const double spin = 2 * kPi * f / s.frames;
    QImage img = style::Canvas(w, h);
    // The ball, supersampled pixel by pixel.
    for (int py = int(c.y() - r - 1); py <= int(c.y() + r + 1); ++py) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(py));
      for (int px = int(c.x() - r - 1); px <= int(c.x() + r + 1); ++px) {
        double acc[3] = {0, 0, 0};
        int hits = 0;
        for (int sy = 0; sy < ss; ++sy)
          for (int sx = 0; sx < ss; ++sx) {
            const double dx = (px + (sx + 0.5) / ss - c.x()) / r, dy = (py + (sy + 0.5) / ss - c.y()) / r;
            const double d2 = dx * dx + dy * dy;
            if (d2 > 1) continue;
            const double nz = std::sqrt(1 - d2);
            // Into the globe's own frame: undo the axis tilt in the picture plane.
            const double gx = dx * std::cos(tau) + dy * std::sin(tau), gy = -dx * std::sin(tau) + dy * std::cos(tau);
            const double lat = std::asin(std::clamp(-gy, -1.0, 1.0));
            double lon = std::atan2(gx, nz) + spin;
            lon -= 2 * kPi * std::floor(lon / (2 * kPi));
            const QColor col = surface(lat, lon);
            const double lambert = std::max(0.0, dx * lx + dy * ly + nz * lz);
            const double shade = 0.38 + 0.72 * lambert;
            const double hx = lx, hy = ly, hz = lz + 1;  // half vector with the view
            const double hn = std::sqrt(hx * hx + hy * hy + hz * hz);
            const double shine = std::pow(std::max(0.0, (dx * hx + dy * hy + nz * hz) / hn), 60) * 0.5;
            acc[0] += std::min(255.0, col.red() * shade + 255 * shine);
            acc[1] += std::min(255.0, col.green() * shade + 255 * shine);
            acc[2] += std::min(255.0, col.blue() * shade + 255 * shine);
            ++hits;
          }
        if (hits == 0) continue;
        const int a = hits * 255 / (ss * ss);
        line[px] = qRgba(int(acc[0] / hits), int(acc[1] / hits), int(acc[2] / hits), a);
      }
    }
    QPainter p(&img);
    Smooth(p);
    p.setPen(Ink(1.3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    // Stand: a turned column and a round foot.
    const double footY = h - 7.5;
    const QPainterPath foot = RoundRect(QRectF(c.x() - 20, footY - 3, 40, 9), 4.5);
    Inked(p, foot, PostShade(s.wood, c.x() - 20, c.x() + 20), 1.2);
    Inked(p, Oval(QPointF(c.x(), footY - 3), 16, 3.4), Ball(s.wood.lighter(115), QPointF(c.x(), footY - 3), 16), 1.0);
    const QPainterPath column = SmoothClosed({{c.x() - 2.2, c.y() + ringR}, {c.x() + 2.2, c.y() + ringR},
                                              {c.x() + 3, footY - 8}, {c.x() + 6, footY - 4}, {c.x() - 6, footY - 4},
                                              {c.x() - 3, footY - 8}}, 0.4);
    Inked(p, column, PostShade(s.brass, c.x() - 6, c.x() + 6), 1.1);
    Inked(p, Oval(QPointF(c.x(), c.y() + ringR + 4), 3.6, 2.2), Ball(s.brass, QPointF(c.x(), c.y() + ringR + 4), 4), 0.9);
    // The meridian half ring from pole to pole round the right side, with tick marks.
    const double a0 = std::atan2(-north.y(), north.x()) * 180 / kPi;  // Qt angles: counter-clockwise from +x
    QPainterPath ring;
    const QRectF rr(c.x() - ringR, c.y() - ringR, 2 * ringR, 2 * ringR);
    ring.arcMoveTo(rr, a0);
    ring.arcTo(rr, a0, -180);
    p.setBrush(Qt::NoBrush);
    p.setPen(Ink(5.2));
    p.drawPath(ring);
    p.setPen(Ink(3, s.brass));
    p.drawPath(ring);
    p.setPen(Ink(1, s.brass.lighter(150)));
    p.drawPath(ring.translated(-0.5, -0.6));
    // Pins at the poles.
    for (double sgn : {1.0, -1.0}) {
      const QPointF pin = c + north * sgn * (r + 1.6);
      Inked(p, Circle(pin, 2.2), Ball(s.brass, pin, 2.4), 0.8);
    }
    p.end();
    frames.push_back({style::HardEdges(img), s.delay});
  }
  return frames;
}

// A coin seen face on with its milled edge showing below right.
void DrawCoinFace(QPainter& p, const CoinStyle& s, QPointF c, double r, double thickness, bool stampQ) {
  const QPointF off(thickness * 0.45, thickness);
  const QPainterPath edge = Circle(c + off, r);
  Inked(p, edge.united(Circle(c, r)), s.deep, r / 22);
  p.save();
  p.setClipPath(edge.subtracted(Circle(c, r)));
  p.setPen(QPen(s.deep.darker(150), std::max(0.6, r / 40)));
  for (int i = 0; i < 72; ++i) {  // the milling
    const double a = 2 * kPi * i / 72;
    const QPointF q = c + off + QPointF(std::cos(a), std::sin(a)) * r;
    p.drawLine(q, q - QPointF(std::cos(a), std::sin(a)) * (thickness * 1.4));
  }
  p.restore();
  const QPainterPath face = Circle(c, r);
  Inked(p, face, Ball(s.gold, c, r, 150, 150), r / 22);
  // The raised rim and the recessed field, lit from the other side.
  const double field = r * 0.8;
  QRadialGradient sunk(c + QPointF(field * 0.4, field * 0.45), field * 1.6);
  sunk.setColorAt(0, s.gold.lighter(125));
  sunk.setColorAt(0.5, s.gold);
  sunk.setColorAt(1, s.gold.darker(135));
  p.setPen(QPen(s.deep, std::max(0.8, r / 26)));
  p.setBrush(sunk);
  p.drawEllipse(c, field, field);
  // Beads round the rim.
  p.setPen(Qt::NoPen);
  const int beads = r > 40 ? 40 : 24;
  for (int i = 0; i < beads; ++i) {
    const double a = 2 * kPi * i / beads;
    const QPointF b = c + QPointF(std::cos(a), std::sin(a)) * (r + field) / 2;
    p.setBrush(s.deep);
    p.drawEllipse(b + QPointF(0.3, 0.4) * (r / 27), r / 34, r / 34);
    p.setBrush(s.gold.lighter(150));
    p.drawEllipse(b, r / 40, r / 40);
  }
  if (stampQ) {
    const QPainterPath q = Glyph("Q", Font("DejaVu Serif", true), c + QPointF(0, r * 0.06), r * 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(WithAlpha(s.deep.darker(160), 235));
    p.drawPath(q.translated(r / 22, r / 18));
    p.setBrush(QColor(255, 250, 220, 240));
    p.drawPath(q.translated(-r / 30, -r / 30));
    QLinearGradient qg(c.x(), c.y() - r * 0.5, c.x(), c.y() + r * 0.5);
    qg.setColorAt(0, s.gold.lighter(130));
    qg.setColorAt(1, s.gold.darker(120));
    p.setBrush(qg);
    p.drawPath(q);
  }
}

QImage DrawCoin(const CoinStyle& s, int size) {
  QImage img = style::Canvas(size, size);
  QPainter p(&img);
  Smooth(p);
  const double k = size / 64.0;
  DrawCoinFace(p, s, QPointF(30.5, 30) * k, 27 * k, 3.2 * k, true);
  Inked(p, Sparkle(QPointF(15, 13) * k, 6 * k), QColor(255, 255, 240), 0.5 * k, s.deep);
  p.end();
  return style::CleanPng(img);
}

// A heap of coins with a big upright coin whose dark enamel middle carries the
// balance written over it.
QImage DrawTreasure(const CoinStyle& s, int size) {
  QImage img = style::Canvas(size, size);
  QPainter p(&img);
  Smooth(p);
  const double k = size / 128.0;
  Noise n(77);
  struct Flat { QPointF c; double rx, tilt; };
  std::vector<Flat> heap;
  // A mound of lying coins, from the back rows to the front ones.
  for (int row = 0; row < 5; ++row) {
    const double y = 92 + row * 5.5, half = 16 + row * 9.0;
    for (double x = 64 - half; x <= 64 + half; x += n.range(11, 15)) {
      const double edge = (x - 64) / half;
      heap.push_back({QPointF(x + n.range(-3, 3), y + 4 * edge * edge + n.range(-1.5, 1.5)) * k, n.range(8, 10) * k,
                      n.range(-16, 16)});
    }
  }
  auto flat = [&](const Flat& f) {
    const double ry = f.rx * 0.38, th = 2.2 * k;
    p.save();
    p.translate(f.c);
    p.rotate(f.tilt);
    p.translate(-f.c);
    Inked(p, Oval(f.c + QPointF(0, th), f.rx, ry).united(Oval(f.c, f.rx, ry)), s.deep, 0.9 * k);
    QRadialGradient g(f.c + QPointF(-f.rx * 0.3, -ry * 0.4), f.rx * 1.2);
    g.setColorAt(0, s.gold.lighter(150));
    g.setColorAt(0.6, s.gold);
    g.setColorAt(1, s.gold.darker(130));
    p.setPen(QPen(s.deep, 0.7 * k));
    p.setBrush(g);
    p.drawEllipse(f.c, f.rx, ry);
    p.setPen(QPen(WithAlpha(s.deep, 150), 0.6 * k));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(f.c, f.rx * 0.72, ry * 0.72);
    p.restore();
  };
  // Two short stacks at the sides, behind the big coin.
  for (double x : {18.0, 110.0})
    for (int i = 0; i < 7; ++i) flat({QPointF(x, 98 - i * 4.2) * k, 11 * k, 0});
  size_t i = 0;
  for (; i < heap.size() && heap[i].c.y() < 100 * k; ++i) flat(heap[i]);
  DrawCoinFace(p, s, QPointF(62, 55) * k, 50 * k, 5 * k, false);
  // The enamel middle, sunk a little under the rim.
  const QPointF c(62 * k, 55 * k);
  const double er = 37 * k;
  QRadialGradient enamel(c + QPointF(-er * 0.3, -er * 0.4), er * 1.4);
  enamel.setColorAt(0, s.enamel.lighter(150));
  enamel.setColorAt(0.6, s.enamel);
  enamel.setColorAt(1, s.enamel.darker(150));
  Inked(p, Circle(c, er), enamel, 1.4 * k, s.deep.darker(130));
  p.save();
  p.setClipPath(Circle(c, er));
  p.setPen(QPen(QColor(0, 0, 0, 90), 3 * k));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c + QPointF(1.2, 1.6) * k, er, er);  // the rim's shadow on the enamel
  p.restore();
  p.setPen(QPen(WithAlpha(s.gold.lighter(130), 150), 1 * k));
  p.drawEllipse(c, er - 3.5 * k, er - 3.5 * k);
  // Stars on the rim at the four quarters.
  for (int q = 0; q < 4; ++q) {
    const double a = -kPi / 2 + q * kPi / 2;
    const QPointF sc = c + QPointF(std::cos(a), std::sin(a)) * 43.5 * k;
    Inked(p, StarPath(sc, 4.2 * k, 1.8 * k), Ball(s.gold.lighter(120), sc, 4 * k), 0.6 * k, s.deep);
  }
  for (; i < heap.size(); ++i) flat(heap[i]);
  for (QPointF sp : {QPointF(24, 22), QPointF(104, 30), QPointF(96, 84)})
    Inked(p, Sparkle(sp * k, 6.5 * k), QColor(255, 255, 240), 0.6 * k, s.deep);
  p.end();
  return style::CleanPng(img);
}

// A member without a photo: a soft two-tone figure (hair darker, face lighter)
// against a studio backdrop.
QImage DrawSilhouette(const SilhouetteStyle& s, int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  QPainter p(&img);
  Smooth(p);
  QLinearGradient back(0, 0, 0, h);
  back.setColorAt(0, s.backTop);
  back.setColorAt(1, s.backBottom);
  p.fillRect(img.rect(), back);
  const double cx = w / 2.0;
  QRadialGradient halo(QPointF(cx, h * 0.42), w * 0.62);
  halo.setColorAt(0, QColor(255, 255, 255, 160));
  halo.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(img.rect(), halo);

  const QColor skin = s.figure.lighter(145), hair = s.figure.darker(135);
  auto fill = [&](const QPainterPath& path, const QColor& c) {
    QLinearGradient g(cx - 70, 40, cx + 70, h);
    g.setColorAt(0, c.lighter(112));
    g.setColorAt(1, c.darker(112));
    p.setPen(QPen(WithAlpha(s.figure.darker(160), 120), 1.4));
    p.setBrush(g);
    p.drawPath(path);
  };
  const double headY = s.woman ? 104 : 102, headRx = s.woman ? 35 : 38, headRy = s.woman ? 43 : 46;
  p.save();
  p.translate(0, 8);  // the head sits a little lower than modelled
  if (s.woman) {  // long hair falling behind the shoulders
    fill(SmoothClosed({{cx, 52}, {cx + 44, 72}, {cx + 50, 120}, {cx + 52, 170}, {cx + 62, 200}, {cx + 30, 206},
                       {cx, 196}, {cx - 30, 206}, {cx - 62, 200}, {cx - 52, 170}, {cx - 50, 120}, {cx - 44, 72}}, 0.8),
         hair);
  }
  const double nw = s.woman ? 13 : 17;
  fill(RoundRect(QRectF(cx - nw, 130, 2 * nw, 50), nw * 0.8), skin.darker(110));
  p.restore();
  const double sh = s.woman ? 0.86 : 1.0;  // shoulder width
  const QPainterPath torso = SmoothClosed({{cx - 96 * sh, h + 6.0}, {cx - 88 * sh, 214}, {cx - 54 * sh, 190},
                                           {cx - 20, 180}, {cx + 20, 180}, {cx + 54 * sh, 190}, {cx + 88 * sh, 214},
                                           {cx + 96 * sh, h + 6.0}}, 0.7);
  fill(torso, s.figure);
  if (s.woman) {  // a round neckline
    QPainterPath neckline(QPointF(cx - 30, 182));
    neckline.quadTo(QPointF(cx, 214), QPointF(cx + 30, 182));
    neckline.closeSubpath();
    fill(neckline, skin.darker(110));
  } else {        // an open collar
    fill(Polygon({{cx - 20, 181}, {cx, 206}, {cx + 20, 181}}), skin.darker(110));
    p.setPen(QPen(WithAlpha(s.figure.darker(150), 160), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{cx - 30, 184}, {cx - 20, 181}, {cx - 6, 212}}));
    p.drawPolyline(QPolygonF({{cx + 30, 184}, {cx + 20, 181}, {cx + 6, 212}}));
  }
  p.save();
  p.translate(0, 8);
  for (double side : {-1.0, 1.0}) fill(Oval(QPointF(cx + side * (headRx - 1), headY + 6), 7, 10), skin.darker(104));
  fill(Oval(QPointF(cx, headY), headRx, headRy), skin);
  if (s.woman) {  // a side-swept fringe
    fill(SmoothClosed({{cx - 37, 104}, {cx - 34, 74}, {cx - 10, 58}, {cx + 20, 60}, {cx + 38, 80}, {cx + 38, 110},
                       {cx + 30, 88}, {cx + 8, 76}, {cx - 18, 86}}, 0.8), hair);
  } else {        // short hair
    fill(SmoothClosed({{cx - 39, 98}, {cx - 38, 70}, {cx - 16, 52}, {cx + 16, 52}, {cx + 38, 70}, {cx + 39, 98},
                       {cx + 33, 80}, {cx + 10, 74}, {cx - 14, 76}, {cx - 33, 80}}, 0.8), hair);
  }
  p.restore();
  p.end();
  return img;
}

// The gilded frame laid over a member's photo.
QImage DrawPhotoFrame(const PhotoFrameStyle& s, int w, int h) {
  QImage img = style::Canvas(w, h);
  QPainter p(&img);
  Smooth(p);
  const double d = s.width;
  // The moulding's profile from the outer edge (0) to the opening (1).
  const std::array<std::pair<double, QColor>, 8> profile{{
      {0.0, s.deep}, {0.12, s.gold.lighter(135)}, {0.36, s.gold}, {0.46, s.deep},
      {0.54, s.gold.lighter(115)}, {0.74, s.gold.darker(110)}, {0.84, s.gold.lighter(125)}, {1.0, s.deep.darker(120)}}};
  // Four mitred sides, lit from the upper left.
  struct Side { QPointF o0, o1, i1, i0; double light; };
  const Side sides[] = {
      {{0, 0}, {double(w), 0}, {w - d, d}, {d, d}, 1.18},
      {{0, 0}, {0, double(h)}, {d, h - d}, {d, d}, 1.08},
      {{double(w), 0}, {double(w), double(h)}, {w - d, h - d}, {w - d, d}, 0.82},
      {{0, double(h)}, {double(w), double(h)}, {w - d, h - d}, {d, h - d}, 0.74}};
  for (const Side& sd : sides) {
    const QPointF mid0 = (sd.o0 + sd.o1) / 2, mid1 = (sd.i0 + sd.i1) / 2;
    QLinearGradient g(mid0, mid1);
    for (auto& [u, col] : profile) g.setColorAt(u, QColor::fromRgb(Scaled(col, sd.light)));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPolygon(QPolygonF({sd.o0, sd.o1, sd.i1, sd.i0}));
    p.setPen(QPen(WithAlpha(style::kOutline, 150), 0.8));
    p.drawLine(sd.o0, sd.i0);
    p.drawLine(sd.o1, sd.i1);
  }
  // Beads along the raised band.
  const double bandInset = d * 0.64;
  auto beadRow = [&](QPointF a, QPointF b) {
    const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
    const int count = int(len / 7);
    for (int i = 1; i < count; ++i) {
      const QPointF q = a + (b - a) * (double(i) / count);
      p.setPen(Qt::NoPen);
      p.setBrush(WithAlpha(s.deep.darker(130), 160));
      p.drawEllipse(q + QPointF(0.5, 0.6), 1.9, 1.9);
      p.setBrush(Ball(s.gold.lighter(115), q, 2.2, 170, 140));
      p.drawEllipse(q, 1.8, 1.8);
    }
  };
  beadRow({bandInset + 10, bandInset}, {w - bandInset - 10, bandInset});
  beadRow({bandInset + 10, h - bandInset}, {w - bandInset - 10, h - bandInset});
  beadRow({bandInset, bandInset + 10}, {bandInset, h - bandInset - 10});
  beadRow({w - bandInset, bandInset + 10}, {w - bandInset, h - bandInset - 10});
  // Rosettes on the corners.
  for (QPointF cc : {QPointF(d / 2, d / 2), QPointF(w - d / 2, d / 2), QPointF(d / 2, h - d / 2), QPointF(w - d / 2, h - d / 2)}) {
    QPainterPath petals;
    for (int i = 0; i < 4; ++i) {
      const double a = kPi / 4 + i * kPi / 2;
      petals = petals.united(Oval(cc + QPointF(std::cos(a), std::sin(a)) * 4.2, 3.6, 3.6));
    }
    Inked(p, petals, Ball(s.gold.lighter(110), cc, 8, 150, 150), 0.9);
    Inked(p, Circle(cc, 2.6), Ball(s.deep.lighter(130), cc, 2.6, 170, 140), 0.7);
  }
  // Outer and inner contours, and the moulding's shadow falling on the photo.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(style::kOutline, 1.4));
  p.drawRect(QRectF(0.7, 0.7, w - 1.4, h - 1.4));
  p.setPen(QPen(style::kOutline, 1.2));
  p.drawRect(QRectF(d - 0.6, d - 0.6, w - 2 * d + 1.2, h - 2 * d + 1.2));
  QLinearGradient shadeTop(0, d, 0, d + 6), shadeLeft(d, 0, d + 5, 0);
  for (QLinearGradient* g : {&shadeTop, &shadeLeft}) {
    g->setColorAt(0, QColor(20, 10, 0, 110));
    g->setColorAt(1, QColor(20, 10, 0, 0));
  }
  p.fillRect(QRectF(d, d, w - 2 * d, 6), shadeTop);
  p.fillRect(QRectF(d, d, 5, h - 2 * d), shadeLeft);
  p.end();
  return style::CleanPng(img);
}

// The frame round the state star and the rating box: a brass rounded band.
QImage DrawRatingFrame(const RatingFrameStyle& s, int w, int h) {
  QImage img = style::Canvas(w, h);
  QPainter p(&img);
  Smooth(p);
  const QRectF outer(1.8, 1.8, w - 3.6, h - 3.6);
  const QRectF inner = outer.adjusted(s.thickness, s.thickness, -s.thickness, -s.thickness);
  const QPainterPath band = RoundRect(outer, s.corner).subtracted(RoundRect(inner, s.corner - s.thickness));
  Inked(p, band, RodShade(s.brass, outer.top(), outer.bottom()), 1.3);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 248, 210, 170), 1));
  p.drawRoundedRect(outer.adjusted(1.6, 1.6, -1.6, -1.6), s.corner - 1.6, s.corner - 1.6);
  p.setPen(QPen(WithAlpha(style::kOutline, 200), 1.2));
  p.drawRoundedRect(inner, s.corner - s.thickness, s.corner - s.thickness);
  // Rivets in the corners.
  const double m = 1.8 + s.corner - (s.corner - s.thickness / 2) * std::sqrt(0.5);  // on the band, mid-corner
  for (QPointF c : {QPointF(m, m), QPointF(w - m, m), QPointF(m, h - m), QPointF(w - m, h - m)})
    Inked(p, Circle(c, 1.9), Ball(s.brass.lighter(110), c, 2.2, 170, 160), 0.6);
  p.end();
  return style::CleanPng(img);
}

// The state star: a faceted star that rests with a glint, then flips over.
std::vector<Frame> DrawStateStar(const StateStarStyle& s, int w, int h, int count) {
  const QPointF c(w / 2.0, h / 2.0 + 0.5);
  const double R = s.radius, inner = R * 0.45;
  const int spinFrames = count - s.restFrames;
  std::vector<Frame> frames;
  for (int f = 0; f < count; ++f) {
    const bool resting = f < s.restFrames;
    const double angle = resting ? 0 : kPi * (f - s.restFrames + 1) / (spinFrames + 1);  // half a turn shows the same star
    const double sx = std::cos(angle);
    QImage img = style::Canvas(w, h);
    QPainter p(&img);
    Smooth(p);
    QTransform tr;
    tr.translate(c.x(), c.y());
    tr.scale(sx, 1);
    const QPainterPath shape = tr.map(StarPath(QPointF(0, 0), R, inner));
    // Thickness: the star's rim seen as it turns.
    const double depth = 4 * std::sin(angle);
    QPainterPath solid = shape;
    for (int i = 1; i <= 6; ++i) solid = solid.united(shape.translated(depth * i / 6, 0));
    Inked(p, solid, s.colour.darker(150), 1.4);
    p.setPen(Ink(0.8, s.colour.darker(220)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape.translated(depth * 0.5, 0));
    // Ten facets, each shaded by which way it faces on screen.
    for (int i = 0; i < 10; ++i) {
      const double a0 = -kPi / 2 + kPi * (i / 2) * 2 / 5, a1 = a0 + (i % 2 ? 1 : -1) * kPi / 5;
      const QPointF tip = tr.map(QPointF(std::cos(a0) * R, std::sin(a0) * R));
      const QPointF valley = tr.map(QPointF(std::cos(a1) * inner, std::sin(a1) * inner));
      const QPointF mid = (tip + valley + c) / 3 - c;
      const double len = std::max(1e-6, std::hypot(mid.x(), mid.y()));
      const double light = (-0.6 * mid.x() - 0.8 * mid.y()) / len;  // facing the upper left
      p.setPen(Qt::NoPen);
      p.setBrush(light > 0 ? Mix(s.colour, QColor(255, 255, 255), 0.45 * light) : Mix(s.colour, Qt::black, -0.35 * light));
      p.drawPolygon(QPolygonF({c, tip, valley}));
    }
    p.setPen(Ink(1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    // The glint runs up the star while it rests.
    if (resting) {
      const double u = (f + 0.5) / s.restFrames;
      const QPointF g = c + QPointF(-R * 0.55 + R * 0.5 * u, -R * 0.1 - R * 0.5 * u);
      const double size = 6.5 * std::sin(kPi * u) + 1.5;
      Inked(p, Sparkle(g, size), QColor(255, 255, 245), 0.6, s.colour.darker(200));
    }
    p.end();
    frames.push_back({style::HardEdges(img), resting ? s.restDelay : s.spinDelay});
  }
  return frames;
}

// ======================================================= profile field icons

// The person symbol used by several icons: head and shoulders round (x, y),
// the middle of the head, scaled by k.
QPainterPath PersonShape(QPointF head, double k) {
  const QPainterPath body = SmoothClosed({head + QPointF(-9, 17) * k, head + QPointF(-8.4, 11) * k,
                                          head + QPointF(-3, 7.6) * k, head + QPointF(3, 7.6) * k,
                                          head + QPointF(8.4, 11) * k, head + QPointF(9, 17) * k}, 0.5);
  return body.united(Circle(head, 5.2 * k));
}

void RoundBadge(QPainter& p, const QColor& colour, QPainterPath* shape) {
  *shape = Circle(QPointF(16, 16), 14.2);
  Inked(p, *shape, Ball(colour, QPointF(16, 16), 14.2, 145, 150), 1.3);
}

void SquareBadge(QPainter& p, const QColor& colour, QPainterPath* shape) {
  *shape = RoundRect(QRectF(2.4, 2.4, 27.2, 27.2), 6.5);
  Inked(p, *shape, Ball(colour, QPointF(16, 16), 15, 140, 150), 1.3);
}

// A white symbol with a soft drop shadow, as stamped on a badge.
void WhiteSymbol(QPainter& p, const QPainterPath& symbol, const QColor& shadow) {
  p.setPen(Qt::NoPen);
  p.setBrush(WithAlpha(shadow, 140));
  p.drawPath(symbol.translated(0.6, 0.9));
  QLinearGradient g(0, symbol.boundingRect().top(), 0, symbol.boundingRect().bottom());
  g.setColorAt(0, Qt::white);
  g.setColorAt(1, QColor(226, 236, 246));
  p.setBrush(g);
  p.drawPath(symbol);
}

struct FieldIconStyle {
  FieldIcon kind;
  QColor colour;  // the badge or main body colour
};

QImage DrawFieldIcon(const FieldIconStyle& s) {
  QImage img = style::Canvas(32, 32);
  QPainter p(&img);
  Smooth(p);
  QPainterPath shape;
  const QColor skin(250, 206, 168), shade = s.colour.darker(170);
  switch (s.kind) {
    case FieldIcon::Person: {
      const QPainterPath body = SmoothClosed({{4, 31}, {5.5, 23}, {11, 19}, {21, 19}, {26.5, 23}, {28, 31}}, 0.5);
      Inked(p, body, style::Shaded(s.colour, QRectF(4, 19, 24, 12)), 1.3);
      Inked(p, Polygon({{13, 19}, {16, 23.5}, {19, 19}}), QColor(255, 250, 240), 0.8);
      const QPointF head(16, 11.5);
      Inked(p, Circle(head, 7), Ball(skin, head, 7, 115, 130), 1.3);
      const QPainterPath hair = SmoothClosed({{9, 11}, {10, 5.6}, {16, 3.6}, {22, 5.6}, {23, 11}, {20, 8}, {14, 8.6}, {11, 8}}, 0.7);
      Inked(p, hair, Ball(QColor(120, 76, 42), head, 8), 1.0);
      p.setPen(Qt::NoPen);
      p.setBrush(style::kOutline);
      p.drawEllipse(QPointF(13.6, 12.2), 0.9, 1.1);
      p.drawEllipse(QPointF(18.4, 12.2), 0.9, 1.1);
      p.setPen(Ink(0.9));
      p.setBrush(Qt::NoBrush);
      p.drawArc(QRectF(13.5, 13, 5, 3.4), -20 * 16, -140 * 16);
      shape = body;
      break;
    }
    case FieldIcon::IdCard: {
      shape = RoundRect(QRectF(2, 6, 28, 21), 3);
      QLinearGradient card(0, 6, 0, 27);
      card.setColorAt(0, QColor(255, 253, 246));
      card.setColorAt(1, QColor(222, 226, 214));
      Inked(p, shape, card, 1.3);
      p.save();
      p.setClipPath(shape);
      p.fillRect(QRectF(2, 6, 28, 5), style::Shaded(s.colour, QRectF(2, 6, 28, 5)));
      p.restore();
      const QRectF photo(5, 13.5, 9.5, 10.5);
      Inked(p, RoundRect(photo, 1.2), QColor(190, 216, 240), 0.7);
      p.save();
      p.setClipRect(photo);
      p.setPen(Qt::NoPen);
      p.setBrush(s.colour.darker(120));
      p.drawPath(PersonShape(QPointF(9.75, 17.6), 0.5));
      p.restore();
      p.setPen(Ink(1.6, QColor(130, 136, 150)));
      for (double y : {15.5, 19.0, 22.5}) p.drawLine(QPointF(17.5, y), QPointF(y == 22.5 ? 23.5 : 26.5, y));
      break;
    }
    case FieldIcon::Info: {
      QPainterPath bubble = RoundRect(QRectF(2.5, 2.5, 27, 21), 8);
      bubble = bubble.united(Polygon({{8, 21}, {15, 21}, {5.5, 29.5}})).simplified();
      QLinearGradient g(0, 2, 0, 28);
      g.setColorAt(0, QColor(255, 255, 255));
      g.setColorAt(1, QColor(200, 226, 250));
      Inked(p, bubble, g, 1.3);
      Inked(p, Circle(QPointF(16, 7.8), 2.2), Ball(s.colour, QPointF(16, 7.8), 2.4), 0.5);
      Inked(p, RoundRect(QRectF(14, 11.2, 4, 9.2), 1.4), style::Shaded(s.colour, QRectF(14, 11, 4, 9.5)), 0.5);
      shape = bubble;
      break;
    }
    case FieldIcon::Phone: {
      // A handset: a bowed grip with a cup at each end.
      QPainterPath grip(QPointF(8.6, 6.5));
      grip.cubicTo(QPointF(2.5, 14), QPointF(12, 26), QPointF(24, 25.5));
      QPainterPathStroker stroker;
      stroker.setWidth(6.4);
      stroker.setCapStyle(Qt::RoundCap);
      QPainterPath handset = stroker.createStroke(grip);
      QTransform ear, mouth;
      ear.translate(9.4, 6.6);
      ear.rotate(-38);
      mouth.translate(24.6, 23.8);
      mouth.rotate(-52);
      handset = handset.united(ear.map(RoundRect(QRectF(-6, -3.8, 12, 7.6), 3.6)))
                    .united(mouth.map(RoundRect(QRectF(-6, -3.8, 12, 7.6), 3.6)))
                    .simplified();
      Inked(p, handset, Ball(s.colour, QPointF(14, 14), 18, 150, 160), 1.3);
      Gloss(p, handset, QRectF(2, -2, 18, 16), 120);
      shape = handset;
      break;
    }
    case FieldIcon::Mail: {
      shape = RoundRect(QRectF(2, 7, 28, 19), 2.5);
      QLinearGradient paper(0, 7, 0, 26);
      paper.setColorAt(0, QColor(255, 252, 240));
      paper.setColorAt(1, QColor(228, 220, 196));
      Inked(p, shape, paper, 1.3);
      p.setPen(Ink(1.1, QColor(150, 130, 100)));
      p.drawLine(QPointF(3, 25), QPointF(13, 16.5));
      p.drawLine(QPointF(29, 25), QPointF(19, 16.5));
      const QPainterPath flap = Polygon({{2.6, 7.8}, {29.4, 7.8}, {16, 19}});
      QLinearGradient fg(0, 7, 0, 19);
      fg.setColorAt(0, QColor(250, 244, 226));
      fg.setColorAt(1, QColor(214, 204, 178));
      p.setPen(Ink(1.1, QColor(120, 100, 76)));
      p.setBrush(fg);
      p.drawPath(flap);
      Inked(p, Circle(QPointF(16, 18), 3.6), Ball(s.colour, QPointF(16, 18), 3.8, 150, 150), 0.8);
      break;
    }
    case FieldIcon::Web: {
      const QPointF c(15, 15);
      shape = Circle(c, 12.5);
      Inked(p, shape, Ball(s.colour, c, 12.5, 150, 150), 1.3);
      p.save();
      p.setClipPath(shape);
      p.setPen(QPen(QColor(255, 255, 255, 200), 1.1));
      p.setBrush(Qt::NoBrush);
      for (double kx : {0.42, 0.82}) p.drawEllipse(c, 12.5 * kx, 12.5);
      p.drawLine(QPointF(c.x(), 2), QPointF(c.x(), 28));
      for (double y : {-6.0, 0.0, 6.0}) p.drawLine(QPointF(2, c.y() + y), QPointF(28, c.y() + y));
      p.restore();
      Gloss(p, shape, QRectF(5, 2, 18, 11), 110);
      // A pointer clicking on it.
      const QPainterPath arrow = Polygon({{19, 17}, {29.5, 26}, {25, 26.4}, {27.4, 30.8}, {25.2, 31.8}, {22.8, 27.4}, {19.6, 30.2}});
      Inked(p, arrow, QColor(255, 255, 255), 1.0);
      break;
    }
    case FieldIcon::VideoCall: {
      QPainterPath bubble = Circle(QPointF(16, 15), 13).united(Polygon({{4, 21}, {11, 26}, {2.5, 30}})).simplified();
      Inked(p, bubble, Ball(s.colour, QPointF(16, 15), 14, 145, 150), 1.3);
      const QPainterPath cam = RoundRect(QRectF(7.5, 10.5, 12, 9.5), 2.2)
                                   .united(Polygon({{18.5, 14}, {25, 10.5}, {25, 20}, {18.5, 16.5}}));
      WhiteSymbol(p, cam, shade);
      shape = bubble;
      break;
    }
    case FieldIcon::RoundFigure: {
      RoundBadge(p, s.colour, &shape);
      WhiteSymbol(p, PersonShape(QPointF(16, 11.5), 0.95), shade);
      break;
    }
    case FieldIcon::ChatSquare: {
      SquareBadge(p, s.colour, &shape);
      const QPainterPath bubble = RoundRect(QRectF(6.5, 8, 19, 13), 5).united(Polygon({{10, 19}, {15, 19}, {9, 25}}));
      WhiteSymbol(p, bubble.simplified(), shade);
      p.setPen(Qt::NoPen);
      p.setBrush(s.colour);
      for (double x : {11.5, 16.0, 20.5}) p.drawEllipse(QPointF(x, 14.5), 1.5, 1.5);
      break;
    }
    case FieldIcon::PaperPlane: {
      RoundBadge(p, s.colour, &shape);
      p.setPen(QPen(QColor(255, 255, 255, 200), 1.3, Qt::DashLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      QPainterPath trail(QPointF(4.5, 25));
      trail.quadTo(QPointF(9, 25.5), QPointF(12.5, 22.5));
      p.drawPath(trail);
      const QPainterPath plane = Polygon({{7, 14.5}, {26, 7.5}, {21.5, 23}, {16, 19.5}, {14, 23.5}, {13.5, 17.5}});
      WhiteSymbol(p, plane, shade);
      p.setPen(Ink(0.9, s.colour.darker(120)));
      p.drawLine(QPointF(13.5, 17.5), QPointF(26, 7.5));
      p.drawLine(QPointF(13.8, 17.8), QPointF(16, 19.5));
      break;
    }
    case FieldIcon::People: {
      SquareBadge(p, s.colour, &shape);
      p.save();
      p.setClipPath(shape);
      QPainterPath back = PersonShape(QPointF(20.5, 10.5), 0.72);
      WhiteSymbol(p, back, shade);
      p.setPen(Ink(1.6, s.colour));
      p.setBrush(Qt::NoBrush);
      const QPainterPath front = PersonShape(QPointF(13, 13), 0.88);
      p.drawPath(front);
      WhiteSymbol(p, front, shade);
      p.restore();
      break;
    }
    case FieldIcon::Bird: {
      RoundBadge(p, s.colour, &shape);
      // A round little songbird perched on a twig.
      p.setPen(Ink(2.2, QColor(110, 70, 40)));
      p.drawLine(QPointF(5, 25), QPointF(27, 23));
      const QPainterPath tail = Polygon({{9, 18}, {3.5, 14}, {4.5, 20.5}});
      Inked(p, tail, QColor(230, 236, 244), 0.8);
      const QPainterPath body = Oval(QPointF(15.5, 16.5), 8.4, 7.4);
      Inked(p, body, Ball(QColor(255, 255, 255), QPointF(15.5, 16.5), 9, 110, 125), 0.9);
      Inked(p, Polygon({{22.8, 13}, {28, 14.6}, {22.8, 16.4}}), QColor(250, 170, 40), 0.6);
      QPainterPath wing(QPointF(10, 15));
      wing.cubicTo(QPointF(13, 12), QPointF(19, 14), QPointF(19, 18));
      wing.cubicTo(QPointF(16, 21), QPointF(12, 20), QPointF(10, 15));
      p.setPen(Ink(0.7));
      p.setBrush(QColor(206, 220, 236));
      p.drawPath(wing);
      p.setPen(Qt::NoPen);
      p.setBrush(style::kOutline);
      p.drawEllipse(QPointF(19.6, 13.2), 1.2, 1.3);
      p.setPen(Ink(0.9, QColor(230, 140, 40)));
      p.drawLine(QPointF(14, 23.5), QPointF(13.5, 25.5));
      p.drawLine(QPointF(17, 23.5), QPointF(17.5, 25.5));
      break;
    }
    case FieldIcon::Camera: {
      RoundBadge(p, s.colour, &shape);
      const QPainterPath body = RoundRect(QRectF(5.5, 10.5, 21, 14), 3).united(RoundRect(QRectF(11, 7.5, 8, 5), 1.5));
      Inked(p, body.simplified(), style::Shaded(QColor(70, 74, 86), QRectF(5, 8, 22, 17)), 0.9);
      const QPointF lens(16, 17.5);
      Inked(p, Circle(lens, 5.2), Ball(QColor(200, 206, 214), lens, 5.4), 0.7);
      Inked(p, Circle(lens, 3.4), Ball(QColor(60, 110, 190), lens, 3.6, 170, 170), 0.5);
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawEllipse(lens + QPointF(-1.2, -1.2), 1, 1);
      p.setBrush(QColor(250, 220, 90));
      p.drawEllipse(QPointF(23, 13.5), 1.3, 1.1);
      break;
    }
    case FieldIcon::Play: {
      RoundBadge(p, s.colour, &shape);
      const QPainterPath tri = SmoothClosed({{12, 9.5}, {13, 9}, {23, 15.3}, {23, 16.7}, {13, 23}, {12, 22.5}}, 0.4);
      WhiteSymbol(p, tri, shade);
      break;
    }
  }
  if (s.kind >= FieldIcon::RoundFigure || s.kind == FieldIcon::VideoCall)
    Gloss(p, shape, QRectF(4, 1, 24, 14), 110);
  p.end();
  return style::CleanPng(img);
}

const std::array<std::pair<const char*, FieldIconStyle>, 14> kFieldIcons{{
    {"GAcName1", {FieldIcon::Person, QColor(60, 120, 210)}},
    {"GAcName2", {FieldIcon::IdCard, QColor(60, 120, 210)}},
    {"GAcAbout", {FieldIcon::Info, QColor(40, 110, 220)}},
    {"GAcTelephone", {FieldIcon::Phone, QColor(60, 180, 80)}},
    {"GAcEMail", {FieldIcon::Mail, QColor(210, 50, 40)}},
    {"GAcWebSite", {FieldIcon::Web, QColor(40, 140, 220)}},
    {"GAcSkype", {FieldIcon::VideoCall, QColor(40, 170, 236)}},
    {"GAcOK", {FieldIcon::RoundFigure, QColor(246, 140, 30)}},
    {"GAcVK", {FieldIcon::ChatSquare, QColor(70, 120, 190)}},
    {"GAcTelegram", {FieldIcon::PaperPlane, QColor(36, 168, 156)}},
    {"GAcFaceBook", {FieldIcon::People, QColor(60, 90, 170)}},
    {"GAcTwitter", {FieldIcon::Bird, QColor(90, 180, 240)}},
    {"GAcInstagramm", {FieldIcon::Camera, QColor(220, 70, 140)}},
    {"GAcYouTube", {FieldIcon::Play, QColor(226, 40, 36)}},
}};

}  // namespace

void RegisterWindowArt(ArtTable& t) {
  t.pictures["SvitokBg"] = [](const ManifestEntry& e) { return Still(DrawScroll(kBigScroll, e.width, e.height)); };
  t.pictures["SvitokSm"] = [](const ManifestEntry& e) { return Still(DrawScroll(kSmallScroll, e.width, e.height)); };
  t.pictures["Windows"] = [](const ManifestEntry&) { return Still(DrawDesktopBadge({}, {})); };
  t.pictures["FaceMan16"] = [](const ManifestEntry&) { return Still(DrawFace(kManFace)); };
  t.pictures["FaceWoman16"] = [](const ManifestEntry&) { return Still(DrawFace(kWomanFace)); };
  t.pictures["GNameAnim"] = [](const ManifestEntry& e) { return DrawTrophy(TrophyStyle{.frames = e.frames}, e.width, e.height); };
  t.pictures["GAttention48"] = [](const ManifestEntry&) { return Still(DrawAttentionBadge({}, {})); };
  t.pictures["GProgram48"] = [](const ManifestEntry&) { return Still(DrawProgramBadge({}, {})); };
  t.pictures["GPortrait"] = [](const ManifestEntry& e) { return Still(DrawPortrait({}, e.width, e.height)); };
  t.pictures["GAboutAnim1"] = [](const ManifestEntry& e) {
    return DrawGullBanner(GullBannerStyle{.frames = e.frames}, e.width, e.height);
  };
  t.pictures["GAboutAnim2"] = [](const ManifestEntry& e) {
    return DrawBobbingDuck(BobbingDuckStyle{.frames = e.frames}, e.width, e.height);
  };
  t.pictures["GRefresh"] = [](const ManifestEntry&) { return Still(DrawRefresh({})); };
  t.pictures["BGAccount"] = [](const ManifestEntry& e) { return Still(DrawLodgeWall({}, e.width, e.height)); };
  t.pictures["GGlobusD"] = [](const ManifestEntry& e) { return DrawGlobe(GlobeStyle{.frames = e.frames}, e.width, e.height); };
  t.pictures["GQuzs128"] = [](const ManifestEntry& e) { return Still(DrawCoin({}, e.width)); };
  t.pictures["GQuzsT128"] = [](const ManifestEntry& e) { return Still(DrawTreasure({}, e.width)); };
  t.pictures["GAcNoM"] = [](const ManifestEntry& e) { return Still(DrawSilhouette({.woman = false}, e.width, e.height)); };
  t.pictures["GAcNoF"] = [](const ManifestEntry& e) { return Still(DrawSilhouette({.woman = true}, e.width, e.height)); };
  t.pictures["GAcFrame"] = [](const ManifestEntry& e) { return Still(DrawPhotoFrame({}, e.width, e.height)); };
  for (const auto& [name, iconStyle] : kFieldIcons) {
    const FieldIconStyle st = iconStyle;
    t.pictures[name] = [st](const ManifestEntry&) { return Still(DrawFieldIcon(st)); };
  }
  t.pictures["RamkaAc"] = [](const ManifestEntry& e) { return Still(DrawRatingFrame({}, e.width, e.height)); };
  const std::pair<const char*, QColor> stars[] = {
      {"StarR0", QColor(232, 52, 40)}, {"StarY0", QColor(255, 200, 30)}, {"StarG0", QColor(60, 190, 70)}};
  for (const auto& [name, colour] : stars) {
    const QColor col = colour;
    t.pictures[name] = [col](const ManifestEntry& e) {
      return DrawStateStar(StateStarStyle{.colour = col}, e.width, e.height, e.frames);
    };
  }
}

}  // namespace vellory::assets
