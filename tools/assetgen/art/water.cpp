// Fish, fin, trout, canoe and motor boat: the targets on the lake.
//
// Every figure has one drawing routine and a style struct near the top of this
// file (colours, proportions, timing). The leaping fish share one body model
// (a bendable spine with fins mapped along it) and one splash model, so each
// species is mostly a matter of parameters.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "../art.h"
#include "style.h"

namespace vellory::assets {
namespace {

using style::Noise;
constexpr double kPi = 3.14159265358979323846;

// ============================================================================
// Styles: what an artist tunes.
// ============================================================================

enum class FishKind { Carp, Perch, Trout, Dolphin };

// Colours and proportions of one fish body. Lengths are in body lengths
// (nose to tail base) unless stated.
struct FishLook {
  FishKind kind;
  QColor back, flank, belly;  // countershading from the back to the belly
  QColor fin, finRay;         // fins and the lines of their rays
  QColor mark;                // scales, bars or spots
  QColor band;                // lateral band (trout) or belly blush
  QColor eye;                 // iris
  double length;              // pixels
  double top, bottom;         // body depth above and below the spine
  double tailSpan;            // half height of the tail fin
  double outline;             // outline pen scale
};

// Water around the leaps: solid light shapes outlined in a deep water blue,
// so they read on the lake and survive the GIF's hard transparency.
struct SplashLook {
  QColor foam = style::kFoam;
  QColor shade{168, 214, 230};  // the shadowed side of sheets and drops
  QColor line{24, 88, 120};     // outline of every water shape
  QColor bulge{132, 196, 214};  // the dome of water pushed up before a leap
};

// One leap: the body centre follows a parabola from `fromX` to `toX`, starting
// and ending `sink` pixels under the water line. Steps are the shown pictures
// in playing order; step s is at arc parameter u = firstU + s * stepU (0 at
// the start, 1 at the end of the arc). The splashes are timed from the
// moments the nose breaks the surface and dives back in.
struct LeapPlan {
  int facing;              // +1 leaps to the right, -1 to the left
  double fromX, toX;       // body centre at u = 0 and u = 1
  double waterY;           // the water line in the picture
  double height;           // rise of the parabola
  double sink;             // depth of the body centre at both ends
  double firstU, stepU;    // u of step 0 and its increase per step
  double bulgeSteps;       // steps of the dome before the fish breaks through
  double outSteps;         // length of the splash of breaking out, in steps
  double inSteps;          // length of the splash of diving back in
  double splashSize;       // pixels, about the crown's half width
  double bendAmount;       // how much the body curls over the leap
  double flapAmount;       // tail beat
  int sprayDrops;          // drops streaming off the tail on the way up
  uint32_t seed;           // drops and crown lobes
};

struct LeapingFishStyle {
  FishLook look;
  LeapPlan plan;
  SplashLook water;
};

// Kind 6: a golden carp, deep bodied, big scales, leaping to the right.
const LeapingFishStyle kGoldenCarp{
    .look = {.kind = FishKind::Carp,
             .back = QColor(178, 66, 22), .flank = QColor(244, 146, 38), .belly = QColor(255, 226, 148),
             .fin = QColor(236, 104, 36), .finRay = QColor(160, 56, 20),
             .mark = QColor(150, 54, 14), .band = QColor(255, 200, 120), .eye = QColor(250, 214, 80),
             .length = 54, .top = 0.21, .bottom = 0.16, .tailSpan = 0.19, .outline = 1.15},
    .plan = {.facing = +1, .fromX = 48, .toX = 158, .waterY = 80, .height = 62, .sink = 16,
             .firstU = -0.08, .stepU = 0.1, .bulgeSteps = 1.2, .outSteps = 5, .inSteps = 4,
             .splashSize = 17, .bendAmount = 0.4, .flapAmount = 0.5, .sprayDrops = 4, .seed = 601},
    .water = {}};

// Kind 7: a yellow perch with dark bars and red fins, leaping to the left,
// higher and a little later than the carp.
const LeapingFishStyle kPerch{
    .look = {.kind = FishKind::Perch,
             .back = QColor(64, 92, 36), .flank = QColor(204, 196, 64), .belly = QColor(248, 242, 204),
             .fin = QColor(232, 88, 36), .finRay = QColor(150, 44, 20),
             .mark = QColor(44, 60, 26), .band = QColor(0, 0, 0), .eye = QColor(250, 150, 40),
             .length = 50, .top = 0.20, .bottom = 0.14, .tailSpan = 0.18, .outline = 1.1},
    .plan = {.facing = -1, .fromX = 156, .toX = 52, .waterY = 80, .height = 68, .sink = 15,
             .firstU = -0.12, .stepU = 0.1, .bulgeSteps = 1.2, .outSteps = 5, .inSteps = 4,
             .splashSize = 16, .bendAmount = 0.5, .flapAmount = 0.6, .sprayDrops = 4, .seed = 733},
    .water = {}};

// Kind 9: a rainbow trout, slender, with a pink band and black spots, taking a
// long arc to the right with a trail of spray.
const LeapingFishStyle kTrout{
    .look = {.kind = FishKind::Trout,
             .back = QColor(70, 92, 54), .flank = QColor(196, 200, 168), .belly = QColor(250, 248, 238),
             .fin = QColor(206, 150, 118), .finRay = QColor(132, 84, 60),
             .mark = QColor(34, 34, 26), .band = QColor(236, 104, 116), .eye = QColor(232, 200, 110),
             .length = 96, .top = 0.135, .bottom = 0.115, .tailSpan = 0.17, .outline = 1.35},
    .plan = {.facing = +1, .fromX = 74, .toX = 212, .waterY = 128, .height = 104, .sink = 26,
             .firstU = -0.04, .stepU = 0.115, .bulgeSteps = 1.0, .outSteps = 4.5, .inSteps = 3,
             .splashSize = 26, .bendAmount = 0.4, .flapAmount = 0.45, .sprayDrops = 14, .seed = 907},
    .water = {}};

// Kind 5: a dolphin arching through the surface in seven pictures.
const LeapingFishStyle kDolphin{
    .look = {.kind = FishKind::Dolphin,
             .back = QColor(84, 94, 124), .flank = QColor(146, 156, 182), .belly = QColor(248, 236, 230),
             .fin = QColor(90, 100, 130), .finRay = QColor(70, 76, 100),
             .mark = QColor(0, 0, 0), .band = QColor(246, 196, 190), .eye = QColor(40, 30, 30),
             .length = 74, .top = 0.13, .bottom = 0.115, .tailSpan = 0.2, .outline = 1.2},
    .plan = {.facing = +1, .fromX = 30, .toX = 122, .waterY = 100, .height = 70, .sink = 15,
             .firstU = -0.05, .stepU = 0.175, .bulgeSteps = 1.0, .outSteps = 3, .inSteps = 2,
             .splashSize = 18, .bendAmount = 0.15, .flapAmount = 0.0, .sprayDrops = 5, .seed = 515},
    .water = {}};

// Kind 8: a shark fin cutting the water to the left with a bow wave and a
// wake. The sprite moves 4 pixels left per picture, so the wake's crests move
// 4 pixels right per picture to stay put on the lake; 8 pictures make one
// crest spacing and the cycle closes.
struct SharkFinStyle {
  QColor fin{74, 82, 98}, finLit{150, 160, 176}, finDark{40, 44, 56};
  QColor foam = style::kFoam, foamShade{176, 218, 230}, waterLine{24, 88, 120};
  QColor shadow{12, 40, 60, 80};  // the body under the surface
  double waterY = 23;
  double finLeft = 14, finRight = 45, finTop = 1.5, tipX = 38;
  double bob = 0.7;          // pixels up and down over a cycle
  int frames = 8;
  double travel = 4;         // pixels per picture
};

// One picture of the paddle stroke, relative to the paddler's hip (pixels).
struct PaddlePose {
  QPointF shoulder;   // from the hip
  QPointF grip;       // upper hand on the paddle's grip, from the shoulder
  QPointF lower;      // lower hand on the shaft, from the shoulder
  double bob;         // hull heave
};

// Kind 12: a man paddling a red canoe to the right (the sprite moves 4 right
// and 1 down per picture). Four pictures: reach, pull, exit, recover.
struct CanoeStyle {
  QColor hull{204, 64, 40}, trim{246, 206, 128}, inside{126, 64, 38};
  QColor shirt{250, 196, 48}, skin{240, 184, 140}, hat{232, 200, 120}, hatBand{60, 120, 70};
  QColor paddle{178, 122, 64}, hair{90, 56, 34}, gear{92, 140, 72};
  QColor foam = style::kFoam, foamShade{176, 218, 230}, waterLine{24, 88, 120};
  double waterY = 42;
  double sternX = 6, bowX = 122;  // hull ends
  double gunwaleY = 35.5, sheer = 7.5;  // gunwale amidships and its rise to the ends
  double seatX = 50;              // where the paddler sits
  QPointF travel{4, 1};           // sprite motion per picture
  // Reach forward and plant the blade, pull it back along the hull, lift it
  // out behind, swing it forward through the air.
  std::array<PaddlePose, 4> strokes{{
      {{5.0, -10.0}, {6.5, -2.0}, {12.0, 5.5}, 0.0},
      {{1.8, -11.4}, {7.0, -2.2}, {7.2, 6.5}, 0.4},
      {{-0.6, -11.8}, {6.0, -2.0}, {-5.0, 5.0}, 0.0},
      {{3.0, -11.4}, {-1.0, -2.0}, {8.0, 1.2}, -0.4},
  }};
};

// Kind 13: a man in a motor boat heading towards the viewer and to the left
// (the sprite moves 3 left and 3 down per picture), seen from above at three
// quarters. Nine pictures: the hull pitches and heaves, spray at the bow, the
// wake stays put on the lake.
struct MotorBoatStyle {
  QColor hull{248, 246, 238}, stripe{210, 46, 40}, inside{150, 104, 64}, deck{210, 170, 116};
  QColor seat{60, 110, 170}, glass{150, 200, 220, 200};
  QColor motor{58, 62, 74}, motorCap{230, 70, 44};
  QColor vest{244, 106, 30}, shirt{250, 250, 245}, skin{240, 184, 140}, cap{46, 90, 170};
  QColor foam = style::kFoam, foamShade{176, 218, 230}, waterLine{24, 88, 120};
  double length = 76, beam = 30, freeboard = 10;  // boat units (about pixels)
  QPointF centre{52, 56};  // the hull's middle at the water line, in sprite pixels
  // View: the bow is turned 26 degrees from straight at the viewer, seen from
  // 29 degrees above, so it points along the sprite's 45-degree travel.
  double yawDeg = 26, elevationDeg = 29;
  QPointF travel{-3, 3};   // sprite motion per picture
  double pitch = 0.05, heave = 0.8;  // bobbing over the cycle
  int frames = 9;
};

// ============================================================================
// Small geometry helpers.
// ============================================================================

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double Smooth01(double v) {
  v = Clamp01(v);
  return v * v * (3 - 2 * v);
}
QColor Mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                          float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Catmull-Rom through the control points: smooth outlines from a few points.
std::vector<QPointF> Spline(const std::vector<QPointF>& c, bool closed, int perSegment = 8) {
  std::vector<QPointF> out;
  const int n = int(c.size());
  if (n < 3) return c;
  const int segments = closed ? n : n - 1;
  auto at = [&](int i) {
    if (closed) return c[size_t((i % n + n) % n)];
    return c[size_t(std::clamp(i, 0, n - 1))];
  };
  for (int s = 0; s < segments; ++s) {
    const QPointF p0 = at(s - 1), p1 = at(s), p2 = at(s + 1), p3 = at(s + 2);
    for (int k = 0; k < perSegment; ++k) {
      const double t = double(k) / perSegment, t2 = t * t, t3 = t2 * t;
      out.push_back(0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                           (-p0 + 3 * p1 - 3 * p2 + p3) * t3));
    }
  }
  if (!closed) out.push_back(c.back());
  return out;
}

QPainterPath Polygon(const std::vector<QPointF>& pts, bool closed = true) {
  QPainterPath path;
  if (pts.empty()) return path;
  path.moveTo(pts[0]);
  for (size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i]);
  if (closed) path.closeSubpath();
  return path;
}

