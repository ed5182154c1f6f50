// Pieces of the skinned push button: the rounded end caps (plain and lit) and
// the 2-pixel tiles of the top and bottom strips, for the heights 30, 45 and
// 60. Everything is drawn in red; the button re-colours the pieces at run
// time and draws its body line by line from the colour columns between them.
//
// To retune the look, edit kButtonLook and, if that is not enough,
// ButtonPixel(): every pixel of every piece comes from that one routine.
#include <QImage>
#include <algorithm>
#include <cmath>
#include <span>

#include "../art.h"
// The body colour columns belong to the button; the caps are painted from the
// very same table so that their inner edge meets the body lines exactly.
#include "../../../src/controls/buttonbodycolours.h"

namespace vellory::assets {
namespace {

// ---------------------------------------------------------------------------
// The look. Colours are 0xAARRGGBB in the red scheme.
struct ButtonLook {
  // Corner radius of the rounded ends for the heights 30, 45 and 60 (the
  // plain look; the lit look's smaller shape inside the glow is concentric).
  double cornerRadius[3] = {9.5, 14.5, 19.5};
  // How far (pixels in from the outline) the rounded end shades the body,
  // and how strongly (0..1). The shade takes the gloss off and darkens the
  // red, so the end reads as curved and the highlight as a rounded band.
  double shadeReach[3] = {4.0, 7.0, 9.0};
  double shadeStrength = 0.75;
  double shadeKeepsRed = 0.80;    // red channel factor at full shade
  double shadeKeepsGloss = 0.10;  // green and blue factor at full shade
  // Plain look: the outline along the lower edge (the upper one is the first
  // body colour), and the rim one pixel outside the outline, above and below.
  QRgb outlineBottom = 0xFF120000;
  QRgb rimTop = 0xFF5A1414;
  QRgb rimBottom = 0xFF300808;
  // Lit look: the outermost line of the glow.
  QRgb glowOuter = 0xFFE8A8A8;
  // Between these fractions of the button's height the outline and glow
  // colours turn from their top values to their bottom values around the
  // rounded ends.
  double blendFrom = 0.35;
  double blendTo = 0.90;
};
const ButtonLook kButtonLook;

// ---------------------------------------------------------------------------

struct HeightClass {
  int height;    // of the button; a cap is one pixel less
  int capWidth;
  const char* prefix;
  std::span<const uint32_t> plain, lit;
};
const HeightClass kClasses[3] = {
    {30, 16, "R29", bodycolumns::kPlain30, bodycolumns::kLit30},
    {45, 26, "R44", bodycolumns::kPlain45, bodycolumns::kLit45},
    {60, 34, "R59", bodycolumns::kPlain60, bodycolumns::kLit60},
};

// A colour with premultiplied channels, 0..255, for smooth blending.
struct Paint {
  double r = 0, g = 0, b = 0, a = 0;
};
Paint FromRgb(QRgb c) {
  const double a = qAlpha(c) / 255.0;
  return {qRed(c) * a, qGreen(c) * a, qBlue(c) * a, double(qAlpha(c))};
}
Paint FromColumn(uint32_t rgb) { return FromRgb(0xFF000000u | rgb); }
Paint Mix(const Paint& p, const Paint& q, double t) {
  return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
          p.a + (q.a - p.a) * t};
}
QRgb ToRgb(const Paint& p) {
  const int a = int(std::lround(std::clamp(p.a, 0.0, 255.0)));
  if (a == 0) return 0;
  auto channel = [&](double v) { return int(std::lround(std::clamp(v * 255.0 / p.a, 0.0, 255.0))); };
  return qRgba(channel(p.r), channel(p.g), channel(p.b), a);
}
double SmoothStep(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// One piece's frame of reference: the left end of an endless button whose
// rounded shape (outline included) spans left.. and top..bottom.
struct EndShape {
  const HeightClass* cls;
  bool lit;
  double left, top, bottom, radius, reach;
  std::span<const uint32_t> column;  // body colour of row y is column[y - 1]
};

EndShape ShapeOf(int classIndex, bool lit) {
  const HeightClass& c = kClasses[classIndex];
  const double r = kButtonLook.cornerRadius[classIndex];
  const double reach = kButtonLook.shadeReach[classIndex];
  // Plain: the outline is body row 1 and the strip row H - 3, the rim rows 0
  // and H - 2. Lit: two glow rows and the outer glow line sit above the
  // outline (row 3); below, the body ends in two glow rows and the outer line.
  if (!lit) return {&c, false, 1.0, 1.0, c.height - 2.0, r, reach, c.plain};
  return {&c, true, 3.0, 3.0, c.height - 3.0, r - 2.0, reach, c.lit};
}

// Signed distance of a point from the shape's edge, positive inside.
double EdgeDistance(const EndShape& s, double x, double y) {
  const double cx = s.left + s.radius;
  if (x < cx && y < s.top + s.radius) return s.radius - std::hypot(x - cx, y - (s.top + s.radius));
  if (x < cx && y > s.bottom - s.radius)
    return s.radius - std::hypot(x - cx, y - (s.bottom - s.radius));
  return std::min({x - s.left, y - s.top, s.bottom - y});
}

// Horizontal distance of a point from the rounded end's edge on its row.
double DistanceFromEnd(const EndShape& s, double x, double y) {
  double dy = 0;
  if (y < s.top + s.radius) dy = s.top + s.radius - y;
  else if (y > s.bottom - s.radius) dy = y - (s.bottom - s.radius);
  const double inset = dy >= s.radius ? s.radius : s.radius - std::sqrt(s.radius * s.radius - dy * dy);
  return x - (s.left + inset);
}

Paint BodyColour(const EndShape& s, int row) {
  const int n = static_cast<int>(s.column.size());
  return FromColumn(s.column[std::clamp(row, 1, n) - 1]);
}

// THE routine of the look: the colour of the pixel whose centre is (x, y).
// Away from the rounded end (x large) every row equals the body column and
// the strip tiles exactly, which is what lets the pieces fit together.
QRgb ButtonPixel(const EndShape& s, double x, double y) {
  const ButtonLook& look = kButtonLook;
  const int row = static_cast<int>(std::floor(y));
  const std::span<const uint32_t> col = s.column;
  const int n = static_cast<int>(col.size());

  // 0 along the top, 1 along the bottom: picks the edge colours around the end.
  const double span = s.bottom - s.top;
  const double v = SmoothStep(s.top + span * look.blendFrom,
                              std::min(s.top + span * look.blendTo, s.bottom - 0.5), y);

  // The layers from the inside out, one pixel each: body, outline, then the
  // rim (plain) or three glow lines (lit), then nothing.
  const Paint none;
  Paint outline, out1, out2, out3;
  if (!s.lit) {
    outline = Mix(FromColumn(col[0]), FromRgb(look.outlineBottom), v);
    out1 = Mix(FromRgb(look.rimTop), FromRgb(look.rimBottom), v);
  } else {
    outline = Mix(FromColumn(col[2]), FromColumn(col[n - 2]), v);
    out1 = Mix(FromColumn(col[1]), FromColumn(col[n - 1]), v);
    out2 = Mix(FromColumn(col[0]), FromRgb(look.glowOuter), v);
    out3 = Mix(FromRgb(look.glowOuter), none, v);
  }

  const double d = EdgeDistance(s, x, y);
  if (d > 0.5) {
    // The body, shaded towards the rounded end.
    const Paint body = BodyColour(s, row);
    const double f = look.shadeStrength *
                     (1.0 - SmoothStep(1.0, 1.0 + s.reach, DistanceFromEnd(s, x, y)));
    const Paint shade{body.r * look.shadeKeepsRed, body.g * look.shadeKeepsGloss,
                      body.b * look.shadeKeepsGloss, body.a};
    const Paint inside = Mix(body, shade, f);
    if (d >= 1.5) return ToRgb(inside);
    return ToRgb(Mix(outline, inside, d - 0.5));
  }
  // Each layer's value holds at its pixel centre; between centres the
  // layers blend, which anti-aliases the curved edges.
  const Paint layers[] = {outline, out1, out2, out3, none};
  const double t = 0.5 - d;  // 0 at the outline's centre, 1 at the next layer's
  const int i = std::min(static_cast<int>(std::floor(t)), 3);
  return ToRgb(Mix(layers[i], layers[i + 1], std::clamp(t - i, 0.0, 1.0)));
}

// The left cap: columns 0..s-1 and rows 0..H-2 of the endless button.
QImage DrawLeftCap(int classIndex, bool lit) {
  const EndShape s = ShapeOf(classIndex, lit);
  QImage img(s.cls->capWidth, s.cls->height - 1, QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, ButtonPixel(s, x + 0.5, y + 0.5));
  return img;
}

// Rows of the straight part, far from the rounded end: the strip tiles.
QImage DrawStrip(int classIndex, bool lit, int firstRow, int rows) {
  const EndShape s = ShapeOf(classIndex, lit);
  QImage img(2, rows, QImage::Format_ARGB32);
  const double farX = s.left + s.radius + s.reach + 50.0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < 2; ++x) img.setPixel(x, y, ButtonPixel(s, farX + x, firstRow + y + 0.5));
  return img;
}

PictureRoutine Still(std::function<QImage()> draw) {
  return [draw](const ManifestEntry&) { return std::vector<Frame>{{draw(), 10}}; };
}

}  // namespace

void RegisterButtonArt(ArtTable& table) {
  for (int i = 0; i < 3; ++i) {
    const std::string prefix = kClasses[i].prefix;
    const int h = kClasses[i].height;
    for (bool lit : {false, true}) {
      const std::string suffix = lit ? "L" : "";
      table.pictures[prefix + "_Left" + suffix] = Still([i, lit] { return DrawLeftCap(i, lit); });
      table.pictures[prefix + "_Right" + suffix] =
          Still([i, lit] { return DrawLeftCap(i, lit).mirrored(true, false); });
    }
    // The bottom strip of the plain look: the lower outline and the rim.
    table.pictures[prefix + "_Telo2"] = Still([i, h] { return DrawStrip(i, false, h - 3, 2); });
  }
  // The top strip (and the lit bottom strip) is the same for every height.
  table.pictures["R29_Telo1"] = Still([] { return DrawStrip(0, false, 0, 1); });
  table.pictures["R29_TeloL1"] = Still([] { return DrawStrip(0, true, 0, 1); });
}

}  // namespace vellory::assets
