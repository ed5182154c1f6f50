// Explosion, cartridges, digits, shooter figures, titles, menu icons, logo, intro sprites, cursor.
//
// Each picture has one drawing routine with a small style struct next to it;
// the registration at the end only wires resources to routines.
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
// Every picture's look in one place: colours, proportions and timing. The
// drawing routines further down take these and nothing else.

// The hit effect in three acts: a star-shaped white-hot flash that fills most
// of the frame while sparks fly to its edges, a billowing fireball that cools
// from yellow through orange to red, and soft smoke puffs that rise, drift,
// break apart and are gone before the last frame. A GIF keeps only on/off
// transparency, so every shape is solid, shaded in a few flat tones, and
// fades by shrinking and breaking up rather than by alpha.
struct ExplosionStyle {
  QPointF centre{32, 33};
  double fireRadius = 27;   // the grown fireball's mean radius
  double growFrames = 1.7;  // how quickly it gets there
  int spikes = 11;          // star points of the flash
  double burnOut = 14;      // the last flame is gone by this frame
  double rim = 1.1;         // the flame's dark edge while it is young
  int sparks = 13;
  int puffs = 11;
  double smokeRise = 0.4;   // pixels per frame
  double smokeGone = 29;    // the last puff has shrunk away by this frame
  QColor white{255, 254, 236}, yellow{255, 226, 76}, orange{255, 148, 34}, red{228, 70, 28}, deep{138, 34, 20};
  QColor soot{96, 84, 80}, glow{196, 96, 50};
  QColor smokeShade{132, 126, 124}, smokeMid{168, 163, 158}, smokeLight{198, 194, 187};
  uint32_t seed = 29;
};

// One upright rifle cartridge, drawn in a 20 x 100 model: pointed bullet,
// brass neck, shoulder, body, extractor groove and the rim at the base.
struct CartridgeStyle {
  QColor tip;
  QColor brass = style::kBrass;
  double rim = 1.0;         // outline width in model pixels
  double caseHalf = 6.8;    // half the body diameter
  double neckHalf = 4.9;
  double tipTop = 3.5, mouth = 30, shoulderTop = 39, shoulderBottom = 46, grooveTop = 88, rimTop = 91, base = 97.5;
};

// Tip colours by cartridge kind: Ordinary, Teflon, Penetrating, Super.
const QColor kCartridgeTips[] = {style::kTipBronze, style::kTipViolet, style::kTipGreen, style::kTipBlue};

// The intro sprites: two cartridges crossed like swords.
struct CrossedCartridgesStyle {
  double angle = 38;    // each cartridge's lean from upright, degrees
  double scale = 0.63;  // of the 20 x 100 model
};

// Chunky glossy digits: dark outline, a vertical three-colour gradient, a
// white sheen on the upper half and a soft drop shadow for busy backgrounds.
struct DigitStyle {
  QColor top, middle, bottom;
  QColor outline = QColor(20, 26, 44);
  double height = 30;  // digit height in pixels
  double rim = 2.2;    // outline width outside the glyph
  double fatten = 1.4; // extra weight added round the font's strokes
};

const DigitStyle kScoreDigits{.top = {176, 255, 236}, .middle = {28, 200, 186}, .bottom = {18, 84, 176}};
const DigitStyle kTimeDigits{.top = {255, 246, 130}, .middle = {255, 166, 36}, .bottom = {214, 36, 28}};

// ---- the menu's shooter figures

enum class HatKind { Tyrolean, FurCap, Deerstalker };
enum class GunKind { Rifle, DoubleBarrel, BreakAction };
enum class Whiskers { Moustache, Beard, Clean };
enum class Eyes { Open, LookUp, Squint, Shut, Happy, Wink };
enum class Mouth { Smile, Grin, Tight, Oh };

// Who a figure is: build, clothes, face and gun.
struct HunterLook {
  HatKind hat;
  GunKind gun;
  Whiskers whiskers;
  bool facingLeft = false;  // drawn facing right, mirrored when true
  double feetX = 170;       // ground point between the boots, before mirroring
  double groundY = 334;
  double legLength = 100, torsoLength = 86, torsoWidth = 60, belly = 0, headRadius = 35, armLength = 45;
  double bootHeight = 38;
  QColor skin{248, 204, 166}, nose{238, 150, 124}, hair{104, 66, 40};
  QColor hatColour{}, hatBand{}, accent{};  // accent: feather, fur, cap check lines
  QColor jacket{}, sleeves{}, trousers{}, socks{}, boots{92, 58, 36}, scarf{};
  bool plaid = false, breeches = false, vestStripe = false, belt = false, freckles = false;
  QColor mound{96, 150, 58};
};

// One frame of a figure's run.
struct HunterPose {
  int delay = 10;           // 1/100 s
  double gunAngle = 60;     // degrees above forward
  bool shouldered = false;  // the butt at the shoulder; otherwise `grip` places the gun
  QPointF grip{12, 52};     // trigger hand, from the near shoulder
  double lean = 0;          // upper body leans back, degrees
  double headTilt = 0;      // degrees up
  double hatLift = 0;       // the hat jumps at the shot
  Eyes eyes = Eyes::Open;
  Mouth mouth = Mouth::Smile;
  bool flash = false;       // muzzle flash (the frame of the shot)
  double smoke = -1;        // age in frames of the shot's smoke, < 0 none
  double breakOpen = 0;     // break action: barrels dropped, degrees
  bool loading = false;     // the support hand pushes a shell into the breech
  double shells = -1;       // age of the spent shells flying out, < 0 none
};

// The guns' proportions, in the gun's own frame (origin at the trigger hand).
struct GunShape {
  double butt, forehand, muzzle, barrelY;
  QPointF hinge;
};

GunShape ShapeOf(GunKind g) {
  switch (g) {
    case GunKind::Rifle: return {-48, 44, 108, -5.5, {}};
    case GunKind::DoubleBarrel: return {-46, 42, 100, -5.5, {}};
    case GunKind::BreakAction: return {-46, 40, 100, -5.5, {14, 3}};
  }
  return {};
}

// The tall one on the left: green loden, a feathered hat, a scoped rifle.
HunterLook TyroleanLook() {
  HunterLook k{.hat = HatKind::Tyrolean, .gun = GunKind::Rifle, .whiskers = Whiskers::Moustache};
  k.facingLeft = true;
  k.feetX = 132;
  k.legLength = 100; k.torsoLength = 86; k.torsoWidth = 54; k.headRadius = 34; k.bootHeight = 27;
  k.hair = QColor(110, 68, 38);
  k.hatColour = QColor(62, 104, 58); k.hatBand = QColor(120, 70, 40); k.accent = QColor(222, 64, 44);
  k.jacket = QColor(84, 128, 70); k.sleeves = QColor(84, 128, 70); k.trousers = QColor(128, 88, 52);
  k.socks = QColor(232, 222, 196); k.scarf = QColor(226, 186, 60);
  k.breeches = true; k.belt = true;
  return k;
}

// The stout one on the right: red check jacket, fur cap, grey beard, double gun.
HunterLook StoutLook() {
  HunterLook k{.hat = HatKind::FurCap, .gun = GunKind::DoubleBarrel, .whiskers = Whiskers::Beard};
  k.feetX = 142;
  k.legLength = 90; k.torsoLength = 90; k.torsoWidth = 74; k.belly = 20; k.headRadius = 36; k.armLength = 45;
  k.hair = QColor(196, 196, 200); k.nose = QColor(236, 128, 112);
  k.hatColour = QColor(92, 62, 44); k.accent = QColor(200, 164, 112);
  k.jacket = QColor(200, 46, 38); k.sleeves = QColor(196, 44, 36); k.trousers = QColor(58, 80, 130);
  k.boots = QColor(70, 52, 42); k.scarf = QColor(60, 92, 160);
  k.plaid = true;
  return k;
}

// The young one in the middle: hunting vest, check cap, freckles, a single-barrel break gun.
HunterLook YoungLook() {
  HunterLook k{.hat = HatKind::Deerstalker, .gun = GunKind::BreakAction, .whiskers = Whiskers::Clean};
  k.feetX = 92;
  k.legLength = 98; k.torsoLength = 82; k.torsoWidth = 54; k.headRadius = 35;
  k.hair = QColor(200, 104, 44);
  k.hatColour = QColor(186, 150, 96); k.accent = QColor(120, 80, 50);
  k.jacket = QColor(236, 128, 30); k.sleeves = QColor(108, 124, 70); k.trousers = QColor(176, 150, 104);
  k.boots = QColor(100, 64, 40); k.scarf = QColor(206, 50, 44);
  k.vestStripe = true; k.freckles = true;
  k.mound = QColor(104, 156, 60);
  return k;
}

// Each run: raise, aim, fire on frame 4 (or reload on frame 2), lower, rest.
std::vector<HunterPose> TyroleanRun() {
  std::vector<HunterPose> f(12);
  f[0] = {.delay = 40};
  f[1] = {.delay = 12, .gunAngle = 48, .grip = {24, 30}, .headTilt = 6};
  f[2] = {.delay = 14, .gunAngle = 33, .shouldered = true, .lean = 3, .headTilt = 12, .eyes = Eyes::Squint, .mouth = Mouth::Tight};
  f[3] = {.delay = 45, .gunAngle = 35, .shouldered = true, .lean = 3, .headTilt = 14, .eyes = Eyes::Squint, .mouth = Mouth::Tight};
  f[4] = {.delay = 8, .gunAngle = 39, .shouldered = true, .lean = 8, .headTilt = 16, .hatLift = 12, .eyes = Eyes::Shut, .mouth = Mouth::Oh, .flash = true};
  f[5] = {.delay = 10, .gunAngle = 38, .shouldered = true, .lean = 6, .headTilt = 16, .hatLift = 5, .eyes = Eyes::Shut, .mouth = Mouth::Oh, .smoke = 0};
  f[6] = {.delay = 14, .gunAngle = 36, .shouldered = true, .lean = 3, .headTilt = 18, .eyes = Eyes::LookUp, .mouth = Mouth::Oh, .smoke = 1};
  f[7] = {.delay = 14, .gunAngle = 46, .grip = {30, 22}, .headTilt = 18, .eyes = Eyes::LookUp, .smoke = 2};
  f[8] = {.delay = 18, .gunAngle = 55, .grip = {22, 36}, .headTilt = 10, .eyes = Eyes::Happy, .mouth = Mouth::Grin, .smoke = 3};
  f[9] = {.delay = 30, .gunAngle = 60, .grip = {15, 48}, .headTilt = 4, .eyes = Eyes::Happy, .mouth = Mouth::Grin, .smoke = 4};
  f[10] = {.delay = 20, .gunAngle = 62, .grip = {13, 51}, .eyes = Eyes::Open, .mouth = Mouth::Grin, .smoke = 5};
  f[11] = {.delay = 10};
  return f;
}

std::vector<HunterPose> StoutRun() {
  std::vector<HunterPose> f(12);
  const QPointF rest{8, 62};
  f[0] = {.delay = 40, .gunAngle = 34, .grip = rest};
  f[1] = {.delay = 22, .gunAngle = 36, .grip = rest, .headTilt = 16, .eyes = Eyes::LookUp, .mouth = Mouth::Oh};
  f[2] = {.delay = 14, .gunAngle = 31, .shouldered = true, .lean = 2, .headTilt = 10, .eyes = Eyes::Squint, .mouth = Mouth::Tight};
  f[3] = {.delay = 40, .gunAngle = 33, .shouldered = true, .lean = 2, .headTilt = 11, .eyes = Eyes::Squint, .mouth = Mouth::Tight};
  f[4] = {.delay = 8, .gunAngle = 37, .shouldered = true, .lean = 8, .headTilt = 13, .hatLift = 14, .eyes = Eyes::Shut, .mouth = Mouth::Oh, .flash = true};
  f[5] = {.delay = 10, .gunAngle = 36, .shouldered = true, .lean = 6, .headTilt = 13, .hatLift = 6, .eyes = Eyes::Shut, .mouth = Mouth::Oh, .smoke = 0};
  f[6] = {.delay = 14, .gunAngle = 35, .shouldered = true, .lean = 3, .headTilt = 14, .eyes = Eyes::LookUp, .smoke = 1};
  f[7] = {.delay = 14, .gunAngle = 36, .grip = {20, 40}, .headTilt = 12, .eyes = Eyes::LookUp, .smoke = 2};
  f[8] = {.delay = 20, .gunAngle = 35, .grip = {12, 55}, .headTilt = 6, .eyes = Eyes::Happy, .mouth = Mouth::Grin, .smoke = 3};
  f[9] = {.delay = 25, .gunAngle = 34, .grip = rest, .eyes = Eyes::Happy, .mouth = Mouth::Grin, .smoke = 4};
  f[10] = {.delay = 15, .gunAngle = 34, .grip = rest, .mouth = Mouth::Grin, .smoke = 5};
  f[11] = {.delay = 10, .gunAngle = 34, .grip = rest};
  return f;
}

