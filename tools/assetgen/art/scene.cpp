// The lake scene and its layers: the background picture, the forest that the
// far targets pass behind, the moving water and the foreground leaves.
//
// All four layers are GIFs. So that they agree after colour reduction, the
// scene is reduced here to one shared palette of at most 255 colours with a
// fine ordered dither, and a pattern dither in the lake's soft reflections
// (the encoder keeps a picture of few enough colours exactly). The forest overlay and the water frames are then cut out of the
// same reduced pixels and match the background exactly.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "../art.h"
#include "style.h"

namespace vellory::assets {
namespace {

using style::Noise;

constexpr int kW = 960, kH = 540;
constexpr int kWaterFrames = 25;
constexpr double kTau = 6.283185307179586;

// ---- Layout. The targets' paths decide it: gulls and the balloon use the sky,
// the deer runs along the bank (its picture spans rows 295-345 from x 460 to
// 815), everything else swims or sails below the waterline.
struct SceneLayout {
  double bankTop = 298;    // back edge of the meadow, where the bushes stand
  double waterline = 348;  // mean line where the bank meets the lake
  double fallX = 286;      // centre of the waterfall
  double fallLip = 118;    // where the water leaves the cliff
  double fallTopWidth = 30, fallBottomWidth = 56;
  QPointF sun{205, 58};
};

double WaterlineAt(const SceneLayout& l, double x) {
  return l.waterline + 2.0 * std::sin(x / 61.0 + 0.7) + 1.0 * std::sin(x / 19.0);
}
double BankTopAt(const SceneLayout& l, double x) {
  return l.bankTop + 3.0 * std::sin(x / 47.0) + 1.5 * std::sin(x / 13.0 + 1.0);
}

// ---- Figures and their parameters.
struct SkyStyle {
  QColor top{58, 124, 202}, middle{112, 172, 226}, horizon{236, 232, 206};
  QColor sunGlow{255, 236, 186}, sunDisc{255, 250, 232};
  QColor cloudLight{255, 253, 246}, cloudShade{190, 204, 228};
  double horizonY = 262;
  double sunRadius = 22;
  double warmLightRadius = 760;
  int warmLightAlpha = 60;  // how strongly the sun warms everything it lights
  uint32_t seed = 11;
};

struct MountainStyle {
  QColor lit{170, 190, 214}, body{138, 160, 196}, shade{112, 130, 176}, haze{204, 218, 222};
  double baseY = 252, peakMin = 132, peakMax = 176;
  uint32_t seed = 23;
};

struct HillStyle {
  QColor far{100, 146, 124}, farLit{126, 166, 128}, farShade{84, 126, 112};
  QColor nearLit{106, 154, 66}, near{70, 122, 60}, nearShade{44, 90, 50};
  double farY = 238, nearY = 262;
  uint32_t seed = 37;
};

struct CliffStyle {
  QColor shadow{74, 64, 64}, mid{132, 118, 102}, light{186, 168, 134}, highlight{222, 206, 164};
  QColor moss{104, 138, 60}, wet{70, 84, 90}, outline{52, 40, 36};
  double left = 136, right = 478;
  double blockWidth = 56, blockHeight = 22, bevel = 3.5, mossChance = 0.35;
  uint32_t seed = 41;
};

struct BankStyle {
  QColor grassLit{176, 202, 92}, grass{128, 170, 68}, grassShade{82, 124, 52};
  QColor sand{218, 194, 144}, wetSand{164, 140, 104};
  QColor bushLit{98, 150, 62}, bush{50, 98, 50}, bushShade{28, 62, 38};
  QColor pool{92, 152, 170};
  int blades = 2600, flowers = 70, pebbles = 110;
  uint32_t seed = 53;
};

struct LakeStyle {
  QColor far{120, 184, 198}, middle{68, 146, 174}, deep{26, 86, 118};
  QColor ripplesLight{214, 236, 238}, ripplesDark{22, 74, 104};
  double reflectionDepth = 118, reflectionStrength = 0.55;
  int streaks = 300;
  uint32_t seed = 61;
};

// A conifer: stacked drooping tiers of needles over a short trunk.
struct SpruceShape {
  double x, top, base, halfWidth;
  int tiers;
};
// A rounded mass of leaves: a broadleaf crown or a bush.
struct LeafMass {
  QPointF centre;
  double rx, ry;
  int puffs;
};

struct ForestStyle {
  QColor needleLit{92, 146, 66}, needle{46, 100, 54}, needleShade{20, 54, 38};
  QColor leafLit{156, 196, 76}, leaf{84, 144, 56}, leafShade{34, 84, 44};
  QColor bark{98, 66, 42}, outline{24, 38, 26};
  // The overlay forest on the right, back to front: a row of darker spruces
  // further back, two spruces behind the broadleaf, the rest in front, then
  // bushes at their feet. Where the balloon rises (x 640-950) the trees stay
  // low so it shows soon; the tall ones at either end hide passing gulls.
  double backRowFrom = 548, backRowTop = 168, backRowDarken = 0.4;
  std::vector<SpruceShape> spruces{{860, 138, 300, 48, 7}, {776, 156, 300, 42, 7}, {598, 64, 304, 56, 9},
                                   {668, 180, 302, 34, 6}, {944, -44, 308, 100, 11}};
  LeafMass crown{{718, 214}, 62, 52, 11};
  double crownTrunkTop = 244;
  std::vector<LeafMass> bushes{{{610, 300}, 30, 22, 5}, {{664, 302}, 36, 24, 6}, {{752, 306}, 26, 17, 4},
                               {{786, 300}, 34, 24, 6}, {{852, 306}, 40, 22, 6}, {{936, 302}, 48, 27, 7}};
  // The background's own trees on the left edge and on top of the cliff.
  std::vector<SpruceShape> leftSpruces{{118, 112, 300, 42, 7}, {36, 24, 304, 72, 10}};
  uint32_t seed = 71;
};

struct WaterMotionStyle {
  QColor fallBlue{138, 192, 212}, fallShade{78, 138, 166}, fallWhite{242, 250, 252};
  QColor lipDark{62, 120, 132};
  QColor foam{246, 252, 252}, foamShade{170, 200, 214};
  QColor stone{128, 126, 120}, stoneOutline{50, 44, 42};
  QColor glint{255, 250, 228}, dash{206, 232, 238};
  int glints = 170, dashes = 80;
  double fallCycles = 2;  // the falling texture moves this many periods per cycle
  uint32_t seed = 83;
};

// The foreground clump hugs the lower left corner. Targets cross this strip
// late in their paths (the shark fin's band of rows, the duck at the bottom
// edge, the canoe's diagonal), so what stands there is slender: broad leaves
// lie along the bottom edge, and reeds, cattails and sedge blades rise from
// among them well apart, filling out only high up where nothing swims.
struct Blade {
  QPointF base, c1, c2, tip;  // a cubic curve from below the bottom edge
  double stemHalf;            // half width where it stands in the targets' rows
  double bladeHalf;           // half width where it bends over, up high
  bool cattail;
  // A leaf of a plant shares the middle line of an earlier blade (by index)
  // up to the row where it parts from it, above the targets' rows; its own
  // base is then unused.
  int parent = -1;
  double partAt = 0;
};
struct LowLeaf {
  QPointF base;
  double angleDeg, length, width, bend, shade;
};

struct LeavesStyle {
  QColor lit{138, 184, 72}, base{64, 122, 54}, shade{24, 64, 36}, vein{198, 222, 140};
  QColor warm{188, 200, 84};  // some leaves turn yellower in the sun
  QColor blade{92, 138, 52}, cattail{118, 72, 40};
  double broadAbove = 84;  // rows above this are clear of every late target
  std::vector<Blade> blades{
      {{10, 206}, {10, 130}, {16, 76}, {18, 36}, 1.4, 1.4, true},
      {{}, {8, 62}, {0, 44}, {-22, 70}, 1.3, 3.6, false, 0, 92},
      {{30, 206}, {28, 114}, {34, 22}, {98, 66}, 1.3, 3.8, false},
      {{52, 206}, {54, 130}, {62, 84}, {66, 52}, 1.4, 1.4, true},
      {{}, {58, 66}, {50, 36}, {34, 20}, 1.3, 3.2, false, 3, 92},
      {{74, 206}, {78, 124}, {100, 44}, {170, 90}, 1.3, 3.6, false},
      {{108, 206}, {114, 140}, {124, 104}, {128, 70}, 1.4, 1.4, true},
      {{}, {134, 70}, {160, 56}, {198, 84}, 1.3, 3.4, false, 6, 92},
      {{}, {116, 74}, {104, 64}, {88, 80}, 1.2, 2.4, false, 6, 92}};
  // Broad leaves along the bottom edge; only their upper edges and tips show.
  std::vector<LowLeaf> lowLeaves{{{-30, 208}, -8, 120, 18, 0.15, 0.45}, {{150, 214}, -172, 100, 16, 0.15, 0.3},
                                 {{-16, 209}, -22, 70, 14, 0.25, 0.1},  {{20, 210}, -10, 96, 16, 0.2, 0.0},
                                 {{96, 214}, -166, 60, 14, 0.2, 0.2}};
  uint32_t seed = 97;
};

// ---- Small helpers.
double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double Smoothstep(double e0, double e1, double x) {
  const double t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
QColor Mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t));
}
QColor Alpha(const QColor& c, int alpha) {
  QColor out = c;
  out.setAlpha(alpha);
  return out;
}
// Blends colour c over the opaque pixel at `px` with coverage t.
void Blend(QRgb& px, const QColor& c, double t) {
  if (t <= 0) return;
  t = std::min(t, 1.0);
  auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
  px = qRgb(mix(qRed(px), c.red()), mix(qGreen(px), c.green()), mix(qBlue(px), c.blue()));
}