// Pictures are drawn at twice their size and scaled down: smooth curves and
// shading at sprite size. `draw` works in sprite pixels.
QImage Supersampled(int w, int h, const std::function<void(QPainter&)>& draw) {
  QImage big(w * 2, h * 2, QImage::Format_ARGB32_Premultiplied);
  big.fill(Qt::transparent);
  {
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    draw(p);
  }
  return big.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_ARGB32);
}

// GIF sprites in three layers (water behind, the figure, water in front),
// each cut to hard edges against its own outline colour, then stacked.
enum class Layer { Back, Body, Front };
QImage LayeredGif(int w, int h, const QColor& waterLine, const std::function<void(QPainter&, Layer)>& draw) {
  QImage out = style::HardEdges(Supersampled(w, h, [&](QPainter& p) { draw(p, Layer::Back); }), waterLine);
  QPainter p(&out);
  p.drawImage(0, 0, style::HardEdges(Supersampled(w, h, [&](QPainter& q) { draw(q, Layer::Body); })));
  p.drawImage(0, 0,
              style::HardEdges(Supersampled(w, h, [&](QPainter& q) { draw(q, Layer::Front); }), waterLine));
  p.end();
  return out;
}

// ============================================================================
// The fish body: a spine that can bend, with everything mapped along it.
// ============================================================================

// Body coordinates: x runs from the nose (0) to the tail base (1) and on
// through the tail fin (up to kTailEnd); y is across the body in lengths,
// negative towards the back.
class Spine {
 public:
  static constexpr double kTailEnd = 1.4;
  static constexpr int kSteps = 70;

  // `centre` is where x = 0.45 lies; `heading` the direction the nose points
  // (radians, screen y down); `bend` curls the tail towards the back when
  // positive; `flap` turns the tail fin.
  Spine(QPointF centre, double heading, double bend, double flap, int facing, double length)
      : heading_(heading), bend_(bend), flap_(flap), facing_(facing), length_(length) {
    const double dx = kTailEnd / kSteps;
    const int ic = int(std::lround(0.45 / dx));
    points_.resize(kSteps + 1);
    points_[size_t(ic)] = centre;
    for (int i = ic + 1; i <= kSteps; ++i)
      points_[size_t(i)] = points_[size_t(i - 1)] - Dir((i - 0.5) * dx) * (length * dx);
    for (int i = ic - 1; i >= 0; --i)
      points_[size_t(i)] = points_[size_t(i + 1)] + Dir((i + 0.5) * dx) * (length * dx);
  }

  double Angle(double x) const {
    double a = bend_ * (x - 0.45);
    if (x > 1) a += flap_ * (x - 1) / (kTailEnd - 1);
    return heading_ + facing_ * a;
  }
  QPointF Dir(double x) const { return {std::cos(Angle(x)), std::sin(Angle(x))}; }
  // Unit vector towards the belly.
  QPointF Belly(double x) const {
    const double a = Angle(x);
    return QPointF(-std::sin(a), std::cos(a)) * facing_;
  }
  QPointF At(double x, double y) const {
    const double f = std::clamp(x, 0.0, kTailEnd) / (kTailEnd / kSteps);
    const int i = std::min(kSteps - 1, int(f));
    const double t = f - i;
    const QPointF base = points_[size_t(i)] * (1 - t) + points_[size_t(i + 1)] * t;
    return base + Belly(x) * (y * length_);
  }
  QPointF At(QPointF bodyPoint) const { return At(bodyPoint.x(), bodyPoint.y()); }
  std::vector<QPointF> Map(const std::vector<QPointF>& body) const {
    std::vector<QPointF> out;
    out.reserve(body.size());
    for (const QPointF& b : body) out.push_back(At(b));
    return out;
  }
  double Length() const { return length_; }

 private:
  double heading_, bend_, flap_;
  int facing_;
  double length_;
  std::vector<QPointF> points_;
};

// Depth of the body above (top) and below (bottom) the spine at x.
double FishProfile(const FishLook& f, double x, bool top) {
  x = Clamp01(x);
  const double depth = top ? f.top : f.bottom;
  if (f.kind == FishKind::Dolphin) {
    // A short beak, the rounded melon, a long body tapering to the flukes.
    static const std::vector<QPointF> kTop = Spline({{0, 0.004}, {0.03, 0.016}, {0.08, 0.022}, {0.11, 0.05},
                                                      {0.16, 0.085}, {0.25, 0.11}, {0.38, 0.12}, {0.55, 0.105},
                                                      {0.72, 0.07}, {0.88, 0.035}, {1, 0.022}},
                                                     false, 8);
    static const std::vector<QPointF> kBottom = Spline({{0, 0.004}, {0.03, 0.014}, {0.08, 0.02}, {0.12, 0.035},
                                                         {0.18, 0.065}, {0.25, 0.09}, {0.38, 0.105},
                                                         {0.55, 0.085}, {0.72, 0.05}, {0.88, 0.025}, {1, 0.018}},
                                                        false, 8);
    const auto& table = top ? kTop : kBottom;
    for (size_t i = 1; i < table.size(); ++i)
      if (table[i].x() >= x) {
        const double t = (x - table[i - 1].x()) / std::max(1e-9, table[i].x() - table[i - 1].x());
        return (table[i - 1].y() + (table[i].y() - table[i - 1].y()) * t) * depth / (top ? 0.12 : 0.105);
      }
    return table.back().y();
  }
  const double g = std::sqrt(x) * std::pow(1 - x, 1.1) / 0.4266;  // peaks at 1
  const double peduncle = f.kind == FishKind::Trout ? 0.045 : 0.05;
  return depth * g * (1 - x * x) + peduncle * x * x;
}

std::vector<QPointF> BodyOutline(const FishLook& f) {
  std::vector<QPointF> pts;
  const int n = 40;
  for (int i = 0; i <= n; ++i) {
    const double x = double(i) / n;
    pts.push_back({x, -FishProfile(f, x, true)});
  }
  for (int i = n; i >= 0; --i) {
    const double x = double(i) / n;
    pts.push_back({x, FishProfile(f, x, false)});
  }
  return pts;
}

// A fin whose base runs along the back (sign -1) or belly (sign +1) from x0 to
// x1, with its outer edge given as heights (in lengths) at a few points.
std::vector<QPointF> EdgeFin(const FishLook& f, double x0, double x1, int sign,
                             const std::vector<QPointF>& outer) {
  std::vector<QPointF> pts;
  const int n = 10;
  for (int i = 0; i <= n; ++i) {
    const double x = x0 + (x1 - x0) * i / n;
    pts.push_back({x, sign * (FishProfile(f, x, sign < 0) - 0.01)});
  }
  std::vector<QPointF> edge;
  edge.push_back(pts.back());
  for (auto it = outer.rbegin(); it != outer.rend(); ++it)
    edge.push_back({it->x(), sign * (FishProfile(f, it->x(), sign < 0) + it->y())});
  edge.push_back(pts.front());
  const auto smooth = Spline(edge, false, 6);
  pts.insert(pts.end(), smooth.begin() + 1, smooth.end() - 1);
  return pts;
}

void FillFin(QPainter& p, const Spine& s, const std::vector<QPointF>& fin, const FishLook& f,
             const QColor& colour, double rayFrom, double rayTo, int rays) {
  const QPainterPath path = Polygon(s.Map(fin));
  const QRectF r = path.boundingRect();
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, style::Lit(colour, 125));
  g.setColorAt(1, style::Shade(colour, 125));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawPath(path);
  if (rays > 0) {
    // Rays fan from the base towards the edge.
    p.save();
    p.setClipPath(path, Qt::IntersectClip);
    p.setPen(QPen(f.finRay, 0.55 * f.outline));
    const QPointF base = s.At((rayFrom + rayTo) / 2, 0);
    for (int i = 0; i < rays; ++i) {
      const QPointF onEdge = s.At(fin[size_t((i + 0.5) * fin.size() / rays)]);
      p.drawLine(base + (onEdge - base) * 0.35, onEdge);
    }
    p.restore();
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(style::OutlinePen(f.outline));
  p.drawPath(path);
}

struct FishPose {
  QPointF centre;
  double heading = 0, bend = 0, flap = 0;
  int facing = 1;
};

// Tail fin of a fish (forked) or flukes of a dolphin.
std::vector<QPointF> TailFin(const FishLook& f) {
  const double span = f.tailSpan, ped = FishProfile(f, 1, true);
  if (f.kind == FishKind::Dolphin)
    return Spline({{0.97, -ped * 0.8}, {1.1, -span * 0.45}, {1.26, -span}, {1.2, -span * 0.45},
                   {1.15, 0}, {1.2, span * 0.45}, {1.26, span}, {1.1, span * 0.45}, {0.97, ped * 0.8}},
                  false, 5);
  const double fork = f.kind == FishKind::Carp ? 1.17 : 1.2;
  return Spline({{0.97, -ped * 0.9}, {1.08, -span * 0.5}, {1.26, -span * 1.05}, {1.3, -span},
                 {fork, 0}, {1.3, span}, {1.26, span * 1.05}, {1.08, span * 0.5}, {0.97, ped * 0.9}},
                false, 5);
}