std::vector<HunterPose> YoungRun() {
  std::vector<HunterPose> f(10);
  f[0] = {.delay = 30};
  f[1] = {.delay = 15, .gunAngle = 8, .grip = {20, 58}, .headTilt = -12, .mouth = Mouth::Tight, .breakOpen = 45, .shells = 0};
  f[2] = {.delay = 20, .gunAngle = 8, .grip = {20, 58}, .headTilt = -14, .mouth = Mouth::Tight, .breakOpen = 45, .loading = true, .shells = 1};
  f[3] = {.delay = 12, .gunAngle = 20, .grip = {20, 56}, .headTilt = -6, .mouth = Mouth::Grin, .shells = 2};
  f[4] = {.delay = 12, .gunAngle = 48, .grip = {26, 32}, .headTilt = 8};
  f[5] = {.delay = 16, .gunAngle = 52, .shouldered = true, .lean = 3, .headTilt = 18, .eyes = Eyes::Squint, .mouth = Mouth::Tight};
  f[6] = {.delay = 40, .gunAngle = 54, .shouldered = true, .lean = 3, .headTilt = 20, .eyes = Eyes::Squint, .mouth = Mouth::Tight};
  f[7] = {.delay = 18, .gunAngle = 62, .grip = {24, 34}, .headTilt = 8, .eyes = Eyes::Open, .mouth = Mouth::Grin};
  f[8] = {.delay = 25, .eyes = Eyes::Wink, .mouth = Mouth::Grin};
  f[9] = {.delay = 10};
  return f;
}

// The menu title: bouncy letters with a dark outline, a cream sticker rim,
// a warm gradient, a glossy top and a drop shadow.
constexpr char kCaptionFace[] = "eurofurence";

struct CaptionStyle {
  QString text;
  const char* family;
  QColor top{255, 240, 110}, middle{255, 178, 40}, bottom{226, 82, 26};
  QColor rimLight{255, 250, 232};
  double tiltDegrees = 5;   // alternate letters lean left and right
  double bounce = 5;        // and sit up and down by this much
  double spacing = 6;       // space between letters, in font pixels (100-pixel font)
  double maxStretch = 1.35; // a short word may be widened up to this much
};

// Shared look of the 48-pixel menu icons: bold shapes, dark rim, glossy top.
struct IconStyle {
  double rim = 1.6;
};

// A flag waving on a pole: the flat flag is bent along a travelling wave,
// with light and shade following the folds.
struct FlagStyle {
  double poleX = 18, top = 14, flagWidth = 128, flagHeight = 80;
  double waves = 1.6, amplitude = 6;
  QColor pole{150, 100, 56}, finial{236, 190, 60};
};

// The studio emblem: a duck's head in a target ring with sight marks.
struct LogoStyle {
  QColor ring{36, 92, 70}, gold{236, 190, 60}, field{255, 246, 222}, targetRed{214, 52, 40};
  QColor head{34, 130, 76}, beak{250, 176, 40};
};

// A crosshair in two tones, light lines inside a dark edge, so that it reads
// on the bright sky and the dark forest alike, round a red aiming dot. The
// dot sits 16 pixels right of and below the hot spot, where shots land.
struct CursorStyle {
  QColor edge{34, 24, 20}, core{255, 250, 236}, dot{236, 52, 36};
  QPoint hotSpot{0, 0};
  int aim = 16;             // the dot's pixel, right of and below the hot spot
  double ringRadius = 10;
  double ringCore = 2.0, ringEdge = 1.3;  // widths of the ring's light line and of its dark edge
  int armGap = 4;           // clear pixels between the dot's edge and the arms
};

// ===================================================================== helpers

std::vector<Frame> Still(const QImage& img) { return {Frame{img, 0}}; }


// An open curve through the points.
QPainterPath SmoothOpen(const std::vector<QPointF>& pts, double tension = 1.0) {
  QPainterPath path(pts[0]);
  const size_t n = pts.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    const QPointF& p0 = pts[i == 0 ? 0 : i - 1];
    const QPointF& p1 = pts[i];
    const QPointF& p2 = pts[i + 1];
    const QPointF& p3 = pts[std::min(n - 1, i + 2)];
    path.cubicTo(p1 + (p2 - p0) * (tension / 6.0), p2 - (p3 - p1) * (tension / 6.0), p2);
  }
  return path;
}

// A limb: two circles and the band between them.
QPainterPath Capsule(QPointF a, double ra, QPointF b, double rb) {
  QPainterPath path = Circle(a, ra).united(Circle(b, rb));
  const QPointF d = b - a;
  const double len = std::hypot(d.x(), d.y());
  if (len > std::abs(ra - rb) + 1e-3) {
    const QPointF u = d / len;
    const double phi = std::acos((ra - rb) / len);
    auto turned = [&u](double ang) {
      return QPointF(u.x() * std::cos(ang) - u.y() * std::sin(ang), u.x() * std::sin(ang) + u.y() * std::cos(ang));
    };
    const QPointF n1 = turned(phi), n2 = turned(-phi);
    path = path.united(Polygon({a + ra * n1, b + rb * n1, b + rb * n2, a + ra * n2}));
  }
  return path;
}

QPointF Dir(double degreesUp) {  // a unit vector that many degrees above "forward"
  const double a = degreesUp * kPi / 180.0;
  return {std::cos(a), -std::sin(a)};
}

// Text as a path (for outlines and gradient fills), in the given font.
QPainterPath TextPath(const QString& text, const QFont& font) {
  QPainterPath path;
  path.addText(0, 0, font, text);
  return path;
}

// =========================================================== the hit explosion

double Ease(double from, double to, double x) {  // 0 before `from`, 1 after `to`, smooth between
  const double t = Clamp01((x - from) / (to - from));
  return t * t * (3 - 2 * t);
}

// A closed outline round `c` through 2 x `points` points whose radii the noise
// varies by `lumps`; every other point pulled in by `spike` makes a star.
// `tension` 0 gives straight edges and sharp points, 1 round billows. The
// noise is drawn afresh from `seed`, so one seed gives the same shape in
// every frame and nested layers with one seed stay nested.
QPainterPath Burst(QPointF c, double radius, int points, double spike, double lumps, double tension, double turn,
                   uint32_t seed) {
  Noise n(seed);
  std::vector<QPointF> pts;
  for (int i = 0; i < 2 * points; ++i) {
    const double a = turn + kPi * (i + n.range(-0.3, 0.3)) / points;
    double r = radius * (1 + lumps * n.range(-1, 1));
    if (i % 2) r *= 1 - spike;
    pts.push_back(c + QPointF(std::cos(a), std::sin(a)) * r);
  }
  return SmoothClosed(pts, tension);
}

// The flame: nested bursts from the red edge to the white heart, each layer
// shrinking away on its own schedule as the fire cools.
void DrawFire(QPainter& p, const ExplosionStyle& s, double t) {
  const double grown = s.fireRadius * (1 - std::exp(-(t + 2.2) / s.growFrames));
  const double burn = std::pow(1 - Ease(7, s.burnOut, t), 0.8);  // 1 while whole, 0 burnt out
  if (burn <= 0) return;
  const QPointF c = s.centre + QPointF(0, -0.35 * std::max(0.0, t - 4));
  // Sharp star points at first, rounding into billows, torn into tongues as it dies.
  const double spike = 0.42 * std::exp(-t / 2.5) + 0.1 + 0.22 * Ease(7, 13, t);
  const double tension = std::min(1.0, 0.1 + t / 5);
  const double turn = 0.03 * t;
  struct Layer { double size; QColor colour; };
  const Layer layers[] = {
      {1.0 * burn, Mix(s.red, s.deep, Ease(8, 13, t))},
      {0.86 * std::pow(1 - Ease(4, 12.5, t), 0.7), s.orange},
      {0.8 * std::pow(1 - Ease(1, 10, t), 0.8), s.yellow},
      {0.62 * std::exp(-t / 2.2), s.white},
  };
  const double rim = s.rim * (1 - Ease(5, 10, t));
  for (size_t i = 0; i < std::size(layers); ++i) {
    const double r = grown * layers[i].size;
    if (r < 1.5) continue;
    const QPainterPath shape = Burst(c, r, s.spikes, spike, 0.16, tension, turn + 0.05 * double(i), s.seed);
    QRadialGradient g(c + QPointF(-0.2 * r, -0.25 * r), 1.2 * r);
    g.setColorAt(0, layers[i].colour.lighter(112));
    g.setColorAt(0.6, layers[i].colour);
    g.setColorAt(1, layers[i].colour.darker(112));
    if (i == 0 && rim > 0.2)
      Inked(p, shape, g, rim, s.deep);
    else {
      p.setPen(Qt::NoPen);
      p.setBrush(g);
      p.drawPath(shape);
    }
  }
}

// Sparks: short bright streaks that shoot out to the frame's edges, fall a
// little and burn out.
void DrawSparks(QPainter& p, const ExplosionStyle& s, double t) {
  Noise n(s.seed + 7);
  for (int i = 0; i < s.sparks; ++i) {
    const double a = 2 * kPi * (i + n.range(-0.35, 0.35)) / s.sparks;
    const double reach = n.range(30, 40), last = n.range(6.5, 10.5), width = n.range(1.0, 1.5);
    if (t < 1 || t > last) continue;
    const QPointF d(std::cos(a), std::sin(a));
    const double head = reach * (1 - std::exp(-(t + 0.5) / 2.6));
    const double length = 2 + 8 * std::exp(-t / 3);
    const QPointF fall(0, 0.05 * t * t);
    const QPointF to = s.centre + d * head + fall, from = s.centre + d * (head - length) + fall * 0.7;
    if (to.x() < 1 || to.x() > 63 || to.y() < 1 || to.y() > 63) continue;
    const double dying = Ease(last - 3, last, t);
    p.setPen(Ink(2 * width + 1.2 - dying, Mix(s.orange, s.red, dying)));
    p.drawLine(from, to);
    p.setPen(Ink(width, Mix(s.white, s.yellow, dying)));
    p.drawLine(from, to);
  }
}

// The smoke: puffs born behind the flame that rise and spread, sooty and lit
// from below while the fire glows, pale once it has died. Each puff is a big
// ball with smaller ones that drift off it and shrink sooner; the whole layer
// is shaded in three flat tones as one cloud (shade, then the lit side, then
// the highlights), so it reads as one soft mass rather than a heap of balls.
// Holes opening in the cloud break it up as it thins.
void DrawSmoke(QPainter& p, const ExplosionStyle& s, double t, bool front) {
  struct Ball { QPointF c; double r; };
  std::vector<Ball> balls;
  Noise n(s.seed + 13);
  for (int i = 0; i < s.puffs; ++i) {
    const double a = 2 * kPi * (i + n.range(-0.3, 0.3)) / s.puffs;
    const double dist = s.fireRadius * n.range(0.3, 0.72), size = n.range(9, 12), born = n.range(3, 7);
    const double gone = n.range(s.smokeGone - 12, s.smokeGone), spread = n.range(0.1, 0.25);
    const double drift = n.range(-0.25, 0.25), rise = s.smokeRise * n.range(0.75, 1.25);
    const double ballTurn = n.range(0, 2 * kPi);
    const bool inFront = i % 4 == 1;  // these cover the dying flame, nearer the middle
    if (inFront != front || (front && t < 9) || t < born || t > gone) continue;
    const double age = t - born;
    const QPointF at = s.centre + QPointF(std::cos(a), std::sin(a) * 0.8) * ((inFront ? 0.45 : 1.0) * dist + spread * age) +
                       QPointF(drift * age, -rise * age);
    const double r = size * (0.55 + 0.45 * Ease(0, 5, age)) * (1 - Ease(gone - 8, gone, t)) *
                     (front ? Ease(9, 14, t) : 1.0);
    for (int b = 0; b < 3; ++b) {
      const double bt = ballTurn + b * 2.3;
      const double br = r * (b == 0 ? 1.0 : 0.62 * (1 - Ease(gone - 13, gone - 5, t)));
      if (br < 2) continue;  // smaller would be a speck
      balls.push_back({at + (b == 0 ? QPointF() : QPointF(std::cos(bt), std::sin(bt) * 0.8) * r * (0.8 + 0.03 * age)), br});
    }
  }
  const double warm = 1 - Ease(7, s.burnOut + 1, t);
  const QColor tones[] = {Mix(s.smokeShade, s.glow, warm), Mix(s.smokeMid, s.soot, warm),
                          Mix(s.smokeLight, s.smokeMid, warm * 0.8)};
  const double scale[] = {1.0, 0.86, 0.6}, shift[] = {0, 0.17, 0.34};
  QImage layer = style::Canvas(64, 64);
  QPainter q(&layer);
  Smooth(q);
  q.setPen(Qt::NoPen);
  for (int k = 0; k < 3; ++k) {
    q.setBrush(tones[k]);
    for (const Ball& b : balls) q.drawEllipse(b.c + QPointF(-1, -1.15) * shift[k] * b.r, scale[k] * b.r, scale[k] * b.r);
  }
  // Holes that open and widen as the cloud thins.
  q.setCompositionMode(QPainter::CompositionMode_Clear);
  Noise h(s.seed + 21);
  for (int i = 0; i < 7; ++i) {
    const QPointF at = s.centre + QPointF(h.range(-16, 16), h.range(-14, 10) - s.smokeRise * std::max(0.0, t - 5));
    const double r = 0.5 * std::max(0.0, t - h.range(12, 17));
    if (r > 0.5) q.drawEllipse(at, r, r);
  }
  q.end();
  p.drawImage(0, 0, layer);
}

// Cuts alpha at half for the GIF, keeping each edge pixel's own colour: the
// smoke has no outline, so its edges must not darken.
QImage SolidEdges(QImage img) {
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) line[x] = qAlpha(line[x]) < 128 ? 0 : (line[x] | 0xff000000u);
  }
  return img;
}

QImage DrawExplosion(const ExplosionStyle& s, int frame /* 0-based */) {
  QImage img = style::Canvas(64, 64);
  QPainter p(&img);
  Smooth(p);
  const double t = frame;
  DrawSmoke(p, s, t, false);
  DrawFire(p, s, t);
  DrawSmoke(p, s, t, true);
  DrawSparks(p, s, t);
  p.end();
  return SolidEdges(img);
}

// ================================================================ cartridges