// Lattice value noise with an optional period, so animated patterns close
// their cycle exactly.
uint32_t Hash(int x, int y, int z, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(y) * 0xC2B2AE3Du ^ uint32_t(z) * 0x27D4EB2Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}
double Lattice(int x, int y, int z, uint32_t seed) { return (Hash(x, y, z, seed) >> 8) * (1.0 / 16777216.0); }
double Fade(double t) { return t * t * (3 - 2 * t); }
int Wrap(int i, int period) {
  if (period <= 0) return i;
  i %= period;
  return i < 0 ? i + period : i;
}
double ValueNoise(double x, double y, uint32_t seed, int periodY = 0) {
  const double fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), y0 = Wrap(int(fy), periodY), y1 = Wrap(int(fy) + 1, periodY);
  const double tx = Fade(x - fx), ty = Fade(y - fy);
  const double a = Lattice(ix, y0, 0, seed), b = Lattice(ix + 1, y0, 0, seed);
  const double c = Lattice(ix, y1, 0, seed), d = Lattice(ix + 1, y1, 0, seed);
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}
double ValueNoise3(double x, double y, double t, uint32_t seed, int periodT) {
  const double ft = std::floor(t);
  const int t0 = Wrap(int(ft), periodT), t1 = Wrap(int(ft) + 1, periodT);
  const double tt = Fade(t - ft);
  const double a = ValueNoise(x, y, seed + uint32_t(t0) * 7919u);
  const double b = ValueNoise(x, y, seed + uint32_t(t1) * 7919u);
  return a + (b - a) * tt;
}

QRgb* Row(QImage& img, int y) { return reinterpret_cast<QRgb*>(img.scanLine(y)); }
const QRgb* Row(const QImage& img, int y) { return reinterpret_cast<const QRgb*>(img.constScanLine(y)); }

QImage Opaque() {
  QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::black);
  return img;
}

// ---- Colour reduction: median cut into a shared palette, ordered dither.
class Histogram {
 public:
  void add(QRgb c, double weight = 1) {
    Bin& b = bins_[(qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | (qBlue(c) >> 3)];
    b.n += weight;
    b.r += qRed(c) * weight;
    b.g += qGreen(c) * weight;
    b.b += qBlue(c) * weight;
  }
  std::vector<QRgb> palette(int maxColours) const;

 private:
  struct Bin {
    double n = 0, r = 0, g = 0, b = 0;
  };
  std::vector<Bin> bins_ = std::vector<Bin>(1 << 15);
};

// Splits the box whose best cut removes the most weighted squared error, so
// colours go where the picture varies, not only where it is large.
std::vector<QRgb> Histogram::palette(int maxColours) const {
  struct Entry {
    double n, c[3];
  };
  std::vector<Entry> e;
  for (const Bin& b : bins_)
    if (b.n > 0) e.push_back({b.n, {b.r / b.n, b.g / b.n, b.b / b.n}});
  static const double kWeight[3] = {3, 4, 2};
  struct Box {
    size_t begin, end;
    double gain = 0;
    int axis = 0;
    size_t cut = 0;
  };
  auto evaluate = [&](Box& box) {
    box.gain = 0;
    if (box.end - box.begin < 2) return;
    for (int axis = 0; axis < 3; ++axis) {
      std::sort(e.begin() + long(box.begin), e.begin() + long(box.end),
                [axis](const Entry& a, const Entry& b) { return a.c[axis] < b.c[axis]; });
      double tn = 0, ts[3] = {0, 0, 0}, tq = 0;
      for (size_t i = box.begin; i < box.end; ++i)
        for (int ch = 0; ch < 3; ++ch) {
          if (ch == 0) tn += e[i].n;
          ts[ch] += e[i].n * e[i].c[ch];
          tq += kWeight[ch] * e[i].n * e[i].c[ch] * e[i].c[ch];
        }
      auto sse = [](double n, const double* s, double q) {
        double v = q;
        for (int ch = 0; ch < 3; ++ch) v -= kWeight[ch] * s[ch] * s[ch] / n;
        return v;
      };
      const double total = sse(tn, ts, tq);
      double ln = 0, ls[3] = {0, 0, 0}, lq = 0;
      for (size_t i = box.begin; i + 1 < box.end; ++i) {
        ln += e[i].n;
        for (int ch = 0; ch < 3; ++ch) {
          ls[ch] += e[i].n * e[i].c[ch];
          lq += kWeight[ch] * e[i].n * e[i].c[ch] * e[i].c[ch];
        }
        if (e[i].c[axis] == e[i + 1].c[axis]) continue;
        const double rs[3] = {ts[0] - ls[0], ts[1] - ls[1], ts[2] - ls[2]};
        const double gain = total - sse(ln, ls, lq) - sse(tn - ln, rs, tq - lq);
        if (gain > box.gain) {
          box.gain = gain;
          box.axis = axis;
          box.cut = i + 1;
        }
      }
    }
    std::sort(e.begin() + long(box.begin), e.begin() + long(box.end),
              [&box](const Entry& a, const Entry& b) { return a.c[box.axis] < b.c[box.axis]; });
  };
  std::vector<Box> boxes{{0, e.size()}};
  evaluate(boxes[0]);
  while (int(boxes.size()) < maxColours) {
    auto best = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.gain < b.gain; });
    if (best->gain <= 0) break;
    Box upper{best->cut, best->end};
    best->end = best->cut;
    evaluate(*best);
    evaluate(upper);
    boxes.push_back(upper);
  }
  std::vector<QRgb> out;
  for (const Box& box : boxes) {
    double n = 0, s[3] = {0, 0, 0};
    for (size_t i = box.begin; i < box.end; ++i) {
      n += e[i].n;
      for (int ch = 0; ch < 3; ++ch) s[ch] += e[i].n * e[i].c[ch];
    }
    if (n > 0) out.push_back(qRgb(int(std::lround(s[0] / n)), int(std::lround(s[1] / n)), int(std::lround(s[2] / n))));
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Interleaved gradient noise: a fine, even threshold in 0..1 for each place.
double Ign(int x, int y) { return std::fmod(52.9829189 * std::fmod(0.06711056 * x + 0.00583715 * y, 1.0), 1.0); }

// Maps colours to the palette. Most pixels take a small position-dependent
// offset (interleaved gradient noise) before the nearest colour: skies keep
// their gradients without wide bands. Where the palette's colours lie further
// apart than that offset reaches, as in the lake's reflections, it still
// leaves steps; so in the smooth parts of the pattern area (given by the
// caller) each pixel takes one of a set of palette colours whose mean is its
// own colour (pattern dithering), picked by the same noise. Edges and outlines
// there are not smooth and map plainly, so they stay crisp. The result
// depends only on a pixel's colour, place and neighbours.
class Reducer {
 public:
  using Area = std::function<bool(int x, int y)>;
  explicit Reducer(const std::vector<QRgb>& palette, Area patternArea = {})
      : palette_(palette), patternArea_(std::move(patternArea)), lut_(1 << 18, -1) {
    if (patternArea_) fine_.assign(size_t(1) << 21, -1);
  }
  QRgb map(QRgb c, int x, int y) {
    const int d = int(std::lround((Ign(x, y) - 0.5) * kSpread));
    const int r = std::clamp(qRed(c) + d, 0, 255), g = std::clamp(qGreen(c) + d, 0, 255),
              b = std::clamp(qBlue(c) + d, 0, 255);
    int& slot = lut_[(r >> 2) << 12 | (g >> 2) << 6 | (b >> 2)];
    if (slot < 0) slot = nearest((r & ~3) + 2, (g & ~3) + 2, (b & ~3) + 2);
    return palette_[size_t(slot)] | 0xff000000u;
  }
  // Maps the pixel of `img` at (x, y), which must be opaque.
  QRgb mapAt(const QImage& img, int x, int y) {
    const QRgb c = Row(img, y)[x];
    if (patternArea_ && patternArea_(x, y) && smooth(img, x, y)) return pattern(c, x, y);
    return map(c, x, y);
  }
  // Reduces a whole picture; pixels with alpha below 128 become transparent.
  QImage reduce(const QImage& source) {
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    QImage out(img.size(), QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
      const QRgb* in = Row(img, y);
      QRgb* line = Row(out, y);
      for (int x = 0; x < img.width(); ++x) line[x] = qAlpha(in[x]) < 128 ? 0 : mapAt(img, x, y);
    }
    return out;
  }

 private:
  static constexpr double kSpread = 11;
  static constexpr int kEdge = 28;  // a larger step to a neighbour in any channel is an edge
  static constexpr int kCandidates = 16;
  static constexpr double kErrorGain = 0.8;
  static constexpr int kReach = 24;  // how far a candidate may stray from the colour in any channel

  bool smooth(const QImage& img, int x, int y) const {
    const QRgb c = Row(img, y)[x];
    for (int ny = std::max(0, y - 1); ny <= std::min(img.height() - 1, y + 1); ++ny) {
      const QRgb* line = Row(img, ny);
      for (int nx = std::max(0, x - 1); nx <= std::min(img.width() - 1, x + 1); ++nx) {
        const QRgb o = line[nx];
        if (std::abs(qRed(o) - qRed(c)) > kEdge || std::abs(qGreen(o) - qGreen(c)) > kEdge ||
            std::abs(qBlue(o) - qBlue(c)) > kEdge)
          return false;
      }
    }
    return true;
  }
  // Knoll's pattern dither: candidates chosen so that their running mean
  // follows the colour, sorted by lightness, one picked by the threshold.
  QRgb pattern(QRgb c, int x, int y) {
    std::array<int, kCandidates> pick{};
    double er = 0, eg = 0, eb = 0;
    for (int& k : pick) {
      const int r = std::clamp(int(std::lround(qRed(c) + er * kErrorGain)), 0, 255);
      const int g = std::clamp(int(std::lround(qGreen(c) + eg * kErrorGain)), 0, 255);
      const int b = std::clamp(int(std::lround(qBlue(c) + eb * kErrorGain)), 0, 255);
      k = fineNearest(r, g, b);
      QRgb chosen = palette_[size_t(k)];
      if (!near(chosen, c)) {  // a far colour would show as a speck of another hue
        k = fineNearest(qRed(c), qGreen(c), qBlue(c));
        chosen = palette_[size_t(k)];
      }
      er += qRed(c) - qRed(chosen);
      eg += qGreen(c) - qGreen(chosen);
      eb += qBlue(c) - qBlue(chosen);
    }
    auto lightness = [this](int k) {
      const QRgb p = palette_[size_t(k)];
      return 3 * qRed(p) + 4 * qGreen(p) + 2 * qBlue(p);
    };
    std::sort(pick.begin(), pick.end(), [&](int a, int b) { return lightness(a) < lightness(b); });
    return palette_[size_t(pick[size_t(std::min(kCandidates - 1, int(Ign(x, y) * kCandidates)))])] | 0xff000000u;
  }
  int fineNearest(int r, int g, int b) {
    int& slot = fine_[size_t((r >> 1) << 14 | (g >> 1) << 7 | (b >> 1))];
    if (slot < 0) slot = nearest((r & ~1) + 1, (g & ~1) + 1, (b & ~1) + 1);
    return slot;
  }
  static bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= kReach && std::abs(qGreen(a) - qGreen(b)) <= kReach &&
           std::abs(qBlue(a) - qBlue(b)) <= kReach;
  }
  int nearest(int r, int g, int b) const {
    int best = 0;
    long bestD = -1;
    for (size_t i = 0; i < palette_.size(); ++i) {
      const long dr = r - qRed(palette_[i]), dg = g - qGreen(palette_[i]), db = b - qBlue(palette_[i]);
      const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
      if (bestD < 0 || d < bestD) {
        bestD = d;
        best = int(i);
      }
    }
    return best;
  }
  std::vector<QRgb> palette_;
  Area patternArea_;
  std::vector<int> lut_;
  std::vector<int> fine_;  // nearest colour at 7 bits a channel, for the pattern dither
};

