// Gulls, balloon, deer and duck: the targets that fly over the lake, run along
// its shore or bob up out of it. Each figure is one drawing routine reading a
// style struct from the top of this file; every animation is a periodic
// function of the frame number, so each cycle closes without a jump.
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "../art.h"
#include "style.h"

namespace vellory::assets {
namespace {

// ===========================================================================
// The figures' parameters: colours, proportions and timing. Change a target
// here first; the drawing routines below only read these.
// ===========================================================================

// Gulls. Drawn in the units of the small gull (60×54) and scaled up for the
// near one; the near gull adds feather detail. The wings are modelled in 3D
// (a shoulder that beats and a hand that lags behind it, seen slightly from
// above) so that they foreshorten and show their pale undersides naturally.
struct GullStyle {
  QColor body = style::kFeatherWhite;
  QColor bodyShadow{206, 210, 218};
  QColor mantle = style::kFeatherGrey;  // upper side of the wings
  QColor underwing{226, 230, 236};
  QColor secondaries{128, 138, 152};
  QColor wingTip{40, 38, 46};
  QColor beak{250, 200, 46}, beakSpot{216, 60, 40};
  QColor eye{30, 24, 20}, eyeRing{228, 98, 58}, feet{238, 152, 122};
  int frames = 26;                      // one wing beat
  QPointF centre{29, 30};               // body centre in small-gull pixels
  QPointF shoulder{2.5, -3.0};          // wing root, relative to the centre
  double span = 24;                     // wing length, small-gull pixels
  double shoulderDeg = 14, shoulderSwingDeg = 40;
  double handDeg = 18, handSwingDeg = 55;
  double handLag = 0.45;                // radians of the beat the hand trails the arm
  double elevationDeg = 30;             // how far above the bird we look from
  double yawDeg = -12;                  // turned a little towards us: the wings spread apart
  double viewDistance = 110;            // perspective strength (smaller is stronger)
  double figureScale = 1.08;            // the whole bird, centred on the picture
  QPointF figureCentre{30, 25.8};       // middle of the wing beat's reach
};

// Hot-air balloon: a striped envelope over a wicker basket. The envelope
// rocks gently and the basket swings under it a beat later. The game cycles
// frames 1–5; the sway has that period, so frames 6–9 simply continue it.
struct BalloonStyle {
  std::vector<QColor> gores{{226, 52, 44}, {252, 198, 46}, {40, 112, 204}, {252, 198, 46}};
  QColor band{250, 244, 228};
  QColor wicker{178, 118, 58}, rope{92, 70, 52};
  QColor flame{255, 190, 60}, flameCore{255, 246, 190};
  int swayFrames = 5;       // the cycle the game shows
  double swayDeg = 1.3;     // the envelope's rocking either way
  double swingDeg = 2.8;    // the basket's swing under the mouth, either way
  double swingLag = 0.9;    // radians the basket trails the envelope
  QPointF pivot{29, 25};    // the envelope's centre
  double drop = 1.2;        // the whole balloon, down from the drawing's coordinates
  int goreCount = 12;       // around the whole envelope
};

// Running deer, facing left: a bounding gallop in nine poses, from the
// stretched-out flight (legs reaching fore and aft, body low and long) through
// the fore legs' landing to the gathered moment (legs tucked under an arched
// back) and the hind legs' push back into flight. The far legs trail the near
// ones a little and are darker, so the pairs never merge into one bundle.
// The figure is modelled in body units (pixels at scale 1), origin in the
// middle of the trunk, front towards -x.
struct GallopPose {
  double fore, foreFold;  // fore leg: swing (degrees from straight down, + forward) and knee fold
  double hind, hindFold;  // hind leg: swing and how far it is folded (0 straight, 1 tucked)
  double bob, pitchDeg;   // body lift (pixels) and nose-down tilt
  double stretch, arch;   // trunk long (+1) or short (-1); back arched (1) or flat (0)
};

struct DeerStyle {
  QColor coat{198, 124, 58}, saddle{150, 88, 42}, belly{248, 236, 210};
  QColor rump{252, 250, 242}, muzzle{70, 48, 36}, hoof{52, 36, 30}, nose{26, 18, 14};
  QColor antler{236, 218, 178}, innerEar{238, 178, 152};
  QPointF origin{38.5, 24.6};  // the trunk's middle in the picture
  double scale = 0.94;       // the whole figure, about the picture's middle, so antlers and hooves fit
  QPointF shoulder{-11.5, 1}, hip{10.5, -2.5};  // where the legs hang from
  QPointF farOffset{1.6, -0.9};               // the far legs' joints, from the near ones'
  double farLag = 0.7;                        // frames the far legs trail the near ones
  QPointF headAt{-24, -9.8};               // the skull's middle
  double headTiltDeg = 24;                    // muzzle down from level
  std::array<GallopPose, 9> poses{{
      {64, 12, -52, 0.0, 0.6, 0, 1.0, 0.0},     // 1: flight, stretched out
      {42, 4, -38, 0.2, 0.2, 2, 0.7, 0.0},      // 2: fore legs reach for the ground
      {14, 0, -12, 0.55, -0.2, 2.5, 0.2, 0.2},  // 3: lands on the fore legs
      {-20, 14, 12, 0.75, -0.6, 1.5, -0.4, 0.6},// 4: fore legs push, hind legs swing under
      {50, 135, 30, 0.45, 0.4, -1, -1.0, 1.0},  // 5: gathered, fore legs tucked up
      {62, 100, 16, 0.1, -0.6, -3, -0.6, 0.6},  // 6: hind legs land, fore legs unfold
      {64, 55, -12, 0.0, -0.2, -3, 0.0, 0.3},   // 7: hind legs push
      {62, 25, -38, 0.0, 0.4, -1.5, 0.6, 0.0},  // 8: launch
      {66, 14, -50, 0.0, 0.6, -0.5, 1.0, 0.0},  // 9: flight
  }};
};

// Duck: a mallard drake floating up out of the lake, looking around, preening
// and rearing up to flap. Frame 4 is its resting pose: the game shows it while
// the duck rises and lingers on it, then plays 5…14, 1…3 and comes back to 4
// (and keeps whatever frame it has while it sinks). The waterline sits near
// the bottom of the picture; a foam ring hides the seam with the water.
struct DuckPose {
  QPointF head;     // head offset from its resting place
  double yawDeg;    // 0 looks right (profile), 90 at us, 180 back over the tail
  double pitchDeg;  // bill down
  double rear;      // 0 floating, 1 reared up out of the water
  double wingDeg;   // spread wings: 0 points back, 90 straight up; below -90 folded
  double tail;      // tail wag, pixels
  double splash;    // droplets 0…1
};

constexpr double kFolded = -180;

struct DuckStyle {
  QColor head{30, 122, 70}, headGloss{96, 206, 150}, collar{250, 250, 244};
  QColor breast{146, 72, 46}, flank{200, 200, 196}, back{128, 108, 88};
  QColor wing{150, 138, 124}, primaries{96, 90, 86}, speculum{52, 86, 200};
  QColor rump{30, 30, 36}, tailWhite{238, 236, 230};
  QColor bill{248, 208, 58}, billNail{64, 54, 32}, belly{236, 232, 222};
  QColor foam = style::kFoam, water = style::kWaterLight, dropEdge = style::kWaterDeep;
  double waterline = 101;
  QPointF headRest{71, 50};
  QRectF hull{11, 67, 70, 44};  // the body's oval; the waterline cuts it
  double minDraught = 5;        // how deep the hull's lowest point stays under water
  double wingLength = 50;
  // Poses in the order the game plays them: frame 4 first, then 5…14, 1…3.
  std::array<DuckPose, 14> poses{{
      {{0, 0}, 0, 6, 0, kFolded, 0, 0},           // 4: resting
      {{0.5, -1}, 45, -4, 0, kFolded, 0, 0},      // 5: turns towards us
      {{0, -2}, 95, -6, 0, kFolded, 1.0, 0},      // 6: looks at us
      {{-1, -1.5}, 155, 0, 0, kFolded, 1.0, 0},   // 7: looks back
      {{-15, 15}, 168, 48, 0, kFolded, 0, 0},     // 8: preens
      {{-18, 17}, 176, 62, 0, kFolded, -1.0, 0},  // 9
      {{-15, 14}, 162, 42, 0, kFolded, 1.0, 0},   // 10
      {{-2, 0}, 35, 4, 0, kFolded, 0, 0},         // 11: head up again
      {{1, -2}, 0, -2, 0.5, 40, 0, 0.2},          // 12: rears up
      {{2, -3}, 0, -8, 1.0, 72, 0, 0.7},          // 13: flaps
      {{2, -3}, 0, -4, 1.0, -20, 0, 1.0},         // 14
      {{2, -3}, 0, -8, 0.9, 66, 0, 0.8},          // 1
      {{1, -1}, 0, 0, 0.4, 12, 0, 0.5},           // 2: settles
      {{0, -0.5}, 0, 4, 0, kFolded, 1.5, 0.1},    // 3: tail wag
  }};
};

constexpr double kPi = 3.14159265358979323846;
constexpr double kTau = 2 * kPi;

double Rad(double deg) { return deg * kPi / 180; }
double Lerp(double a, double b, double t) { return a + (b - a) * t; }
double SmoothStep(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}
QColor Mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(float(Lerp(a.redF(), b.redF(), t)), float(Lerp(a.greenF(), b.greenF(), t)),
                          float(Lerp(a.blueF(), b.blueF(), t)), float(Lerp(a.alphaF(), b.alphaF(), t)));
}
QColor WithAlpha(QColor c, int alpha) {
  c.setAlpha(alpha);
  return c;
}
double Length(const QPointF& v) { return std::hypot(v.x(), v.y()); }

// A smooth curve through the points (Catmull-Rom turned into cubic Béziers).
QPainterPath SmoothPath(const std::vector<QPointF>& pts, bool closed) {
  QPainterPath path;
  const int n = int(pts.size());
  if (n < 2) return path;
  auto at = [&](int i) {
    if (closed) return pts[size_t((i % n + n) % n)];
    return pts[size_t(std::clamp(i, 0, n - 1))];
  };
  path.moveTo(pts[0]);
  const int segments = closed ? n : n - 1;
  for (int i = 0; i < segments; ++i) {
    const QPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
  }
  if (closed) path.closeSubpath();
  return path;
}

QPainterPath Polygon(const std::vector<QPointF>& pts) {
  QPainterPath path;
  if (pts.empty()) return path;
  path.moveTo(pts[0]);
  for (size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i]);
  path.closeSubpath();
  return path;
}