// A cylinder seen from the side, lit from the left.
QLinearGradient Cylinder(const QColor& base, double x0, double x1) {
  QLinearGradient g(x0, 0, x1, 0);
  g.setColorAt(0, base.darker(125));
  g.setColorAt(0.2, base.lighter(150));
  g.setColorAt(0.32, base.lighter(125));
  g.setColorAt(0.7, base);
  g.setColorAt(1, base.darker(170));
  return g;
}

void DrawCartridge(QPainter& p, const CartridgeStyle& s) {
  const double cx = 10;
  // The case, one outline round neck, shoulder, body, groove and rim.
  QPainterPath body;
  body.moveTo(cx - s.neckHalf, s.mouth);
  body.lineTo(cx + s.neckHalf, s.mouth);
  body.lineTo(cx + s.neckHalf, s.shoulderTop);
  body.cubicTo(cx + s.neckHalf + 1, s.shoulderTop + 3, cx + s.caseHalf, s.shoulderBottom - 3, cx + s.caseHalf, s.shoulderBottom);
  body.lineTo(cx + s.caseHalf + 0.3, s.grooveTop - 1);
  body.lineTo(cx + s.caseHalf - 1.5, s.grooveTop + 0.5);
  body.lineTo(cx + s.caseHalf - 1.5, s.rimTop - 0.5);
  body.lineTo(cx + s.caseHalf + 0.6, s.rimTop);
  body.lineTo(cx + s.caseHalf + 0.6, s.base - 1);
  body.quadTo(cx + s.caseHalf + 0.6, s.base, cx + s.caseHalf - 0.6, s.base);
  body.lineTo(cx - s.caseHalf + 0.6, s.base);
  body.quadTo(cx - s.caseHalf - 0.6, s.base, cx - s.caseHalf - 0.6, s.base - 1);
  body.lineTo(cx - s.caseHalf - 0.6, s.rimTop);
  body.lineTo(cx - s.caseHalf + 1.5, s.rimTop - 0.5);
  body.lineTo(cx - s.caseHalf + 1.5, s.grooveTop + 0.5);
  body.lineTo(cx - s.caseHalf - 0.3, s.grooveTop - 1);
  body.lineTo(cx - s.caseHalf, s.shoulderBottom);
  body.cubicTo(cx - s.caseHalf, s.shoulderBottom - 3, cx - s.neckHalf - 1, s.shoulderTop + 3, cx - s.neckHalf, s.shoulderTop);
  body.closeSubpath();

  // The bullet: an ogive to a slightly blunt point.
  QPainterPath bullet;
  bullet.moveTo(cx - s.neckHalf + 0.3, s.mouth + 1);
  bullet.lineTo(cx - s.neckHalf + 0.3, s.mouth - 4);
  bullet.cubicTo(cx - s.neckHalf + 0.3, s.mouth - 15, cx - 1.6, s.tipTop + 2, cx, s.tipTop);
  bullet.cubicTo(cx + 1.6, s.tipTop + 2, cx + s.neckHalf - 0.3, s.mouth - 15, cx + s.neckHalf - 0.3, s.mouth - 4);
  bullet.lineTo(cx + s.neckHalf - 0.3, s.mouth + 1);
  bullet.closeSubpath();

  const double l = cx - s.caseHalf - 0.6, r = cx + s.caseHalf + 0.6;
  Inked(p, bullet, Cylinder(s.tip, cx - s.neckHalf, cx + s.neckHalf), s.rim);
  // A soft glint near the point.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 120));
  p.drawEllipse(QPointF(cx - 1.8, s.mouth - 13), 0.9, 5.5);
  Inked(p, body, Cylinder(s.brass, l, r), s.rim);

  // Shading details: the shoulder's shadow, the mouth crimp, the groove and the rim's lower face.
  p.save();
  p.setClipPath(body);
  p.setPen(Qt::NoPen);
  QLinearGradient shoulder(0, s.shoulderTop, 0, s.shoulderBottom + 3);
  shoulder.setColorAt(0, QColor(80, 40, 0, 0));
  shoulder.setColorAt(0.6, QColor(80, 40, 0, 70));
  shoulder.setColorAt(1, QColor(80, 40, 0, 0));
  p.fillRect(QRectF(0, s.shoulderTop, 20, s.shoulderBottom - s.shoulderTop + 3), shoulder);
  p.fillRect(QRectF(0, s.grooveTop - 0.5, 20, s.rimTop - s.grooveTop + 0.5), QColor(70, 36, 0, 110));
  p.fillRect(QRectF(0, s.base - 2.2, 20, 2.2), QColor(70, 36, 0, 80));
  p.setBrush(QColor(255, 250, 220, 170));
  p.drawRoundedRect(QRectF(cx - s.caseHalf * 0.62, s.shoulderBottom + 2, 1.6, s.grooveTop - s.shoulderBottom - 5), 0.8, 0.8);
  p.restore();
  p.setPen(Ink(s.rim * 0.8, WithAlpha(style::kOutline, 200)));
  p.drawLine(QPointF(cx - s.neckHalf, s.mouth + 1.6), QPointF(cx + s.neckHalf, s.mouth + 1.6));
}

std::vector<Frame> CartridgePicture(const ManifestEntry& e) {
  CartridgeStyle s;
  s.tip = kCartridgeTips[std::clamp(e.frameNumber, 1, 4) - 1];
  QImage img = style::Canvas(e.width, e.height);
  QPainter p(&img);
  Smooth(p);
  p.scale(e.width / 20.0, e.height / 100.0);
  DrawCartridge(p, s);
  p.end();
  return Still(style::CleanPng(img));
}

std::vector<Frame> IntroSprite(const ManifestEntry& e) {
  const CrossedCartridgesStyle cs;
  CartridgeStyle s;
  s.tip = kCartridgeTips[std::clamp(e.frameNumber, 1, 4) - 1];
  s.rim = 1.0 / cs.scale;  // one screen pixel of outline after scaling
  QImage img = style::Canvas(e.width, e.height);
  QPainter p(&img);
  Smooth(p);
  for (int side : {1, -1}) {
    p.save();
    p.translate(e.width / 2.0, e.height / 2.0 - 0.5);
    p.rotate(side * cs.angle);
    p.scale(cs.scale, cs.scale);
    p.translate(-10, -50);
    DrawCartridge(p, s);
    p.restore();
  }
  p.end();
  return Still(style::CleanPng(img));
}

// ==================================================================== digits

QImage DrawDigit(const DigitStyle& s, int digit) {
  QImage img = style::Canvas(40, 40);
  QPainter p(&img);
  Smooth(p);
  const QFont font = Font("DejaVu Sans", true);
  const QRectF ref = TextPath("0", font).boundingRect();
  QPainterPath glyph = TextPath(QString::number(digit), font);
  const double k = s.height / ref.height();
  QTransform t;
  const QRectF b = glyph.boundingRect();
  t.translate(20 - (b.center().x()) * k, 20 - ref.center().y() * k);
  t.scale(k, k);
  glyph = t.map(glyph);
  QPainterPathStroker fat;
  fat.setWidth(s.fatten);
  fat.setJoinStyle(Qt::RoundJoin);
  glyph = glyph.united(fat.createStroke(glyph)).simplified();

  const QRectF g = glyph.boundingRect();
  // Shadow.
  p.setPen(Ink(2 * s.rim, QColor(0, 0, 0, 90)));
  p.setBrush(QColor(0, 0, 0, 90));
  p.drawPath(glyph.translated(1.6, 2.0));
  // Body.
  QLinearGradient fill(0, g.top(), 0, g.bottom());
  fill.setColorAt(0, s.top);
  fill.setColorAt(0.5, s.middle);
  fill.setColorAt(1, s.bottom);
  Inked(p, glyph, fill, s.rim, s.outline);
  Gloss(p, glyph, QRectF(g.left() - 6, g.top() - g.height() * 0.45, g.width() + 12, g.height() * 0.9), 170);
  // A thin light edge just inside the lower contour reads as a bevel.
  p.save();
  p.setClipPath(glyph);
  p.setPen(Ink(1.2, WithAlpha(s.top, 120)));
  p.setBrush(Qt::NoBrush);
  p.drawPath(glyph.translated(0, -1.6));
  p.restore();
  p.end();
  return style::CleanPng(img);
}

// ============================================================ shooter figures

class HunterArtist {
 public:
  HunterArtist(QPainter& p, const HunterLook& k) : p_(p), k_(k), light_(k.facingLeft ? 1 : -1) {}

  void Draw(const HunterPose& pose, const QPointF& smokeOrigin) {
    p_.save();
    base_ = p_.transform();
    if (k_.facingLeft) {
      base_.translate(p_.device()->width(), 0);
      base_.scale(-1, 1);
    }
    base_.translate(k_.feetX, k_.groundY);
    p_.setTransform(base_);
    Mound();
    Legs();
    torso_ = TorsoTransform(pose);
    const QTransform gun = GunTransform(pose);
    // Far arm behind the body: its hand holds the grip.
    p_.setTransform(torso_ * base_);
    const QPointF grip = gun.map(QPointF(0, 4));
    Arm(FarShoulder(), grip, k_.sleeves.darker(118), false);
    Torso();
    Head(pose);
    p_.setTransform(gun * torso_ * base_);
    Gun(pose);
    Hand(QPointF(0, 4), k_.skin.darker(104));
    // Near arm to the fore-end (or to the open breech while loading).
    const GunShape shape = ShapeOf(k_.gun);
    const QTransform barrels = BarrelTransform(pose) * gun;  // barrel group to torso
    const QPointF support = barrels.map(pose.loading ? QPointF(shape.hinge.x() - 20, -5.5) : QPointF(shape.forehand, 3));
    p_.setTransform(torso_ * base_);
    Arm(NearShoulder(), support, k_.sleeves, true);
    if (pose.loading) {  // a fresh shell on its way into the chamber, behind the open breech
      p_.setTransform(barrels * torso_ * base_);
      p_.translate(shape.hinge.x() - 12, -5.5);
      p_.rotate(90);
      Shell();
      p_.setTransform(torso_ * base_);
    }
    Hand(support, k_.skin);
    // Muzzle flash, smoke and spent shells belong to the world, not the body.
    if (pose.flash) {
      p_.setTransform(barrels * torso_ * base_);
      Flash(QPointF(shape.muzzle, shape.barrelY));
    }
    p_.setTransform(base_);
    if (pose.smoke >= 0) Smoke(smokeOrigin, pose.smoke);
    if (pose.shells >= 0) SpentShells((barrels * torso_).map(QPointF(shape.hinge.x(), -4)), pose.shells);
    p_.restore();
  }

  // Where the muzzle is for a pose, in figure coordinates.
  QPointF Muzzle(const HunterPose& pose) const {
    const GunShape shape = ShapeOf(k_.gun);
    return (BarrelTransform(pose) * GunTransform(pose) * TorsoTransform(pose)).map(QPointF(shape.muzzle, shape.barrelY));
  }

 private:
  double rim() const { return 2.1; }

  QRadialGradient Ball(const QColor& base, const QRectF& r) const {
    QRadialGradient g(r.center() + QPointF(light_ * r.width() * 0.24, -r.height() * 0.26),
                      std::max(r.width(), r.height()) * 0.78);
    g.setColorAt(0, base.lighter(128));
    g.setColorAt(0.55, base);
    g.setColorAt(1, base.darker(135));
    return g;
  }
  QLinearGradient Side(const QColor& base, const QRectF& r) const {
    const double lx = light_ < 0 ? r.left() : r.right(), dx = light_ < 0 ? r.right() : r.left();
    QLinearGradient g(QPointF(lx, r.top()), QPointF(dx, r.bottom()));
    g.setColorAt(0, base.lighter(125));
    g.setColorAt(0.5, base);
    g.setColorAt(1, base.darker(140));
    return g;
  }

  QTransform TorsoTransform(const HunterPose& pose) const {
    QTransform t;
    t.translate(0, -k_.legLength);
    t.rotate(-pose.lean);
    return t;
  }
  QPointF NearShoulder() const { return {k_.torsoWidth * 0.1, -k_.torsoLength + 13}; }
  QPointF FarShoulder() const { return {-k_.torsoWidth * 0.18, -k_.torsoLength + 11}; }

  QTransform GunTransform(const HunterPose& pose) const {
    const GunShape shape = ShapeOf(k_.gun);
    QPointF grip = NearShoulder() + pose.grip;
    if (pose.shouldered) grip = NearShoulder() + QPointF(k_.torsoWidth * 0.16, 5) - shape.butt * Dir(pose.gunAngle);
    QTransform t;
    t.translate(grip.x(), grip.y());
    t.rotate(-pose.gunAngle);
    return t;
  }
  QTransform BarrelTransform(const HunterPose& pose) const {
    QTransform t;
    if (k_.gun == GunKind::BreakAction && pose.breakOpen != 0) {
      const QPointF h = ShapeOf(k_.gun).hinge;
      t.translate(h.x(), h.y());
      t.rotate(pose.breakOpen);
      t.translate(-h.x(), -h.y());
    }
    return t;
  }