// ---- Sky: a clear gradient, the sun high on the left, cel-shaded clouds.
void DrawCloud(QPainter& p, QPointF c, double w, double h, const SkyStyle& s, Noise& n) {
  QPainterPath body;
  body.setFillRule(Qt::WindingFill);
  const int puffs = 5 + int(w / 60);
  for (int i = 0; i < puffs; ++i) {
    const double f = (i + 0.5) / puffs;
    const double r = h * (0.34 + 0.5 * std::sin(f * M_PI)) * n.range(0.8, 1.1);
    body.addEllipse(QPointF(c.x() - w / 2 + w * f, c.y() + h / 2 - r * 0.9), r, r * 0.92);
  }
  QPainterPath base;
  base.addRect(QRectF(c.x() - w, c.y() - h * 2, w * 2, h * 2.5));
  body = body.simplified().intersected(base);
  p.setPen(Qt::NoPen);
  p.setBrush(Alpha(s.cloudShade, 235));
  p.drawPath(body);
  p.save();
  p.setClipPath(body);
  QLinearGradient lit(c.x() - w / 2, c.y() - h, c.x() + w / 3, c.y() + h / 2);
  lit.setColorAt(0, s.cloudLight);
  lit.setColorAt(1, Mix(s.cloudLight, s.cloudShade, 0.35));
  p.setBrush(lit);
  p.drawPath(body.translated(-w * 0.03, -h * 0.16));
  p.restore();
}

void DrawSky(QPainter& p, const SkyStyle& s, const SceneLayout& l) {
  QLinearGradient sky(0, 0, 0, s.horizonY);
  sky.setColorAt(0, s.top);
  sky.setColorAt(0.5, s.middle);
  sky.setColorAt(1, s.horizon);
  p.fillRect(QRectF(0, 0, kW, kH), sky);
  QRadialGradient glow(l.sun, 380);
  glow.setColorAt(0, Alpha(s.sunGlow, 210));
  glow.setColorAt(0.25, Alpha(s.sunGlow, 110));
  glow.setColorAt(1, Alpha(s.sunGlow, 0));
  p.fillRect(QRectF(0, 0, kW, kH), glow);
  p.setPen(Qt::NoPen);
  p.setBrush(Alpha(s.sunDisc, 90));
  p.drawEllipse(l.sun, s.sunRadius * 1.6, s.sunRadius * 1.6);
  p.setBrush(s.sunDisc);
  p.drawEllipse(l.sun, s.sunRadius, s.sunRadius);
  Noise n(s.seed);
  DrawCloud(p, {596, 150}, 150, 44, s, n);
  DrawCloud(p, {404, 78}, 90, 24, s, n);
  DrawCloud(p, {820, 138}, 130, 36, s, n);
  DrawCloud(p, {110, 150}, 150, 42, s, n);
}

// ---- Far mountains: hazy blue peaks with lit left faces.
void DrawMountains(QPainter& p, const MountainStyle& s) {
  Noise n(s.seed);
  std::vector<QPointF> ridge;  // alternating peaks and valleys
  for (double x = -30; x < kW + 60; x += n.range(70, 120)) {
    ridge.push_back({x, n.range(s.peakMin, s.peakMax)});
    ridge.push_back({x + n.range(34, 56), n.range(s.peakMax + 8, s.baseY - 24)});
  }
  // Rugged slopes: split each segment a few times with small offsets.
  std::vector<QPointF> rugged{ridge[0]};
  for (size_t i = 1; i < ridge.size(); ++i) {
    const QPointF a = ridge[i - 1], b = ridge[i];
    for (int k = 1; k < 4; ++k) {
      const double f = k / 4.0;
      rugged.push_back(a + (b - a) * f + QPointF(n.range(-3, 3), n.range(-5, 4)));
    }
    rugged.push_back(b);
  }
  QPainterPath body(QPointF(-40, s.baseY + 40));
  for (const QPointF& pt : rugged) body.lineTo(pt);
  body.lineTo(kW + 80, s.baseY + 40);
  body.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(s.body);
  p.drawPath(body);
  p.save();
  p.setClipPath(body);
  for (size_t i = 0; i + 2 < ridge.size(); i += 2) {
    const QPointF peak = ridge[i], valley = ridge[i + 1];
    const QPointF prev = i > 0 ? ridge[i - 1] : QPointF(peak.x() - 60, s.baseY);
    QPainterPath litFace(peak);  // the face turned to the sun
    litFace.lineTo(prev);
    litFace.lineTo(prev.x() + 10, s.baseY + 40);
    litFace.lineTo(peak.x() - 4, s.baseY + 40);
    litFace.closeSubpath();
    p.setBrush(Alpha(s.lit, 170));
    p.drawPath(litFace);
    QPainterPath shadeFace(peak);
    shadeFace.lineTo(valley);
    shadeFace.lineTo(valley.x() - 6, s.baseY + 40);
    shadeFace.lineTo(peak.x() + (valley.x() - peak.x()) * 0.2, s.baseY + 40);
    shadeFace.closeSubpath();
    p.setBrush(Alpha(s.shade, 170));
    p.drawPath(shadeFace);
    // A few gullies give the faces a rocky grain.
    p.setPen(QPen(Alpha(s.shade, 110), 1.2));
    for (int k = 0; k < 3; ++k) {
      const double dx = n.range(-30, 24);
      p.drawLine(QPointF(peak.x() + dx * 0.2, peak.y() + n.range(6, 14)),
                 QPointF(peak.x() + dx, peak.y() + n.range(30, 60)));
    }
    p.setPen(Qt::NoPen);
  }
  QLinearGradient haze(0, s.peakMin, 0, s.baseY);
  haze.setColorAt(0, Alpha(s.haze, 0));
  haze.setColorAt(1, Alpha(s.haze, 200));
  p.fillRect(QRectF(0, 0, kW, s.baseY + 40), haze);
  p.restore();
}

// Two-tone dabs read as tree crowns seen from afar.
void CrownDab(QPainter& p, QPointF c, double r, const QColor& lit, const QColor& body, const QColor& shade) {
  p.setBrush(shade);
  p.drawEllipse(c + QPointF(r * 0.15, r * 0.12), r, r * 0.95);
  p.setBrush(body);
  p.drawEllipse(c, r * 0.9, r * 0.85);
  p.setBrush(lit);
  p.drawEllipse(c + QPointF(-r * 0.25, -r * 0.3), r * 0.55, r * 0.45);
}

// ---- Wooded hills behind the bank.
void DrawHills(QPainter& p, const HillStyle& s, const SceneLayout& l) {
  Noise n(s.seed);
  auto farTop = [&](double x) { return s.farY - 22 * (0.5 + 0.5 * std::sin(x / 90.0 + 1.3)) - 10 * std::sin(x / 37.0); };
  auto nearTop = [&](double x) { return s.nearY - 14 * (0.5 + 0.5 * std::sin(x / 70.0 + 0.3)) - 5 * std::sin(x / 23.0); };
  for (int layer = 0; layer < 2; ++layer) {
    const bool far = layer == 0;
    QPainterPath hill(QPointF(0, l.bankTop + 20));
    for (double x = 0; x <= kW; x += 8) hill.lineTo(x, far ? farTop(x) : nearTop(x));
    hill.lineTo(kW, l.bankTop + 20);
    hill.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(far ? s.far : s.near);
    p.drawPath(hill);
    // Rows of crowns from the ridge down; lower rows overlap upper ones.
    for (double row = 0; row < 70; row += far ? 5 : 7) {
      for (double x = n.range(-6, 0); x < kW + 8; x += far ? n.range(4, 7) : n.range(7, 11)) {
        const double top = far ? farTop(x) : nearTop(x);
        const double y = top + row + n.range(-2, 2);
        if (y > l.bankTop + 12) continue;
        const double r = far ? n.range(3.4, 5.0) : n.range(6.0, 8.5);
        const double depth = Clamp01(row / 60);
        if (far)
          CrownDab(p, {x, y}, r, Mix(s.farLit, s.far, depth * 0.6), s.far, Mix(s.farShade, s.far, 0.2));
        else
          CrownDab(p, {x, y}, r, Mix(s.nearLit, s.near, depth * 0.5), Mix(s.near, s.nearShade, depth * 0.4),
                   s.nearShade);
      }
    }
  }
}