// A limb or neck: a tapering band along a polyline, rounded at both ends.
QPainterPath Limb(const std::vector<QPointF>& spine, double w0, double w1) {
  QPainterPath path;
  const size_t n = spine.size();
  std::vector<QPointF> left, right;
  for (size_t i = 0; i < n; ++i) {
    const QPointF d = spine[std::min(i + 1, n - 1)] - spine[i > 0 ? i - 1 : 0];
    const double len = std::max(1e-6, Length(d));
    const QPointF normal(-d.y() / len, d.x() / len);
    const double w = Lerp(w0, w1, double(i) / double(n - 1)) / 2;
    left.push_back(spine[i] + normal * w);
    right.push_back(spine[i] - normal * w);
  }
  std::vector<QPointF> outline(left.begin(), left.end());
  outline.insert(outline.end(), right.rbegin(), right.rend());
  path.addPath(Polygon(outline));
  path.addEllipse(spine.front(), w0 / 2, w0 / 2);
  path.addEllipse(spine.back(), w1 / 2, w1 / 2);
  return path.simplified();
}

// Light always comes from the upper left of the screen, also in figures drawn
// mirrored: the gradients flip with the mirror.
struct Light {
  bool mirrored = false;
  QLinearGradient shaded(const QColor& base, const QRectF& r, int lit = 135, int shade = 150) const {
    QLinearGradient g(mirrored ? r.topRight() : r.topLeft(), mirrored ? r.bottomLeft() : r.bottomRight());
    g.setColorAt(0, style::Lit(base, lit));
    g.setColorAt(0.5, base);
    g.setColorAt(1, style::Shade(base, shade));
    return g;
  }
  QLinearGradient vertical(const QColor& base, const QRectF& r, int lit = 125, int shade = 135) const {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, style::Lit(base, lit));
    g.setColorAt(0.45, base);
    g.setColorAt(1, style::Shade(base, shade));
    return g;
  }
  QRadialGradient rounded(const QColor& base, const QRectF& r) const {
    const double dx = (mirrored ? 0.22 : -0.22) * r.width();
    QRadialGradient g(r.center() + QPointF(dx, -r.height() * 0.25), std::max(r.width(), r.height()) * 0.75);
    g.setColorAt(0, style::Lit(base, 150));
    g.setColorAt(0.55, base);
    g.setColorAt(1, style::Shade(base, 170));
    return g;
  }
};