  // ---- ground
  void Mound() {
    const double w = 66;
    QPainterPath hump;
    hump.moveTo(-w, 6);
    hump.cubicTo(-w + 6, -10, -w * 0.4, -14, 0, -12);
    hump.cubicTo(w * 0.4, -14, w - 6, -10, w, 6);
    hump.cubicTo(w * 0.5, 13, -w * 0.5, 13, -w, 6);
    QLinearGradient g(0, -14, 0, 12);
    g.setColorAt(0, k_.mound.lighter(125));
    g.setColorAt(0.6, k_.mound);
    g.setColorAt(1, k_.mound.darker(150));
    Inked(p_, hump, g, rim());
    // Blades of grass along the top, the same in every frame.
    Noise n(uint32_t(k_.feetX * 13 + k_.legLength));
    for (int i = 0; i < 26; ++i) {
      const double x = -w + 8 + (2 * w - 16) * (i + n.range(0, 0.8)) / 26;
      const double top = -12 + std::pow(std::abs(x) / w, 2) * 12;
      const double h = n.range(7, 15), lean = n.range(-5, 5);
      QPainterPath blade(QPointF(x - 2.2, top + 4));
      blade.quadTo(QPointF(x + lean * 0.3, top - h * 0.5), QPointF(x + lean, top - h));
      blade.quadTo(QPointF(x + lean * 0.3 + 1.2, top - h * 0.5), QPointF(x + 2.2, top + 4));
      Inked(p_, blade, k_.mound.lighter(int(n.range(105, 140))), 1.0);
    }
    // The figure's soft shadow on the grass.
    QRadialGradient shadow(QPointF(4, -4), 48);
    shadow.setColorAt(0, QColor(20, 40, 10, 120));
    shadow.setColorAt(1, QColor(20, 40, 10, 0));
    p_.setPen(Qt::NoPen);
    p_.setBrush(shadow);
    p_.drawEllipse(QPointF(4, -4), 50, 9);
  }

  // ---- legs and boots (figure coordinates, ground at y 0)
  void Legs() {
    const double hipY = -k_.legLength;
    struct Leg { QPointF hip, ankle; bool front; };
    const Leg legs[] = {{{-11, hipY + 10}, {-22, -20}, false}, {{11, hipY + 10}, {22, -20}, true}};
    for (const Leg& leg : legs) {
      const double dim = leg.front ? 100 : 116;
      const QPointF knee = (leg.hip + leg.ankle) / 2 + QPointF(leg.front ? 3 : -1, 0);
      if (k_.breeches) {
        Inked(p_, Capsule(knee, 11.5, leg.ankle, 10), Side(k_.socks.darker(dim), QRectF(knee, leg.ankle).normalized()), rim());
        Inked(p_, Capsule(leg.hip, 16, knee + QPointF(0, 4), 13.5), Side(k_.trousers.darker(dim), QRectF(leg.hip, knee).normalized()), rim());
        // The breeches' buttoned cuff.
        p_.setPen(Ink(2.4, k_.trousers.darker(dim + 40)));
        p_.drawLine(knee + QPointF(-11, 10), knee + QPointF(11, 11));
      } else {
        Inked(p_, Capsule(leg.hip, 16, leg.ankle, 12.5),
              Side(k_.trousers.darker(dim), QRectF(leg.hip - QPointF(16, 0), leg.ankle + QPointF(12, 0))), rim());
        p_.setPen(Ink(1.6, k_.trousers.darker(dim + 45)));  // a crease
        p_.drawLine(leg.hip + QPointF(4, 18), leg.ankle + QPointF(3, -10));
      }
      Boot(leg.ankle, leg.front ? k_.boots : k_.boots.darker(115));
    }
  }

  void Boot(QPointF a, const QColor& colour) {
    const double x = a.x();
    const double top = -k_.bootHeight;
    QPainterPath boot = SmoothClosed({{x - 12, top}, {x + 11, top}, {x + 12, std::min(-16.0, top + 8)}, {x + 24, -12},
                                      {x + 32, -5}, {x + 31, 0}, {x - 14, 0}, {x - 14, -10}},
                                     0.7);
    Inked(p_, boot, Side(colour, QRectF(x - 14, top, 46, -top)), rim());
    p_.setPen(Qt::NoPen);
    p_.setBrush(colour.darker(170));
    p_.drawRoundedRect(QRectF(x - 14, -4.5, 45, 4.5), 2, 2);
    p_.setBrush(QColor(255, 255, 255, 70));  // toe shine
    p_.drawEllipse(QPointF(x + 19 + light_ * 2, -9), 5, 2.4);
    p_.setPen(Ink(2, colour.darker(150)));  // shaft top
    p_.drawLine(QPointF(x - 11, top + 5), QPointF(x + 10, top + 5));
  }

  // ---- upper body (torso coordinates: hip at the origin, up is -y)
  QPainterPath TorsoPath() const {
    const double w = k_.torsoWidth, l = k_.torsoLength, b = k_.belly;
    return SmoothClosed({{-w * 0.47, 16}, {-w * 0.53, -l * 0.42}, {-w * 0.44, -l * 0.88}, {-w * 0.14, -l - 3},
                         {w * 0.2, -l - 2}, {w * 0.43, -l * 0.84}, {w * 0.48 + b * 0.5, -l * 0.55},
                         {w * 0.5 + b, -l * 0.2}, {w * 0.44 + b * 0.7, 16}},
                        0.95);
  }

  void Torso() {
    const double w = k_.torsoWidth, l = k_.torsoLength, b = k_.belly;
    const QPainterPath body = TorsoPath();
    const QRectF box(-w * 0.55, -l - 4, w * 1.1 + b, l + 22);
    Inked(p_, body, Side(k_.jacket, box), rim());
    if (k_.plaid) Check(body, k_.jacket);
    p_.save();
    p_.setClipPath(body, Qt::IntersectClip);
    if (k_.vestStripe) {
      // A bright band across the vest.
      p_.fillRect(QRectF(-w, -l * 0.42, 2 * w + b, 9), QColor(255, 232, 90));
      p_.setPen(Ink(1.2, WithAlpha(style::kOutline, 160)));
      p_.drawLine(QPointF(-w, -l * 0.42), QPointF(w + b, -l * 0.42));
      p_.drawLine(QPointF(-w, -l * 0.42 + 9), QPointF(w + b, -l * 0.42 + 9));
    }
    if (k_.belt) {
      p_.fillRect(QRectF(-w, -4, 2 * w + b, 9), QColor(70, 44, 28));
      p_.setPen(Ink(1.2, style::kOutline));
      p_.drawLine(QPointF(-w, -4), QPointF(w + b, -4));
      p_.drawLine(QPointF(-w, 5), QPointF(w + b, 5));
    }
    p_.restore();
    if (k_.belt) {  // the buckle
      Inked(p_, RoundRect(QRectF(w * 0.36 + b * 0.8, -6, 9, 13), 2), QColor(226, 180, 70), 1.2);
    }
    // Front edge with buttons, a pocket flap.
    const double fx = w * 0.36 + b * 0.72;
    p_.setPen(Ink(1.5, WithAlpha(style::kOutline, 170)));
    p_.drawPath(SmoothOpen({{w * 0.18, -l + 2}, {w * 0.34 + b * 0.3, -l * 0.6}, {fx, -l * 0.2}, {fx - 2, 14}}));
    for (double y : {-l * 0.7, -l * 0.45, -l * 0.2}) {
      const double bx = w * 0.22 + b * (0.2 + 0.5 * (1 + y / l)) + 2;
      Inked(p_, Circle(QPointF(bx, y), 2.6), k_.jacket.darker(200), 1.0);
    }
    Inked(p_, RoundRect(QRectF(-w * 0.2, -l * 0.3, w * 0.38, 7), 2), k_.jacket.darker(118), 1.1);
    // Collar and scarf under the chin.
    const QPointF neck(k_.torsoWidth * 0.05, -k_.torsoLength - 2);
    Inked(p_, Oval(neck + QPointF(2, 2), 15, 8), Ball(k_.scarf, QRectF(neck.x() - 15, neck.y() - 6, 34, 16)), rim());
  }

  // Buffalo check over a piece of clothing: dark bands both ways, darkest where they cross.
  void Check(const QPainterPath& cloth, const QColor& colour) {
    p_.save();
    p_.setClipPath(cloth, Qt::IntersectClip);
    const QRectF r = cloth.boundingRect().adjusted(-8, -8, 8, 8);
    const QColor dark = WithAlpha(colour.darker(260), 110);
    p_.setPen(Qt::NoPen);
    for (double x = std::floor(r.left() / 15) * 15; x < r.right(); x += 15) p_.fillRect(QRectF(x, r.top(), 7, r.height()), dark);
    for (double y = std::floor(r.top() / 15) * 15; y < r.bottom(); y += 15) p_.fillRect(QRectF(r.left(), y, r.width(), 7), dark);
    p_.setPen(Ink(1, QColor(255, 230, 200, 60)));
    for (double x = std::floor(r.left() / 15) * 15 + 11; x < r.right(); x += 15) p_.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    p_.restore();
  }

  QPointF Elbow(QPointF s, QPointF h, double a, double b) const {
    const QPointF d = h - s;
    const double len = std::clamp(std::hypot(d.x(), d.y()), std::abs(a - b) + 1, a + b - 0.5);
    const double angle = std::acos(std::clamp((a * a + len * len - b * b) / (2 * a * len), -1.0, 1.0));
    const double base = std::atan2(d.y(), d.x());
    const QPointF e1 = s + a * QPointF(std::cos(base + angle), std::sin(base + angle));
    const QPointF e2 = s + a * QPointF(std::cos(base - angle), std::sin(base - angle));
    return e1.y() > e2.y() ? e1 : e2;  // elbows hang down
  }

  void Arm(QPointF shoulder, QPointF hand, const QColor& sleeve, bool near) {
    const QPointF elbow = Elbow(shoulder, hand, k_.armLength, k_.armLength);
    const QPointF d = hand - elbow;
    const double len = std::max(1.0, std::hypot(d.x(), d.y()));
    const QPointF wrist = hand - d / len * 7.0;
    QPainterPath arm = Capsule(shoulder, 13.5, elbow, 11).united(Capsule(elbow, 11, wrist, 10));
    Inked(p_, arm, Ball(sleeve, arm.boundingRect()), rim());
    if (k_.plaid) Check(arm, sleeve);
    // The cuff.
    const QPointF across(-d.y() / len, d.x() / len);
    p_.setPen(Ink(2.2, sleeve.darker(150)));
    p_.drawLine(wrist - d / len * 4.0 + across * 9.0, wrist - d / len * 4.0 - across * 9.0);
    if (near) {  // a fold at the elbow
      p_.setPen(Ink(1.3, sleeve.darker(160)));
      p_.drawLine(elbow + QPointF(-4, -3), elbow + QPointF(3, 2));
    }
  }

  void Hand(QPointF c, const QColor& skin) {
    QPainterPath hand = Oval(c, 9.5, 8.5).united(Oval(c + QPointF(5, -5), 4, 3.4));
    Inked(p_, hand, Ball(skin, QRectF(c.x() - 9.5, c.y() - 8.5, 19, 17)), 1.7);
    p_.setPen(Ink(1.1, skin.darker(150)));  // knuckle lines
    p_.drawLine(c + QPointF(-3, -2), c + QPointF(-3, 4));
    p_.drawLine(c + QPointF(1, -2), c + QPointF(1, 5));
  }

  // ---- head (head coordinates: centre at the origin, facing +x)
  void Head(const HunterPose& pose) {
    const double r = k_.headRadius;
    const QPointF neck(k_.torsoWidth * 0.05, -k_.torsoLength - 4);
    QTransform head;
    head.translate(neck.x(), neck.y());
    head.rotate(-pose.headTilt);
    head.translate(5, -r * 0.92);
    p_.setTransform(head * torso_ * base_);
    Inked(p_, Capsule(QPointF(-2, r * 0.5), r * 0.36, QPointF(-4, r * 1.05), r * 0.36), k_.skin.darker(112), rim());
    Inked(p_, Oval(QPointF(0, 0), r * 0.97, r * 1.03), Ball(k_.skin, QRectF(-r, -r, 2 * r, 2 * r)), rim());
    if (k_.hat == HatKind::Tyrolean || k_.hat == HatKind::Deerstalker) BackHair();
    if (k_.hat != HatKind::FurCap) {  // ear
      Inked(p_, Oval(QPointF(-r * 0.36, r * 0.1), r * 0.16, r * 0.22), k_.skin.darker(108), 1.6);
      p_.setPen(Ink(1.3, k_.skin.darker(150)));
      p_.drawArc(QRectF(-r * 0.44, -r * 0.02, r * 0.15, r * 0.24), 90 * 16, 180 * 16);
    }
    Cheeks();
    if (k_.whiskers == Whiskers::Beard) Beard();
    EyesAndBrows(pose);
    MouthShape(pose.mouth);
    if (k_.whiskers != Whiskers::Clean) Moustache();
    Nose();
    p_.save();
    p_.translate(0, -pose.hatLift);
    p_.rotate(-pose.hatLift * 0.9);
    switch (k_.hat) {
      case HatKind::Tyrolean: Tyrolean(); break;
      case HatKind::FurCap: FurCap(); break;
      case HatKind::Deerstalker: Deerstalker(); break;
    }
    p_.restore();
    if (k_.hat == HatKind::FurCap) EarFlap();
    p_.setTransform(torso_ * base_);
  }

  void BackHair() {
    const double r = k_.headRadius;
    // Hair over the back of the head under the hat, with a few tufts at the nape.
    QPainterPath hair = SmoothClosed({{-r * 0.92, -r * 0.5}, {-r * 0.3, -r * 0.66}, {r * 0.12, -r * 0.56},
                                      {-r * 0.12, -r * 0.36}, {-r * 0.2, -r * 0.08}, {-r * 0.5, -r * 0.22},
                                      {-r * 0.52, r * 0.3}, {-r * 0.66, r * 0.56}, {-r * 0.8, r * 0.38},
                                      {-r * 0.94, r * 0.5}, {-r * 1.02, r * 0.1}},
                                     0.8);
    Inked(p_, hair, Ball(k_.hair, hair.boundingRect()), 1.8);
    p_.setPen(Ink(1.2, k_.hair.darker(145)));
    p_.drawLine(QPointF(-r * 0.7, -r * 0.3), QPointF(-r * 0.76, r * 0.2));
    p_.drawLine(QPointF(-r * 0.86, -r * 0.2), QPointF(-r * 0.9, r * 0.3));
  }