// ---- The cliff the waterfall drops from, with trees along its top.
QPainterPath CliffOutline(const CliffStyle& s, const SceneLayout& l) {
  const double fx = l.fallX, fl = l.fallLip;
  // A stepped crag: high shoulders either side of the notch, stepping down
  // on the right into the wooded hills.
  const std::vector<QPointF> pts{{s.left, l.bankTop + 8}, {s.left + 4, 270}, {s.left - 2, 236}, {s.left + 10, 204},
                                 {s.left + 8, 176}, {s.left + 24, 150}, {s.left + 22, 132}, {176, 124},
                                 {182, 110}, {212, 106}, {220, 98}, {250, 96}, {fx - 26, 104},
                                 {fx - 17, fl + 2}, {fx + 17, fl + 2}, {fx + 26, 100}, {318, 92},
                                 {350, 90}, {358, 100}, {382, 104}, {390, 122}, {408, 128}, {414, 156},
                                 {428, 164}, {434, 200}, {450, 212}, {456, 252}, {s.right - 8, 262},
                                 {s.right, l.bankTop + 8}};
  QPainterPath path(pts[0]);
  for (size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i]);
  path.closeSubpath();
  return path;
}

// The rock is drawn as stacked blocks (a cellular pattern on a brick-like
// grid): each block has its own tone, a lit bevel on its upper-left edges, a
// shaded one below and right, and dark joints; moss sits on some ledges.
void DrawCliff(QImage& img, const CliffStyle& s, const SceneLayout& l) {
  const QPainterPath outline = CliffOutline(s, l);
  const QRect box = outline.boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2);
  QImage mask(box.size(), QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::transparent);
  {
    QPainter m(&mask);
    m.setRenderHint(QPainter::Antialiasing);
    m.translate(-box.topLeft());
    m.setPen(Qt::NoPen);
    m.setBrush(Qt::white);
    m.drawPath(outline);
  }
  const double cw = s.blockWidth, ch = s.blockHeight;
  const double lx = -0.6, ly = -0.8;  // towards the sun, in the picture plane
  auto rowOffset = [&](int row) { return Lattice(row, 0, 5, s.seed) * cw; };
  auto centreOf = [&](int col, int row) {
    const double jx = Lattice(col, row, 1, s.seed) - 0.5, jy = Lattice(col, row, 2, s.seed) - 0.5;
    return QPointF((col + 0.5 + jx * 0.75) * cw + rowOffset(row), (row + 0.5 + jy * 0.35) * ch);
  };
  for (int y = 0; y < box.height(); ++y) {
    const int gy = box.top() + y;
    if (gy < 0 || gy >= kH) continue;
    QRgb* line = Row(img, gy);
    const QRgb* mline = Row(mask, y);
    for (int x = 0; x < box.width(); ++x) {
      const int gx = box.left() + x;
      const double cover = qAlpha(mline[x]) / 255.0;
      if (cover <= 0 || gx < 0 || gx >= kW) continue;
      // Nearest and second nearest block centres.
      const int row0 = int(std::floor(gy / ch));
      double d1 = 1e9, d2 = 1e9;
      QPointF c1, c2;
      int id1c = 0, id1r = 0;
      for (int row = row0 - 1; row <= row0 + 1; ++row) {
        const int col0 = int(std::floor((gx - rowOffset(row)) / cw));
        for (int col = col0 - 1; col <= col0 + 1; ++col) {
          const QPointF c = centreOf(col, row);
          const double ddx = (gx - c.x()) / cw, ddy = (gy - c.y()) / ch;
          const double d = ddx * ddx + ddy * ddy;
          if (d < d1) {
            d2 = d1, c2 = c1, d1 = d, c1 = c, id1c = col, id1r = row;
          } else if (d < d2) {
            d2 = d, c2 = c;
          }
        }
      }
      // Distance to the joint between the two blocks, and which way it faces.
      const QPointF axis = c2 - c1;
      const double alen = std::hypot(axis.x(), axis.y());
      const double nx = axis.x() / alen, ny = axis.y() / alen;
      const double edge = ((c1.x() + c2.x()) / 2 - gx) * nx + ((c1.y() + c2.y()) / 2 - gy) * ny;
      const double facing = nx * lx + ny * ly;  // > 0: this edge faces the sun
      double tone = 0.44 + 0.2 * Lattice(id1c, id1r, 3, s.seed);
      tone += 0.1 * ((c1.x() - gx) * lx + (c1.y() - gy) * ly) / -cw;  // each block rounded
      tone += 0.16 * (1 - 2 * Clamp01((gx - s.left) / (s.right - s.left)));
      tone -= 0.22 * Smoothstep(190, 300, gy);
      tone += 0.06 * (ValueNoise(gx / 4.0, gy / 4.0, s.seed + 2) - 0.5);
      // Ledges (horizontal joints) read strongly; the upright joints break up.
      const double ledge = ny * ny;
      const double joint = ledge + (1 - ledge) * Smoothstep(0.45, 0.7, ValueNoise(gx / 9.0, gy / 9.0, s.seed + 6));
      const double bevel = 1 - Smoothstep(0, s.bevel * (ny < -0.5 ? 1.6 : 1.0), edge);
      tone += bevel * facing * 0.45 * (0.4 + 0.6 * joint);
      QColor c = tone < 0.34  ? Mix(s.shadow, s.mid, Smoothstep(0.3, 0.34, tone))
                 : tone < 0.6 ? Mix(s.mid, s.light, Smoothstep(0.56, 0.6, tone))
                              : Mix(s.light, s.highlight, Smoothstep(0.74, 0.78, tone));
      // Moss on the tops of some blocks.
      if (Lattice(id1c, id1r, 4, s.seed) < s.mossChance && ny < -0.55)
        c = Mix(c, tone > 0.5 ? s.moss.lighter(125) : s.moss, 1 - Smoothstep(s.bevel, s.bevel + 3, edge));
      // Spray keeps the rock beside the falls dark and wet.
      const double nearFall = 1 - Smoothstep(l.fallTopWidth * 0.5, l.fallTopWidth * 0.5 + 24, std::abs(gx - l.fallX));
      if (nearFall > 0) c = Mix(c, s.wet, nearFall * 0.5);
      c = Mix(c, s.outline, (1 - Smoothstep(0.4, 1.3, edge)) * joint);
      Blend(line[gx], c, cover);
    }
  }
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(s.outline, 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawPath(outline);
}