void Fill(QPainter& p, const QPainterPath& path, const QBrush& brush) {
  p.setPen(Qt::NoPen);
  p.setBrush(brush);
  p.drawPath(path);
}
void Stroke(QPainter& p, const QPainterPath& path, const QPen& pen) {
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}
void FillOutlined(QPainter& p, const QPainterPath& path, const QBrush& brush, const QPen& pen) {
  p.setPen(pen);
  p.setBrush(brush);
  p.drawPath(path);
}
QPen ThinPen(const QColor& c, double width) {
  QPen pen(c, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

std::vector<Frame> One(const QImage& img) { return {Frame{img, 10}}; }

// ===========================================================================
// Gulls.

struct GullWing {
  const GullStyle& s;
  double theta1, theta2, ext;
  int side;  // +1 the near wing, -1 the far one
  double elev, yaw;
  static constexpr int kSteps = 48;
  std::array<QPointF, kSteps + 1> spine{};  // (Y, Z) of the span line, in span units

  GullWing(const GullStyle& st, double phase, int sd) : s(st), side(sd), elev(Rad(st.elevationDeg)), yaw(Rad(st.yawDeg)) {
    theta1 = Rad(s.shoulderDeg + s.shoulderSwingDeg * std::cos(kTau * phase));
    theta2 = Rad(s.handDeg + s.handSwingDeg * std::cos(kTau * phase - s.handLag));
    // The hand stretches on the down stroke and folds a little on the way up.
    ext = 0.92 + 0.08 * std::sin(kTau * phase);
    QPointF pos(0, 0);
    spine[0] = pos;
    for (int i = 1; i <= kSteps; ++i) {
      const double u = (i - 0.5) / kSteps;
      const double th = Lerp(theta1, theta2, SmoothStep(0.28, 0.56, u));
      const double ds = (u > 0.42 ? ext : 1.0) / kSteps;
      pos += QPointF(std::sin(th), side * std::cos(th)) * ds;
      spine[size_t(i)] = pos;
    }
  }
  // Leading and trailing edge along the span (fractions of the span).
  static double Leading(double u) {
    if (u < 0.42) return 0.17 + 0.07 * std::sin(kPi / 2 * u / 0.42);
    return 0.24 - 0.5 * std::pow((u - 0.42) / 0.58, 1.5);
  }
  static double Trailing(double u) {
    if (u < 0.6) return -0.22 - 0.04 * std::sin(kPi * u / 0.6);
    const double v = (u - 0.6) / 0.4;
    return -0.22 - 0.04 * v;
  }
  // A point of the wing: u along the span, c across the chord (0 leading edge).
  QPointF at(double u, double c) const {
    u = std::clamp(u, 0.0, 1.0);
    const double f = u * kSteps;
    const int i = std::min(kSteps - 1, int(f));
    const QPointF yz = spine[size_t(i)] + (spine[size_t(i + 1)] - spine[size_t(i)]) * (f - i);
    double x = Lerp(Leading(u), Trailing(u), c);
    x -= (1 - ext) * 1.2 * std::max(0.0, (u - 0.42) / 0.58);  // folding sweeps the hand back
    const double X0 = x * s.span, Y = yz.x() * s.span, Z0 = yz.y() * s.span + side * 2.2;
    // Turn the bird by the yaw, then tip the view down by the elevation.
    const double X = X0 * std::cos(yaw) + Z0 * std::sin(yaw), Z = -X0 * std::sin(yaw) + Z0 * std::cos(yaw);
    const double up = Y * std::cos(elev) - Z * std::sin(elev);
    // Mild perspective: the near wing looms a little larger than the far one.
    const double depth = Z * std::cos(elev) + Y * std::sin(elev);
    const double k = s.viewDistance / (s.viewDistance - depth);
    return s.centre + s.shoulder + QPointF(X, -up) * k;
  }
  std::vector<QPointF> region(double u0, double u1, double c0, double c1, int n = 24) const {
    std::vector<QPointF> pts;
    for (int i = 0; i <= n; ++i) pts.push_back(at(Lerp(u0, u1, double(i) / n), c0));
    for (int i = n; i >= 0; --i) pts.push_back(at(Lerp(u0, u1, double(i) / n), c1));
    return pts;
  }
  // 1 when the upper side faces us, 0 when the underside does.
  double topFacing(double theta) const {
    const double f = side > 0 ? std::sin(elev - theta) : std::sin(elev + theta);
    return SmoothStep(-0.18, 0.18, f);
  }
};

void DrawGullWing(QPainter& p, const GullWing& w, const GullStyle& s, const Light& light, double pen,
                  bool detail) {
  // Seen nearly edge-on the beating wing folds over itself in the picture:
  // fill the union of its parts, never a hole where they overlap.
  auto solid = [](const std::vector<QPointF>& pts) {
    QPainterPath path = Polygon(pts);
    path.setFillRule(Qt::WindingFill);
    return path.simplified();
  };
  const QPainterPath outline = solid(w.region(0, 1, 0, 1, 40));
  const QRectF box = outline.boundingRect();
  const double depth = w.side > 0 ? 1.0 : 0.86;  // the far wing sits in shadow
  auto tone = [&](const QColor& c) { return depth < 1 ? c.darker(int(100 / depth)) : c; };
  const QColor arm = tone(Mix(s.underwing, s.mantle, w.topFacing(w.theta1)));
  const QColor hand = tone(Mix(s.underwing, s.mantle, w.topFacing(w.theta2)));

  p.save();
  p.setClipPath(outline, Qt::IntersectClip);
  Fill(p, outline, light.shaded(arm, box, 118, 125));
  Fill(p, solid(w.region(0.45, 1, 0, 1)), light.shaded(hand, box, 118, 125));
  // Darker secondaries with the gull's white trailing edge.
  const double topArm = w.topFacing(w.theta1);
  Fill(p, solid(w.region(0, 0.66, 0.58, 1)), WithAlpha(tone(s.secondaries), int(150 * topArm)));
  Fill(p, solid(w.region(0, 0.62, 0.84, 1.02)), tone(s.underwing).lighter(108));
  // Black tips.
  Fill(p, solid(w.region(0.68, 1.01, -0.05, 1.05)), tone(s.wingTip));
  if (detail) {
    // Primaries as separate feathers and the white "mirror" spots near the tip.
    const QPen feather = ThinPen(tone(s.secondaries).darker(130), pen * 0.45);
    // Primaries fan out from the wrist: their edges run out towards the tip.
    for (int i = 0; i < 4; ++i) {
      const double u = 0.5 + 0.1 * i;
      QPainterPath line(w.at(u, 1.02));
      line.quadTo(w.at(u + 0.1, 0.75), w.at(u + 0.22, 0.45));
      Stroke(p, line, u + 0.1 > 0.74 ? ThinPen(QColor(96, 96, 108), pen * 0.45) : feather);
    }
    const QPen scallop = ThinPen(tone(s.secondaries).darker(125), pen * 0.4);
    for (int i = 0; i < 4; ++i) {
      const double u = 0.08 + 0.1 * i;
      QPainterPath line(w.at(u, 0.64));
      line.quadTo(w.at(u + 0.03, 0.8), w.at(u + 0.06, 0.9));
      Stroke(p, line, scallop);
    }
    // Covert line along the arm.
    QPainterPath coverts(w.at(0.0, 0.42));
    for (int i = 1; i <= 10; ++i) coverts.lineTo(w.at(0.58 * i / 10, 0.42 + 0.08 * i / 10));
    Stroke(p, coverts, ThinPen(WithAlpha(tone(s.secondaries), 150), pen * 0.45));
    for (double u : {0.86, 0.94}) {
      const QPointF c = w.at(u, 0.5);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(250, 250, 246));
      p.drawEllipse(c, pen * 0.55, pen * 0.55);
    }
  }
  p.restore();
  p.save();
  if (w.side > 0) {
    // No line across the near wing's root: it grows out of the body.
    QPainterPath keep;
    keep.addRect(QRectF(-100, -100, 300, 300));
    p.setClipPath(keep.subtracted(solid(w.region(0, 0.07, -0.12, 1.12, 4))), Qt::IntersectClip);
  }
  Stroke(p, outline, style::OutlinePen(pen / 1.3));
  p.restore();
}

QImage DrawGull(const GullStyle& s, int frameNumber, int size, bool mirrored, bool detail) {
  const double scale = size / 60.0;
  QImage img = style::Canvas(size, int(std::lround(54 * scale)));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  if (mirrored) {
    p.translate(img.width(), 0);
    p.scale(-1, 1);
  }
  p.scale(scale, scale);
  p.translate(30, 27);
  p.scale(s.figureScale, s.figureScale);
  p.translate(-s.figureCentre);
  const Light light{mirrored};
  // Outline width in small-gull units: about 1.3 px on the far gull, 2.6 px on the near one.
  const double pen = detail ? 0.9 : 1.3;
  const double phase = double(frameNumber - 1) / s.frames;
  const QPointF c = s.centre;

  const GullWing far(s, phase, -1), near(s, phase, +1);
  DrawGullWing(p, far, s, light, pen, detail);

  // Body and head as one silhouette.
  // Tucked feet peep out under the tail.
  if (detail) {
    QPainterPath foot = SmoothPath({c + QPointF(-6.5, 3.0), c + QPointF(-11.6, 3.4), c + QPointF(-12.6, 4.3),
                                    c + QPointF(-11.4, 4.9), c + QPointF(-7, 4.6)},
                                   true);
    FillOutlined(p, foot, light.vertical(s.feet, foot.boundingRect()), style::OutlinePen(pen * 0.6 / 1.3));
  }
  std::vector<QPointF> body = {
      {-15.8, -2.2}, {-10, -3.6}, {-4, -5.2}, {4, -5.8}, {8.5, -5.4}, {11.8, -1.8},
      {10, 2.4},     {4, 5.2},    {-3, 5.4},  {-8.5, 3.4}, {-12.5, 1.2},  {-16.2, 0.2}, {-15.2, -1.0}};
  for (QPointF& pt : body) pt += c;
  const QPointF head = c + QPointF(10.5, -5.4);
  QPainterPath silhouette = SmoothPath(body, true);
  QPainterPath headPath;
  headPath.addEllipse(head, 4.8, 4.5);
  silhouette = silhouette.united(headPath);
  const QRectF box = silhouette.boundingRect();
  Fill(p, silhouette, light.vertical(s.body, box, 104, 112));
  // A soft grey shadow along the belly.
  p.save();
  p.setClipPath(silhouette);
  QPainterPath belly = SmoothPath({c + QPointF(-16, 0.6), c + QPointF(-4, 2.6), c + QPointF(7, 1.8),
                                   c + QPointF(10, 4), c + QPointF(-4, 7), c + QPointF(-16, 3)},
                                  true);
  Fill(p, belly, WithAlpha(s.bodyShadow, 170));
  // Grey mantle line on the back where the wings join.
  QPainterPath mantle =
      SmoothPath({c + QPointF(-13, -4.4), c + QPointF(-4, -6), c + QPointF(5, -6.6), c + QPointF(5, -4.0),
                  c + QPointF(-4, -3.0), c + QPointF(-13, -2.2)},
                 true);
  Fill(p, mantle, WithAlpha(s.mantle, 200));
  if (detail) {
    // The tail's feather edges and a little chest fluff.
    const QPen feather = ThinPen(WithAlpha(s.bodyShadow.darker(125), 200), 0.35);
    QPainterPath tailLine(c + QPointF(-15.5, -0.6));
    tailLine.quadTo(c + QPointF(-13, -0.4), c + QPointF(-10.5, 0.4));
    Stroke(p, tailLine, feather);
    QPainterPath fluff(c + QPointF(8.6, 1.0));
    fluff.quadTo(c + QPointF(7.2, 2.0), c + QPointF(7.8, 3.2));
    Stroke(p, fluff, feather);
  }
  p.restore();
  Stroke(p, silhouette, style::OutlinePen(pen / 1.3));

  // Beak: a yellow wedge with a hooked tip (and the red spot up close).
  QPainterPath beak = SmoothPath({head + QPointF(2.8, -1.1), head + QPointF(6.2, -0.6), head + QPointF(8.4, 0.5),
                                  head + QPointF(7.6, 1.0), head + QPointF(5.0, 1.3), head + QPointF(2.8, 1.5)},
                                 true);
  p.save();
  p.setClipPath(beak);
  Fill(p, beak, light.vertical(s.beak, beak.boundingRect(), 120, 125));
  if (detail) {
    p.setPen(Qt::NoPen);
    p.setBrush(s.beakSpot);
    p.drawEllipse(head + QPointF(6.6, 1.1), 0.75, 0.55);
  }
  p.restore();
  Stroke(p, beak, style::OutlinePen(pen * 0.8 / 1.3));
  if (detail) {
    QPainterPath mouth(head + QPointF(3.4, 0.45));
    mouth.quadTo(head + QPointF(5.5, 0.3), head + QPointF(7.7, 0.6));
    Stroke(p, mouth, ThinPen(style::kOutline, 0.3));
  }

  // Eye.
  const QPointF eye = head + QPointF(1.5, -0.9);
  p.setPen(Qt::NoPen);
  if (detail) {
    p.setBrush(s.eyeRing);
    p.drawEllipse(eye, 1.12, 1.12);
    p.setBrush(s.eye);
    p.drawEllipse(eye, 0.92, 0.92);
    p.setBrush(style::kHighlight);
    p.drawEllipse(eye + QPointF(0.3, -0.32), 0.32, 0.32);
    // A little brow gives the gull its stern, funny look.
    QPainterPath brow(eye + QPointF(-1.2, -1.2));
    brow.quadTo(eye + QPointF(0, -1.5), eye + QPointF(1.2, -0.9));
    Stroke(p, brow, ThinPen(WithAlpha(s.bodyShadow.darker(140), 220), 0.35));
  } else {
    p.setBrush(s.eye);
    p.drawEllipse(eye, 0.95, 0.95);
  }

  DrawGullWing(p, near, s, light, pen, detail);
  p.end();
  return style::CleanPng(img);
}

// ===========================================================================
// Hot-air balloon.

QImage DrawBalloon(const BalloonStyle& s, int frameNumber) {
  QImage img = style::Canvas(58, 78);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const Light light;
  const double phase = double(frameNumber - 1) / s.swayFrames;
  QTransform env;
  env.translate(s.pivot.x(), s.pivot.y() + s.drop);
  env.rotate(s.swayDeg * std::sin(kTau * phase));
  env.translate(-s.pivot.x(), -s.pivot.y());
  p.setTransform(env);
  const double cx = s.pivot.x();

  // Envelope profile: radius over height, crown to mouth.
  const std::vector<QPointF> profile = {{0, 1.2}, {5, 1.6},  {10, 3.0},  {18.5, 7.5}, {23.5, 14.5}, {25.2, 23},
                                        {24.2, 31}, {20.5, 39}, {14.5, 46},  {9.0, 51},    {6.8, 54.5}};
  // Sample the profile densely and smoothly.
  std::vector<QPointF> prof;
  {
    const QPainterPath curve = SmoothPath(profile, false);
    for (int i = 0; i <= 60; ++i) prof.push_back(curve.pointAtPercent(i / 60.0));
  }
  auto goreEdge = [&](double lambda) {
    std::vector<QPointF> pts;
    for (const QPointF& q : prof) pts.push_back({cx + q.x() * std::sin(lambda), q.y()});
    return pts;
  };
  std::vector<QPointF> outlinePts = goreEdge(-kPi / 2);
  {
    const auto right = goreEdge(kPi / 2);
    outlinePts.insert(outlinePts.end(), right.rbegin(), right.rend());
  }
  const QPainterPath envelope = Polygon(outlinePts);

  // The basket hangs from the mouth and swings on its own.
  const double mouthY = prof.back().y(), basketTop = 64.5;
  QTransform hang = env;
  hang.translate(cx, mouthY);
  hang.rotate(s.swingDeg * std::sin(kTau * phase - s.swingLag));
  hang.translate(-cx, -mouthY);
  // Ropes and burner sit behind the envelope's mouth.
  const QPointF bl(cx - 6.5, basketTop), br(cx + 6.5, basketTop);
  p.setTransform(QTransform());
  p.setPen(ThinPen(s.rope, 0.9));
  p.drawLine(env.map(QPointF(cx - 6.2, mouthY - 0.5)), hang.map(bl + QPointF(0.6, 0)));
  p.drawLine(env.map(QPointF(cx + 6.2, mouthY - 0.5)), hang.map(br - QPointF(0.6, 0)));
  p.drawLine(env.map(QPointF(cx - 2.4, mouthY)), hang.map(QPointF(cx - 2.6, basketTop)));
  p.drawLine(env.map(QPointF(cx + 2.4, mouthY)), hang.map(QPointF(cx + 2.6, basketTop)));
  p.setTransform(hang);
  // Burner: a small steel frame with a flickering flame (a different flicker in every frame).
  style::Noise flicker(uint32_t(400 + frameNumber));
  const double fh = 3.2 + 2.2 * flicker.next();
  const QPointF burner(cx, mouthY + 5.2);
  QPainterPath flame = SmoothPath({burner + QPointF(-1.9, 0), burner + QPointF(-1.0, -fh * 0.6),
                                   burner + QPointF(flicker.range(-0.6, 0.6), -fh),
                                   burner + QPointF(1.0, -fh * 0.6), burner + QPointF(1.9, 0)},
                                  true);
  Fill(p, flame, s.flame);
  p.setBrush(s.flameCore);
  p.drawEllipse(burner + QPointF(0, -1.0), 0.9, 1.4);
  FillOutlined(p, [&] {
    QPainterPath b;
    b.addRoundedRect(QRectF(cx - 2.6, burner.y() - 0.4, 5.2, 2.2), 0.8, 0.8);
    return b;
  }(), QColor(118, 124, 132), style::OutlinePen(0.6));
  p.setTransform(env);

  // Gores: the visible half of the envelope's stripes, shaded by how they face the light.
  p.save();
  p.setClipPath(envelope);
  const double step = kTau / s.goreCount;
  for (int g = 0; g < s.goreCount; ++g) {
    const double l0 = -kPi / 2 + g * step, l1 = l0 + step;
    if (l0 >= kPi / 2) break;
    const double mid = (l0 + l1) / 2;
    const double facing = std::cos(mid + Rad(38));  // light from the left
    QColor base = s.gores[size_t(g) % s.gores.size()];
    base = facing > 0 ? base.lighter(100 + int(28 * facing)) : base.darker(100 + int(-45 * facing));
    auto e0 = goreEdge(std::max(l0, -kPi / 2)), e1 = goreEdge(std::min(l1, kPi / 2));
    std::vector<QPointF> gore(e0.begin(), e0.end());
    gore.insert(gore.end(), e1.rbegin(), e1.rend());
    const QPainterPath gp = Polygon(gore);
    QLinearGradient vertical(0, 0, 0, mouthY);
    vertical.setColorAt(0, base.lighter(112));
    vertical.setColorAt(0.5, base);
    vertical.setColorAt(1, base.darker(128));
    Fill(p, gp, vertical);
  }
  // Seams between the gores.
  for (int g = 1; g < s.goreCount / 2; ++g) {
    const auto e = goreEdge(-kPi / 2 + g * step);
    Stroke(p, SmoothPath(e, false), ThinPen(WithAlpha(style::kOutline, 90), 0.5));
  }
  // A pale band round the equator and the darker scoop at the mouth.
  {
    auto bandAt = [&](double y0, double y1, const QBrush& brush) {
      QPainterPath band;
      band.addRect(QRectF(0, y0, 58, y1 - y0));
      Fill(p, band.intersected(envelope), brush);
    };
    bandAt(47.5, 60, WithAlpha(style::kOutline, 70));
    QPainterPath band = SmoothPath({{2, 27.5}, {cx, 30.2}, {56, 27.5}}, false);
    Stroke(p, band, ThinPen(WithAlpha(s.band, 230), 2.2));
    Stroke(p, band.translated(0, 1.4), ThinPen(WithAlpha(style::kOutline, 60), 0.6));
  }
  // Glossy highlight from the upper left and a soft shadow on the right.
  QRadialGradient shine(QPointF(cx - 9, 12), 15);
  shine.setColorAt(0, QColor(255, 255, 250, 150));
  shine.setColorAt(1, QColor(255, 255, 250, 0));
  p.fillRect(QRectF(0, 0, 58, 60), shine);
  QRadialGradient shadow(QPointF(cx + 20, 34), 26);
  shadow.setColorAt(0, QColor(30, 10, 30, 90));
  shadow.setColorAt(1, QColor(30, 10, 30, 0));
  p.fillRect(QRectF(0, 0, 58, 60), shadow);
  p.restore();
  Stroke(p, envelope, style::OutlinePen(1.0));

  // Basket: woven wicker with a rim and a little sandbag.
  p.setTransform(hang);
  const QRectF basket(cx - 7, basketTop, 14, 9);
  QPainterPath bp;
  bp.moveTo(basket.topLeft());
  bp.lineTo(basket.topRight());
  bp.lineTo(basket.bottomRight() + QPointF(-1, 0));
  bp.quadTo(QPointF(cx, basket.bottom() + 0.8), basket.bottomLeft() + QPointF(1, 0));
  bp.closeSubpath();
  p.save();
  p.setClipPath(bp);
  Fill(p, bp, light.shaded(s.wicker, basket));
  const QPen weave = ThinPen(WithAlpha(s.wicker.darker(170), 200), 0.55);
  for (int r = 0; r < 3; ++r) {
    const double y = basket.top() + 3.0 + r * 2.4;
    for (int k = 0; k < 6; ++k) {
      const double x = basket.left() + 0.6 + k * 2.4 + (r % 2) * 1.2;
      QPainterPath stitch(QPointF(x, y));
      stitch.quadTo(QPointF(x + 0.6, y + 0.9), QPointF(x + 1.5, y + 0.2));
      Stroke(p, stitch, weave);
    }
  }
  p.restore();
  Stroke(p, bp, style::OutlinePen(0.9));
  QPainterPath rim;
  rim.addRoundedRect(QRectF(cx - 7.8, basketTop - 1.2, 15.6, 2.6), 1.2, 1.2);
  FillOutlined(p, rim, s.wicker.darker(135), style::OutlinePen(0.8));
  QPainterPath bag;
  bag.addEllipse(QPointF(cx + 8.4, basketTop + 4.6), 1.8, 2.3);
  p.setPen(ThinPen(s.rope, 0.6));
  p.drawLine(QPointF(cx + 7.2, basketTop), QPointF(cx + 8.4, basketTop + 2.5));
  FillOutlined(p, bag, light.rounded(style::kSand, bag.boundingRect()), style::OutlinePen(0.7));
  p.end();
  return style::CleanPng(img);
}

// ===========================================================================
// Running deer.

// Cyclic interpolation of the pose table (Catmull-Rom), t in frames.
GallopPose PoseAt(const DeerStyle& s, double t) {
  const int n = int(s.poses.size());
  const double f = std::fmod(t + 10 * n, double(n));
  const int i = int(f);
  const double u = f - i;
  auto P = [&](int k) { return s.poses[size_t((k % n + n) % n)]; };
  auto cr = [&](double GallopPose::*field) {
    const double a = P(i - 1).*field, b = P(i).*field, c = P(i + 1).*field, d = P(i + 2).*field;
    return b + 0.5 * u * (c - a + u * (2 * a - 5 * b + 4 * c - d + u * (3 * (b - c) + d - a)));
  };
  return {cr(&GallopPose::fore),  cr(&GallopPose::foreFold), cr(&GallopPose::hind),    cr(&GallopPose::hindFold),
          cr(&GallopPose::bob),   cr(&GallopPose::pitchDeg), cr(&GallopPose::stretch), cr(&GallopPose::arch)};
}

// A direction at `deg` from straight down, positive towards the deer's front (left).
QPointF Down(double deg) { return {-std::sin(Rad(deg)), std::cos(Rad(deg))}; }

// A point beside the bone from `a` to `b`: `along` of the way down it and
// `out` pixels to its front (negative: behind it).
QPointF Beside(QPointF a, QPointF b, double along, double out) {
  const QPointF d = (b - a) / std::max(1e-6, Length(b - a));
  return a + (b - a) * along + QPointF(-d.y(), d.x()) * out;
}

struct DeerLeg {
  QPainterPath upper;  // shoulder and forearm, or haunch and gaskin: the muscled part
  QPainterPath lower;  // cannon down to the fetlock
  QPainterPath hoof;
};

// One point of the contour of a leg's muscled part: beside its upper (0) or
// lower (1) bone, as Beside() takes it.
struct ContourPoint {
  int bone;
  double along, out;
};

// Shoulder, upper arm and forearm, from above the shoulder round the front
// to the knee and back up behind the elbow.
const ContourPoint kForeContour[] = {{0, -0.6, 0},  {0, 0, 4.2},    {0, 0.75, 3.4},  {1, 0.3, 2.9},
                                     {1, 0.8, 1.9}, {1, 1.05, 1.8}, {1, 1.05, -1.8}, {1, 0.5, -2.2},
                                     {1, 0.05, -2.9}, {0, 1.2, -1.6}, {0, 0.4, -4.4}};
// Haunch and gaskin, from the hip round the stifle to the hock and back up
// over the ham and the buttock.
const ContourPoint kHindContour[] = {{0, -0.3, 1},  {0, 0.2, 4.8},   {0, 0.75, 3.6},  {1, 0.05, 3.0},
                                     {1, 0.5, 2.0}, {1, 1.0, 1.7},   {1, 1.15, -1.2}, {1, 0.6, -2.6},
                                     {1, 0.15, -4.4}, {0, 0.5, -6.0}, {0, 0, -5.0}};

// A leg from its top, middle and lower joints: the muscled part round the
// two bones between them, then the cannon and the hoof.
template <size_t N>
DeerLeg BuildLeg(const std::array<QPointF, 3>& joints, const ContourPoint (&contour)[N], double cannonDeg,
                 double cannonLength, double hoofDeg) {
  std::vector<QPointF> pts;
  for (const ContourPoint& c : contour)
    pts.push_back(Beside(joints[size_t(c.bone)], joints[size_t(c.bone + 1)], c.along, c.out));
  const QPointF fetlock = joints[2] + Down(cannonDeg) * cannonLength;
  return {SmoothPath(pts, true), Limb({joints[2], fetlock}, 3.4, 2.8),
          Limb({fetlock, fetlock + Down(hoofDeg) * 2.4}, 2.8, 3.3)};
}

// The fore leg: the upper arm runs back and down from the point of the
// shoulder to the elbow, the forearm swings from there to the knee, and the
// cannon folds back from the knee as the leg tucks up.
DeerLeg ForeLeg(QPointF shoulder, double swing, double fold) {
  const QPointF elbow = shoulder + Down(swing * 0.5 - 25) * 6;
  const QPointF knee = elbow + Down(swing) * 8.5;
  const double cannonDeg = swing - fold;
  return BuildLeg({shoulder, elbow, knee}, kForeContour, cannonDeg, 6.6,
                  cannonDeg - std::clamp(fold * 0.45 - 18, -22.0, 40.0));
}

// The hind leg's zigzag: the thigh runs forward and down to the stifle, the
// gaskin back and down to the hock, the cannon down to the hoof; folding
// closes the zigzag.
DeerLeg HindLeg(QPointF hip, double swing, double fold) {
  const QPointF stifle = hip + Down(swing + 40 + 20 * fold) * 8;
  const QPointF hock = stifle + Down(swing - 35 - 45 * fold) * 10;
  const double cannonDeg = swing + 8 + 50 * fold;
  return BuildLeg({hip, stifle, hock}, kHindContour, cannonDeg, 8.6, cannonDeg + 18 - 10 * fold);
}

QImage DrawDeer(const DeerStyle& s, int frameNumber) {
  QImage img = style::Canvas(75, 50);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const Light light;
  p.translate(37.5, 25);
  p.scale(s.scale, s.scale);
  p.translate(-37.5, -25);
  const QPen outline = style::OutlinePen(0.85 / s.scale);
  const QPen crease = ThinPen(WithAlpha(style::kOutline, 140), 0.6);
  const double t = frameNumber - 1;
  const GallopPose pose = PoseAt(s, t);
  const GallopPose farPose = PoseAt(s, t - s.farLag);

  QTransform place;
  place.translate(s.origin.x(), s.origin.y() - pose.bob);
  place.rotate(-pose.pitchDeg);
  // The trunk lengthens and shortens with the stride and its middle rises as the back arches.
  auto bend = [&](QPointF q) {
    return QPointF(q.x() * (1 + 0.07 * pose.stretch), q.y() - pose.arch * 3.4 * std::cos(kPi * q.x() / 38));
  };
  auto at = [&](QPointF q) { return place.map(bend(q)); };
  auto curve = [&](std::vector<QPointF> pts) {
    for (QPointF& q : pts) q = at(q);
    return SmoothPath(pts, true);
  };
  const QRectF frame(0, 0, 75, 50);
  QPainterPath outside;
  outside.addRect(frame.adjusted(-5, -5, 5, 5));

  // Far legs, darker, behind everything.
  const QColor farCoat = s.coat.darker(135);
  const DeerLeg farFore = ForeLeg(at(s.shoulder + s.farOffset), farPose.fore, farPose.foreFold);
  const DeerLeg farHind = HindLeg(at(s.hip + s.farOffset), farPose.hind, farPose.hindFold);
  for (const DeerLeg* leg : {&farHind, &farFore}) {
    const QPainterPath shape = leg->upper.united(leg->lower);
    FillOutlined(p, shape, light.shaded(farCoat, shape.boundingRect()), outline);
    FillOutlined(p, leg->hoof, s.hoof.darker(120), outline);
  }

  // Head and neck placement: the head nods down as the fore legs take the weight.
  const double nod = 3 * std::sin(kTau * (t - 1.5) / 9);
  QTransform head;
  head.translate(at(s.headAt).x(), at(s.headAt).y());
  head.rotate(-s.headTiltDeg - pose.pitchDeg * 0.5 + nod);
  // Head coordinates: skull middle at 0, the muzzle towards -x.
  auto skull = [&](std::vector<QPointF> pts) {
    for (QPointF& q : pts) q = head.map(q);
    return SmoothPath(pts, true);
  };

  // An antler grows from the crown upright, whatever the head's tilt: a beam
  // that sweeps up and back with a brow tine forwards and two tines up.
  auto antler = [&](QPointF crown, QPointF shift, const QColor& colour) {
    const QPointF base = head.map(crown) + shift;
    auto m = [&](double x, double y) { return base + QPointF(x, y); };
    QPainterPath beam(m(0, 0));
    beam.cubicTo(m(0.6, -3.6), m(2.8, -7.0), m(6.4, -7.4));
    beam.quadTo(m(7.4, -7.6), m(7.8, -9.0));    // the tip turns up
    beam.moveTo(m(0.3, -2.0));
    beam.quadTo(m(-1.4, -2.4), m(-2.8, -3.8));  // brow tine, forwards
    beam.moveTo(m(2.4, -5.8));
    beam.quadTo(m(1.8, -7.4), m(2.0, -9.2));    // a tine straight up
    Stroke(p, beam, ThinPen(style::kOutline, 2.4));
    Stroke(p, beam, ThinPen(colour, 1.1));
  };
  // Far antler and ear behind the head.
  antler(QPointF(0.8, -4.2), QPointF(-1.8, 0.8), s.antler.darker(130));
  const QPainterPath farEar = skull({{3.4, -2.4}, {7.0, -4.6}, {10.4, -4.8}, {7.8, -1.8}});
  FillOutlined(p, farEar, s.saddle, outline);

  // Tail: a short white flag raised in flight, dark on top.
  const QPointF tailBase = at({17, -5.5});
  const double flick = 0.8 * std::sin(kTau * t / 9);
  const QPainterPath tail =
      Limb({tailBase, tailBase + QPointF(2.6, -2.6 + flick), tailBase + QPointF(3.4, -4.6 + flick)}, 3.6, 2.2);
  FillOutlined(p, tail, s.rump, outline);
  Fill(p, Limb({tailBase + QPointF(1.0, -1.6), tailBase + QPointF(2.8, -4.4 + flick)}, 1.6, 1.4), s.saddle.darker(120));

  // Trunk, neck and head as one silhouette.
  const QPainterPath trunk = curve({{-11, -7.4}, {-2, -6.8}, {7, -7}, {13, -7.4}, {17, -5.2}, {18.6, -1},
                                    {17.4, 3.4}, {13, 5.8}, {7, 5}, {0, 6.6}, {-9, 8.2}, {-15, 5.2}, {-17.4, -0.4},
                                    {-15, -5.4}});
  const QPointF poll = head.map(QPointF(3.6, -3.4)), throat = head.map(QPointF(4.4, 1.8));
  const QPainterPath neck = SmoothPath({at({-10, -7.2}), (at({-11, -8}) + poll) / 2 + QPointF(0.6, -0.4), poll,
                                        throat, (at({-17, 1}) + throat) / 2 + QPointF(-0.3, 0.6), at({-17, 1}),
                                        at({-12.5, -2})},
                                       true);
  const QPainterPath skullPath = skull({{3.6, -3.6}, {-1, -4.4}, {-5.6, -2.8}, {-9.2, -0.8}, {-10.8, 1.0},
                                        {-10.4, 2.9}, {-8.2, 3.7}, {-3, 3.9}, {2.2, 3.4}, {4.6, 0.6}});
  const QPainterPath silhouette = trunk.united(neck).united(skullPath);
  const QRectF box = silhouette.boundingRect();
  const QLinearGradient body =
      light.vertical(s.coat, QRectF(box.left(), box.top(), box.width(), box.height() + 4), 122, 125);
  p.save();
  p.setClipPath(silhouette);
  Fill(p, silhouette, body);
  // Darker saddle along the back and neck top.
  Fill(p, curve({{-12, -10}, {0, -9.5}, {13, -10}, {19, -6}, {12.5, -4.6}, {0, -4.4}, {-11, -4.2}}),
       WithAlpha(s.saddle, 150));
  // Cream belly and throat, white rump patch.
  Fill(p, curve({{-13, 6}, {-4, 5.6}, {7, 3.6}, {13, 5}, {13, 10}, {-13, 11}}), s.belly);
  Fill(p, SmoothPath({head.map(QPointF(-6, 3.0)), head.map(QPointF(2, 2.6)), throat,
                      (at({-17, 1}) + throat) / 2, at({-16.5, 3}), (at({-16, 1}) + throat) / 2 + QPointF(1.5, -1.5)},
                     true),
       WithAlpha(s.belly, 220));
  Fill(p, curve({{14.5, -5}, {19, -3}, {19, 3}, {16, 5}, {14, 0}}), s.rump);
  // Dark muzzle.
  Fill(p, skull({{-7.6, -1.6}, {-11.2, 0.6}, {-11, 3.4}, {-8.2, 4.2}, {-7.2, 1.2}}), s.muzzle);
  p.restore();
  Stroke(p, silhouette, outline);

  // Near legs over the trunk, each with its own outline below it, so legs
  // that cross stay apart; on the trunk the coat runs on unbroken and only a
  // crease marks the haunch and the elbow.
  const DeerLeg hind = HindLeg(at(s.hip), pose.hind, pose.hindFold);
  const DeerLeg fore = ForeLeg(at(s.shoulder), pose.fore, pose.foreFold);
  const QPainterPath below = outside.subtracted(trunk);
  for (const DeerLeg* leg : {&hind, &fore}) {
    const QPainterPath shape = leg->upper.united(leg->lower);
    Fill(p, leg->lower, light.shaded(s.coat.lighter(104), leg->lower.boundingRect()));
    // The back of the leg below the knee or hock is paler.
    p.save();
    p.setClipPath(leg->lower);
    Fill(p, leg->lower.translated(1.1, 0.3), WithAlpha(s.belly, 120));
    p.restore();
    Fill(p, leg->upper, body);
    p.save();
    p.setClipPath(below);
    Stroke(p, shape, outline);
    p.setClipPath(trunk);
    Stroke(p, leg->upper, crease);
    p.restore();
    FillOutlined(p, leg->hoof, s.hoof, outline);
  }

  // Near ear, antler, eye and nose.
  const QPainterPath ear = skull({{2.2, -2.8}, {5.8, -5.6}, {9.8, -6.2}, {7.6, -2.6}, {4.2, -0.8}});
  FillOutlined(p, ear, light.shaded(s.coat, ear.boundingRect()), outline);
  Fill(p, skull({{3.8, -2.8}, {6.2, -4.8}, {8.6, -5.4}, {6.6, -3.2}}), s.innerEar);
  antler(QPointF(0.8, -4.2), QPointF(0, 0), s.antler);
  const QPointF eye = head.map(QPointF(-1.6, -1.2));
  p.setPen(Qt::NoPen);
  p.setBrush(s.belly);
  p.drawEllipse(eye, 2.0, 1.9);
  p.setBrush(style::kOutline);
  p.drawEllipse(eye, 1.45, 1.45);
  p.setBrush(style::kHighlight);
  p.drawEllipse(eye + QPointF(-0.45, -0.5), 0.5, 0.5);
  p.setBrush(s.nose);
  p.drawEllipse(head.map(QPointF(-10.2, 1.0)), 1.2, 1.0);
  p.end();
  return style::CleanPng(img);
}

// ===========================================================================
// Duck.

// An open wing: from the shoulder along `deg` (0 back, 90 up), feathers fanned.
void DrawDuckWing(QPainter& p, const DuckStyle& s, const Light& light, QPointF shoulder, double deg, bool near,
                  double pen) {
  const double L = s.wingLength * (near ? 1.0 : 0.9);
  QTransform w;
  w.translate(shoulder.x(), shoulder.y());
  w.rotateRadians(std::atan2(-std::sin(Rad(deg)), -std::cos(Rad(deg))));
  w.scale(1, -1);  // leading edge towards the duck's front and top
  auto map = [&](std::vector<QPointF> pts) {
    for (QPointF& q : pts) q = w.map(q);
    return pts;
  };
  // Leading edge (y < 0) from the shoulder to the tip, then the fanned primaries
  // and the secondaries back to the body.
  std::vector<QPointF> outline = {{-2, -4}, {L * 0.3, -7.5}, {L * 0.62, -7}, {L * 0.9, -4}, {L, -0.5}};
  for (int i = 0; i < 5; ++i) {
    const double x = L * (0.97 - 0.085 * i), y = 1.5 + i * 2.3;
    outline.push_back({x, y});
    outline.push_back({x - 4.5, y - 0.6});
  }
  outline.insert(outline.end(), {{L * 0.45, 10.5}, {L * 0.25, 11.0}, {L * 0.08, 9.0}, {-2, 5}});
  const QPainterPath wing = SmoothPath(map(outline), true);
  const QColor tone = near ? s.wing : s.wing.darker(125);
  p.save();
  p.setClipPath(wing);
  Fill(p, wing, light.shaded(tone, wing.boundingRect(), 125, 130));
  // Primaries darker; the blue speculum with white bars on the secondaries.
  Fill(p, SmoothPath(map({{L * 0.58, -9}, {L * 1.1, -6}, {L * 1.1, 14}, {L * 0.52, 14}}), true),
       near ? s.primaries : s.primaries.darker(125));
  const QPainterPath speculumPath = SmoothPath(map({{L * 0.12, 6.0}, {L * 0.5, 5.2}, {L * 0.52, 9.0}, {L * 0.12, 10.0}}), true);
  Fill(p, speculumPath, near ? s.speculum : s.speculum.darker(130));
  Stroke(p, speculumPath, ThinPen(s.tailWhite, 1.0));
  const QPen feather = ThinPen(WithAlpha(style::kOutline, 120), 0.6);
  for (int i = 0; i < 4; ++i) {
    const double x = L * (0.93 - 0.085 * i);
    QPainterPath f(w.map(QPointF(x - 10, -2.5)));
    f.quadTo(w.map(QPointF(x - 5.5, 0)), w.map(QPointF(x - 4.5, 1.8 + i * 2.3)));
    Stroke(p, f, feather);
  }
  // Soft covert line along the arm.
  QPainterPath coverts(w.map(QPointF(0, 0)));
  coverts.quadTo(w.map(QPointF(L * 0.3, -1.5)), w.map(QPointF(L * 0.55, 0.5)));
  Stroke(p, coverts, feather);
  p.restore();
  Stroke(p, wing, style::OutlinePen(pen));
}

QImage DrawDuck(const DuckStyle& s, int frameNumber) {
  QImage img = style::Canvas(96, 120);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const Light light;
  const int step = (frameNumber - 4 + 14) % 14;
  const DuckPose& pose = s.poses[size_t(step)];
  const double wy = s.waterline;
  const double pen = 1.25;
  const QPen outline = style::OutlinePen(pen);
  const bool open = pose.wingDeg > -90;

  // Rearing: the body tips up about its tail and lifts out of the water.
  QTransform body;
  const QPointF pivot(14, 88);
  body.translate(pivot.x() + 5 * pose.rear, pivot.y() - 7 * pose.rear);
  body.rotateRadians(-Rad(30) * pose.rear);
  body.translate(-pivot.x(), -pivot.y());
  {
    // However high it rears, the hull stays in the water.
    QPainterPath hullOnly;
    hullOnly.addEllipse(s.hull);
    const double low = body.map(hullOnly).boundingRect().bottom();
    if (low < wy + s.minDraught) body = body * QTransform::fromTranslate(0, wy + s.minDraught - low);
  }
  auto mapped = [&](std::vector<QPointF> pts) {
    for (QPointF& q : pts) q = body.map(q);
    return pts;
  };

  // Ripple rings, back half behind the duck; they breathe over the cycle.
  const double ring = 0.5 + 0.5 * std::sin(kTau * step / 14.0);
  const QRectF inner(QPointF(10 - 1.5 * ring, wy - 5.5 - 0.4 * ring), QPointF(84 + 1.5 * ring, wy + 5.5 + 0.4 * ring));
  const QRectF outer = inner.adjusted(-4 - 1.5 * ring, -2.5, 4 + 1.5 * ring, 2.5);
  auto rings = [&](bool front) {
    const int start = front ? 180 * 16 : 0;
    p.setBrush(Qt::NoBrush);
    p.setPen(ThinPen(s.water, 1.8));
    // The outer ring is broken into arcs, like a ripple running out.
    for (int a = 0; a < 3; ++a) p.drawArc(outer, start + (14 + a * 56) * 16, 38 * 16);
    p.setPen(ThinPen(s.foam, 2.4));
    p.drawArc(inner, start, 180 * 16);
  };
  rings(false);
  // Splash drops thrown up by the wings, on both sides of the hull.
  auto splash = [&] {
    style::Noise n(uint32_t(900 + frameNumber));
    const int drops = int(12 * pose.splash);
    for (int i = 0; i < drops; ++i) {
      const double x = i % 2 ? n.range(s.hull.right() - 6, 93) : n.range(3, s.hull.left() + 8);
      const double h = n.range(3, 20) * pose.splash, r = n.range(1.1, 2.1);
      p.setPen(ThinPen(s.dropEdge, 0.8));
      p.setBrush(s.foam);
      p.drawEllipse(QPointF(x, wy - 2 - h), r, r * 1.2);
    }
  };

  const QPointF shoulder = body.map(QPointF(56, 78));
  if (open) DrawDuckWing(p, s, light, shoulder + QPointF(4, -3), pose.wingDeg + 20, false, pen);

  // Head placement and the neck that reaches it.
  const QPointF neckBase = body.map(QPointF(65, 80));
  const QPointF headC = s.headRest + pose.head + (neckBase - QPointF(65, 80));
  const QPointF neckMid = (neckBase + headC) / 2 + QPointF(-2.5 - pose.head.x() * 0.12, 1.5);
  const QPainterPath neck = Limb({neckBase, neckMid, headC + QPointF(0, 3)}, 18, 13);

  // Body and neck as one silhouette, cut at the waterline.
  p.save();
  p.setClipRect(QRectF(0, 0, 96, wy + 0.5));
  // A plump oval hull with the tail tipped up at the back.
  QPainterPath hull;
  hull.addEllipse(s.hull);
  const QPainterPath tailWedge =
      SmoothPath({{24, 72}, {12, 71}, {5 + pose.tail, 69}, {8 + pose.tail * 0.5, 76}, {14, 84}, {24, 84}}, true);
  const QPainterPath bodyPath = body.map(hull.united(tailWedge));
  const QPainterPath silhouette = bodyPath.united(neck);
  p.save();
  p.setClipPath(silhouette, Qt::IntersectClip);
  Fill(p, silhouette, light.vertical(s.flank, bodyPath.boundingRect(), 112, 125));
  // Brown back, chestnut breast, black rump and white tail, pale belly when rearing.
  Fill(p, SmoothPath(mapped({{12, 74}, {30, 67}, {50, 65.5}, {66, 70}, {52, 73.5}, {30, 75}, {14, 79}}), true),
       light.shaded(s.back, QRectF(12, 66, 56, 14)));
  Fill(p, SmoothPath(mapped({{10, 76}, {14, 71}, {21, 70.5}, {21, 76}, {15, 81}}), true), s.rump);
  Fill(p, SmoothPath(mapped({{3, 70}, {8, 68.5}, {12, 73}, {11, 79}, {6, 76}}), true), s.tailWhite);
  Fill(p, SmoothPath(mapped({{16, 101}, {44, 104}, {76, 100}, {80, 116}, {16, 116}}), true), WithAlpha(s.belly, 150));
  // Neck: chestnut breast up to the white collar, glossy green above it.
  const QPointF neckDir = (headC - neckBase) / Length(headC - neckBase);
  const QPointF collar = neckBase + neckDir * 10.5;
  const QPointF across(-neckDir.y(), neckDir.x());
  Fill(p, neck, light.shaded(s.head, neck.boundingRect()));
  Fill(p, SmoothPath(mapped({{60, 68}, {72, 72}, {82, 86}, {82, 102}, {70, 104}, {64, 94}, {60, 80}}), true),
       light.rounded(s.breast, QRectF(body.map(QPointF(58, 72)), QSizeF(24, 30))));
  p.save();
  p.setClipPath(neck, Qt::IntersectClip);
  Fill(p, Polygon({collar + across * 12, collar - across * 12, collar - across * 12 - neckDir * 20,
                   collar + across * 12 - neckDir * 20}),
       light.rounded(s.breast, QRectF(neckBase - QPointF(10, 6), QSizeF(20, 22))));
  p.setPen(ThinPen(s.collar, 2.8));
  p.drawLine(collar + across * 12, collar - across * 12);
  p.restore();
  // Fine grey vermiculation on the flank.
  const QPen fine = ThinPen(WithAlpha(style::kOutline, 45), 0.5);
  for (int i = 0; i < 4; ++i) {
    QPainterPath line(body.map(QPointF(28 + i * 8, 94)));
    line.quadTo(body.map(QPointF(31.5 + i * 8, 96.5)), body.map(QPointF(35 + i * 8, 95)));
    Stroke(p, line, fine);
  }
  p.restore();
  Stroke(p, silhouette, outline);
  // The drake's black tail curl.
  const QPointF curlBase = body.map(QPointF(16, 72));
  QPainterPath curl(curlBase);
  curl.cubicTo(curlBase + QPointF(-1, -6), curlBase + QPointF(5, -8), curlBase + QPointF(4.5, -4.5));
  Stroke(p, curl, ThinPen(style::kOutline, 3.4));
  Stroke(p, curl, ThinPen(s.rump.lighter(150), 1.6));
  p.restore();

  // Folded wing along the side.
  if (!open) {
    const QPainterPath fold = SmoothPath(
        mapped({{64, 75}, {52, 70.5}, {34, 70.5}, {20, 72.5}, {8, 72.5}, {20, 79}, {34, 86}, {48, 88}, {59, 86},
                {65, 81}}),
        true);
    p.save();
    p.setClipPath(fold);
    Fill(p, fold, light.shaded(s.wing, fold.boundingRect(), 125, 125));
    Fill(p, SmoothPath(mapped({{30, 69}, {4, 70}, {4, 86}, {26, 86}, {24, 78}}), true), s.primaries);
    const QPainterPath speculumPath = SmoothPath(mapped({{42, 80.5}, {28, 78.5}, {26, 83.5}, {42, 86.5}}), true);
    Fill(p, speculumPath, s.speculum);
    Stroke(p, speculumPath, ThinPen(s.tailWhite, 1.0));
    const QPen feather = ThinPen(WithAlpha(style::kOutline, 120), 0.6);
    for (int i = 0; i < 3; ++i) {
      QPainterPath f(body.map(QPointF(52 - i * 8, 76)));
      f.quadTo(body.map(QPointF(48 - i * 8, 80)), body.map(QPointF(41 - i * 8, 81)));
      Stroke(p, f, feather);
    }
    p.restore();
    // A lighter line than the silhouette's: the wing lies on the body.
    Stroke(p, fold, style::OutlinePen(pen * 0.7));
  }

  // Head: a rounded green ball; bill and eyes placed by the head's yaw.
  const double yaw = Rad(pose.yawDeg), pitch = Rad(pose.pitchDeg);
  QPainterPath headPath;
  headPath.addEllipse(headC, 11.5, 10.5);
  const double facing = std::cos(yaw), towards = std::sin(yaw);
  const QPointF billDir0(std::cos(pitch) * facing, std::sin(pitch));
  const QPointF dir = billDir0 / std::max(1e-6, Length(billDir0));
  const double billLen = 14.5 * std::max(0.32, Length(billDir0) * (0.3 + 0.7 * std::fabs(facing)));
  const QPointF billRoot = headC + QPointF(7.0 * facing, 3.6 + 3.0 * std::sin(pitch));
  const QPointF side(-dir.y(), dir.x());
  const QPointF tip = billRoot + dir * billLen;
  const double billW = 3.9 + 2.4 * std::fabs(towards);
  const QPainterPath bill = SmoothPath(
      {billRoot - side * billW - dir * 2.5, billRoot + dir * billLen * 0.55 - side * billW * 0.85,
       tip - side * billW * 0.5, tip + dir * 0.8, tip + side * billW * 0.55,
       billRoot + dir * billLen * 0.5 + side * billW * 0.75, billRoot + side * billW - dir * 2.5},
      true);
  auto drawBill = [&] {
    p.save();
    p.setClipPath(bill);
    Fill(p, bill, light.shaded(s.bill, bill.boundingRect(), 120, 125));
    p.setPen(Qt::NoPen);
    p.setBrush(s.billNail);
    p.drawEllipse(tip - dir * 0.7, 1.7, 1.7);
    p.restore();
    Stroke(p, bill, outline);
  };
  // Looking back over the tail, the bill is behind the head.
  const bool billBehind = pose.yawDeg > 120 && pose.pitchDeg < 30;
  if (billBehind) drawBill();
  p.save();
  p.setClipPath(headPath);
  Fill(p, headPath, light.rounded(s.head, headPath.boundingRect()));
  QRadialGradient gloss(headC + QPointF(-3, -4), 6.5);
  gloss.setColorAt(0, WithAlpha(s.headGloss, 210));
  gloss.setColorAt(1, WithAlpha(s.headGloss, 0));
  p.fillRect(headPath.boundingRect(), gloss);
  p.restore();
  Stroke(p, headPath, outline);
  if (!billBehind) drawBill();
  // Eyes sit at ±70° from the bill on the head's sphere; draw those facing us.
  for (int e = -1; e <= 1; e += 2) {
    const double a = yaw + e * Rad(70);
    const double depth = std::sin(a);
    if (depth < -0.15) continue;
    const QPointF eye = headC + QPointF(6.8 * std::cos(a), -2.6 + 1.5 * std::sin(pitch));
    const double rx = 1.5 * (0.5 + 0.5 * std::max(0.0, depth)) + 0.4;
    p.setPen(Qt::NoPen);
    p.setBrush(style::kOutline);
    p.drawEllipse(eye, rx, 2.0);
    p.setBrush(style::kHighlight);
    p.drawEllipse(eye + QPointF(-0.5, -0.7), 0.65, 0.65);
  }

  if (open) DrawDuckWing(p, s, light, shoulder, pose.wingDeg, true, pen);

  // Front half of the ripple over the body, then the drops in front of it.
  rings(true);
  splash();
  p.end();
  return style::HardEdges(img);
}

}  // namespace

void RegisterSkyArt(ArtTable& t) {
  static const GullStyle gull;
  t.pictures["GPtiz3"] = [](const ManifestEntry& e) { return One(DrawGull(gull, e.frameNumber, 60, false, false)); };
  t.pictures["GPtiz4"] = [](const ManifestEntry& e) { return One(DrawGull(gull, e.frameNumber, 60, true, false)); };
  t.pictures["GPtiz1"] = [](const ManifestEntry& e) { return One(DrawGull(gull, e.frameNumber, 180, false, true)); };
  t.pictures["GPtiz2"] = [](const ManifestEntry& e) { return One(DrawGull(gull, e.frameNumber, 180, true, true)); };
  t.pictures["GBall1"] = [](const ManifestEntry& e) { return One(DrawBalloon(BalloonStyle{}, e.frameNumber)); };
  t.pictures["GAnti1"] = [](const ManifestEntry& e) { return One(DrawDeer(DeerStyle{}, e.frameNumber)); };
  t.pictures["GDuck1"] = [](const ManifestEntry& e) { return One(DrawDuck(DuckStyle{}, e.frameNumber)); };
}

}  // namespace vellory::assets