  void Cheeks() {
    const double r = k_.headRadius;
    p_.setPen(Qt::NoPen);
    QRadialGradient blush(QPointF(r * 0.4, r * 0.3), r * 0.22);
    blush.setColorAt(0, QColor(240, 110, 110, 120));
    blush.setColorAt(1, QColor(240, 110, 110, 0));
    p_.setBrush(blush);
    p_.drawEllipse(QPointF(r * 0.4, r * 0.3), r * 0.24, r * 0.16);
    if (k_.freckles) {
      p_.setBrush(QColor(170, 100, 60, 170));
      for (QPointF f : {QPointF(0.3, 0.2), QPointF(0.42, 0.26), QPointF(0.36, 0.34), QPointF(0.5, 0.2), QPointF(0.25, 0.3)})
        p_.drawEllipse(f * r, 1.3, 1.3);
    }
  }

  void Beard() {
    const double r = k_.headRadius;
    QPainterPath beard = SmoothClosed({{-r * 0.18, -r * 0.05}, {r * 0.1, r * 0.26}, {r * 0.5, r * 0.36},
                                       {r * 0.92, r * 0.34}, {r * 1.04, r * 0.6}, {r * 0.88, r * 0.98},
                                       {r * 0.5, r * 1.28}, {r * 0.08, r * 1.18}, {-r * 0.24, r * 0.82},
                                       {-r * 0.36, r * 0.34}},
                                      1.0);
    Inked(p_, beard, Ball(k_.hair, beard.boundingRect()), rim());
    p_.setPen(Ink(1.3, k_.hair.darker(140)));  // curls
    for (QPointF c : {QPointF(0.1, 0.75), QPointF(0.45, 0.95), QPointF(0.75, 0.78), QPointF(-0.1, 0.45)})
      p_.drawArc(QRectF((c.x() - 0.1) * r, (c.y() - 0.08) * r, 0.2 * r, 0.16 * r), 200 * 16, 140 * 16);
  }

  void EyesAndBrows(const HunterPose& pose) {
    const double r = k_.headRadius;
    struct Eye { QPointF c; double rx, ry; };
    const Eye eyes[] = {{{r * 0.2, -r * 0.05}, r * 0.17, r * 0.23}, {{r * 0.6, -r * 0.07}, r * 0.14, r * 0.21}};
    QPointF look(0.06 * r, 0);
    if (pose.eyes == Eyes::LookUp || pose.headTilt > 10) look = QPointF(0.05 * r, -0.08 * r);
    if (pose.headTilt < -5) look = QPointF(0.04 * r, 0.08 * r);  // down at the gun
    for (int i = 0; i < 2; ++i) {
      const Eye& e = eyes[i];
      bool closed = pose.eyes == Eyes::Shut || pose.eyes == Eyes::Happy || (pose.eyes == Eyes::Squint && i == 0) ||
                    (pose.eyes == Eyes::Wink && i == 1);
      if (!closed) {
        Inked(p_, Oval(e.c, e.rx, e.ry), QColor(255, 255, 250), 1.4);
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(40, 30, 26));
        const QPointF pupil = e.c + look + QPointF(0, pose.eyes == Eyes::Squint ? 0 : 0.03 * r);
        p_.drawEllipse(pupil, e.rx * 0.55, e.ry * 0.5);
        p_.setBrush(Qt::white);
        p_.drawEllipse(pupil + QPointF(-e.rx * 0.2, -e.ry * 0.2), e.rx * 0.18, e.rx * 0.18);
      } else {
        p_.setPen(Ink(2.2));
        p_.setBrush(Qt::NoBrush);
        QPainterPath lid;
        if (pose.eyes == Eyes::Happy || pose.eyes == Eyes::Wink) {  // a happy arc
          lid.moveTo(e.c + QPointF(-e.rx, e.ry * 0.2));
          lid.quadTo(e.c + QPointF(0, -e.ry * 0.9), e.c + QPointF(e.rx, e.ry * 0.2));
        } else if (pose.eyes == Eyes::Shut) {  // screwed tight: "> <"
          const double sx = i == 0 ? 1 : -1;
          lid.moveTo(e.c + QPointF(-sx * e.rx, -e.ry * 0.55));
          lid.lineTo(e.c + QPointF(sx * e.rx * 0.7, 0));
          lid.lineTo(e.c + QPointF(-sx * e.rx, e.ry * 0.55));
        } else {  // one eye shut to aim
          lid.moveTo(e.c + QPointF(-e.rx, 0));
          lid.quadTo(e.c + QPointF(0, e.ry * 0.5), e.c + QPointF(e.rx, 0));
        }
        p_.drawPath(lid);
      }
      // Brow: frowning while aiming, high when surprised.
      double lift = -e.ry - r * 0.07, tilt = 0;
      if (pose.eyes == Eyes::Squint) { lift += r * 0.06; tilt = i == 0 ? 0.08 * r : -0.06 * r; }
      if (pose.eyes == Eyes::Shut) { lift -= r * 0.04; tilt = (i == 0 ? -0.06 : 0.06) * r; }
      if (pose.eyes == Eyes::LookUp) lift -= r * 0.06;
      const QColor brow = k_.whiskers == Whiskers::Beard ? k_.hair.darker(125) : k_.hair.darker(110);
      p_.setPen(Ink(r * 0.12, brow));
      p_.drawLine(e.c + QPointF(-e.rx * 1.1, lift + tilt), e.c + QPointF(e.rx * 1.0, lift - tilt));
    }
  }

  void MouthShape(Mouth m) {
    const double r = k_.headRadius;
    const QPointF c(r * 0.6, r * (k_.whiskers == Whiskers::Clean ? 0.58 : 0.68));
    switch (m) {
      case Mouth::Smile: {
        p_.setPen(Ink(2.2));
        p_.setBrush(Qt::NoBrush);
        QPainterPath smile(c + QPointF(-r * 0.26, -r * 0.04));
        smile.quadTo(c + QPointF(0, r * 0.16), c + QPointF(r * 0.24, -r * 0.06));
        p_.drawPath(smile);
        break;
      }
      case Mouth::Grin: {
        QPainterPath grin(c + QPointF(-r * 0.28, -r * 0.06));
        grin.quadTo(c + QPointF(0, -r * 0.02), c + QPointF(r * 0.26, -r * 0.08));
        grin.quadTo(c + QPointF(r * 0.05, r * 0.32), c + QPointF(-r * 0.28, -r * 0.06));
        Inked(p_, grin, QColor(150, 40, 40), 1.5);
        p_.save();
        p_.setClipPath(grin);
        p_.setPen(Qt::NoPen);
        p_.setBrush(Qt::white);
        p_.drawRect(QRectF(c.x() - r * 0.3, c.y() - r * 0.1, r * 0.6, r * 0.1));
        p_.setBrush(QColor(226, 100, 100));
        p_.drawEllipse(c + QPointF(0, r * 0.16), r * 0.14, r * 0.07);
        p_.restore();
        break;
      }
      case Mouth::Tight:
        p_.setPen(Ink(2.2));
        p_.drawLine(c + QPointF(-r * 0.16, 0), c + QPointF(r * 0.14, -r * 0.03));
        break;
      case Mouth::Oh:
        Inked(p_, Oval(c + QPointF(0, r * 0.04), r * 0.1, r * 0.13), QColor(130, 36, 36), 1.5);
        break;
    }
  }

  void Moustache() {
    const double r = k_.headRadius;
    const bool bushy = k_.whiskers == Whiskers::Beard;
    const double s = bushy ? 1.15 : 1.0;
    QPainterPath m = SmoothClosed({{r * 0.36, r * 0.34}, {r * 0.62, r * 0.26}, {r * 0.88, r * 0.28},
                                   {r * (0.88 + 0.28 * s), r * 0.34}, {r * (0.9 + 0.24 * s), r * 0.46},
                                   {r * 0.86, r * 0.42}, {r * 0.7, r * (0.44 + 0.06 * s)},
                                   {r * 0.5, r * (0.5 + 0.06 * s)}, {r * 0.3, r * 0.5}},
                                  1.0);
    const QColor colour = bushy ? k_.hair.lighter(110) : k_.hair;
    Inked(p_, m, Ball(colour, m.boundingRect()), 1.8);
  }

  void Nose() {
    const double r = k_.headRadius;
    const QPointF c(r * 0.9, r * 0.14);
    Inked(p_, Oval(c, r * 0.27, r * 0.23), Ball(k_.nose, QRectF(c.x() - r * 0.27, c.y() - r * 0.23, r * 0.54, r * 0.46)), 1.8);
    p_.setPen(Qt::NoPen);
    p_.setBrush(QColor(255, 255, 255, 150));
    p_.drawEllipse(c + QPointF(light_ * r * 0.1, -r * 0.09), r * 0.07, r * 0.05);
  }

  // ---- hats (head coordinates)
  void Tyrolean() {
    const double r = k_.headRadius;
    QPainterPath crown = SmoothClosed({{-r * 0.74, -r * 0.56}, {-r * 0.68, -r * 1.05}, {-r * 0.5, -r * 1.42},
                                       {-r * 0.1, -r * 1.32}, {r * 0.36, -r * 1.46}, {r * 0.62, -r * 1.14},
                                       {r * 0.72, -r * 0.6}},
                                      0.85);
    QPainterPath brim = SmoothClosed({{-r * 1.16, -r * 0.86}, {-r * 0.9, -r * 0.62}, {0, -r * 0.66},
                                      {r * 1.02, -r * 0.72}, {r * 1.2, -r * 0.62}, {r * 0.95, -r * 0.46},
                                      {0, -r * 0.44}, {-r * 0.9, -r * 0.46}, {-r * 1.2, -r * 0.72}},
                                     0.8);
    Inked(p_, brim, Side(k_.hatColour.darker(115), brim.boundingRect()), rim());
    Inked(p_, crown, Side(k_.hatColour, crown.boundingRect()), rim());
    // The feather tucked in the band at the back.
    QPainterPath feather(QPointF(-r * 0.45, -r * 0.7));
    feather.cubicTo(QPointF(-r * 0.95, -r * 0.9), QPointF(-r * 1.3, -r * 1.5), QPointF(-r * 1.3, -r * 2.05));
    feather.cubicTo(QPointF(-r * 1.0, -r * 1.6), QPointF(-r * 0.7, -r * 1.1), QPointF(-r * 0.3, -r * 0.85));
    feather.closeSubpath();
    Inked(p_, feather, Side(k_.accent, feather.boundingRect()), 1.6);
    p_.setPen(Ink(1.2, k_.accent.darker(170)));
    p_.setBrush(Qt::NoBrush);
    p_.drawPath(SmoothOpen({{-r * 0.4, -r * 0.78}, {-r * 0.95, -r * 1.1}, {-r * 1.27, -r * 1.95}}));
    // Band.
    p_.save();
    p_.setClipPath(crown);
    p_.fillRect(QRectF(-r * 1.2, -r * 0.84, r * 2.4, r * 0.22), k_.hatBand);
    p_.restore();
    p_.setPen(Ink(1.4));
    p_.drawLine(QPointF(-r * 0.72, -r * 0.84), QPointF(r * 0.7, -r * 0.84));
    p_.setPen(Ink(1.6, k_.hatColour.darker(150)));  // the crease
    p_.drawLine(QPointF(-r * 0.1, -r * 1.3), QPointF(-r * 0.05, -r * 1.0));
  }

  void FurCap() {
    const double r = k_.headRadius;
    p_.save();
    p_.translate(0, -r * 0.1);  // sits high so the brows show
    QPainterPath dome = Oval(QPointF(0, -r * 0.95), r * 0.84, r * 0.46);
    Inked(p_, dome, Ball(k_.hatColour, dome.boundingRect()), rim());
    // Fur band round the front: a soft rounded band with a bumpy edge.
    QPainterPath fur = RoundRect(QRectF(-r * 0.98, -r * 0.9, r * 1.98, r * 0.42), r * 0.2);
    for (int i = 0; i <= 8; ++i) {
      const double x = -r * 0.92 + r * 1.84 * i / 8;
      fur = fur.united(Circle(QPointF(x, -r * 0.9), r * 0.13)).united(Circle(QPointF(x + r * 0.1, -r * 0.5), r * 0.11));
    }
    Inked(p_, fur, Side(k_.accent, fur.boundingRect()), rim());
    p_.setPen(Ink(1.2, k_.accent.darker(140)));
    Noise n(71);
    for (int i = 0; i < 16; ++i) {
      const QPointF a(n.range(-r * 0.85, r * 0.85), n.range(-r * 0.85, -r * 0.55));
      p_.drawLine(a, a + QPointF(n.range(-2, 2), 4));
    }
    p_.restore();
  }

  void EarFlap() {
    const double r = k_.headRadius;
    // A short furry flap over the ear, its lower edge in tufts.
    QPainterPath flap = SmoothClosed({{-r * 0.7, -r * 0.56}, {-r * 0.22, -r * 0.56}, {-r * 0.16, r * 0.05},
                                      {-r * 0.26, r * 0.36}, {-r * 0.5, r * 0.36}, {-r * 0.68, r * 0.02}},
                                     0.9);
    for (int i = 0; i < 3; ++i) flap = flap.united(Circle(QPointF(-r * (0.54 - 0.13 * i), r * 0.34), r * 0.1));
    Inked(p_, flap, Side(k_.accent, flap.boundingRect()), rim());
    p_.setPen(Ink(1.2, k_.accent.darker(140)));
    p_.drawLine(QPointF(-r * 0.45, -r * 0.15), QPointF(-r * 0.42, r * 0.12));
    p_.drawLine(QPointF(-r * 0.28, -r * 0.25), QPointF(-r * 0.25, r * 0.02));
    p_.setPen(Ink(1.6, QColor(60, 40, 30)));  // the tie
    p_.drawPath(SmoothOpen({{-r * 0.34, r * 0.42}, {-r * 0.37, r * 0.7}, {-r * 0.3, r * 0.9}}));
  }

  void Deerstalker() {
    const double r = k_.headRadius;
    Inked(p_, SmoothClosed({{-r * 0.5, -r * 0.64}, {-r * 1.26, -r * 0.48}, {-r * 1.18, -r * 0.32}, {-r * 0.5, -r * 0.42}}, 0.5),
          k_.hatColour.darker(118), rim());
    Inked(p_, SmoothClosed({{r * 0.5, -r * 0.66}, {r * 1.38, -r * 0.52}, {r * 1.3, -r * 0.34}, {r * 0.5, -r * 0.42}}, 0.5),
          k_.hatColour.darker(108), rim());
    QPainterPath crown = SmoothClosed({{-r * 0.9, -r * 0.46}, {-r * 0.76, -r * 1.06}, {0, -r * 1.38},
                                       {r * 0.76, -r * 1.06}, {r * 0.9, -r * 0.46}, {0, -r * 0.4}},
                                      0.9);
    Inked(p_, crown, Ball(k_.hatColour, crown.boundingRect()), rim());
    p_.save();
    p_.setClipPath(crown);
    p_.setPen(Ink(1.6, WithAlpha(k_.accent, 150)));
    for (double x = -r; x <= r; x += r * 0.28) p_.drawLine(QPointF(x, -r * 1.5), QPointF(x + r * 0.1, -r * 0.3));
    for (double y = -r * 1.3; y <= -r * 0.4; y += r * 0.24) p_.drawLine(QPointF(-r, y), QPointF(r, y - r * 0.04));
    p_.restore();
    // A seam over the crown and the ear flaps' bow on top.
    p_.setPen(Ink(1.4, k_.hatColour.darker(160)));
    p_.setBrush(Qt::NoBrush);
    p_.drawPath(SmoothOpen({{-r * 0.5, -r * 0.45}, {-r * 0.2, -r * 1.0}, {0, -r * 1.34}}));
    Inked(p_, Oval(QPointF(-r * 0.14, -r * 1.34), r * 0.16, r * 0.08), k_.accent, 1.3);
    Inked(p_, Oval(QPointF(r * 0.16, -r * 1.36), r * 0.16, r * 0.08), k_.accent, 1.3);
    Inked(p_, Circle(QPointF(0, -r * 1.36), r * 0.07), k_.accent.darker(120), 1.3);
  }

  // ---- guns (gun coordinates: origin at the trigger hand, barrel along +x)
  void Gun(const HunterPose& pose) {
    const QColor wood(164, 98, 46), steel(76, 82, 94);
    const GunShape shape = ShapeOf(k_.gun);
    auto woodFill = [&](const QPainterPath& path) {
      QLinearGradient g(0, path.boundingRect().top(), 0, path.boundingRect().bottom());
      g.setColorAt(0, wood.lighter(135));
      g.setColorAt(0.45, wood);
      g.setColorAt(1, wood.darker(150));
      Inked(p_, path, g, 1.6);
    };
    auto steelFill = [&](const QPainterPath& path) {
      QLinearGradient g(0, path.boundingRect().top(), 0, path.boundingRect().bottom());
      g.setColorAt(0, steel.lighter(170));
      g.setColorAt(0.35, steel.lighter(115));
      g.setColorAt(1, steel.darker(150));
      Inked(p_, path, g, 1.6);
    };
    const double b = shape.butt;
    QPainterPath stock = SmoothClosed({{b, -8}, {b * 0.5, -6}, {-4, -4}, {6, -4}, {6, 6}, {-6, 7},
                                       {b * 0.45, 9}, {b - 1, 16}},
                                      0.4);
    QPainterPath guard(QPointF(4, 5));
    guard.quadTo(QPointF(9, 13), QPointF(16, 5));
    switch (k_.gun) {
      case GunKind::Rifle: {
        steelFill(Polygon({{-4, -8.5}, {shape.muzzle, -7.5}, {shape.muzzle, -3.5}, {-4, -3}}));
        woodFill(Polygon({{4, -4}, {shape.muzzle - 46, -3.5}, {shape.muzzle - 44, 2}, {4, 6}}));
        woodFill(stock);
        // Telescope sight on two mounts.
        steelFill(Polygon({{14, -13}, {16, -8}, {19, -8}, {21, -13}}));
        steelFill(Polygon({{40, -13}, {42, -8}, {45, -8}, {47, -13}}));
        steelFill(RoundRect(QRectF(8, -19.5, 46, 7), 3).united(RoundRect(QRectF(4, -21, 9, 10), 2)).united(RoundRect(QRectF(48, -21.5, 10, 11), 2)));
        // Bolt handle.
        p_.setPen(Ink(4));
        p_.drawLine(QPointF(-1, -6), QPointF(-5, 2));
        p_.setPen(Ink(2, steel.lighter(130)));
        p_.drawLine(QPointF(-1, -6), QPointF(-5, 2));
        Inked(p_, Circle(QPointF(-5, 3), 3), steel.lighter(120), 1.2);
        break;
      }
      case GunKind::DoubleBarrel: {
        steelFill(Polygon({{-2, -12}, {shape.muzzle, -11}, {shape.muzzle, 0}, {-2, 0}}));
        p_.setPen(Ink(1.2, QColor(30, 30, 36, 200)));
        p_.drawLine(QPointF(0, -5.8), QPointF(shape.muzzle, -5.6));
        woodFill(Polygon({{18, -1}, {62, -1}, {58, 6}, {20, 7}}));
        woodFill(stock);
        steelFill(RoundRect(QRectF(-7, -12, 24, 16), 3));
        p_.setPen(Ink(1.1, QColor(220, 220, 230, 150)));  // engraving
        p_.drawArc(QRectF(-2, -8, 10, 8), 0, 180 * 16);
        // Hammers.
        steelFill(SmoothClosed({{-4, -10}, {-10, -18}, {-7, -20}, {0, -12}}, 0.6));
        break;
      }
      case GunKind::BreakAction: {
        woodFill(stock);
        steelFill(RoundRect(QRectF(-7, -10, 22, 15), 3));
        p_.save();
        p_.setTransform(BarrelTransform(pose) * p_.transform());
        steelFill(Polygon({{13, -10}, {shape.muzzle, -8.5}, {shape.muzzle, -2.5}, {13, -1}}));
        woodFill(Polygon({{18, -2}, {56, -2}, {52, 5}, {20, 6}}));
        if (pose.breakOpen > 0) {  // the open breech
          Inked(p_, Oval(QPointF(13.5, -5.5), 2.2, 4), QColor(30, 24, 22), 1.0);
        }
        Inked(p_, Circle(shape.hinge, 2.2), steel.lighter(140), 1.0);
        p_.restore();
        break;
      }
    }
    p_.setPen(Ink(2.4));
    p_.setBrush(Qt::NoBrush);
    p_.drawPath(guard);
    // Muzzle ring.
    p_.setPen(Ink(1.6));
    if (k_.gun != GunKind::BreakAction)
      p_.drawLine(QPointF(shape.muzzle - 3, shape.barrelY - 4), QPointF(shape.muzzle - 3, shape.barrelY + 3));
  }

  void Shell() {  // a shotgun shell: red hull, brass head
    Inked(p_, RoundRect(QRectF(-4, -12, 8, 16), 2), QColor(204, 44, 38), 1.2);
    Inked(p_, RoundRect(QRectF(-4.6, 2, 9.2, 5), 1.5), style::kBrass, 1.2);
  }

  // ---- effects (figure coordinates)
  void Flash(QPointF muzzle) {
    // A cartoon bang: a spiky burst, longest along the barrel, with a white-hot core.
    const QPointF c = muzzle + QPointF(16, 0);
    QPainterPath burst;
    const int spikes = 11;
    for (int i = 0; i < 2 * spikes; ++i) {
      const double a = kPi * i / spikes;
      const double forward = std::pow(std::max(0.0, std::cos(a)), 2);
      const double r = i % 2 ? 9 + 4 * forward : (17 + 20 * forward) * (i % 4 == 0 ? 1.0 : 0.8);
      const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r * 0.9);
      if (i == 0) burst.moveTo(pt); else burst.lineTo(pt);
    }
    burst.closeSubpath();
    QRadialGradient g(c, 30);
    g.setColorAt(0, QColor(255, 255, 240));
    g.setColorAt(0.3, QColor(255, 236, 100));
    g.setColorAt(0.65, QColor(255, 160, 40));
    g.setColorAt(1, QColor(236, 84, 24));
    Inked(p_, burst, g, 1.8);
    p_.setPen(Qt::NoPen);
    p_.setBrush(QColor(255, 255, 240));
    p_.drawEllipse(c + QPointF(-2, 0), 7, 5.5);
    // Speed lines round the bang.
    p_.setPen(Ink(2.4, QColor(255, 224, 90)));
    for (double deg : {-70.0, -40.0, 40.0, 70.0}) {
      const QPointF d(std::cos(deg * kPi / 180), std::sin(deg * kPi / 180));
      p_.drawLine(c + d * 24, c + d * 32);
    }
  }

  void Smoke(QPointF origin, double age) {
    // A round cloud that swells as it drifts up and away, then thins to a wisp.
    if (age > 4.5) return;
    struct Lobe { double x, y, r; };
    const Lobe lobes[] = {{0, 0, 1.0}, {-0.95, 0.3, 0.72}, {0.95, 0.25, 0.78}, {-0.45, -0.62, 0.7}, {0.5, -0.58, 0.66}};
    const double size = age <= 3 ? 7 + 3 * age : 16 - 4 * (age - 3);
    const int count = age <= 3 ? 5 : 3;
    const QPointF centre = origin + QPointF(7 + 4 * age, -4 - 5 * age);
    QPainterPath cloud;
    for (int i = 0; i < count; ++i)
      cloud = cloud.united(Circle(centre + QPointF(lobes[i].x, lobes[i].y) * size, lobes[i].r * size));
    QRadialGradient g(centre + QPointF(light_ * size * 0.5, -size * 0.5), size * 2);
    g.setColorAt(0, QColor(252, 252, 248));
    g.setColorAt(1, QColor(172, 176, 182));
    Inked(p_, cloud, g, 1.6);
  }

  void SpentShells(QPointF breech, double age) {
    // Two empties pop out of the open breech and tumble down past the legs.
    for (int i = 0; i < 2; ++i) {
      const double t = age + i * 0.25;
      const QPointF at(breech.x() - 4 + 12 * t + 7 * i, std::min(-14.0, breech.y() - 14 + 70 * t * t));
      p_.save();
      p_.translate(at);
      p_.rotate(-20 + 150 * t + 35 * i);
      Shell();
      p_.restore();
    }
  }

  QPainter& p_;
  const HunterLook& k_;
  double light_;  // the direction of the light along local x: -1 left, +1 right
  QTransform base_, torso_;
};