void DrawFishBody(QPainter& p, const FishLook& f, const FishPose& pose) {
  const Spine s(pose.centre, pose.heading, pose.bend, pose.flap, pose.facing, f.length);
  const QPen outline = style::OutlinePen(f.outline);
  const bool dolphin = f.kind == FishKind::Dolphin;

  // Fins behind the body first.
  FillFin(p, s, TailFin(f), f, f.fin, 1.0, 1.0, dolphin ? 0 : 7);
  switch (f.kind) {
    case FishKind::Carp:
      FillFin(p, s, EdgeFin(f, 0.34, 0.74, -1, {{0.36, 0.1}, {0.44, 0.11}, {0.6, 0.07}, {0.74, 0.03}}), f,
              f.fin, 0.54, 0.54, 8);
      FillFin(p, s, EdgeFin(f, 0.68, 0.82, +1, {{0.7, 0.07}, {0.78, 0.08}, {0.82, 0.02}}), f, f.fin, 0.75,
              0.75, 4);
      FillFin(p, s, EdgeFin(f, 0.44, 0.54, +1, {{0.48, 0.08}, {0.56, 0.1}, {0.54, 0.02}}), f, f.fin, 0.5,
              0.5, 3);
      break;
    case FishKind::Perch: {
      // A spiny front dorsal with a dark spot, a soft rear one.
      std::vector<QPointF> spiny;
      for (int i = 0; i <= 8; ++i) {
        const double x = 0.3 + 0.27 * i / 8;
        spiny.push_back({x, (i % 2 ? 0.08 : 0.12) * (1 - 0.5 * i / 8)});
      }
      FillFin(p, s, EdgeFin(f, 0.28, 0.58, -1, spiny), f, Mix(f.back, f.flank, 0.55), 0.43, 0.43, 7);
      FillFin(p, s, EdgeFin(f, 0.6, 0.8, -1, {{0.62, 0.09}, {0.7, 0.085}, {0.8, 0.03}}), f,
              Mix(f.back, f.flank, 0.6), 0.7, 0.7, 4);
      FillFin(p, s, EdgeFin(f, 0.68, 0.82, +1, {{0.7, 0.07}, {0.78, 0.07}, {0.82, 0.02}}), f, f.fin, 0.75,
              0.75, 4);
      FillFin(p, s, EdgeFin(f, 0.36, 0.46, +1, {{0.4, 0.09}, {0.48, 0.1}, {0.46, 0.02}}), f, f.fin, 0.42,
              0.42, 3);
      break;
    }
    case FishKind::Trout:
      FillFin(p, s, EdgeFin(f, 0.4, 0.54, -1, {{0.42, 0.09}, {0.48, 0.1}, {0.56, 0.05}}), f, f.fin, 0.47,
              0.47, 5);
      FillFin(p, s, EdgeFin(f, 0.76, 0.82, -1, {{0.8, 0.03}, {0.83, 0.02}}), f, f.fin, 0.8, 0.8, 0);
      FillFin(p, s, EdgeFin(f, 0.66, 0.78, +1, {{0.68, 0.07}, {0.74, 0.075}, {0.79, 0.02}}), f, f.fin, 0.72,
              0.72, 4);
      FillFin(p, s, EdgeFin(f, 0.46, 0.54, +1, {{0.5, 0.07}, {0.56, 0.08}, {0.54, 0.02}}), f, f.fin, 0.5,
              0.5, 3);
      break;
    case FishKind::Dolphin:
      FillFin(p, s, EdgeFin(f, 0.4, 0.57, -1, {{0.44, 0.05}, {0.52, 0.115}, {0.6, 0.16}, {0.65, 0.175}, {0.61, 0.09}}), f,
              f.back, 0.5, 0.5, 0);
      break;
  }

  // The body, lit from the upper left, darker along the back.
  const QPainterPath body = Polygon(s.Map(BodyOutline(f)));
  {
    const QPointF mid = s.At(0.35, 0), backPt = s.At(0.35, -f.top), bellyPt = s.At(0.35, f.bottom);
    QLinearGradient g(backPt, bellyPt);
    g.setColorAt(0, f.back);
    g.setColorAt(0.42, f.flank);
    g.setColorAt(0.7, Mix(f.flank, f.belly, 0.6));
    g.setColorAt(1, f.belly);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(body);
    p.save();
    p.setClipPath(body, Qt::IntersectClip);
    // Soft sheen on the upper front, a little shade towards the tail.
    QRadialGradient sheen(s.At(0.25, -f.top * 0.45), f.length * 0.2);
    sheen.setColorAt(0, QColor(255, 255, 240, 90));
    sheen.setColorAt(1, QColor(255, 255, 240, 0));
    p.setBrush(sheen);
    p.drawPath(body);
    QLinearGradient tailShade(mid, s.At(1.0, 0));
    tailShade.setColorAt(0, QColor(0, 0, 0, 0));
    tailShade.setColorAt(1, QColor(40, 20, 10, 70));
    p.setBrush(tailShade);
    p.drawPath(body);

    // Markings.
    switch (f.kind) {
      case FishKind::Carp: {
        // Rows of crescent scales.
        p.setBrush(Qt::NoBrush);
        QColor c = f.mark;
        c.setAlpha(150);
        p.setPen(QPen(c, 0.6));
        for (int col = 0; col < 10; ++col) {
          const double x = 0.3 + col * 0.068;
          for (int row = -3; row <= 3; ++row) {
            const double y = row * 0.062 + (col % 2 ? 0.031 : 0);
            if (y < -FishProfile(f, x, true) * 0.95 || y > FishProfile(f, x, false) * 0.9) continue;
            p.drawPath(Polygon(s.Map(Spline({{x - 0.02, y - 0.032}, {x + 0.014, y}, {x - 0.02, y + 0.032}},
                                            false, 4)),
                               false));
          }
        }
        break;
      }
      case FishKind::Perch: {
        p.setBrush(f.mark);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 6; ++i) {
          const double x = 0.3 + i * 0.11, w = 0.028 - i * 0.002;
          const double t0 = -FishProfile(f, x, true) - 0.02;
          p.drawPath(Polygon(s.Map(Spline(
              {{x - w, t0}, {x - w * 0.9, 0.0}, {x - w * 0.3, 0.07}, {x + w * 0.4, 0.05}, {x + w, 0}, {x + w, t0}},
              false, 4))));
        }
        break;
      }
      case FishKind::Trout: {
        QColor band = f.band;
        p.setPen(Qt::NoPen);
        QLinearGradient bg(s.At(0.4, -0.04), s.At(0.4, 0.05));
        bg.setColorAt(0, QColor(band.red(), band.green(), band.blue(), 0));
        bg.setColorAt(0.35, band);
        bg.setColorAt(0.65, band);
        bg.setColorAt(1, QColor(band.red(), band.green(), band.blue(), 0));
        p.setBrush(bg);
        std::vector<QPointF> strip;
        for (int i = 0; i <= 20; ++i) strip.push_back({0.12 + 0.88 * i / 20.0, -0.035});
        for (int i = 20; i >= 0; --i) strip.push_back({0.12 + 0.88 * i / 20.0, 0.045});
        p.drawPath(Polygon(s.Map(strip)));
        Noise n(41);
        p.setBrush(f.mark);
        for (int i = 0; i < 34; ++i) {
          const double x = n.range(0.22, 0.98);
          const double y = -FishProfile(f, x, true) * n.range(0.1, 0.9);
          p.drawEllipse(s.At(x, y), 0.75, 0.75);
        }
        break;
      }
      case FishKind::Dolphin: {
        // A pale blush along the belly line.
        p.setPen(Qt::NoPen);
        QColor blush = f.band;
        blush.setAlpha(150);
        std::vector<QPointF> b;
        for (int i = 0; i <= 16; ++i) b.push_back({0.18 + 0.5 * i / 16.0, FishProfile(f, 0.18 + 0.5 * i / 16.0, false) * 0.5});
        for (int i = 16; i >= 0; --i) b.push_back({0.18 + 0.5 * i / 16.0, FishProfile(f, 0.18 + 0.5 * i / 16.0, false)});
        p.setBrush(blush);
        p.drawPath(Polygon(s.Map(Spline(b, true, 2))));
        break;
      }
    }
    p.restore();
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(outline);
  p.drawPath(body);

  // Head: gill cover, mouth, eye.
  const double L = f.length;
  p.setPen(QPen(style::kOutline, 0.8 * f.outline, Qt::SolidLine, Qt::RoundCap));
  if (!dolphin) {
    const double gx = f.kind == FishKind::Trout ? 0.2 : 0.23;
    p.drawPath(Polygon(s.Map(Spline({{gx - 0.01, -FishProfile(f, gx, true) * 0.75}, {gx + 0.03, 0},
                                     {gx - 0.01, FishProfile(f, gx, false) * 0.8}},
                                    false, 6)),
                       false));
    p.drawLine(s.At(0.0, 0.01), s.At(0.05, 0.02));
    if (f.kind == FishKind::Carp) {
      // Barbel.
      p.drawPath(Polygon(s.Map(Spline({{0.02, 0.02}, {0.05, 0.07}, {0.09, 0.08}}, false, 5)), false));
    }
  } else {
    // The smiling mouth line along the beak.
    p.drawPath(Polygon(s.Map(Spline({{0.01, 0.002}, {0.08, 0.006}, {0.122, 0.004}, {0.136, -0.006}}, false, 5)),
                       false));
  }
  const QPointF eye = dolphin ? s.At(0.155, -0.012) : s.At(0.1, -FishProfile(f, 0.1, true) * 0.3);
  const double er = dolphin ? L * 0.026 : L * 0.046;
  // A round cartoon eye: white, iris, pupil looking ahead, a glint.
  p.setPen(QPen(style::kOutline, 0.7 * f.outline));
  p.setBrush(dolphin ? QColor(40, 30, 30) : QColor(255, 252, 240));
  p.drawEllipse(eye, er, er);
  p.setPen(Qt::NoPen);
  if (!dolphin) {
    const QPointF forward = s.Dir(0.1) * (er * 0.22);
    p.setBrush(f.eye);
    p.drawEllipse(eye + forward, er * 0.72, er * 0.72);
    p.setBrush(QColor(20, 14, 10));
    p.drawEllipse(eye + forward * 1.6, er * 0.42, er * 0.42);
  }
  p.setBrush(style::kHighlight);
  p.drawEllipse(eye + QPointF(-er * 0.3, -er * 0.35), er * 0.3, er * 0.3);

  // Near pectoral fin (or flipper) on top of the body.
  if (dolphin) {
    FillFin(p, s,
            Spline({{0.22, 0.035}, {0.27, 0.1}, {0.335, 0.17}, {0.335, 0.12}, {0.29, 0.05}}, true, 4), f,
            Mix(f.back, f.flank, 0.6), 0.3, 0.3, 0);
  } else {
    const QColor pc = f.kind == FishKind::Perch ? f.fin : Mix(f.fin, f.belly, 0.25);
    FillFin(p, s,
            Spline({{0.25, 0.03}, {0.32, -0.01}, {0.4, 0.04}, {0.38, 0.09}, {0.3, 0.08}}, true, 4), f, pc,
            0.25, 0.25, 3);
  }
}

// ============================================================================
// Splashes: a crown of water sheets, drops on ballistic paths and rings that
// spread and thin out.
// ============================================================================

void WaterPen(QPainter& p, const SplashLook& w, double width = 1.1) {
  QPen pen(w.line, width);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
}

// A drop as a little teardrop trailing against its motion.
void DrawDrop(QPainter& p, const SplashLook& w, QPointF c, double r, QPointF velocity) {
  const double v = std::hypot(velocity.x(), velocity.y());
  const QPointF back = v > 1e-6 ? -velocity / v : QPointF(0, 1);
  const QPointF side(-back.y(), back.x());
  QPainterPath d;
  const QPointF tail = c + back * (r * 1.9);
  d.moveTo(tail);
  d.cubicTo(c + side * (r * 0.7) + back * (r * 0.9), c + side * (r * 1.3) - back * (r * 0.9), c - back * r);
  d.cubicTo(c - side * (r * 1.3) - back * (r * 0.9), c - side * (r * 0.7) + back * (r * 0.9), tail);
  QRadialGradient g(c - back * (r * 0.4) + QPointF(-r * 0.3, -r * 0.3), r * 1.8);
  g.setColorAt(0, w.foam);
  g.setColorAt(1, w.shade);
  WaterPen(p, w, 1.0);
  p.setBrush(g);
  p.drawPath(d);
}

// Rings spreading from a point of the water line: the far half goes behind the
// figure, the near half in front.
void DrawRing(QPainter& p, const SplashLook& w, QPointF c, double rx, double width, bool nearHalf) {
  if (width <= 0.6 || rx <= 1) return;
  const QRectF r(c.x() - rx, c.y() - rx * 0.2, rx * 2, rx * 0.4);
  const int start = nearHalf ? 180 * 16 : 0, span = 180 * 16;
  QPen dark(w.line, width + 1.8, Qt::SolidLine, Qt::RoundCap);
  p.setPen(dark);
  p.setBrush(Qt::NoBrush);
  p.drawArc(r, start, span);
  p.setPen(QPen(w.foam, width, Qt::SolidLine, Qt::RoundCap));
  p.drawArc(r, start, span);
}