// ---- Trees, shared by the background and the overlay forest.
void DrawSpruce(QPainter& p, const SpruceShape& t, const ForestStyle& s, Noise& n) {
  const double h = t.base - t.top;
  const double crownBottom = t.base - h * 0.08;
  const QRectF trunk(t.x - t.halfWidth * 0.08, t.base - h * 0.22, t.halfWidth * 0.16, h * 0.22);
  p.setPen(QPen(s.outline, 1.4));
  p.setBrush(style::Shaded(s.bark, trunk));
  p.drawRect(trunk);
  for (int i = t.tiers - 1; i >= 0; --i) {
    const double f0 = double(i) / t.tiers, f1 = double(i + 1) / t.tiers;
    const double apexY = t.top + (crownBottom - t.top) * f0 * 0.9 - (i == 0 ? 4 : 0);
    const double bottomY = t.top + (crownBottom - t.top) * f1;
    const double w = t.halfWidth * (0.16 + 0.84 * f1) * n.range(0.9, 1.06);
    const double tierH = bottomY - apexY, droop = tierH * 0.22;
    QPainterPath tier(QPointF(t.x, apexY));
    tier.cubicTo(QPointF(t.x - w * 0.25, apexY + tierH * 0.4), QPointF(t.x - w * 0.75, bottomY - droop * 0.4),
                 QPointF(t.x - w, bottomY + droop));
    const int teeth = std::max(3, int(w / 6));
    for (int k = 1; k <= teeth * 2; ++k) {
      const double fx = -1 + double(k) / teeth;
      const double edge = bottomY + droop * fx * fx - droop * 0.2;
      tier.lineTo(t.x + w * fx + n.range(-1, 1), edge + (k % 2 ? -n.range(2, 5) : n.range(0, 3)));
    }
    tier.cubicTo(QPointF(t.x + w * 0.75, bottomY - droop * 0.4), QPointF(t.x + w * 0.25, apexY + tierH * 0.4),
                 QPointF(t.x, apexY));
    QLinearGradient fill(t.x - w, 0, t.x + w, 0);
    fill.setColorAt(0, s.needleLit);
    fill.setColorAt(0.42, s.needle);
    fill.setColorAt(1, s.needleShade);
    p.setPen(QPen(s.outline, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(tier);
    p.save();
    p.setClipPath(tier);
    p.setPen(Qt::NoPen);
    QLinearGradient under(0, bottomY - tierH * 0.35, 0, bottomY + droop);
    under.setColorAt(0, Alpha(s.needleShade, 0));
    under.setColorAt(1, Alpha(s.needleShade, 170));
    p.fillRect(QRectF(t.x - w - 2, apexY, w * 2 + 4, tierH + droop + 6), under);
    p.setPen(QPen(Alpha(s.needleLit.lighter(125), 200), 1.2, Qt::SolidLine, Qt::RoundCap));
    for (int k = 0; k < int(w / 5) + 1; ++k) {  // sunlit needle sprays on the left
      const double fx = n.range(0.15, 0.85);
      const QPointF a(t.x - w * fx * 0.85, apexY + tierH * (0.35 + fx * 0.45));
      p.drawLine(a, a + QPointF(-n.range(3, 7), n.range(2, 5)));
    }
    p.restore();
  }
}

void DrawLeafMass(QPainter& p, const LeafMass& m, const QColor& lit, const QColor& body, const QColor& shade,
                  const QColor& outline, Noise& n) {
  struct Puff {
    QPointF c;
    double r;
  };
  std::vector<Puff> puffs;
  const double rmin = std::min(m.rx, m.ry);
  for (int i = 0; i < m.puffs; ++i) {
    const double a = kTau * i / m.puffs + n.range(-0.25, 0.25);
    const double rr = n.range(0.5, 0.72);
    puffs.push_back({m.centre + QPointF(std::cos(a) * m.rx * rr, std::sin(a) * m.ry * rr), rmin * n.range(0.4, 0.55)});
  }
  puffs.push_back({m.centre, rmin * 0.7});
  QPainterPath all;
  all.setFillRule(Qt::WindingFill);
  for (const Puff& f : puffs) all.addEllipse(f.c, f.r, f.r);
  all = all.simplified();
  p.setPen(QPen(outline, 1.6));
  p.setBrush(shade);
  p.drawPath(all);
  p.save();
  p.setClipPath(all);
  std::sort(puffs.begin(), puffs.end(),
            [](const Puff& a, const Puff& b) { return a.c.x() + a.c.y() > b.c.x() + b.c.y(); });
  for (const Puff& f : puffs) {
    QRadialGradient g(f.c + QPointF(-f.r * 0.4, -f.r * 0.45), f.r * 1.3);
    g.setColorAt(0, lit);
    g.setColorAt(0.45, body);
    g.setColorAt(1, shade);
    p.setPen(QPen(Alpha(shade.darker(120), 200), 1.0));
    p.setBrush(g);
    p.drawEllipse(f.c, f.r, f.r);
  }
  p.setPen(Qt::NoPen);  // leaf clusters catching the light
  for (int k = 0; k < int(m.rx * m.ry / 40); ++k) {
    const double a = n.range(0, kTau), rr = std::sqrt(n.next());
    const QPointF c = m.centre + QPointF(std::cos(a) * m.rx * rr, std::sin(a) * m.ry * rr);
    const double upperLeft = ((m.centre.x() - c.x()) / m.rx + (m.centre.y() - c.y()) / m.ry) * 0.5;
    p.setBrush(upperLeft > 0.05 ? Alpha(lit.lighter(112), 220) : Alpha(shade, 150));
    p.drawEllipse(c, n.range(1.5, 3), n.range(1.2, 2.2));
  }
  p.restore();
  p.setPen(QPen(outline, 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawPath(all);
}

// A low bush: one dome with a scalloped top, clumps of leaves marked inside.
void DrawBush(QPainter& p, const LeafMass& m, const QColor& lit, const QColor& body, const QColor& shade,
              const QColor& outline, Noise& n) {
  QPainterPath bush;
  constexpr int kSteps = 64;
  const double phase = n.range(0, 1);
  for (int i = 0; i <= kSteps; ++i) {
    const double a = M_PI + M_PI * i / kSteps;
    const double bump = 0.88 + 0.14 * std::abs(std::sin((double(i) / kSteps + phase / m.puffs) * m.puffs * M_PI));
    const QPointF pt = m.centre + QPointF(std::cos(a) * m.rx * bump, std::sin(a) * m.ry * bump);
    if (i == 0) bush.moveTo(pt); else bush.lineTo(pt);
  }
  bush.quadTo(m.centre + QPointF(0, m.ry * 0.55), m.centre + QPointF(-m.rx * 0.88, 0));
  QRadialGradient g(m.centre + QPointF(-m.rx * 0.35, -m.ry * 0.6), std::max(m.rx, m.ry) * 1.25);
  g.setColorAt(0, lit);
  g.setColorAt(0.45, body);
  g.setColorAt(1, shade);
  p.setPen(QPen(outline, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(g);
  p.drawPath(bush);
  p.save();
  p.setClipPath(bush);
  p.setBrush(Qt::NoBrush);
  for (int k = 0; k < m.puffs + 2; ++k) {  // clump edges: short dark arcs, lower right of each clump
    const QPointF c = m.centre + QPointF(n.range(-0.75, 0.75) * m.rx, n.range(-0.55, 0.2) * m.ry);
    const double r = n.range(0.22, 0.32) * m.ry * 1.6;
    p.setPen(QPen(Alpha(shade.darker(125), 170), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), -100 * 16, 130 * 16);
    p.setPen(QPen(Alpha(lit.lighter(110), 160), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(c.x() - r * 0.8, c.y() - r * 0.8, 1.6 * r, 1.6 * r), 100 * 16, 60 * 16);
  }
  p.restore();
}

void DrawBroadleaf(QPainter& p, const LeafMass& crown, double trunkTop, double base, const ForestStyle& s, Noise& n) {
  const double x = crown.centre.x();
  QPainterPath trunk(QPointF(x - 6, base));
  trunk.cubicTo(QPointF(x - 4, base - 30), QPointF(x - 6, trunkTop + 20), QPointF(x - 14, trunkTop - 6));
  trunk.lineTo(x - 4, trunkTop + 4);
  trunk.lineTo(x + 10, trunkTop - 8);
  trunk.cubicTo(QPointF(x + 6, trunkTop + 20), QPointF(x + 4, base - 30), QPointF(x + 7, base));
  trunk.closeSubpath();
  p.setPen(QPen(s.outline, 1.5));
  p.setBrush(style::Shaded(s.bark, trunk.boundingRect()));
  p.drawPath(trunk);
  DrawLeafMass(p, crown, s.leafLit, s.leaf, s.leafShade, s.outline, n);
}

// The overlay forest on its own transparent layer, hard-edged so that the
// background and the overlay agree on every pixel it covers.
QImage DrawRightForest(const ForestStyle& s, const SceneLayout& l) {
  QImage layer(kW, kH, QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  QPainter p(&layer);
  p.setRenderHint(QPainter::Antialiasing);
  Noise n(s.seed);
  ForestStyle far = s;  // the back row sits in the shade of the big trees
  far.needleLit = Mix(s.needleLit, s.needleShade, s.backRowDarken);
  far.needle = Mix(s.needle, s.needleShade, s.backRowDarken);
  for (double x = s.backRowFrom; x < kW + 20; x += n.range(22, 32))
    DrawSpruce(p, {x, s.backRowTop + n.range(0, 50), l.bankTop + 2, n.range(24, 34), 6}, far, n);
  DrawSpruce(p, s.spruces[0], s, n);
  DrawSpruce(p, s.spruces[1], s, n);
  DrawBroadleaf(p, s.crown, s.crownTrunkTop, l.bankTop + 4, s, n);
  for (size_t i = 2; i < s.spruces.size(); ++i) DrawSpruce(p, s.spruces[i], s, n);
  for (const LeafMass& b : s.bushes) DrawBush(p, b, s.leafLit, s.leaf, s.leafShade, s.outline, n);
  p.end();
  return style::HardEdges(layer, s.outline);
}

void DrawLeftTrees(QPainter& p, const ForestStyle& s, const CliffStyle& cliff, const SceneLayout& l) {
  Noise n(s.seed + 5);
  // Small trees along the cliff top, leaving the notch of the falls open.
  const QPainterPath outline = CliffOutline(cliff, l);
  for (double x = 160; x < 470; x += n.range(16, 26)) {
    if (std::abs(x - l.fallX) < 34) continue;
    double top = 400;
    for (double y = 80; y < 300; y += 1)
      if (outline.contains(QPointF(x, y))) { top = y; break; }
    if (n.next() < 0.55)
      DrawSpruce(p, {x, top - n.range(22, 40), top + 5, n.range(8, 12), 4}, s, n);
    else
      DrawBush(p, {{x, top + 2}, n.range(11, 16), n.range(8, 11), 3}, s.leafLit, s.leaf, s.leafShade, s.outline, n);
  }
  // The stream comes out of the woods above the falls.
  DrawBush(p, {{l.fallX - 2, l.fallLip - 2}, 36, 16, 5}, s.leafLit, s.leaf, s.leafShade, s.outline, n);
  for (const SpruceShape& t : s.leftSpruces) DrawSpruce(p, t, s, n);
}

// ---- The bank the deer runs on: meadow, a sand edge and bushes behind.
void DrawBank(QPainter& p, const BankStyle& s, const SceneLayout& l) {
  Noise n(s.seed);
  // Bushes along the back edge give the deer a dark ground to stand out on.
  for (double x = -10; x < kW + 10; x += n.range(14, 24)) {
    const double r = n.range(9, 15);
    const LeafMass bush{{x, BankTopAt(l, x) - r * 0.35}, r * 1.3, r, 4};
    p.setPen(QPen(QColor(28, 44, 30), 1.2));
    p.setBrush(s.bushShade);
    p.drawEllipse(bush.centre, bush.rx, bush.ry);
    p.setPen(Qt::NoPen);
    CrownDab(p, bush.centre + QPointF(-r * 0.35, -r * 0.1), r * 0.7, s.bushLit, s.bush, s.bushShade);
    CrownDab(p, bush.centre + QPointF(r * 0.45, r * 0.05), r * 0.6, Mix(s.bushLit, s.bush, 0.4), s.bush, s.bushShade);
  }
  QPainterPath meadow(QPointF(-2, BankTopAt(l, -2)));
  for (double x = 0; x <= kW + 2; x += 4) meadow.lineTo(x, BankTopAt(l, x));
  for (double x = kW + 2; x >= -2; x -= 4) meadow.lineTo(x, WaterlineAt(l, x) + 1);
  meadow.closeSubpath();
  QLinearGradient grass(0, l.bankTop - 4, 0, l.waterline);
  grass.setColorAt(0, s.grassShade);
  grass.setColorAt(0.2, s.grass);
  grass.setColorAt(0.7, s.grassLit);
  p.setPen(QPen(QColor(40, 60, 30), 1.2));
  p.setBrush(grass);
  p.drawPath(meadow);
  // Blades of grass, flowers.
  for (int i = 0; i < s.blades; ++i) {
    const double x = n.range(-4, kW + 4);
    const double top = BankTopAt(l, x) + 2, bottom = WaterlineAt(l, x) - 9;
    const double y = top + std::sqrt(n.next()) * (bottom - top);
    const double k = n.next();
    const QColor c = k < 0.35 ? s.grassShade : k < 0.75 ? s.grassLit.lighter(108) : s.grass.darker(112);
    p.setPen(QPen(Alpha(c, 200), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(x, y), QPointF(x + n.range(-2, 2), y - n.range(2, 6)));
  }
  p.setPen(Qt::NoPen);
  const QColor petals[] = {QColor(252, 250, 240), QColor(250, 220, 80), QColor(236, 150, 170)};
  for (int i = 0; i < s.flowers; ++i) {
    const double x = n.range(0, kW), y = n.range(BankTopAt(l, x) + 6, WaterlineAt(l, x) - 12);
    p.setBrush(petals[i % 3]);
    p.drawEllipse(QPointF(x, y), 1.6, 1.4);
  }
  // The sand edge, darker where the water wets it.
  QPainterPath sand(QPointF(-2, WaterlineAt(l, -2) - 10));
  for (double x = 0; x <= kW + 2; x += 4) sand.lineTo(x, WaterlineAt(l, x) - 9 - 2.5 * std::sin(x / 31.0));
  for (double x = kW + 2; x >= -2; x -= 4) sand.lineTo(x, WaterlineAt(l, x) + 1);
  sand.closeSubpath();
  QLinearGradient sandFill(0, l.waterline - 12, 0, l.waterline);
  sandFill.setColorAt(0, s.sand.lighter(106));
  sandFill.setColorAt(0.7, s.sand);
  sandFill.setColorAt(1, s.wetSand);
  p.setBrush(sandFill);
  p.drawPath(sand);
  for (int i = 0; i < s.pebbles; ++i) {
    const double x = n.range(0, kW), y = WaterlineAt(l, x) - n.range(1.5, 9);
    const double r = n.range(0.8, 2.0);
    p.setBrush(QColor(150, 136, 116));
    p.drawEllipse(QPointF(x, y), r * 1.3, r);
    p.setBrush(QColor(236, 224, 196));
    p.drawEllipse(QPointF(x - r * 0.3, y - r * 0.35), r * 0.5, r * 0.4);
  }
  // The plunge pool at the foot of the falls cuts through the bank.
  QPainterPath pool;
  pool.addEllipse(QPointF(l.fallX, l.bankTop + 22), 46, 26);
  p.setPen(QPen(QColor(60, 64, 60), 1.4));
  p.setBrush(s.pool);
  p.drawPath(pool);
}

// ---- The lake: depth gradient, the shore mirrored with a wobble, streaks.
void DrawLake(QImage& img, const LakeStyle& s, const SceneLayout& l) {
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath water(QPointF(-2, WaterlineAt(l, -2)));
    for (double x = 0; x <= kW + 2; x += 4) water.lineTo(x, WaterlineAt(l, x));
    water.lineTo(kW + 2, kH + 2);
    water.lineTo(-2, kH + 2);
    water.closeSubpath();
    QLinearGradient g(0, l.waterline - 4, 0, kH);
    g.setColorAt(0, s.far);
    g.setColorAt(0.35, s.middle);
    g.setColorAt(1, s.deep);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(water);
  }
  // The mirror image of the bank, bushes and trees, fading with depth.
  for (int x = 0; x < kW; ++x) {
    const double w = WaterlineAt(l, x);
    for (int y = int(std::ceil(w)); y < std::min<double>(kH, w + s.reflectionDepth); ++y) {
      const double d = (y - w) / s.reflectionDepth;
      const double wobble = (1.2 + 2.5 * d) * std::sin(y * 0.95 + x * 0.013) ;
      const int sx = std::clamp(int(std::lround(x + wobble)), 0, kW - 1);
      const int sy = std::clamp(int(std::lround(2 * w - y - 2)), 0, kH - 1);
      QRgb& px = Row(img, y)[x];
      const QRgb src = Row(img, sy)[sx];
      const QColor tinted = Mix(QColor(src), QColor(px), 0.35).darker(108);
      const double clear = Smoothstep(22, 58, std::abs(x - l.fallX));  // the falls mirror themselves
      Blend(px, tinted, s.reflectionStrength * std::pow(1 - d, 1.3) * clear);
    }
  }
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  Noise n(s.seed);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < s.streaks; ++i) {
    const double f = std::pow(n.next(), 1.25);
    const double y = l.waterline + 5 + f * (kH - l.waterline);
    const double scale = 0.5 + 1.6 * f;
    const double len = n.range(14, 60) * scale, thick = n.range(0.8, 1.6) * scale;
    const bool light = n.next() < 0.55;
    p.setBrush(light ? Alpha(s.ripplesLight, int(n.range(30, 70))) : Alpha(s.ripplesDark, int(n.range(25, 55))));
    p.drawEllipse(QPointF(n.range(-20, kW + 20), y), len, thick);
  }
  // A thin dark line where the bank dips under the water.
  p.setPen(QPen(Alpha(s.ripplesDark, 120), 1.2));
  QPainterPath edge(QPointF(0, WaterlineAt(l, 0) + 1));
  for (double x = 4; x <= kW; x += 4) edge.lineTo(x, WaterlineAt(l, x) + 1);
  p.setBrush(Qt::NoBrush);
  p.drawPath(edge);
}

// A soft low-frequency mottle, like paint laid on with a brush.
void PaintGrain(QImage& img, uint32_t seed) {
  for (int y = 0; y < kH; ++y) {
    QRgb* line = Row(img, y);
    for (int x = 0; x < kW; ++x) {
      const int d = int(std::lround((ValueNoise(x / 23.0, y / 17.0, seed) - 0.5) * 9 +
                                    (ValueNoise(x / 4.0, y / 4.0, seed + 1) - 0.5) * 4));
      const QRgb c = line[x];
      line[x] = qRgb(std::clamp(qRed(c) + d, 0, 255), std::clamp(qGreen(c) + d, 0, 255), std::clamp(qBlue(c) + d, 0, 255));
    }
  }
}

// ---- The moving water. `phase` runs 0..1 over the 25-frame cycle; every
// periodic motion makes a whole number of turns in it.
QImage DrawStones(const WaterMotionStyle& s, const SceneLayout& l) {
  QImage layer(kW, kH, QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  QPainter p(&layer);
  p.setRenderHint(QPainter::Antialiasing);
  struct Stone {
    double dx, dy, rx, ry;
  };
  // A row of boulders at the pool's lip carries the bank's line across the stream.
  const Stone stones[] = {{-58, -14, 18, 14}, {54, -12, 20, 15}, {-34, 0, 14, 10}, {-8, 2, 11, 8},
                          {16, 1, 13, 9},     {38, -2, 12, 10},  {-60, 4, 12, 8},  {62, 5, 14, 8}};
  for (const Stone& st : stones) {
    const QRectF r(l.fallX + st.dx - st.rx, l.waterline - 4 + st.dy - st.ry, st.rx * 2, st.ry * 2);
    p.setPen(QPen(s.stoneOutline, 1.4));
    p.setBrush(style::Rounded(s.stone, r));
    p.drawEllipse(r);
    p.setPen(Qt::NoPen);
    p.setBrush(Alpha(style::kHighlight, 150));
    p.drawEllipse(QPointF(r.center().x() - st.rx * 0.35, r.center().y() - st.ry * 0.45), st.rx * 0.3, st.ry * 0.16);
  }
  return layer;
}

void DrawFalls(QImage& img, const WaterMotionStyle& s, const SceneLayout& l, double phase) {
  const double lip = l.fallLip, bottom = l.bankTop + 20;
  constexpr double kSpeed = 12, kPeriod = 60;  // texture units: sqrt of the drop, so the water accelerates
  const double shift = phase * kPeriod * s.fallCycles;
  for (int y = int(lip) - 6; y <= int(bottom); ++y) {
    const double t = Clamp01((y - lip) / (bottom - lip));
    const double width = y < lip ? l.fallTopWidth + 2 : l.fallTopWidth + (l.fallBottomWidth - l.fallTopWidth) * std::pow(t, 0.8);
    const double centre = l.fallX + 2.5 * std::sin(t * 2.4);
    const double xl = centre - width / 2 + 1.2 * std::sin(y / 9.0), xr = centre + width / 2 + 1.2 * std::sin(y / 11.0 + 1);
    const double v = kSpeed * std::sqrt(std::max(0.0, y - lip) + 10) - shift;
    QRgb* line = Row(img, y);
    for (int x = int(std::floor(xl)) - 1; x <= int(std::ceil(xr)) + 1; ++x) {
      const double cover = Clamp01(std::min(x + 0.5 - xl, xr - (x - 0.5)));
      if (cover <= 0) continue;
      const double u = (x + 0.5 - xl) / width;
      // The river arches over the lip: its top edge is higher in the middle.
      if (y < lip + 1 && y < lip - 6 + 6 * (2 * u - 1) * (2 * u - 1)) continue;
      const double n = 0.62 * ValueNoise(x / 2.6, v / 10.0, s.seed, int(kPeriod / 10)) +
                       0.38 * ValueNoise(x / 1.4, v / 5.0, s.seed + 1, int(kPeriod / 5));
      const double lit = 0.75 + 0.3 * (1 - Smoothstep(0.0, 0.35, u)) - 0.55 * Smoothstep(0.5, 1.0, u);
      QColor c = Mix(s.fallShade, s.fallBlue, Clamp01(lit));
      double white = Smoothstep(0.38, 0.68, n) * (0.55 + 0.4 * t);
      if (y < lip + 8) {  // the glassy curl over the lip
        const double curl = Clamp01((y - lip + 6) / 14);
        c = Mix(s.lipDark, c, curl);
        white *= curl;
        if (y >= lip - 1 && y <= lip + 1) white = std::max(white, 0.85 * (1 - 0.6 * u));
      }
      white = std::max(white, Smoothstep(0.72, 1.0, t) * 0.8);
      c = Mix(c, s.fallWhite, Clamp01(white));
      Blend(line[x], c, cover * (u < 0.08 || u > 0.92 ? 0.75 : 1.0));
    }
  }
}

struct FoamPatch {
  QPointF centre;
  double rx, ry;
  uint32_t seed;
};

void DrawFoam(QImage& img, const WaterMotionStyle& s, const FoamPatch& f, double phase) {
  const int x0 = int(f.centre.x() - f.rx * 1.3), x1 = int(f.centre.x() + f.rx * 1.3);
  const int y0 = int(f.centre.y() - f.ry * 1.4), y1 = int(f.centre.y() + f.ry * 1.4);
  const double t = phase * 5;  // five lattice steps per cycle, wrapped
  auto density = [&](double x, double y) {
    const double dx = (x - f.centre.x()) / f.rx, dy = (y - f.centre.y()) / f.ry;
    const double body = 1 - dx * dx - dy * dy;
    if (body < -0.6) return body;
    return body + 0.7 * (ValueNoise3(x / 6.5, y / 4.0, t, f.seed, 5) - 0.5) +
           0.35 * (ValueNoise3(x / 3.0, y / 2.2, t * 2, f.seed + 9, 10) - 0.5);
  };
  for (int y = std::max(0, y0); y <= std::min(kH - 1, y1); ++y) {
    QRgb* line = Row(img, y);
    for (int x = std::max(0, x0); x <= std::min(kW - 1, x1); ++x) {
      const double d = density(x, y);
      if (d < 0.1) continue;
      // Bubbles are lit on the side facing the sun: where the foam thins
      // towards the upper left.
      const double slope = d - density(x - 2, y - 2);
      const double bright = Clamp01(0.55 + 3.5 * slope + 0.8 * (d - 0.3));
      Blend(line[x], Mix(s.foamShade, s.foam, bright), Clamp01((d - 0.1) * 10));
    }
  }
}

// The falls' mirror image below the foam, swaying with the ripples.
void DrawFallsReflection(QImage& img, const WaterMotionStyle& s, const SceneLayout& l, double phase) {
  const double top = l.waterline + 6, depth = 66;
  for (int y = int(top); y < int(top + depth); ++y) {
    const double d = (y - top) / depth;
    const double half = l.fallBottomWidth * 0.62 * (1 - 0.35 * d);
    const double wobble = 2.5 * std::sin(y * 0.7 - kTau * phase * 2);
    QRgb* line = Row(img, y);
    for (int x = int(l.fallX - half - 4); x <= int(l.fallX + half + 4); ++x) {
      const double u = std::abs(x - wobble - l.fallX) / half;
      if (u >= 1) continue;
      const double streak = ValueNoise(x / 5.0, y / 1.3, s.seed + 60);
      Blend(line[x], Mix(s.fallBlue, s.fallWhite, streak), 0.6 * (1 - d) * (1 - u * u) * Smoothstep(0.25, 0.6, streak));
    }
  }
}

struct Glint {
  QPointF at;
  double length, offset;
  int turns;
};

std::vector<Glint> MakeGlints(const WaterMotionStyle& s, const SceneLayout& l) {
  Noise n(s.seed + 3);
  std::vector<Glint> glints;
  for (int i = 0; i < s.glints; ++i) {
    const double f = std::pow(n.next(), 1.4);
    const double y = l.waterline + 8 + f * (kH - l.waterline - 14);
    // Many sparkles lie in the sun's path below it.
    const double x = n.next() < 0.4 ? l.sun.x() + n.range(-90, 90) * (0.6 + f) : n.range(0, kW);
    glints.push_back({{x, y}, n.range(2, 7) * (0.6 + 1.4 * f), n.range(0, kTau), 1 + int(n.next() * 3)});
  }
  return glints;
}

void DrawMovingWater(QImage& img, const QImage& stones, const WaterMotionStyle& s, const SceneLayout& l, double phase) {
  DrawFalls(img, s, l, phase);
  DrawFallsReflection(img, s, l, phase);
  DrawFoam(img, s, {{l.fallX, l.bankTop + 16}, 50, 17, s.seed + 20}, phase);
  {
    QPainter p(&img);
    p.drawImage(0, 0, stones);
  }
  DrawFoam(img, s, {{l.fallX, l.waterline + 6}, 80, 13, s.seed + 40}, phase);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Rings spreading from the foot of the falls.
  p.save();
  p.setClipRect(QRectF(0, l.waterline + 12, kW, kH));
  p.setBrush(Qt::NoBrush);
  for (int k = 0; k < 3; ++k) {
    const double r = std::fmod(phase + k / 3.0, 1.0);
    const double rx = 70 + 170 * r;
    p.setPen(QPen(Alpha(s.foam, int(150 * (1 - r) * (1 - r) * std::min(1.0, r * 6))), 1.3));
    p.drawEllipse(QPointF(l.fallX, l.waterline + 6), rx, rx * 0.15);
  }
  p.restore();
  // Little waves lapping at the sand.
  QPainterPath lap;
  bool open = false;
  for (double x = 0; x <= kW; x += 3) {
    if (std::abs(x - l.fallX) < 92) { open = false; continue; }
    const QPointF pt(x, WaterlineAt(l, x) + 2.6 + 1.2 * std::sin(kTau * phase + x / 23.0));
    if (open) lap.lineTo(pt); else lap.moveTo(pt);
    open = true;
  }
  p.setPen(QPen(Alpha(s.foam, 170), 1.3));
  p.drawPath(lap);
  // Light streaks drifting to and fro, and sparkles that come and go.
  Noise n(s.seed + 7);
  for (int i = 0; i < s.dashes; ++i) {
    const double f = std::pow(n.next(), 1.2);
    const double y = l.waterline + 12 + f * (kH - l.waterline - 20);
    const double x = n.range(0, kW) + (4 + 6 * f) * std::sin(kTau * phase + n.range(0, kTau));
    const double len = n.range(8, 22) * (0.6 + f);
    p.setPen(QPen(Alpha(s.dash, 120), 1.0 + f));
    p.drawLine(QPointF(x - len / 2, y), QPointF(x + len / 2, y));
  }
  for (const Glint& g : MakeGlints(s, l)) {
    const double k = std::pow(std::max(0.0, std::sin(kTau * phase * g.turns + g.offset)), 4);
    if (k < 0.2) continue;
    const double len = g.length * k;
    p.setPen(QPen(Alpha(s.glint, int(255 * std::min(1.0, k * 1.4))), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(g.at - QPointF(len, 0), g.at + QPointF(len, 0));
    if (k > 0.9 && g.length > 6) {  // the brightest flash into little stars
      p.setPen(QPen(Alpha(s.glint, 200), 1.0, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(g.at - QPointF(0, len * 0.3), g.at + QPointF(0, len * 0.3));
    }
  }
}

// ---- Foreground leaves framing the lower left corner.
// A pointed leaf along a curved midrib; `bend` droops the tip under its weight.
void DrawLeaf(QPainter& p, QPointF base, double angleDeg, double length, double width, double bend,
              const LeavesStyle& s, double shadeBias, double warmth) {
  p.save();
  p.translate(base);
  p.rotate(angleDeg);
  const double a = angleDeg * M_PI / 180;
  const double droop = bend * (std::cos(a) >= 0 ? 1 : -1);  // the tip sinks, whichever way it points
  auto axis = [&](double t) { return QPointF(length * t, droop * length * t * t); };
  auto half = [&](double t) { return width * std::sin(M_PI * std::pow(t, 0.75)) * (1 - 0.15 * t); };
  constexpr int kSteps = 24;
  QPainterPath leaf(QPointF(0, 0));
  for (int i = 1; i <= kSteps; ++i) {
    const double t = double(i) / kSteps;
    leaf.lineTo(axis(t) - QPointF(0, half(t)));
  }
  for (int i = kSteps - 1; i >= 0; --i) {
    const double t = double(i) / kSteps;
    leaf.lineTo(axis(t) + QPointF(0, half(t) * 0.9));
  }
  leaf.closeSubpath();
  // The half facing up catches the sun from the upper left.
  const bool upperIsNegative = std::cos(a) > -0.2;
  QLinearGradient g(0, upperIsNegative ? -width : width, 0, upperIsNegative ? width : -width);
  g.setColorAt(0, Mix(Mix(s.lit, s.warm, warmth), s.shade, shadeBias));
  g.setColorAt(0.5, Mix(s.base, s.shade, shadeBias));
  g.setColorAt(1, s.shade);
  p.setPen(QPen(style::kOutline, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(g);
  p.drawPath(leaf);
  const QColor vein = Mix(s.vein, s.shade, shadeBias);
  QPainterPath rib(QPointF(2, 0));
  for (int i = 1; i <= kSteps - 2; ++i) rib.lineTo(axis(double(i) / kSteps));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Alpha(vein, 200), 1.2, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(rib);
  p.setPen(QPen(Alpha(vein, 110), 0.9, Qt::SolidLine, Qt::RoundCap));
  for (int k = 1; k <= 5; ++k) {
    const double t = k / 6.5, t2 = t + 0.12;
    p.drawLine(axis(t), axis(t2) - QPointF(0, half(t2) * 0.7));
    p.drawLine(axis(t), axis(t2) + QPointF(0, half(t2) * 0.6));
  }
  p.restore();
}

// The middle line of a blade from its foot to its tip.
std::vector<QPointF> MiddleLine(const Blade& b, const std::vector<std::vector<QPointF>>& earlier) {
  std::vector<QPointF> line;
  QPointF start = b.base;
  if (b.parent >= 0 && size_t(b.parent) < earlier.size()) {
    for (const QPointF& pt : earlier[size_t(b.parent)]) {
      start = pt;
      if (pt.y() <= b.partAt) break;
      line.push_back(pt);
    }
  }
  constexpr int kSteps = 48;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = double(i) / kSteps, u = 1 - t;
    line.push_back(start * u * u * u + b.c1 * 3 * u * u * t + b.c2 * 3 * u * t * t + b.tip * t * t * t);
  }
  return line;
}

// The outline of a blade along its middle line: stemHalf wide low down,
// bladeHalf wide where it rises above `broadAbove`, pointed at the tip.
QPainterPath BladeOutline(const Blade& b, const std::vector<QPointF>& line, double broadAbove) {
  std::vector<double> along{0};
  for (size_t i = 1; i < line.size(); ++i)
    along.push_back(along.back() + std::hypot(line[i].x() - line[i - 1].x(), line[i].y() - line[i - 1].y()));
  std::vector<QPointF> left, right;
  for (size_t i = 0; i < line.size(); ++i) {
    const QPointF d = line[std::min(i + 1, line.size() - 1)] - line[i > 0 ? i - 1 : 0];
    const double len = std::max(1e-6, std::hypot(d.x(), d.y()));
    const QPointF normal(-d.y() / len, d.x() / len);
    const double broad = Smoothstep(broadAbove + 6, broadAbove - 14, line[i].y());
    const double toTip = 1 - along[i] / std::max(1e-6, along.back());
    const double half = (b.stemHalf + (b.bladeHalf - b.stemHalf) * broad) * std::min(1.0, toTip / 0.3);
    left.push_back(line[i] + normal * half);
    right.push_back(line[i] - normal * half);
  }
  QPainterPath path(left.front());
  for (const QPointF& pt : left) path.lineTo(pt);
  for (auto it = right.rbegin(); it != right.rend(); ++it) path.lineTo(*it);
  path.closeSubpath();
  return path;
}

void DrawBlade(QPainter& p, const Blade& b, const std::vector<QPointF>& line, const LeavesStyle& s, double broadAbove,
               double shade) {
  const QPainterPath blade = BladeOutline(b, line, broadAbove);
  QPainterPath rib(line.front());
  for (const QPointF& pt : line) rib.lineTo(pt);
  const QRectF r = blade.boundingRect();
  QLinearGradient g(r.left(), r.top(), r.right(), r.bottom());
  g.setColorAt(0, Mix(Mix(s.lit, s.warm, 0.3), s.blade, shade * 0.5));
  g.setColorAt(0.5, Mix(s.blade, s.shade, shade * 0.4));
  g.setColorAt(1, Mix(s.base, s.shade, 0.5));
  p.setPen(QPen(style::kOutline, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(g);
  p.drawPath(blade);
  if (b.bladeHalf > 2.5) {  // a light midrib where the blade is broad
    p.save();
    p.setClipRect(QRectF(r.left(), r.top(), r.width(), broadAbove - r.top()));
    p.setPen(QPen(Alpha(s.vein, 150), 0.9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rib);
    p.restore();
  }
}

// A cattail's head sits a little below the tip, along the stem's last stretch.
void DrawCattail(QPainter& p, const std::vector<QPointF>& line, const LeavesStyle& s) {
  QPainterPath rib(line.front());
  for (const QPointF& pt : line) rib.lineTo(pt);
  const QPointF top = rib.pointAtPercent(0.93), bottom = rib.pointAtPercent(0.74);
  const QPointF axis = top - bottom;
  const double length = std::hypot(axis.x(), axis.y());
  p.save();
  p.translate(bottom);
  p.rotate(std::atan2(axis.y(), axis.x()) * 180 / M_PI);
  const QRectF head(0, -3.6, length, 7.2);
  p.setPen(QPen(style::kOutline, 1.1));
  p.setBrush(style::Rounded(s.cattail, head));
  p.drawRoundedRect(head, 3.6, 3.6);
  p.setPen(QPen(Alpha(s.cattail.lighter(150), 170), 1.0, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(length * 0.2, 1.4), QPointF(length * 0.75, 1.4));
  p.restore();
}

QImage DrawForegroundLeaves(const LeavesStyle& s, int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  Noise n(s.seed);
  std::vector<std::vector<QPointF>> lines;
  for (const Blade& b : s.blades) {
    lines.push_back(MiddleLine(b, lines));
    DrawBlade(p, b, lines.back(), s, s.broadAbove, n.range(0.0, 0.6));
  }
  for (size_t i = 0; i < s.blades.size(); ++i)  // over the leaves that part from their stems
    if (s.blades[i].cattail) DrawCattail(p, lines[i], s);
  for (const LowLeaf& l : s.lowLeaves)
    DrawLeaf(p, l.base, l.angleDeg, l.length, l.width, l.bend, s, l.shade, n.range(0, 0.6));
  p.end();
  return style::HardEdges(img, style::kOutline);
}

// ---- The whole scene, built once and shared by the four layers.
struct SceneData {
  QImage forest;    // the overlay forest, hard-edged
  QImage stones;    // the stones at the falls' foot, drawn with the moving water
  QImage base;      // everything that stands still
  QImage still;     // `base` with the moving water at the start of its cycle
  std::vector<QRgb> palette;
  QImage reduced;   // `still` in the palette: the background exactly as stored
};

const SceneLayout kLayout;

// The open water below the bank's edge, where the reflections' gradients are.
bool LakeArea(int x, int y) { return y >= WaterlineAt(kLayout, x) + 2; }
// The lake's soft reflections need closer palette colours than the rest.
constexpr double kLakeWeight = 2;

SceneData BuildScene() {
  SceneData d;
  const ForestStyle forest;
  const CliffStyle cliff;
  const WaterMotionStyle motion;
  d.base = Opaque();
  {
    QPainter p(&d.base);
    p.setRenderHint(QPainter::Antialiasing);
    DrawSky(p, SkyStyle{}, kLayout);
    DrawMountains(p, MountainStyle{});
    DrawHills(p, HillStyle{}, kLayout);
  }
  DrawCliff(d.base, cliff, kLayout);
  {
    QPainter p(&d.base);
    p.setRenderHint(QPainter::Antialiasing);
    DrawLeftTrees(p, forest, cliff, kLayout);
    DrawBank(p, BankStyle{}, kLayout);
  }
  d.forest = DrawRightForest(forest, kLayout);
  {
    QPainter p(&d.base);
    p.drawImage(0, 0, d.forest);
  }
  DrawLake(d.base, LakeStyle{}, kLayout);
  {
    // Warm afternoon light spilling from the sun over the whole scene.
    QPainter p(&d.base);
    const SkyStyle sky;
    QRadialGradient warm(kLayout.sun, sky.warmLightRadius);
    warm.setColorAt(0, Alpha(sky.sunGlow, sky.warmLightAlpha));
    warm.setColorAt(1, Alpha(sky.sunGlow, 0));
    p.fillRect(QRectF(0, 0, kW, kH), warm);
  }
  PaintGrain(d.base, 131);
  d.stones = DrawStones(motion, kLayout);
  d.still = d.base.copy();
  DrawMovingWater(d.still, d.stones, motion, kLayout, 0);

  Histogram histogram;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) histogram.add(Row(d.still, y)[x], LakeArea(x, y) ? kLakeWeight : 1.0);
  for (int f = 5; f < kWaterFrames; f += 5) {  // the water's other looks
    QImage frame = d.base.copy();
    DrawMovingWater(frame, d.stones, motion, kLayout, double(f) / kWaterFrames);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (Row(frame, y)[x] != Row(d.still, y)[x]) histogram.add(Row(frame, y)[x], 0.5);
  }
  d.palette = histogram.palette(255);
  d.reduced = Reducer(d.palette, LakeArea).reduce(d.still);
  return d;
}

const SceneData& Scene() {
  static const SceneData data = BuildScene();
  return data;
}

std::vector<Frame> Still(const QImage& img) { return {Frame{img, 0}}; }

std::vector<Frame> ForestOverlay() {
  const SceneData& d = Scene();
  QImage out(kW, kH, QImage::Format_ARGB32);
  out.fill(Qt::transparent);
  for (int y = 0; y < kH; ++y) {
    const QRgb* mask = Row(d.forest, y);
    const QRgb* src = Row(d.reduced, y);
    QRgb* line = Row(out, y);
    for (int x = 0; x < kW; ++x)
      if (qAlpha(mask[x]) >= 128) line[x] = src[x];
  }
  return Still(out);
}

// One frame of the water: only the pixels that differ from the stored
// background are opaque. The background shows the water at the start of its
// cycle, so the first frame is empty.
std::vector<Frame> WaterFrame(int frameNumber) {
  const SceneData& d = Scene();
  QImage frame = d.base.copy();
  DrawMovingWater(frame, d.stones, WaterMotionStyle{}, kLayout, double(frameNumber - 1) / kWaterFrames);
  Reducer reducer(d.palette, LakeArea);
  QImage out(kW, kH, QImage::Format_ARGB32);
  out.fill(Qt::transparent);
  for (int y = 0; y < kH; ++y) {
    const QRgb* now = Row(frame, y);
    const QRgb* still = Row(d.still, y);
    const QRgb* stored = Row(d.reduced, y);
    QRgb* line = Row(out, y);
    for (int x = 0; x < kW; ++x) {
      if (now[x] == still[x]) continue;
      const QRgb c = reducer.mapAt(frame, x, y);
      if (c != stored[x]) line[x] = c;
    }
  }
  return Still(out);
}

std::vector<Frame> ForegroundLeaves(const ManifestEntry& e) {
  const QImage leaves = DrawForegroundLeaves(LeavesStyle{}, e.width, e.height);
  Histogram histogram;
  for (int y = 0; y < leaves.height(); ++y)
    for (int x = 0; x < leaves.width(); ++x)
      if (qAlpha(Row(leaves, y)[x]) >= 128) histogram.add(Row(leaves, y)[x]);
  return Still(Reducer(histogram.palette(255)).reduce(leaves));
}

}  // namespace

void RegisterSceneArt(ArtTable& t) {
  t.pictures["GBG000"] = [](const ManifestEntry&) {
    return Still(Scene().reduced);
  };
  t.pictures["Gbg003"] = [](const ManifestEntry&) { return ForestOverlay(); };
  t.pictures["Gbg002"] = [](const ManifestEntry& e) { return WaterFrame(e.frameNumber); };
  t.pictures["Gbg001"] = [](const ManifestEntry& e) { return ForegroundLeaves(e); };
}

}  // namespace vellory::assets