std::vector<Frame> DrawHunter(const HunterLook& look, const std::vector<HunterPose>& poses, int w, int h) {
  // The smoke of the shot stays where the muzzle was when it fired.
  QPointF smokeOrigin;
  {
    QImage scratch = style::Canvas(1, 1);
    QPainter p(&scratch);
    HunterArtist artist(p, look);
    for (const HunterPose& pose : poses)
      if (pose.flash) smokeOrigin = artist.Muzzle(pose);
  }
  std::vector<Frame> frames;
  for (const HunterPose& pose : poses) {
    QImage img = style::Canvas(w, h);
    QPainter p(&img);
    Smooth(p);
    HunterArtist(p, look).Draw(pose, smokeOrigin);
    p.end();
    frames.push_back({style::HardEdges(img), pose.delay});
  }
  return frames;
}

// ==================================================================== titles

QImage DrawCaption(const CaptionStyle& s, int w, int h) {
  QImage img = style::Canvas(w, h);
  QPainter p(&img);
  Smooth(p);
  const QFont font = Font(s.family, true);
  // Letters side by side, each turned about its own centre.
  QPainterPath word, target;  // target: the hole of each "O", where a bull's-eye goes
  double x = 0;
  for (int i = 0; i < s.text.size(); ++i) {
    QPainterPath letter = TextPath(s.text.mid(i, 1), font);
    const QRectF b = letter.boundingRect();
    QTransform t;
    t.translate(x + b.width() / 2, b.center().y() + (i % 2 ? -s.bounce : s.bounce) * 0.5);
    t.rotate(i % 2 ? s.tiltDegrees : -s.tiltDegrees);
    t.translate(-b.center().x(), -b.center().y());
    word.addPath(t.map(letter));
    if (s.text[i] == QLatin1Char('O')) {
      const QList<QPolygonF> rings = letter.toSubpathPolygons();
      if (rings.size() == 2) {
        const QRectF hole = rings[0].boundingRect().width() < rings[1].boundingRect().width() ? rings[0].boundingRect()
                                                                                             : rings[1].boundingRect();
        target.addEllipse(t.map(QPolygonF(hole)).boundingRect());
      }
    }
    x += b.width() + s.spacing;
  }
  const QRectF b = word.boundingRect();
  const double sy = (h - 22) / b.height();
  const double sx = std::min((w - 40) / b.width(), sy * s.maxStretch);
  QTransform fit;
  fit.translate(w / 2.0, h / 2.0 - 2);
  fit.scale(sx, std::min(sy, sx));
  fit.translate(-b.center().x(), -b.center().y());
  const QPainterPath path = fit.map(word);
  const QRectF g = path.boundingRect();

  // Shadow, dark rim, light rim, body.
  p.setPen(Ink(13, QColor(0, 0, 0, 80)));
  p.setBrush(QColor(0, 0, 0, 80));
  p.drawPath(path.translated(4, 5));
  // A bull's-eye inside the "O"; the letter's rims then frame it.
  for (const QPolygonF& hole : fit.map(target).toSubpathPolygons()) {
    const QRectF r = hole.boundingRect();
    const QPointF c = r.center();
    // The rims below cover 6 pixels of the hole; the rings are sized to what stays visible.
    const double vx = r.width() / 2 - 6, vy = r.height() / 2 - 6;
    const struct { double size; QColor colour; } rings[] = {{1.0, QColor(220, 40, 36)}, {0.7, QColor(255, 250, 236)},
                                                            {0.42, QColor(220, 40, 36)}, {0.14, QColor(255, 250, 236)}};
    for (const auto& ring : rings) {
      const double rx = ring.size == 1.0 ? vx + 8 : vx * ring.size, ry = ring.size == 1.0 ? vy + 8 : vy * ring.size;
      QRadialGradient shade(c + QPointF(-vx * 0.3, -vy * 0.3), std::max(vx, vy) * 1.3);
      shade.setColorAt(0, ring.colour.lighter(112));
      shade.setColorAt(1, ring.colour.darker(130));
      p.setPen(ring.size == 1.0 ? Qt::NoPen : QPen(WithAlpha(style::kOutline, 120), 0.8));
      p.setBrush(shade);
      p.drawEllipse(c, rx, ry);
    }
  }
  p.setPen(Ink(12));
  p.setBrush(style::kOutline);
  p.drawPath(path);
  p.setPen(Ink(6, s.rimLight));
  p.setBrush(s.rimLight);
  p.drawPath(path);
  QLinearGradient fill(0, g.top(), 0, g.bottom());
  fill.setColorAt(0, s.top);
  fill.setColorAt(0.5, s.middle);
  fill.setColorAt(1, s.bottom);
  p.setPen(Ink(1.2, s.bottom.darker(150)));
  p.setBrush(fill);
  p.drawPath(path);
  Gloss(p, path, QRectF(g.left() - 20, g.top() - g.height() * 0.55, g.width() + 40, g.height() * 1.0), 160);
  p.end();
  return style::CleanPng(img);
}