// Rings that spread from `c` for `phase` 0..1+ (several, one after another).
void DrawRings(QPainter& p, const SplashLook& w, QPointF c, double size, double phase, bool nearHalf,
               int count = 3) {
  for (int j = 0; j < count; ++j) {
    const double t = phase - 0.12 - 0.22 * j;
    if (t <= 0) continue;
    const double rx = size * (0.7 + 1.6 * t);
    const double width = 2.0 * (1 - t / 1.8) - 0.3 * j;
    DrawRing(p, w, c, rx, width, nearHalf);
  }
}

// The crown of a splash at the water line: one silhouette of water sheets
// opening like a tulip, with round beads at their tips; the far half goes
// behind the figure, a lower near half in front. `phase` 0 is the first
// instant; the crown stands from about 0.2 to 0.4 and has fallen by 0.85.
void DrawCrown(QPainter& p, const SplashLook& w, QPointF c, double size, double phase, uint32_t seed,
               bool nearHalf) {
  if (phase <= 0 || phase >= 0.85) return;
  const double rise = phase < 0.18 ? Smooth01(phase / 0.18) : 1 - Smooth01((phase - 0.42) / 0.43);
  const double halfWidth = size * (0.8 + 0.4 * phase) * (nearHalf ? 1.0 : 0.9);
  const double height = size * 1.45 * rise * (nearHalf ? 0.45 : 1.0);
  if (height < 2) return;
  Noise n(seed + (nearHalf ? 101u : 0u));
  const int lobes = nearHalf ? 3 : 4;
  const double pitch = 2 * halfWidth / lobes;
  const double bead = std::clamp(pitch * 0.2, 1.1, 2.2) * (0.6 + 0.4 * rise);
  QPainterPath crown;
  crown.moveTo(c.x() - halfWidth - pitch * 0.3, c.y());
  double x = c.x() - halfWidth;
  for (int i = 0; i < lobes; ++i) {
    const double off = (x + pitch / 2 - c.x()) / halfWidth;  // -1..1 across the crown
    const double h = height * n.range(0.75, 1.0) * (1 - 0.4 * off * off);
    const double lean = off * h * 0.5;
    const QPointF tip(x + pitch / 2 + lean, c.y() - h);
    const double nextY = i + 1 < lobes ? c.y() - height * n.range(0.2, 0.32) : c.y();
    crown.cubicTo(QPointF(x + pitch * 0.15, c.y() - h * 0.45), QPointF(tip.x() - bead, tip.y() + h * 0.3),
                  QPointF(tip.x() - bead, tip.y()));
    crown.arcTo(QRectF(tip.x() - bead, tip.y() - bead, bead * 2, bead * 2), 180, -180);
    crown.cubicTo(QPointF(tip.x() + bead, tip.y() + h * 0.3), QPointF(x + pitch * 0.85, c.y() - h * 0.45),
                  QPointF(x + pitch, nextY));
    x += pitch;
  }
  crown.lineTo(c.x() + halfWidth + pitch * 0.3, c.y());
  crown.quadTo(QPointF(c.x(), c.y() + size * (nearHalf ? 0.45 : 0.1)),
               QPointF(c.x() - halfWidth - pitch * 0.3, c.y()));
  crown.closeSubpath();
  QLinearGradient g(QPointF(c.x() - halfWidth, c.y() - height), QPointF(c.x() + halfWidth * 0.5, c.y()));
  g.setColorAt(0, w.foam);
  g.setColorAt(0.5, w.foam);
  g.setColorAt(1, w.shade);
  WaterPen(p, w);
  p.setBrush(g);
  p.drawPath(crown);
  // A glint down the middle sheet.
  if (!nearHalf && height > 8) {
    p.setPen(QPen(w.foam.lighter(110), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() - pitch * 0.5, c.y() - height * 0.2), QPointF(c.x() - pitch * 0.6, c.y() - height * 0.55));
  }
}

// Drops thrown up by a splash: each flies on its own parabola and is gone when
// it falls back to the water line.
void DrawSplashDrops(QPainter& p, const SplashLook& w, QPointF c, double size, double phase, uint32_t seed,
                     bool nearHalf, int count = 12) {
  Noise n(seed ^ 0x5bd1e995u);
  for (int i = 0; i < count; ++i) {
    const double peak = size * n.range(0.9, 2.3);      // height of its arc
    const double flight = n.range(0.55, 0.85);          // phase it takes to land
    const double reach = size * n.range(0.3, 1.9) * (i % 4 < 2 ? -1 : 1);  // sideways travel
    const double launch = n.range(0.0, 0.2);
    const double r = size * n.range(0.07, 0.1) + 0.8;
    const bool front = (i % 2) == 0;
    if (front != nearHalf) continue;
    const double t = (phase - launch) / flight;  // 0..1 over the flight
    if (t <= 0.05 || t >= 1) continue;
    const QPointF pos(c.x() + reach * (0.25 + 0.75 * t), c.y() - 4 * peak * t * (1 - t));
    if (pos.y() > c.y() - r) continue;
    DrawDrop(p, w, pos, r, QPointF(reach * 0.75, -4 * peak * (1 - 2 * t)));
  }
}