// ===================================================================== icons

QImage IconCanvas() { return style::Canvas(48, 48); }

// Club account: a golden star.
QImage DrawStarIcon(const IconStyle& s) {
  QImage img = IconCanvas();
  QPainter p(&img);
  Smooth(p);
  const QPointF c(22, 26);
  auto star = [&](double outer, double inner) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
      const double a = -kPi / 2 + kPi * i / 5;
      const double r = i % 2 ? inner : outer;
      const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r);
      if (i == 0) path.moveTo(pt); else path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
  };
  const QPainterPath outer = star(21, 9.5);
  QRadialGradient g(c + QPointF(-6, -8), 28);
  g.setColorAt(0, QColor(255, 248, 170));
  g.setColorAt(0.5, QColor(255, 204, 40));
  g.setColorAt(1, QColor(214, 124, 16));
  p.setPen(Ink(2 * s.rim + 1));
  p.setBrush(style::kOutline);
  p.drawPath(outer);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawPath(outer);
  // A bevel: a smaller star, lighter, and the facets' ridges.
  p.setPen(Ink(1, QColor(190, 110, 10, 160)));
  for (int i = 0; i < 5; ++i) {
    const double a = -kPi / 2 + 2 * kPi * i / 5;
    p.drawLine(c, c + QPointF(std::cos(a) * 17, std::sin(a) * 17));
  }
  Gloss(p, outer, QRectF(4, -4, 36, 26), 150);
  p.end();
  return style::CleanPng(img);
}

// World Top Ten: a globe with invented continents.
QImage DrawGlobeIcon(const IconStyle& s) {
  QImage img = IconCanvas();
  QPainter p(&img);
  Smooth(p);
  const QPointF c(24, 24);
  const double r = 20.5;
  const QPainterPath ball = Circle(c, r);
  QRadialGradient sea(c + QPointF(-7, -8), r * 1.5);
  sea.setColorAt(0, QColor(130, 206, 250));
  sea.setColorAt(0.5, QColor(46, 128, 214));
  sea.setColorAt(1, QColor(18, 54, 130));
  Inked(p, ball, sea, s.rim);
  p.save();
  p.setClipPath(ball);
  QRadialGradient land(c + QPointF(-7, -8), r * 1.5);
  land.setColorAt(0, QColor(170, 226, 110));
  land.setColorAt(0.6, QColor(76, 164, 62));
  land.setColorAt(1, QColor(34, 96, 40));
  p.setPen(Ink(1, QColor(20, 70, 30)));
  p.setBrush(land);
  p.drawPath(SmoothClosed({{9, 14}, {16, 9}, {24, 11}, {26, 17}, {21, 21}, {22, 28}, {17, 33}, {13, 27}, {8, 22}}, 1.0));
  p.drawPath(SmoothClosed({{30, 22}, {37, 20}, {43, 25}, {41, 33}, {35, 38}, {31, 33}}, 1.0));
  p.drawPath(SmoothClosed({{28, 8}, {34, 6}, {38, 11}, {33, 14}}, 1.0));
  p.drawPath(SmoothClosed({{18, 38}, {24, 37}, {27, 42}, {20, 44}}, 1.0));
  // Meridians and parallels.
  p.setPen(Ink(0.8, QColor(255, 255, 255, 90)));
  p.setBrush(Qt::NoBrush);
  for (double k : {0.35, 0.75}) p.drawEllipse(c, r * k, r);
  p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
  for (double y : {-0.5, 0.0, 0.5}) {
    const double half = r * std::sqrt(1 - y * y);
    p.drawLine(QPointF(c.x() - half, c.y() + y * r), QPointF(c.x() + half, c.y() + y * r));
  }
  // Night side.
  QRadialGradient night(c + QPointF(-9, -10), r * 1.9);
  night.setColorAt(0.55, QColor(0, 0, 30, 0));
  night.setColorAt(1, QColor(0, 0, 30, 120));
  p.fillRect(img.rect(), night);
  p.restore();
  Gloss(p, ball, QRectF(10, 5, 22, 14), 170);
  p.end();
  return style::CleanPng(img);
}

// Store page: a shopping bag with a play triangle (our own badge).
QImage DrawStoreIcon(const IconStyle& s) {
  QImage img = IconCanvas();
  QPainter p(&img);
  Smooth(p);
  // Handle.
  QPainterPath handle(QPointF(16, 17));
  handle.cubicTo(QPointF(16, 3), QPointF(32, 3), QPointF(32, 17));
  p.setPen(Ink(6.5));
  p.setBrush(Qt::NoBrush);
  p.drawPath(handle);
  p.setPen(Ink(3, QColor(120, 70, 30)));
  p.drawPath(handle);
  const QPainterPath bag = SmoothClosed({{7, 15}, {41, 15}, {44, 42}, {41, 45}, {7, 45}, {4, 42}}, 0.25);
  QLinearGradient g(0, 15, 0, 45);
  g.setColorAt(0, QColor(120, 220, 200));
  g.setColorAt(0.5, QColor(32, 168, 150));
  g.setColorAt(1, QColor(16, 100, 110));
  Inked(p, bag, g, s.rim);
  p.setPen(Ink(1, QColor(10, 80, 80, 160)));
  p.drawLine(QPointF(7, 19), QPointF(41, 19));
  // Play triangle with rounded corners.
  QPainterPath play = SmoothClosed({{19, 23}, {20, 22}, {33, 30}, {33, 31}, {20, 39}, {19, 38}}, 0.5);
  p.setPen(Ink(2.6, QColor(8, 70, 70)));
  p.setBrush(Qt::white);
  p.drawPath(play.translated(0.8, 1));
  p.setPen(Qt::NoPen);
  QLinearGradient pg(0, 22, 0, 39);
  pg.setColorAt(0, Qt::white);
  pg.setColorAt(1, QColor(255, 230, 150));
  p.setBrush(pg);
  p.drawPath(play.translated(0.8, 1));
  Gloss(p, bag, QRectF(0, 8, 48, 20), 110);
  p.end();
  return style::CleanPng(img);
}

// Mobile package: a friendly robot head of our own.
QImage DrawRobotIcon(const IconStyle& s) {
  QImage img = IconCanvas();
  QPainter p(&img);
  Smooth(p);
  // Antenna.
  p.setPen(Ink(4.5));
  p.drawLine(QPointF(24, 13), QPointF(24, 6));
  p.setPen(Ink(2, QColor(170, 180, 196)));
  p.drawLine(QPointF(24, 13), QPointF(24, 6));
  QRadialGradient bulb(QPointF(23, 4), 5);
  bulb.setColorAt(0, QColor(255, 200, 190));
  bulb.setColorAt(0.5, QColor(236, 60, 50));
  bulb.setColorAt(1, QColor(150, 20, 20));
  Inked(p, Circle(QPointF(24, 5.5), 3.6), bulb, 1.3);
  // Ears.
  QLinearGradient metal(0, 12, 0, 44);
  metal.setColorAt(0, QColor(236, 242, 248));
  metal.setColorAt(0.5, QColor(176, 190, 208));
  metal.setColorAt(1, QColor(110, 124, 146));
  Inked(p, RoundRect(QRectF(3, 22, 7, 12), 2), metal, 1.3);
  Inked(p, RoundRect(QRectF(38, 22, 7, 12), 2), metal, 1.3);
  // Head.
  const QPainterPath head = RoundRect(QRectF(8, 13, 32, 30), 8);
  Inked(p, head, metal, s.rim);
  // Face plate with eyes and a smile.
  Inked(p, RoundRect(QRectF(12, 19, 24, 18), 6), QColor(40, 56, 84), 1.0);
  for (double x : {19.0, 29.0}) {
    QRadialGradient eye(QPointF(x - 0.8, 25), 4.5);
    eye.setColorAt(0, QColor(230, 255, 255));
    eye.setColorAt(0.45, QColor(90, 230, 255));
    eye.setColorAt(1, QColor(20, 130, 200));
    p.setPen(Qt::NoPen);
    p.setBrush(eye);
    p.drawEllipse(QPointF(x, 26), 3.6, 3.8);
  }
  QPainterPath smile(QPointF(18.5, 31.5));
  smile.quadTo(QPointF(24, 35.5), QPointF(29.5, 31.5));
  p.setPen(Ink(1.6, QColor(90, 230, 255)));
  p.setBrush(Qt::NoBrush);
  p.drawPath(smile);
  // Rivets.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(100, 112, 130));
  for (QPointF r : {QPointF(12, 40), QPointF(36, 40), QPointF(12, 16.5), QPointF(36, 16.5)}) p.drawEllipse(r, 1.1, 1.1);
  Gloss(p, head, QRectF(6, 4, 36, 22), 130);
  p.end();
  return style::CleanPng(img);
}

// Help: a white question mark on a blue button.
QImage DrawHelpIcon(const IconStyle& s) {
  QImage img = IconCanvas();
  QPainter p(&img);
  Smooth(p);
  const QPointF c(24, 24);
  const QPainterPath disc = Circle(c, 20.5);
  QRadialGradient g(c + QPointF(-6, -8), 30);
  g.setColorAt(0, QColor(120, 190, 255));
  g.setColorAt(0.5, QColor(40, 110, 220));
  g.setColorAt(1, QColor(16, 50, 140));
  Inked(p, disc, g, s.rim);
  QPainterPath mark = TextPath("?", Font("DejaVu Sans", true));
  const QRectF b = mark.boundingRect();
  QTransform t;
  t.translate(24.5, 24.5);
  t.scale(27 / b.height(), 27 / b.height());
  t.translate(-b.center().x(), -b.center().y());
  mark = t.map(mark);
  p.setPen(Ink(3, QColor(10, 30, 90)));
  p.setBrush(QColor(10, 30, 90));
  p.drawPath(mark.translated(0.8, 1));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(mark);
  Gloss(p, disc, QRectF(8, 3, 32, 22), 140);
  p.end();
  return style::CleanPng(img);
}

// Statistics: a bar chart on a card.
QImage DrawChartIcon(const IconStyle& s) {
  QImage img = IconCanvas();
  QPainter p(&img);
  Smooth(p);
  const QPainterPath card = RoundRect(QRectF(4, 5, 40, 39), 5);
  QLinearGradient paper(0, 5, 0, 44);
  paper.setColorAt(0, QColor(255, 253, 244));
  paper.setColorAt(1, QColor(214, 208, 190));
  Inked(p, card, paper, s.rim);
  p.setPen(Ink(0.8, QColor(150, 170, 200, 130)));
  for (double y : {13.0, 21.0, 29.0}) p.drawLine(QPointF(9, y), QPointF(40, y));
  const struct { double height; QColor colour; } bars[] = {
      {12, QColor(226, 64, 48)}, {19, QColor(250, 190, 40)}, {15, QColor(70, 180, 70)}, {27, QColor(50, 120, 220)}};
  for (int i = 0; i < 4; ++i) {
    const QRectF r(9.5 + i * 8, 38 - bars[i].height, 6, bars[i].height);
    QLinearGradient g(r.left(), 0, r.right(), 0);
    g.setColorAt(0, bars[i].colour.lighter(135));
    g.setColorAt(1, bars[i].colour.darker(130));
    Inked(p, RoundRect(r, 1), g, 1.0);
  }
  p.setPen(Ink(1.8));
  p.drawLine(QPointF(7.5, 38.5), QPointF(40.5, 38.5));
  p.end();
  return style::CleanPng(img);
}