// The dome of water pushed up just before a fish breaks through.
void DrawBulge(QPainter& p, const SplashLook& w, QPointF c, double size, double amount) {
  if (amount <= 0) return;
  const double rw = size * (0.7 + 0.4 * amount), rh = size * 0.55 * amount;
  QPainterPath dome;
  dome.moveTo(c.x() - rw * 1.3, c.y());
  dome.cubicTo(c.x() - rw * 0.6, c.y(), c.x() - rw * 0.55, c.y() - rh, c.x(), c.y() - rh);
  dome.cubicTo(c.x() + rw * 0.55, c.y() - rh, c.x() + rw * 0.6, c.y(), c.x() + rw * 1.3, c.y());
  dome.cubicTo(c.x() + rw * 0.6, c.y() + rh * 0.35, c.x() - rw * 0.6, c.y() + rh * 0.35, c.x() - rw * 1.3,
               c.y());
  QLinearGradient g(c.x() - rw, c.y() - rh, c.x() + rw, c.y());
  g.setColorAt(0, w.foam);
  g.setColorAt(0.45, w.bulge);
  g.setColorAt(1, Mix(w.bulge, w.line, 0.25));
  WaterPen(p, w);
  p.setBrush(g);
  p.drawPath(dome);
  // Glint on the dome.
  p.setPen(QPen(w.foam, 1.3, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(c.x() - rw * 0.6, c.y() - rh * 0.85, rw * 1.0, rh * 1.2), 100 * 16, 60 * 16);
}

// ============================================================================
// A leaping fish: one picture of its leap.
// ============================================================================

struct LeapState {
  FishPose pose;
};

LeapState LeapAt(const LeapingFishStyle& st, double u) {
  const LeapPlan& k = st.plan;
  LeapState s;
  const double dxdu = k.toX - k.fromX;
  const double x = k.fromX + dxdu * u;
  const double y = k.waterY + k.sink - 4 * k.height * u * (1 - u);
  const double dydu = -4 * k.height * (1 - 2 * u);
  s.pose.centre = QPointF(x, y);
  s.pose.facing = k.facing;
  s.pose.heading = std::atan2(dydu, dxdu);
  // The body follows the curve of its path a little (an arched back at the
  // top) and the tail beats.
  const double slope = dydu / dxdu;
  const double curvature = 8 * k.height / (dxdu * dxdu) / std::pow(1 + slope * slope, 1.5);
  s.pose.bend = -k.bendAmount * curvature * st.look.length + 0.25 * k.flapAmount * std::sin(u * 11.0 + 1.2);
  s.pose.flap = k.flapAmount * std::sin(u * 11.0);
  return s;
}

// One splash: crown, drops and rings of one place at one moment.
struct SplashEvent {
  QPointF at;
  double phase;  // 0 when it starts; rings go on after the crown has fallen
  double size;
  uint32_t seed;
};

void DrawSplash(QPainter& p, const SplashLook& w, const SplashEvent& e, bool nearHalf) {
  DrawRings(p, w, e.at, e.size, e.phase, nearHalf);
  DrawCrown(p, w, e.at, e.size, e.phase, e.seed, nearHalf);
  DrawSplashDrops(p, w, e.at, e.size, e.phase, e.seed, nearHalf);
}

QImage DrawLeapingFish(const LeapingFishStyle& st, int w, int h, double step) {
  const LeapPlan& k = st.plan;
  const SplashLook& water = st.water;
  const auto spineAt = [&](double uu) {
    const LeapState ls = LeapAt(st, uu);
    return Spine(ls.pose.centre, ls.pose.heading, ls.pose.bend, ls.pose.flap, ls.pose.facing, st.look.length);
  };
  const double u = k.firstU + k.stepU * step;
  const LeapState state = LeapAt(st, u);
  const Spine spine = spineAt(u);

  // Where the nose breaks out and where it dives back in; the splashes are
  // timed from those moments.
  double uOut = 0, uIn = 1;
  for (double t = -0.3; t < 0.5; t += 0.005)
    if (spineAt(t).At(0, 0).y() < k.waterY) { uOut = t; break; }
  for (double t = 0.5; t < 1.5; t += 0.005)
    if (spineAt(t).At(0, 0).y() > k.waterY) { uIn = t; break; }
  const double outStep = (uOut - k.firstU) / k.stepU, inStep = (uIn - k.firstU) / k.stepU;
  const SplashEvent out{QPointF(spineAt(uOut).At(0, 0).x(), k.waterY), (step - outStep) / k.outSteps + 0.08,
                        k.splashSize, k.seed};
  const SplashEvent in{QPointF(spineAt(uIn).At(0, 0).x(), k.waterY), (step - inStep) / k.inSteps + 0.05,
                       k.splashSize * 1.2, k.seed + 1};
  const bool bulging = step < outStep && step >= outStep - k.bulgeSteps - 0.5;

  // Only draw the fish when more than a sliver of it is above the water.
  double highest = k.waterY;
  for (const QPointF& b : BodyOutline(st.look)) highest = std::min(highest, spine.At(b).y());
  for (const QPointF& b : TailFin(st.look)) highest = std::min(highest, spine.At(b).y());
  const bool fishShows = k.waterY - highest > 6 && in.phase < 0.75;

  // Foam where the body pierces the surface.
  auto collar = [&](QPainter& p, bool nearHalf) {
    if (!fishShows) return;
    for (double x = 0.04; x < 1.05; x += 0.02) {
      const QPointF a = spine.At(x, 0), b = spine.At(x + 0.02, 0);
      if ((a.y() - k.waterY) * (b.y() - k.waterY) <= 0) {
        const double thick = (FishProfile(st.look, x, true) + FishProfile(st.look, x, false)) * st.look.length;
        DrawCrown(p, water, QPointF((a.x() + b.x()) / 2, k.waterY), std::max(5.0, thick * 0.6), 0.22,
                  k.seed + 7, nearHalf);
        return;
      }
    }
  };

  // Water streaming off the tail on the way up: drops shed a moment ago,
  // falling behind the fish.
  auto spray = [&](QPainter& p) {
    Noise n(k.seed + 3);
    for (int j = 1; j <= k.sprayDrops; ++j) {
      const double back = 0.15 + j * 1.2 / k.sprayDrops + n.range(0, 0.15);  // steps since it left the tail
      const double uj = u - back * k.stepU;
      const double jitter = n.range(-1, 1);
      const double r = n.range(1.4, 2.2);
      if (uj < uOut + 0.03 || uj > 0.5 || u > 0.6) continue;
      const QPointF from = spineAt(uj).At(n.range(0.85, 1.2), jitter * 0.06);
      const QPointF pos = from + QPointF(jitter * 2 * back, 6 * back * back);
      if (pos.y() > k.waterY - 3) continue;
      DrawDrop(p, water, pos, r, QPointF(0, 1));
    }
  };

  return LayeredGif(w, h, water.line, [&](QPainter& p, Layer layer) {
    switch (layer) {
      case Layer::Back:
        if (bulging) DrawRing(p, water, out.at, k.splashSize * 1.25, 1.4, false);
        DrawSplash(p, water, out, false);
        DrawSplash(p, water, in, false);
        collar(p, false);
        spray(p);
        break;
      case Layer::Body:
        if (!fishShows) break;
        p.save();
        p.setClipRect(QRectF(0, 0, w, k.waterY));
        DrawFishBody(p, st.look, state.pose);
        p.restore();
        break;
      case Layer::Front:
        if (bulging) {
          DrawRing(p, water, out.at, k.splashSize * 1.25, 1.4, true);
          DrawBulge(p, water, out.at, k.splashSize, 1 - (outStep - step) / (k.bulgeSteps + 1));
        }
        DrawSplash(p, water, out, true);
        DrawSplash(p, water, in, true);
        collar(p, true);
        break;
    }
  });
}

// The jumping fish families are shown from their 7th picture: 7..15, then
// 1..5; picture 6 is loaded but never shown and holds the calm water after.
double JumpStepOfPicture(int number) {
  if (number >= 7) return number - 7;
  if (number <= 5) return number + 8;
  return 14;
}

// ============================================================================
// The shark fin.
// ============================================================================

QImage DrawSharkFin(const SharkFinStyle& st, int w, int h, int picture) {
  const double phase = double(picture % st.frames) / st.frames;
  const double spacing = st.travel * st.frames;  // wake crests stay put on the lake
  const double bob = st.bob * std::sin(2 * kPi * phase);
  const double wy = st.waterY;
  return style::CleanPng(Supersampled(w, h, [&](QPainter& p) {
    // The body as a dark shape under the surface.
    QRadialGradient shadow(QPointF(st.finLeft + 20, wy + 3.5), 40);
    shadow.setColorAt(0, st.shadow);
    shadow.setColorAt(1, QColor(st.shadow.red(), st.shadow.green(), st.shadow.blue(), 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(QRectF(st.finLeft - 8, wy + 0.5, 80, 6.5));

    // The wake: two arms of the V seen from low over the water, the far one
    // rising above the water line, the near one dropping below it.
    const double start = st.finRight - 3, reach = w - start;
    for (int arm = 0; arm < 2; ++arm) {
      const double slope = arm == 0 ? -0.05 : 0.06, base = arm == 0 ? wy - 0.8 : wy + 1.2;
      auto armY = [&](double x) { return base + (x - start) * slope; };
      auto fade = [&](double x) { return Clamp01((x - start) / 10) * Clamp01(1 - (x - start) / reach); };
      // A faint streak of foam along the arm, thinning out.
      QPainterPath streak;
      const int n = 24;
      for (int i = 0; i <= n; ++i) {
        const double x = start + reach * i / n;
        const double half = 0.25 + 0.7 * fade(x);
        if (i == 0) streak.moveTo(x, armY(x) - half); else streak.lineTo(x, armY(x) - half);
      }
      for (int i = n; i >= 0; --i) {
        const double x = start + reach * i / n;
        streak.lineTo(x, armY(x) + 0.25 + 0.4 * fade(x));
      }
      QLinearGradient sg(start, 0, w, 0);
      sg.setColorAt(0, QColor(st.foam.red(), st.foam.green(), st.foam.blue(), 200));
      sg.setColorAt(1, QColor(st.foam.red(), st.foam.green(), st.foam.blue(), 0));
      p.setPen(Qt::NoPen);
      p.setBrush(sg);
      p.drawPath(streak);
      // Crests: little curling wavelets with a darker trough behind each.
      for (int j = -1; j < 6; ++j) {
        const double x = start + 4 + j * spacing / 2 + st.travel * picture + arm * spacing * 0.25;
        const double f = fade(x);
        if (f <= 0.03) continue;
        const double y = armY(x), len = 2.5 + 5 * f, rise = 0.6 + 1.4 * f;
        QColor trough = st.waterLine;
        trough.setAlpha(int(120 * f));
        p.setBrush(trough);
        p.drawEllipse(QPointF(x + len * 0.45, y + 0.7), len * 0.55, 0.9);
        QPainterPath crest;
        crest.moveTo(x - len * 0.6, y + 0.5);
        crest.cubicTo(x - len * 0.3, y - rise, x + len * 0.2, y - rise, x + len * 0.5, y + 0.3);
        crest.cubicTo(x + len * 0.1, y - rise * 0.2, x - len * 0.3, y - rise * 0.1, x - len * 0.6, y + 0.5);
        QColor foam = st.foam;
        foam.setAlpha(int(255 * std::min(1.0, f * 1.5)));
        p.setBrush(foam);
        p.drawPath(crest);
      }
    }

    // The fin, swept back, lit from the upper left.
    const double top = st.finTop + bob * 0.6 + 0.6, foot = wy + 1;
    QPainterPath fin;
    fin.moveTo(st.finLeft, foot);
    fin.cubicTo(st.finLeft + 5, wy - 9 + bob, st.tipX - 9, top + 3, st.tipX, top);
    fin.cubicTo(st.tipX - 2.5, top + 7, st.finRight - 5, wy - 5 + bob, st.finRight, foot);
    fin.closeSubpath();
    p.save();
    p.setClipRect(QRectF(0, 0, w, wy + 0.6));
    QLinearGradient g(st.finLeft, top, st.finRight, foot);
    g.setColorAt(0, st.finLit);
    g.setColorAt(0.35, st.fin);
    g.setColorAt(1, st.finDark);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(fin);
    // A glint along the leading edge.
    QPainterPath glint;
    glint.moveTo(st.finLeft + 3.5, wy - 2);
    glint.cubicTo(st.finLeft + 7, wy - 9 + bob, st.tipX - 9, top + 4.5, st.tipX - 2, top + 2.5);
    p.setPen(QPen(QColor(230, 236, 244, 170), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(glint);
    p.setPen(style::OutlinePen(1.0));
    p.drawPath(fin);
    p.restore();

    // The bow wave: water piling up against the leading edge and rolling
    // back along the foot of the fin.
    const double surge = 0.6 * std::sin(2 * kPi * phase + 1.0);
    QPainterPath bow;
    bow.moveTo(st.finLeft - 10, wy + 0.8);
    bow.cubicTo(st.finLeft - 6, wy - 1, st.finLeft - 3, wy - 5.5 - surge, st.finLeft + 2, wy - 5.5 - surge);
    bow.cubicTo(st.finLeft + 3.5, wy - 5.5 - surge, st.finLeft + 3, wy - 3, st.finLeft + 6, wy - 1.8);
    bow.cubicTo(st.finLeft + 10, wy - 1.2, st.finRight - 2, wy - 1.6, st.finRight + 3, wy - 0.6);
    bow.cubicTo(st.finRight + 5, wy + 0.2, st.finRight + 4, wy + 2.2, st.finRight, wy + 2.4);
    bow.cubicTo(st.finLeft + 6, wy + 3.4, st.finLeft - 4, wy + 3, st.finLeft - 10, wy + 0.8);
    QLinearGradient bg(st.finLeft - 8, wy - 5, st.finLeft, wy + 3);
    bg.setColorAt(0, st.foam);
    bg.setColorAt(0.6, st.foam);
    bg.setColorAt(1, st.foamShade);
    QPen waterPen(st.waterLine, 0.9);
    waterPen.setJoinStyle(Qt::RoundJoin);
    p.setPen(waterPen);
    p.setBrush(bg);
    p.drawPath(bow);
    // Spray thrown forward off the bow wave, one drop after another.
    p.setPen(Qt::NoPen);
    for (int j = 0; j < 3; ++j) {
      const double t = std::fmod(phase + j / 3.0, 1.0);
      const QPointF at(st.finLeft - 3 - 10 * t, wy - 5 - 7 * t + 11 * t * t);
      const double r = 1.3 * (1 - 0.4 * t);
      p.setBrush(QColor(st.waterLine.red(), st.waterLine.green(), st.waterLine.blue(), 160));
      p.drawEllipse(at + QPointF(0.2, 0.3), r + 0.5, r + 0.4);
      p.setBrush(st.foam);
      p.drawEllipse(at, r + 0.1, r);
    }
  }));
}

// ============================================================================
// Shared pieces of the people and boats.
// ============================================================================

// A limb or shaft: a dark outline stroke with a narrower fill on top.
void Limb(QPainter& p, const QPainterPath& path, const QColor& fill, double width, double outline = 1.1) {
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(style::kOutline, width + 2 * outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
  p.setPen(QPen(fill, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
}
void Limb(QPainter& p, QPointF a, QPointF b, const QColor& fill, double width, double outline = 1.1) {
  QPainterPath path(a);
  path.lineTo(b);
  Limb(p, path, fill, width, outline);
}

// A little wavelet of foam on the water, `size` 0..1.
void Wavelet(QPainter& p, QPointF at, double size, const QColor& foam, const QColor& line) {
  if (size <= 0.03) return;
  const double len = 2.5 + 5 * size, rise = 0.6 + 1.3 * size;
  QColor trough = line;
  trough.setAlpha(int(130 * size));
  p.setPen(Qt::NoPen);
  p.setBrush(trough);
  p.drawEllipse(QPointF(at.x() + len * 0.3, at.y() + 0.8), len * 0.6, 0.9);
  QPainterPath crest;
  crest.moveTo(at.x() - len * 0.6, at.y() + 0.5);
  crest.cubicTo(at.x() - len * 0.3, at.y() - rise, at.x() + len * 0.2, at.y() - rise, at.x() + len * 0.5,
                at.y() + 0.3);
  crest.cubicTo(at.x() + len * 0.1, at.y() - rise * 0.2, at.x() - len * 0.3, at.y() - rise * 0.1,
                at.x() - len * 0.6, at.y() + 0.5);
  QColor f = foam;
  f.setAlpha(int(255 * std::min(1.0, size * 1.5)));
  p.setBrush(f);
  p.drawPath(crest);
}

// A ring of ripples on the water, fading with `age` 0..1.
void Ripple(QPainter& p, QPointF at, double rx, double age, const QColor& foam, const QColor& line) {
  if (age >= 1) return;
  const double a = 1 - age;
  QColor l = line, f = foam;
  l.setAlpha(int(170 * a));
  f.setAlpha(int(235 * a));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(l, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawEllipse(at, rx, rx * 0.28);
  p.setPen(QPen(f, 1.0, Qt::SolidLine, Qt::RoundCap));
  p.drawEllipse(at, rx, rx * 0.28);
}

// A head in profile facing right: face, ear, eye, nose; the hat is drawn by
// the caller.
void HeadInProfile(QPainter& p, QPointF c, double r, const QColor& skin, const QColor& hair) {
  p.setPen(style::OutlinePen(0.9));
  p.setBrush(style::Rounded(skin, QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r)));
  QPainterPath head;
  head.addEllipse(c, r, r * 1.05);
  // Nose.
  QPainterPath nose;
  nose.moveTo(c + QPointF(r * 0.8, -r * 0.2));
  nose.quadTo(c + QPointF(r * 1.45, r * 0.15), c + QPointF(r * 0.85, r * 0.35));
  nose.closeSubpath();
  head = head.united(nose);
  p.drawPath(head);
  // Hair at the back of the head.
  QPainterPath back;
  back.moveTo(c + QPointF(-r * 0.2, -r * 0.9));
  back.quadTo(c + QPointF(-r * 1.1, -r * 0.8), c + QPointF(-r * 0.85, r * 0.15));
  back.quadTo(c + QPointF(-r * 0.45, -r * 0.1), c + QPointF(-r * 0.2, -r * 0.9));
  p.setPen(Qt::NoPen);
  p.setBrush(hair);
  p.drawPath(back);
  p.setBrush(QColor(30, 20, 14));
  p.drawEllipse(c + QPointF(r * 0.45, -r * 0.15), r * 0.16, r * 0.2);
  p.setBrush(style::Shade(skin, 118));
  p.drawEllipse(c + QPointF(-r * 0.1, r * 0.05), r * 0.22, r * 0.28);
}

// ============================================================================
// The canoe.
// ============================================================================

QImage DrawCanoe(const CanoeStyle& st, int w, int h, int picture) {
  const int k = picture % 4;
  const PaddlePose& pose = st.strokes[size_t(k)];
  const double wy = st.waterY;
  const double bob = pose.bob;
  const double mid = (st.sternX + st.bowX) / 2, half = (st.bowX - st.sternX) / 2;
  auto gunwale = [&](double x) {
    const double t = std::abs(x - mid) / half;
    return st.gunwaleY + bob - st.sheer * std::pow(t, 2.6);
  };
  const QPointF shift = -st.travel;  // how the water moves past per picture
  // Wavelets of the bow wave slide back by the travel each picture; after the
  // four pictures of a stroke they have moved on by one spacing.
  const double slide = st.travel.x() * k, spacing = st.travel.x() * 4;

  return style::CleanPng(Supersampled(w, h, [&](QPainter& p) {
    // Wavelets of the bow wave's far arm, behind the hull.
    for (int j = 0; j < 9; ++j) {
      const double along = j * spacing + slide;  // distance back from the bow
      const double x = st.bowX - 10 - along;
      if (x < 2) continue;
      Wavelet(p, QPointF(x, wy - 1.2 - along * 0.02), Clamp01(1 - along / 130) * 0.55, st.foam, st.waterLine);
    }

    // The far side of the hull's inside, seen over the near gunwale.
    QPainterPath inside;
    const int n = 40;
    for (int i = 0; i <= n; ++i) {
      const double x = st.sternX + 3 + (st.bowX - st.sternX - 6) * i / n;
      const double t = std::abs(x - mid) / half;
      const QPointF pt(x, gunwale(x) - 2.6 * (1 - std::pow(t, 2)));
      if (i == 0) inside.moveTo(pt); else inside.lineTo(pt);
    }
    for (int i = n; i >= 0; --i) {
      const double x = st.sternX + 3 + (st.bowX - st.sternX - 6) * i / n;
      inside.lineTo(x, gunwale(x) + 1);
    }
    p.setPen(style::OutlinePen(0.9));
    p.setBrush(st.trim);
    p.drawPath(inside);

    // A bundle of gear stowed towards the bow.
    {
      const QPointF c(st.seatX + 38, gunwale(st.seatX + 38) - 1.5);
      QPainterPath bag;
      bag.addRoundedRect(QRectF(c.x() - 7, c.y() - 4.5, 14, 7), 3.2, 3.2);
      p.setPen(style::OutlinePen(0.9));
      p.setBrush(style::Shaded(st.gear, bag.boundingRect()));
      p.drawPath(bag);
      p.setPen(QPen(style::Shade(st.gear, 160), 1.0));
      p.drawLine(QPointF(c.x() - 2, c.y() - 4.2), QPointF(c.x() - 2, c.y() + 2.2));
      p.drawLine(QPointF(c.x() + 3, c.y() - 4.2), QPointF(c.x() + 3, c.y() + 2.2));
    }

    // The paddler.
    const QPointF hip(st.seatX, 37 + bob);
    const QPointF shoulder = hip + pose.shoulder;
    const QPointF up = pose.shoulder / std::hypot(pose.shoulder.x(), pose.shoulder.y());
    const QPointF headC = shoulder + up * 5.6 + QPointF(0.8, 0);
    const QPointF gripHand = shoulder + pose.grip, lowerHand = shoulder + pose.lower;
    const QPointF d = (lowerHand - gripHand) / std::hypot((lowerHand - gripHand).x(), (lowerHand - gripHand).y());
    const double shaftLen = 25, bladeLen = 10;
    const QPointF bladeStart = gripHand + d * shaftLen, bladeEnd = bladeStart + d * bladeLen;

    // Far arm to the lower hand, behind the body.
    Limb(p, shoulder + QPointF(1.0, 1.2), lowerHand, style::Shade(st.skin, 118), 2.3);
    // Torso: a shirt with rolled sleeves.
    const QPointF side(-up.y(), up.x());  // towards the front
    QPainterPath body;
    body.moveTo(hip - side * 4.4 + QPointF(0, 2));
    body.lineTo(shoulder - side * 3.4 + up * 0.3);
    body.quadTo(shoulder + up * 2.2, shoulder + side * 3.4 + up * 0.3);
    body.lineTo(hip + side * 4.8 + QPointF(0, 2));
    body.closeSubpath();
    p.setPen(style::OutlinePen(0.95));
    p.setBrush(style::Shaded(st.shirt, body.boundingRect()));
    p.drawPath(body);
    // A neckerchief.
    p.setBrush(QColor(200, 50, 40));
    p.drawEllipse(shoulder + up * 1.2 + side * 0.8, 1.9, 1.3);
    HeadInProfile(p, headC, 4.8, st.skin, st.hair);
    // Straw hat: a wide brim shading the eyes and a round crown with a band.
    p.save();
    p.translate(headC);
    p.rotate(std::atan2(up.x(), -up.y()) * 57.3 * 0.5);
    p.setPen(style::OutlinePen(0.9));
    QPainterPath crown;
    crown.moveTo(-4.2, -3.4);
    crown.cubicTo(-4.4, -9.6, 4.4, -9.6, 4.2, -3.4);
    crown.closeSubpath();
    p.setBrush(style::Shaded(st.hat, QRectF(-5, -10, 10, 7)));
    p.drawPath(crown);
    p.setPen(Qt::NoPen);
    p.setBrush(st.hatBand);
    p.drawRect(QRectF(-4.2, -5.2, 8.4, 1.6));
    p.setPen(style::OutlinePen(0.9));
    p.setBrush(style::Shaded(st.hat, QRectF(-9, -5, 18, 4)));
    p.drawEllipse(QPointF(0.6, -3.4), 8.6, 1.7);
    p.restore();

    // The near side of the hull, covering the paddler's legs.
    QPainterPath hull;
    hull.moveTo(st.sternX, gunwale(st.sternX));
    for (int i = 1; i <= n; ++i) {
      const double x = st.sternX + (st.bowX - st.sternX) * i / n;
      hull.lineTo(x, gunwale(x));
    }
    hull.cubicTo(st.bowX + 1, gunwale(st.bowX) + 6, st.bowX - 6, wy + 2, st.bowX - 14, wy + 3);
    hull.lineTo(st.sternX + 14, wy + 3);
    hull.cubicTo(st.sternX + 6, wy + 2, st.sternX - 1, gunwale(st.sternX) + 6, st.sternX, gunwale(st.sternX));
    hull.closeSubpath();
    p.save();
    p.setClipRect(QRectF(0, 0, w, wy + 0.8));
    QLinearGradient hg(0, gunwale(mid) - 3, 0, wy + 1);
    hg.setColorAt(0, style::Lit(st.hull, 125));
    hg.setColorAt(0.5, st.hull);
    hg.setColorAt(1, style::Shade(st.hull, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(hg);
    p.drawPath(hull);
    // Gunwale rail and a highlight along the hull's shoulder.
    QPainterPath rail;
    for (int i = 0; i <= n; ++i) {
      const double x = st.sternX + 1 + (st.bowX - st.sternX - 2) * i / n;
      if (i == 0) rail.moveTo(x, gunwale(x) + 1); else rail.lineTo(x, gunwale(x) + 1);
    }
    p.setPen(QPen(st.trim, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rail);
    p.setPen(QPen(QColor(255, 236, 220, 110), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(rail.translated(6, 3.2));
    p.setPen(style::OutlinePen(1.0));
    p.drawPath(hull);
    p.restore();

    // The paddle and the near arm, in front of the hull; the blade is hidden
    // where it is in the water.
    const QPointF nrm(-d.y(), d.x());
    p.save();
    p.setClipRect(QRectF(0, 0, w, wy + 0.6));
    Limb(p, gripHand - d * 1.0, bladeStart, st.paddle, 1.6, 0.9);
    QPainterPath blade;
    blade.moveTo(bladeStart - nrm * 0.8);
    blade.cubicTo(bladeStart + d * 3 - nrm * 2.8, bladeEnd - nrm * 2.6, bladeEnd);
    blade.cubicTo(bladeEnd + nrm * 2.6, bladeStart + d * 3 + nrm * 2.8, bladeStart + nrm * 0.8);
    blade.closeSubpath();
    p.setPen(style::OutlinePen(0.9));
    p.setBrush(style::Shaded(st.paddle, blade.boundingRect()));
    p.drawPath(blade);
    Limb(p, gripHand - nrm * 1.8 - d * 1.2, gripHand + nrm * 1.8 - d * 1.2, st.paddle, 1.3, 0.8);
    p.restore();
    Limb(p, shoulder + QPointF(-0.8, 1.0), gripHand, st.skin, 2.5);
    p.setPen(style::OutlinePen(0.8));
    p.setBrush(st.skin);
    p.drawEllipse(gripHand, 1.8, 1.8);
    p.drawEllipse(lowerHand, 1.8, 1.8);

    // Water at the hull: a foam line, the bow wave and the paddle's stir.
    {
      QColor line = st.waterLine, foam = st.foam;
      line.setAlpha(150);
      foam.setAlpha(190);
      QLinearGradient fade(st.sternX + 8, 0, st.bowX - 8, 0);
      fade.setColorAt(0, QColor(foam.red(), foam.green(), foam.blue(), 40));
      fade.setColorAt(0.5, foam);
      fade.setColorAt(1, foam);
      p.setPen(QPen(line, 2.0, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(st.sternX + 12, wy + 1.0), QPointF(st.bowX - 10, wy + 1.0));
      p.setPen(QPen(QBrush(fade), 1.0, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(st.sternX + 12, wy + 0.6), QPointF(st.bowX - 10, wy + 0.6));
    }
    // Wavelets of the near arm, in front.
    for (int j = 0; j < 9; ++j) {
      const double along = j * spacing + slide + spacing / 2;
      const double x = st.bowX - 10 - along;
      if (x < 2) continue;
      Wavelet(p, QPointF(x, wy + 2.2 + along * 0.03), Clamp01(1 - along / 130) * 0.8, st.foam, st.waterLine);
    }
    QPainterPath bow;
    const double bx = st.bowX - 12;
    bow.moveTo(bx - 6, wy + 1);
    bow.cubicTo(bx - 2, wy - 2.5, bx + 4, wy - 3.5 - bob, bx + 7.5, wy - 1.5);
    bow.cubicTo(bx + 9, wy, bx + 7, wy + 2.5, bx + 2, wy + 2.6);
    bow.cubicTo(bx - 2, wy + 2.6, bx - 5, wy + 2, bx - 6, wy + 1);
    p.setPen(QPen(st.waterLine, 0.9));
    QLinearGradient bg(0, wy - 3, 0, wy + 3);
    bg.setColorAt(0, st.foam);
    bg.setColorAt(1, st.foamShade);
    p.setBrush(bg);
    p.drawPath(bow);
    // The stir left by the pull drifts back with the water.
    const int age = (k + 3) % 4;  // pictures since the pull
    const QPointF stir = QPointF(st.seatX + 9, wy + 1.2) + shift * age;
    p.save();
    p.setClipRect(QRectF(0, wy + 1.2, w, h));
    Ripple(p, stir, 3.5 + 2.2 * age, age / 4.0, st.foam, st.waterLine);
    p.restore();
    if (k == 0 || k == 1) {
      // Where the blade cuts in: a little splash.
      const QPointF in = k == 0 ? QPointF(bladeStart.x() + (bladeEnd.x() - bladeStart.x()) * 0.2, wy)
                                : QPointF(bladeStart.x(), wy);
      QPainterPath sp;
      sp.moveTo(in + QPointF(-4, 1));
      sp.quadTo(in + QPointF(-2.5, -3.5), in + QPointF(0, -1.2));
      sp.quadTo(in + QPointF(2.5, -3.8), in + QPointF(4, 1));
      sp.quadTo(in + QPointF(0, 2.2), in + QPointF(-4, 1));
      p.setPen(QPen(st.waterLine, 0.9));
      p.setBrush(st.foam);
      p.drawPath(sp);
    }
    if (k == 2 || k == 3) {
      // Drips falling from the blade as it leaves the water.
      for (int j = 0; j < 3; ++j) {
        const double t = (j + 1) / 3.5;
        const QPointF at = k == 2 ? bladeEnd + QPointF(-1.0 * j, 3 + 2.2 * j)
                                  : bladeEnd + QPointF(-2.5 * j - 1, 2.5 + 3.5 * j * t);
        if (at.y() > wy - 1) continue;
        p.setPen(QPen(st.waterLine, 0.7));
        p.setBrush(st.foam);
        p.drawEllipse(at, 0.9, 1.1);
      }
    }
  }));
}

// ============================================================================
// The motor boat.
// ============================================================================

QImage DrawMotorBoat(const MotorBoatStyle& st, int w, int h, int picture) {
  const int k = picture % st.frames;
  const double cycle = 2 * kPi * k / st.frames;
  const double yaw = st.yawDeg * kPi / 180, elev = st.elevationDeg * kPi / 180;
  // Boat units to sprite pixels: along the boat (bow +), across it (towards
  // the viewer +) and up.
  const QPointF ua(-std::sin(yaw), std::cos(yaw) * std::sin(elev));
  const QPointF ub(std::cos(yaw), std::sin(yaw) * std::sin(elev));
  const QPointF uz(0, -std::cos(elev));
  const double pitch = st.pitch * std::sin(cycle), heave = st.heave * std::sin(cycle + 1.2);
  const double L = st.length, half = L / 2, B = st.beam / 2;
  // A point of the boat; its height follows the bobbing.
  auto P = [&](double a, double b, double z) { return st.centre + ua * a + ub * b + uz * (z + a * pitch + heave); };
  // A point on the water (no bobbing).
  auto W = [&](double a, double b) { return st.centre + ua * a + ub * b; };
  // Half beam along the hull: a pointed bow, a broad transom.
  auto beamAt = [&](double a) {
    const double t = (a + half) / L;  // 0 at the transom, 1 at the bow
    if (t < 0.45) return B * (0.86 + 0.14 * std::sin(t / 0.45 * kPi / 2));
    const double u = (t - 0.45) / 0.55;
    return B * std::sqrt(std::max(0.0, 1 - u * u)) * (1 - 0.15 * u);
  };
  // The waterline is shorter than the gunwale: a raked bow.
  const auto Waterline = [&](double a) { return a > 0 ? a * 0.84 : a; };
  auto sheer = [&](double a) {  // gunwale height, rising to the bow
    const double t = (a + half) / L;
    return st.freeboard + 4 * t * t * t;
  };
  const int n = 32;
  auto hullSide = [&](int side, double a0, double a1) {
    QPainterPath path;
    for (int i = 0; i <= n; ++i) {
      const double a = a0 + (a1 - a0) * i / n;
      const QPointF pt = P(a, side * beamAt(a), sheer(a));
      if (i == 0) path.moveTo(pt); else path.lineTo(pt);
    }
    for (int i = n; i >= 0; --i) {
      const double a = a0 + (a1 - a0) * i / n;
      path.lineTo(W(Waterline(a), side * beamAt(a) * 0.82));
    }
    path.closeSubpath();
    return path;
  };
  auto gunwaleRing = [&](double inset, double zOffset) {
    QPainterPath path;
    for (int i = 0; i <= n; ++i) {
      const double a = -half + L * i / n;
      const QPointF pt = P(a, beamAt(a) * inset, sheer(a) + zOffset);
      if (i == 0) path.moveTo(pt); else path.lineTo(pt);
    }
    for (int i = n; i >= 0; --i) {
      const double a = -half + L * i / n;
      path.lineTo(P(a, -beamAt(a) * inset, sheer(a) + zOffset));
    }
    path.closeSubpath();
    return path;
  };
  // How far the boat advances per picture, in boat units: the water's marks
  // drift back by as much, and a whole cycle brings them to the next mark.
  const double advance = st.travel.x() / ua.x();
  const double drift = advance * k;
  const double markSpacing = advance * st.frames / 8;

  return style::CleanPng(Supersampled(w, h, [&](QPainter& p) {
    // ---- The wake: a band of churned water straight behind, two arms
    // spreading back, their wavelets staying put on the lake.
    {
      // Nested bands of thin foam give the trail soft edges.
      const int m = 16;
      const double reach = 80;
      for (int layer = 0; layer < 3; ++layer) {
        const double spread = 1.0 - 0.3 * layer;
        QPainterPath band;
        for (int i = 0; i <= m; ++i) {
          const double d = reach * i / m;
          const QPointF pt = W(-half - d, -(2 + d * 0.2) * spread);
          if (i == 0) band.moveTo(pt); else band.lineTo(pt);
        }
        for (int i = m; i >= 0; --i) {
          const double d = reach * i / m;
          band.lineTo(W(-half - d, (2 + d * 0.2) * spread));
        }
        band.closeSubpath();
        QLinearGradient g(W(-half, 0), W(-half - reach, 0));
        g.setColorAt(0, QColor(st.foam.red(), st.foam.green(), st.foam.blue(), 90));
        g.setColorAt(0.6, QColor(st.foam.red(), st.foam.green(), st.foam.blue(), 30));
        g.setColorAt(1, QColor(st.foam.red(), st.foam.green(), st.foam.blue(), 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(band);
      }
      // Lumps of foam in the band drift back with the water.
      for (int j = 0; j < 8; ++j) {
        const double d = std::fmod(j * markSpacing + drift, 8 * markSpacing);
        const double fade = Clamp01(1 - d / 80);
        if (fade <= 0) continue;
        const QPointF at = W(-half - d, std::sin(j * 2.3) * (2 + d * 0.12));
        QColor f = st.foam;
        f.setAlpha(int(240 * fade));
        p.setBrush(f);
        p.drawEllipse(at, 2.0 + 2.5 * (1 - fade), 1.2 + 0.8 * (1 - fade));
      }
    }
    const double armAngle = 0.38;
    for (int side = -1; side <= 1; side += 2) {
      const QPointF dir(-std::cos(armAngle), side * std::sin(armAngle));
      for (int j = 0; j < 8; ++j) {
        const double d = 3 + std::fmod(j * markSpacing + drift, 8 * markSpacing);
        const QPointF at = W(-half * 0.6 + dir.x() * d, side * B * 0.9 + dir.y() * d);
        const double size = Clamp01(1.1 - d / 95) * Clamp01(d / 10);
        Wavelet(p, at, size, st.foam, st.waterLine);
      }
    }
    // Churn right behind the propeller.
    for (int j = 0; j < 6; ++j) {
      const double t = j / 6.0;
      const QPointF at = W(-half - 2 - 7 * t, (j % 2 ? 1 : -1) * (1.5 + 3 * t)) +
                         QPointF(0, -1.2 * std::abs(std::sin(cycle * 2 + j * 1.7)));
      QColor line = st.waterLine;
      line.setAlpha(160);
      p.setPen(QPen(line, 0.8));
      p.setBrush(st.foam);
      p.drawEllipse(at, 3.0 - t * 1.0, 1.9 - t * 0.5);
    }
    // The far wing of the bow wave, behind the hull.
    const double surge = 0.5 + 0.5 * std::sin(cycle);
    auto bowWing = [&](int side) {
      const QPointF stem = W(Waterline(half), 0);
      QPainterPath wing;
      wing.moveTo(stem + QPointF(-1, 1));
      const QPointF lip = W(half * 0.55, side * (B * 0.82 + 4 + 1.5 * surge));
      const QPointF tail = W(half * 0.05, side * (B * 0.82 + 2));
      wing.cubicTo(stem + QPointF(-3, -3 - 2 * surge), lip + QPointF(-3, -4 - 2 * surge), lip);
      wing.quadTo(lip + QPointF(3, 1.5), tail);
      wing.lineTo(W(half * 0.1, side * B * 0.8));
      wing.closeSubpath();
      p.setPen(QPen(st.waterLine, 0.9));
      QLinearGradient g(stem + QPointF(0, -6), stem + QPointF(0, 4));
      g.setColorAt(0, st.foam);
      g.setColorAt(1, st.foamShade);
      p.setBrush(g);
      p.drawPath(wing);
      // Drops off the lip, each on its arc through the cycle.
      for (int j = 0; j < 2; ++j) {
        const double t = std::fmod(double(k) / st.frames + j * 0.5 + (side > 0 ? 0.25 : 0), 1.0);
        const QPointF at = lip + QPointF(side * 5 * t - 2 * t, -4 - 8 * t + 12 * t * t);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(st.waterLine.red(), st.waterLine.green(), st.waterLine.blue(), 150));
        p.drawEllipse(at + QPointF(0.2, 0.3), 1.7 * (1 - 0.4 * t), 1.6 * (1 - 0.4 * t));
        p.setBrush(st.foam);
        p.drawEllipse(at, 1.3 * (1 - 0.4 * t), 1.2 * (1 - 0.4 * t));
      }
    };
    bowWing(-1);

    // ---- The motor, clamped to the transom.
    const QPointF transomTop = P(-half, 0, sheer(-half));
    {
      QPainterPath leg;
      leg.moveTo(transomTop + QPointF(-1.8, 0));
      leg.lineTo(W(-half - 1, 0) + QPointF(-1.4, 0));
      leg.lineTo(W(-half - 1, 0) + QPointF(1.4, 0));
      leg.lineTo(transomTop + QPointF(1.8, 0));
      leg.closeSubpath();
      p.setPen(style::OutlinePen(0.9));
      p.setBrush(style::Shade(st.motor, 120));
      p.drawPath(leg);
    }

    // ---- The hull: the far side shows only at the bow, then the inside, then
    // the near side.
    p.setPen(style::OutlinePen(1.0));
    p.setBrush(style::Shade(st.hull, 118));
    p.drawPath(hullSide(-1, 0, half));
    QPainterPath inside = gunwaleRing(1.0, 0);
    QLinearGradient ig(P(0, -B, 0), P(0, B, 0));
    ig.setColorAt(0, st.inside);
    ig.setColorAt(1, style::Shade(st.inside, 130));
    p.setBrush(ig);
    p.drawPath(inside);
    // Floor boards deeper inside.
    p.save();
    p.setClipPath(inside, Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    QPainterPath floor = gunwaleRing(0.7, -st.freeboard * 0.55);
    p.setBrush(st.deck);
    p.drawPath(floor);
    p.setPen(QPen(style::Shade(st.deck, 125), 0.7));
    for (int i = -2; i <= 2; ++i) p.drawLine(P(-half + 4, i * B * 0.25, 0.4 * st.freeboard), P(half - 14, i * B * 0.2, 0.4 * st.freeboard));
    p.restore();
    // Seats: a bench by the motor and one in front.
    auto bench = [&](double a, double depth) {
      const double bw = beamAt(a) * 0.98, z = st.freeboard * 0.55;
      QPainterPath top;
      top.moveTo(P(a - depth, -bw, z));
      top.lineTo(P(a + depth, -bw, z));
      top.lineTo(P(a + depth, bw, z));
      top.lineTo(P(a - depth, bw, z));
      top.closeSubpath();
      p.setPen(style::OutlinePen(0.8));
      p.setBrush(style::Shaded(st.seat, top.boundingRect()));
      p.drawPath(top);
    };
    bench(-half + 12, 5);
    bench(6, 4);
    // A little windscreen before the front seat.
    {
      const double a = 16, z0 = sheer(a), bw = beamAt(a) * 0.95;
      QPainterPath screen;
      screen.moveTo(P(a, -bw, z0));
      screen.lineTo(P(a - 3, -bw * 0.8, z0 + 6));
      screen.lineTo(P(a - 3, bw * 0.8, z0 + 6));
      screen.lineTo(P(a, bw, z0));
      screen.closeSubpath();
      p.setPen(style::OutlinePen(0.8));
      p.setBrush(st.glass);
      p.drawPath(screen);
      p.setPen(QPen(QColor(255, 255, 255, 200), 1.0, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(P(a - 1, -bw * 0.3, z0 + 1.5), P(a - 2.2, -bw * 0.1, z0 + 4.5));
    }

    // ---- The skipper on the back bench, facing the bow, a hand on the tiller.
    const double seatA = -half + 12;
    const QPointF seatPt = P(seatA, 0, st.freeboard * 0.55);
    const QPointF bowDir = ua / std::hypot(ua.x(), ua.y());
    const QPointF shoulder = seatPt + QPointF(0, -11);
    const QPointF headC = shoulder + QPointF(bowDir.x() * 0.8, -5.5);
    const QPointF motorC = transomTop + QPointF(0.5, -4.5);
    const QPointF tillerEnd = P(-half + 7, B * 0.45, sheer(-half) + 2.5);
    // Far arm resting forward on the knee.
    Limb(p, shoulder + QPointF(-3.5, 1.5), seatPt + QPointF(-6, -1), style::Shade(st.skin, 115), 2.3);
    // Motor cowling behind the skipper and the tiller to his hand.
    {
      QPainterPath cowl;
      cowl.addRoundedRect(QRectF(motorC.x() - 5.5, motorC.y() - 5, 11, 9.5), 3.5, 3.5);
      p.setPen(style::OutlinePen(0.95));
      p.setBrush(style::Rounded(st.motor, cowl.boundingRect()));
      p.drawPath(cowl);
      QPainterPath cap;
      cap.addRoundedRect(QRectF(motorC.x() - 5.5, motorC.y() - 5, 11, 4), 2.5, 2.0);
      p.setBrush(style::Rounded(st.motorCap, cap.boundingRect()));
      p.drawPath(cap);
      Limb(p, motorC + QPointF(1.5, 2.5), tillerEnd, QColor(40, 40, 46), 1.6, 0.8);
    }
    // Torso in a life vest.
    {
      QPainterPath body;
      body.moveTo(seatPt + QPointF(-5.5, 0.5));
      body.lineTo(shoulder + QPointF(-5, 0.8));
      body.quadTo(shoulder + QPointF(0, -2.4), shoulder + QPointF(5, 0.8));
      body.lineTo(seatPt + QPointF(5.5, 0.5));
      body.quadTo(seatPt + QPointF(0, 2.2), seatPt + QPointF(-5.5, 0.5));
      p.setPen(style::OutlinePen(0.95));
      p.setBrush(style::Shaded(st.vest, body.boundingRect()));
      p.drawPath(body);
      p.setPen(QPen(style::Shade(st.vest, 150), 0.9));
      p.drawLine(shoulder + QPointF(-0.5, 1.5), seatPt + QPointF(-1, -0.5));
      p.setPen(Qt::NoPen);
      p.setBrush(st.shirt);
      QPainterPath collar;
      collar.moveTo(shoulder + QPointF(-2.2, -0.8));
      collar.lineTo(shoulder + QPointF(-0.5, 2.2));
      collar.lineTo(shoulder + QPointF(1.6, -0.8));
      collar.closeSubpath();
      p.drawPath(collar);
    }
    // Head: face turned towards the bow, sunglasses and a cap with its peak
    // forward.
    {
      const double r = 5.0;
      p.setPen(style::OutlinePen(0.95));
      p.setBrush(style::Rounded(st.skin, QRectF(headC.x() - r, headC.y() - r, 2 * r, 2 * r)));
      p.drawEllipse(headC, r, r * 1.04);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(30, 30, 40));
      const QPointF glasses = headC + QPointF(-1.7, 0.2);
      p.drawRoundedRect(QRectF(glasses.x() - 2.6, glasses.y() - 1.1, 2.5, 2.0), 0.8, 0.8);
      p.drawRoundedRect(QRectF(glasses.x() + 0.6, glasses.y() - 1.0, 2.3, 1.9), 0.8, 0.8);
      p.drawRect(QRectF(glasses.x() - 0.3, glasses.y() - 0.7, 1.1, 0.5));
      p.setBrush(QColor(255, 255, 255, 170));
      p.drawEllipse(glasses + QPointF(-1.7, -0.5), 0.45, 0.35);
      p.setPen(QPen(style::kOutline, 0.7, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      p.drawArc(QRectF(headC.x() - 3.2, headC.y() + 1.2, 3.6, 2.2), 200 * 16, 120 * 16);
      // Cap.
      QPainterPath crown;
      crown.moveTo(headC + QPointF(-r * 1.02, -r * 0.15));
      crown.cubicTo(headC + QPointF(-r * 1.1, -r * 1.45), headC + QPointF(r * 1.1, -r * 1.45),
                    headC + QPointF(r * 1.02, -r * 0.15));
      crown.quadTo(headC + QPointF(0, -r * 0.45), headC + QPointF(-r * 1.02, -r * 0.15));
      p.setPen(style::OutlinePen(0.9));
      p.setBrush(style::Rounded(st.cap, QRectF(headC.x() - r, headC.y() - r * 1.4, 2 * r, r * 1.4)));
      p.drawPath(crown);
      QPainterPath peak;
      peak.moveTo(headC + QPointF(-r * 1.0, -r * 0.3));
      peak.quadTo(headC + QPointF(-r * 1.9, -r * 0.05), headC + QPointF(-r * 1.6, r * 0.2));
      peak.quadTo(headC + QPointF(-r * 0.6, -r * 0.05), headC + QPointF(-r * 0.2, -r * 0.35));
      peak.closeSubpath();
      p.setBrush(style::Shade(st.cap, 125));
      p.drawPath(peak);
    }
    // Near arm back to the tiller.
    Limb(p, shoulder + QPointF(4.2, 1.5), tillerEnd, st.skin, 2.4);
    p.setPen(style::OutlinePen(0.8));
    p.setBrush(st.skin);
    p.drawEllipse(tillerEnd, 1.8, 1.8);

    // ---- The near side of the hull with its stripe.
    const QPainterPath nearSide = hullSide(+1, -half, half);
    {
      QLinearGradient g(P(0, B, st.freeboard), W(0, B));
      g.setColorAt(0, st.hull);
      g.setColorAt(1, style::Shade(st.hull, 125));
      p.setPen(Qt::NoPen);
      p.setBrush(g);
      p.drawPath(nearSide);
      p.save();
      p.setClipPath(nearSide, Qt::IntersectClip);
      QPainterPath stripe;
      for (int i = 0; i <= n; ++i) {
        const double a = -half + L * i / n;
        const QPointF pt = P(a, beamAt(a) * 0.99, sheer(a) - 1.2);
        if (i == 0) stripe.moveTo(pt); else stripe.lineTo(pt);
      }
      for (int i = n; i >= 0; --i) {
        const double a = -half + L * i / n;
        stripe.lineTo(P(a, beamAt(a) * 0.96, sheer(a) - 4.2));
      }
      stripe.closeSubpath();
      p.setBrush(st.stripe);
      p.drawPath(stripe);
      p.restore();
      p.setPen(style::OutlinePen(1.0));
      p.setBrush(Qt::NoBrush);
      p.drawPath(nearSide);
      // The rubbing strake along the gunwale.
      QPainterPath rail;
      for (int i = 0; i <= n; ++i) {
        const double a = -half + L * i / n;
        const QPointF pt = P(a, beamAt(a), sheer(a));
        if (i == 0) rail.moveTo(pt); else rail.lineTo(pt);
      }
      p.setPen(QPen(style::kOutline, 2.4, Qt::SolidLine, Qt::RoundCap));
      p.drawPath(rail);
      p.setPen(QPen(QColor(230, 230, 224), 1.0, Qt::SolidLine, Qt::RoundCap));
      p.drawPath(rail);
    }
    // ---- Water at the hull: the bow wave and spray, a foam line along the
    // near side.
    {
      QPainterPath line;
      for (int i = 0; i <= n; ++i) {
        const double a = -half + (L - 2) * i / n;
        const QPointF pt = W(Waterline(a), beamAt(a) * 0.82 + 0.8);
        if (i == 0) line.moveTo(pt); else line.lineTo(pt);
      }
      QColor l = st.waterLine;
      l.setAlpha(220);
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(l, 2.6, Qt::SolidLine, Qt::RoundCap));
      p.drawPath(line);
      p.setPen(QPen(st.foam, 1.4, Qt::SolidLine, Qt::RoundCap));
      p.drawPath(line);
    }
    bowWing(+1);
  }));
}

// ============================================================================
// Registration.
// ============================================================================

std::vector<Frame> One(const QImage& img) { return {Frame{img, 0}}; }

}  // namespace

void RegisterWaterArt(ArtTable& t) {
  t.pictures["GMan2"] = [](const ManifestEntry& e) {
    return One(DrawMotorBoat(MotorBoatStyle{}, e.width, e.height, e.frameNumber - 1));
  };
  t.pictures["GMan1"] = [](const ManifestEntry& e) {
    return One(DrawCanoe(CanoeStyle{}, e.width, e.height, e.frameNumber - 1));
  };
  t.pictures["GFish4"] = [](const ManifestEntry& e) {
    return One(DrawSharkFin(SharkFinStyle{}, e.width, e.height, e.frameNumber - 1));
  };
  t.pictures["GFish1"] = [](const ManifestEntry& e) {
    return One(DrawLeapingFish(kGoldenCarp, e.width, e.height, JumpStepOfPicture(e.frameNumber)));
  };
  t.pictures["GFish5"] = [](const ManifestEntry& e) {
    return One(DrawLeapingFish(kPerch, e.width, e.height, JumpStepOfPicture(e.frameNumber)));
  };
  t.pictures["GFish3"] = [](const ManifestEntry& e) {
    return One(DrawLeapingFish(kTrout, e.width, e.height, e.frameNumber - 1));
  };
  t.pictures["GFish2"] = [](const ManifestEntry& e) {
    return One(DrawLeapingFish(kDolphin, e.width, e.height, e.frameNumber - 1));
  };
}

}  // namespace vellory::assets