// The menu's sound-off mark: a loudspeaker struck through, light with a dark
// edge so that it reads over any part of the backdrop.
QImage DrawMuteMark() {
  QImage mark(36, 36, QImage::Format_ARGB32_Premultiplied);
  mark.fill(Qt::transparent);
  QPainter p(&mark);
  p.setRenderHint(QPainter::Antialiasing);
  const QPolygonF speaker({{5, 13}, {11, 13}, {19, 6}, {19, 30}, {11, 23}, {5, 23}});
  p.setPen(QPen(QColor(20, 24, 40), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(240, 236, 220));
  p.drawPolygon(speaker);
  // The red cross over a wider dark one: its edge.
  const QLineF cross[] = {{23, 12, 32, 24}, {32, 12, 23, 24}};
  p.setPen(QPen(QColor(20, 24, 40), 6, Qt::SolidLine, Qt::RoundCap));
  p.drawLines(cross, 2);
  p.setPen(QPen(QColor(230, 40, 30), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLines(cross, 2);
  p.end();
  // Every faint edge pixel kept: the mark is drawn over the backdrop as it is.
  return mark.convertToFormat(QImage::Format_ARGB32);
}

// ===================================================================== flags

QImage UnionFlag(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(QColor(24, 52, 120));
  QPainter p(&img);
  Smooth(p);
  const QColor red(204, 22, 44), white(250, 250, 250);
  const double d = h / 5.0;
  p.setPen(QPen(white, d * 0.9));
  p.drawLine(QPointF(0, 0), QPointF(w, h));
  p.drawLine(QPointF(0, h), QPointF(w, 0));
  p.setPen(QPen(red, d * 0.32));
  p.drawLine(QPointF(0, 0), QPointF(w, h));
  p.drawLine(QPointF(0, h), QPointF(w, 0));
  p.setPen(Qt::NoPen);
  p.fillRect(QRectF(0, h / 2.0 - d * 0.85, w, d * 1.7), white);
  p.fillRect(QRectF(w / 2.0 - d * 0.85, 0, d * 1.7, h), white);
  p.fillRect(QRectF(0, h / 2.0 - d * 0.5, w, d), red);
  p.fillRect(QRectF(w / 2.0 - d * 0.5, 0, d, h), red);
  return img;
}

QImage TricolourFlag(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  QPainter p(&img);
  p.fillRect(QRectF(0, 0, w, h / 3.0 + 1), QColor(250, 250, 250));
  p.fillRect(QRectF(0, h / 3.0, w, h / 3.0 + 1), QColor(30, 70, 170));
  p.fillRect(QRectF(0, 2 * h / 3.0, w, h - 2 * h / 3.0), QColor(206, 30, 40));
  return img;
}

QImage DrawFlag(const FlagStyle& s, const QImage& flat, int w, int h) {
  QImage img = style::Canvas(w, h);
  const double x0 = s.poleX + 3;
  auto wave = [&](double x) {  // vertical offset and slope of the cloth at x
    const double u = (x - x0) / s.flagWidth;
    const double a = s.amplitude * (0.25 + 0.75 * u);
    const double ph = 2 * kPi * s.waves * u;
    return std::pair<double, double>(a * std::sin(ph), a * std::cos(ph) * 2 * kPi * s.waves / s.flagWidth);
  };
  // Warp pixel by pixel (plain memory writes, no painter calls).
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = int(x0); x < int(x0 + s.flagWidth) && x < w; ++x) {
      const auto [dy, slope] = wave(x + 0.5);
      const double v = (y + 0.5 - s.top - dy) / s.flagHeight;
      if (v < -0.02 || v > 1.02) continue;
      // Four samples per pixel keep the diagonals of the cloth's design smooth.
      int sum[3] = {0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        const double px = x + 0.25 + 0.5 * (k % 2), py = y + 0.25 + 0.5 * (k / 2);
        const double u = (px - x0) / s.flagWidth, vv = (py - s.top - wave(px).first) / s.flagHeight;
        const QRgb c = flat.pixel(std::clamp(int(u * flat.width()), 0, flat.width() - 1),
                                  std::clamp(int(vv * flat.height()), 0, flat.height() - 1));
        sum[0] += qRed(c), sum[1] += qGreen(c), sum[2] += qBlue(c);
      }
      const QRgb c = qRgb(sum[0] / 4, sum[1] / 4, sum[2] / 4);
      const double shade = std::clamp(1.0 - slope * 2.2, 0.72, 1.18);  // folds facing the light are brighter
      const double edge = Clamp01(std::min(v, 1 - v) * s.flagHeight + 0.5);
      auto ch = [&](int value) { return std::clamp(int(value * shade), 0, 255); };
      line[x] = qRgba(ch(qRed(c)), ch(qGreen(c)), ch(qBlue(c)), int(255 * edge));
    }
  }
  QPainter p(&img);
  Smooth(p);
  // The cloth's outline follows the same curve.
  QPainterPath outline;
  const int steps = 48;
  for (int i = 0; i <= steps; ++i) {
    const double x = x0 + s.flagWidth * i / steps;
    const QPointF pt(x, s.top + wave(x).first);
    if (i == 0) outline.moveTo(pt); else outline.lineTo(pt);
  }
  for (int i = steps; i >= 0; --i) {
    const double x = x0 + s.flagWidth * i / steps;
    outline.lineTo(x, s.top + s.flagHeight + wave(x).first);
  }
  outline.closeSubpath();
  p.setPen(Ink(1.6));
  p.setBrush(Qt::NoBrush);
  p.drawPath(outline);
  // Pole with a golden ball on top.
  const QRectF pole(s.poleX - 3.5, s.top - 6, 7, h - s.top + 2);
  Inked(p, RoundRect(pole, 3), Cylinder(s.pole, pole.left(), pole.right()), 1.4);
  QRadialGradient ball(QPointF(s.poleX - 2, s.top - 11), 8);
  ball.setColorAt(0, QColor(255, 246, 200));
  ball.setColorAt(0.5, s.finial);
  ball.setColorAt(1, s.finial.darker(170));
  Inked(p, Circle(QPointF(s.poleX, s.top - 9), 5.5), ball, 1.4);
  p.end();
  return style::CleanPng(img);
}

// ====================================================================== logo

QImage DrawLogo(const LogoStyle& s) {
  QImage img = style::Canvas(64, 64);
  QPainter p(&img);
  Smooth(p);
  const QPointF c(32, 32);
  QRadialGradient ring(c + QPointF(-8, -10), 40);
  ring.setColorAt(0, s.ring.lighter(150));
  ring.setColorAt(1, s.ring.darker(140));
  Inked(p, Circle(c, 29.5), ring, 1.5);
  p.setPen(Ink(1.6, s.gold));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, 27, 27);
  // Field with faint target rings.
  const QPainterPath field = Circle(c, 22);
  Inked(p, field, s.field, 1.2);
  p.save();
  p.setClipPath(field);
  p.setPen(QPen(WithAlpha(s.targetRed, 90), 2.2));
  for (double r : {8.0, 15.0}) p.drawEllipse(c, r, r);
  p.restore();
  // Sight marks on the ring.
  p.setPen(Ink(2.6, s.gold));
  for (int i = 0; i < 4; ++i) {
    const QPointF d(std::cos(i * kPi / 2), std::sin(i * kPi / 2));
    p.drawLine(c + d * 23.5, c + d * 28.5);
  }
  // The duck: neck with a white collar, head, beak, eye.
  p.save();
  p.setClipPath(field);
  QPainterPath neck = SmoothClosed({{22, 56}, {24, 40}, {28, 32}, {36, 33}, {36, 42}, {40, 56}}, 0.8);
  Inked(p, neck, QColor(150, 110, 80), 1.4);
  p.setPen(Ink(3, Qt::white));
  p.drawLine(QPointF(25.5, 39.5), QPointF(36.5, 40.5));
  p.restore();
  const QPointF h(31, 28);
  Inked(p, Circle(h, 9.5), style::Shaded(s.head, QRectF(h.x() - 9.5, h.y() - 9.5, 19, 19)), 1.4);
  QPainterPath beak = SmoothClosed({{38, 27}, {45, 26.5}, {50, 28.5}, {49, 31}, {43, 31.5}, {38, 32}}, 0.6);
  Inked(p, beak, style::Shaded(s.beak, beak.boundingRect()), 1.3);
  p.setPen(Ink(0.9));
  p.drawLine(QPointF(39, 29.8), QPointF(48, 29.5));
  Inked(p, Circle(QPointF(34, 25), 2.2), QColor(30, 24, 20), 0.6);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(33.3, 24.2), 0.8, 0.8);
  p.end();
  return style::CleanPng(img);
}

// ==================================================================== cursor

QImage DrawCursor(const CursorStyle& s, int& hotX, int& hotY) {
  QImage img = style::Canvas(32, 32);
  QPainter p(&img);
  Smooth(p);
  const int a = s.aim;
  const QPointF c(a + 0.5, a + 0.5);  // the centre of the aiming pixel
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(s.edge, s.ringCore + 2 * s.ringEdge));
  p.drawEllipse(c, s.ringRadius, s.ringRadius);
  p.setPen(QPen(s.core, s.ringCore));
  p.drawEllipse(c, s.ringRadius, s.ringRadius);
  // Arms and dot on whole pixels, so they stay crisp: a light line one pixel
  // wide in a dark edge, from the picture's border to a gap round the dot.
  p.setRenderHint(QPainter::Antialiasing, false);
  const int in = a - 2 - s.armGap;  // the arms' inner ends
  const QRect arms[] = {QRect(a, 2, 1, in - 1), QRect(a, 2 * a - in, 1, in - 1), QRect(2, a, in - 1, 1),
                        QRect(2 * a - in, a, in - 1, 1)};
  for (const QRect& r : arms) p.fillRect(r.adjusted(-1, -1, 1, 1), s.edge);
  for (const QRect& r : arms) p.fillRect(r, s.core);
  // The dot: three pixels square with its corners rounded by the dark edge.
  p.fillRect(QRect(a - 2, a - 1, 5, 3), s.edge);
  p.fillRect(QRect(a - 1, a - 2, 3, 5), s.edge);
  p.fillRect(QRect(a - 1, a - 1, 3, 3), s.dot);
  p.end();
  hotX = s.hotSpot.x();
  hotY = s.hotSpot.y();
  return img;
}

}  // namespace

void RegisterGameUiArt(ArtTable& t) {
  t.pictures["GBax"] = [](const ManifestEntry& e) { return Still(DrawExplosion(ExplosionStyle{}, e.frameNumber - 1)); };
  t.pictures["GBullet"] = CartridgePicture;
  t.pictures["GIntro"] = IntroSprite;
  t.pictures["GNumberS"] = [](const ManifestEntry& e) { return Still(DrawDigit(kScoreDigits, e.frameNumber)); };
  t.pictures["GNumberT"] = [](const ManifestEntry& e) { return Still(DrawDigit(kTimeDigits, e.frameNumber)); };

  t.pictures["GHunter3"] = [](const ManifestEntry& e) { return DrawHunter(TyroleanLook(), TyroleanRun(), e.width, e.height); };
  t.pictures["GHunter2"] = [](const ManifestEntry& e) { return DrawHunter(StoutLook(), StoutRun(), e.width, e.height); };
  t.pictures["GHunter1"] = [](const ManifestEntry& e) { return DrawHunter(YoungLook(), YoungRun(), e.width, e.height); };

  // Both captions in the rounded face of the club's texts, which holds the
  // Latin and the Cyrillic letters alike.
  t.pictures["GCaptionEng"] = [](const ManifestEntry& e) {
    return Still(DrawCaption(CaptionStyle{.text = "VELLORY", .family = kCaptionFace}, e.width, e.height));
  };
  t.pictures["GCaptionRus"] = [](const ManifestEntry& e) {
    return Still(DrawCaption(CaptionStyle{.text = QString::fromUtf8("ВЕЛРИ"), .family = kCaptionFace}, e.width, e.height));
  };

  t.pictures["Account48"] = [](const ManifestEntry&) { return Still(DrawStarIcon({})); };
  t.pictures["Earth48"] = [](const ManifestEntry&) { return Still(DrawGlobeIcon({})); };
  t.pictures["GPlay48"] = [](const ManifestEntry&) { return Still(DrawStoreIcon({})); };
  t.pictures["Android"] = [](const ManifestEntry&) { return Still(DrawRobotIcon({})); };
  t.pictures["GHelp48"] = [](const ManifestEntry&) { return Still(DrawHelpIcon({})); };
  t.pictures["GStat48"] = [](const ManifestEntry&) { return Still(DrawChartIcon({})); };
  t.pictures["GMute36"] = [](const ManifestEntry&) { return Still(DrawMuteMark()); };

  t.pictures["FlagE"] = [](const ManifestEntry& e) {
    const FlagStyle s;
    return Still(DrawFlag(s, UnionFlag(240, 150), e.width, e.height));
  };
  t.pictures["FlagR"] = [](const ManifestEntry& e) {
    const FlagStyle s;
    return Still(DrawFlag(s, TricolourFlag(240, 150), e.width, e.height));
  };
  t.pictures["Logo"] = [](const ManifestEntry&) { return Still(DrawLogo({})); };
  t.cursor = [](int& hotX, int& hotY) { return DrawCursor({}, hotX, hotY); };
}

}  // namespace vellory::assets
