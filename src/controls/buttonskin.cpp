/*
 * Works out how a skinned button looks: its colours, the names of its picture pieces, and where
 * caps, tiles, body lines, glyph, caption and focus outline go. The functions keep no state
 * between calls and do not paint on a button; they return values for the code that does. Most
 * measures come from one table with a row per size class, while the strip and body functions take
 * the height H or width W and the cap width s directly. Their results interlock, so a change to
 * one edge has to be carried through to its neighbours.
 */
#include "controls/buttonskin.h"

#include <cstdlib>
#include <utility>

#include "controls/buttonbodycolours.h"
#include "controls/rounding.h"

namespace vellory {
namespace {

struct ClassInfo {
  int height;
  int capWidth;
  const char* prefix;     // of the piece names
  int glyphInset;         // glyph distance from the left or right edge
  int captionGlyphGap;    // a margin-aligned caption clears the glyph by this
  int outlineX, outlineY, outlineCorner;
};

// The row number is the value of the THeightSB class: Info casts the class to an index and
// SizeClassOf casts back, so the order must match the enum.
constexpr ClassInfo kClasses[] = {
    {30, 16, "R29", 15, 25, 10, 4, 7},
    {45, 26, "R44", 18, 28, 20, 6, 9},
    {60, 34, "R59", 20, 30, 25, 7, 11},
};

const ClassInfo& Info(THeightSB h) { return kClasses[static_cast<int>(h)]; }

// Moves a channel k percent of the way to 255: c = 100 with k = 40 gives (155 * 40 + 100 * 100) /
// 100 = 162. With k from 0 to 100 the result stays within a byte.
int Lighten(int c, int k) {
  return static_cast<int>(RoundHalfEven(int64_t(255 - c) * k + int64_t(100) * c, 100)) & 0xFF;
}

}  // namespace

// The pieces are taken as red, so QRed changes nothing and the other schemes move or copy
// channels. Lightening comes after the scheme, and alpha is kept as it was.
QRgb Tint(QRgb colour, TColorSB scheme, int kLight) {
  int r = qRed(colour), g = qGreen(colour), b = qBlue(colour);
  switch (scheme) {
    case QRed:
      break;
    case QGreen:
      std::swap(r, g);
      break;
    case QBlue: {
      // Not a rotation: the old red feeds both green and blue.
      const int oldR = r;
      // For example (200, 30, 10) becomes (10, 200, 200); the old green is dropped.
      r = b;
      g = oldR;
      b = oldR;
      break;
    }
    case QNavy:
      std::swap(r, b);
      break;
    case QYellow:
      g = r;
      break;
    case QViolet:
      b = r;
      break;
    case QOrang:
      // Pixels where red does not clearly lead, such as greys and white, keep their colour. Green
      // is built from the already reduced blue, so the order matters: (200, 20, 50) gets blue 35,
      // then green 35 + 66 = 101.
      if (r > g && r > b) {
        b = static_cast<int>(RoundHalfEven(int64_t(7) * b, 10));
        g = b + static_cast<int>(RoundHalfEven(int64_t(4) * std::abs(r - b), 10));
      }
      break;
  }
  if (kLight != 0) {
    r = Lighten(r, kLight);
    g = Lighten(g, kLight);
    b = Lighten(b, kLight);
  }
  return qRgba(r, g, b, qAlpha(colour));
}

QImage TintImage(const QImage& piece, TColorSB scheme, int kLight) {
  // In ARGB32 the channels are not multiplied by alpha, so Tint can work on them directly, and a
  // pixel is one QRgb. The caller's piece is left unchanged, since scanLine detaches shared data.
  QImage img = piece.convertToFormat(QImage::Format_ARGB32);
  // Tint would return the same pixels here, so the loop is spared.
  if (scheme == QRed && kLight == 0) return img;
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) line[x] = Tint(line[x], scheme, kLight);
  }
  return img;
}

// The span refers to a constant table and copies nothing; a value outside the three classes gives
// an empty one.
std::span<const uint32_t> BodyColumn(THeightSB height, bool lit) {
  using namespace bodycolumns;
  switch (height) {
    case Q30: return lit ? std::span<const uint32_t>(kLit30) : std::span<const uint32_t>(kPlain30);
    case Q45: return lit ? std::span<const uint32_t>(kLit45) : std::span<const uint32_t>(kPlain45);
    case Q60: return lit ? std::span<const uint32_t>(kLit60) : std::span<const uint32_t>(kPlain60);
  }
  return {};
}

QRgb FocusPenColour(TColorSB scheme) {
  switch (scheme) {
    case QRed:
    case QYellow: return qRgb(0xFF, 0xC8, 0xC8);
    case QGreen: return qRgb(0xC8, 0xC8, 0xFF);
    case QBlue:
    case QNavy: return qRgb(0xC8, 0xFF, 0xC8);
    case QViolet: return qRgb(0xFF, 0xFF, 0xC8);
    case QOrang: return qRgb(0xFF, 0x80, 0x40);
  }
  return qRgb(0xFF, 0xC8, 0xC8);
}

QColor CaptionColour(const QColor& fontColour, const QColor& colorMouse, bool lightFont,
                     bool mouseIn, bool disabled, bool grayDis) {
  // Disabled comes first, so the mouse colour never shows on a disabled button.
  if (disabled) return grayDis ? QColor(0xC0, 0xC0, 0xC0) : fontColour;
  return lightFont && mouseIn ? colorMouse : fontColour;
}

// Matches exact heights: 45 finds its class, 44 gives nothing.
std::optional<THeightSB> SizeClassOf(int height) {
  for (int i = 0; i < 3; ++i)
    if (kClasses[i].height == height) return static_cast<THeightSB>(i);
  return std::nullopt;
}

int HeightOf(THeightSB height) { return Info(height).height; }

int CapWidth(THeightSB height) { return Info(height).capWidth; }

// For the 45 class the plain bottom tile is "R44_Telo2" and the lit one "R29_TeloL1".
QString PieceName(THeightSB height, Piece piece, bool lit) {
  const QString prefix = QString::fromLatin1(Info(height).prefix);
  switch (piece) {
    case Piece::Left: return prefix + (lit ? "_LeftL" : "_Left");
    case Piece::Right: return prefix + (lit ? "_RightL" : "_Right");
    // The strip tiles of the top, and the lit bottom one, are shared by all heights.
    case Piece::TopTile: return lit ? "R29_TeloL1" : "R29_Telo1";
    case Piece::BottomTile: return lit ? "R29_TeloL1" : prefix + "_Telo2";
  }
  return {};
}

// Focus lights the button just when both the flag and the draw state say so; the mouse alone is
// enough. With lightRect off the button is never lit, and DrawsFocusOutline may show the focus
// instead.
bool IsLit(bool lightRect, bool mouseIn, bool isFocused, TOwnerDrawState state) {
  return lightRect && (mouseIn || (isFocused && (state & odFocus)));
}

QRect LeftCapRect(int H, int s) { return QRect(0, 0, s, H - 1); }

// Leaves the last column and row free, as the left cap leaves the last row: with W = 230 and s =
// 16 the cap covers 213 to 228.
QRect RightCapRect(int W, int H, int s) { return QRect(W - s - 1, 0, s, H - 1); }

// Half the width between the caps: W = 230 and s = 16 give 198 / 2 = 99 tiles.
int TileCount(int W, int s) { return static_cast<int>(RoundHalfEven(int64_t(W) - 2 * s, 2)); }

// For H = 30 the strip starts at 28 when lit and at 27 when plain.
int BottomStripY(int H, bool lit) { return H - (lit ? 1 : 2) - 1; }

// The line directly above the bottom strip, so the two must change together.
int LastBodyLine(int H, bool lit) { return H - (lit ? 1 : 2) - 2; }

// The pixel just before the right cap: 212 for W = 230 and s = 16, where the cap starts at 213.
int BodyLineLastX(int W, int s) { return W - s - 2; }

std::optional<QPoint> GlyphPosition(int W, int H, QSize glyph, TButtonLayout layout,
                                    THeightSB height) {
  // Centred in the height without its last row: a glyph 24 high in a button of 45 starts at 10.
  const int y = static_cast<int>(RoundHalfEven(int64_t(H) - glyph.height() - 1, 2));
  const int inset = Info(height).glyphInset;
  switch (layout) {
    case TButtonLayout::blGlyphLeft: return QPoint(inset, y);
    case TButtonLayout::blGlyphRight: return QPoint(W - glyph.width() - inset, y);
    // Despite its name this layout centres the glyph both ways, while blGlyphTop gives no position
    // at all.
    case TButtonLayout::blGlyphBottom:
      return QPoint(static_cast<int>(RoundHalfEven(int64_t(W) - glyph.width(), 2)), y);
    case TButtonLayout::blGlyphTop: return std::nullopt;
  }
  return std::nullopt;
}

CaptionPlacement CaptionRect(int W, int H, bool pressed, int margin, TButtonLayout layout,
                             int glyphWidth, THeightSB height) {
  QRect r(0, 0, W, H);
  if (pressed) r.translate(1, 1);
  // A margin of -1 centres the caption over the whole button and ignores the glyph. Other margins
  // just select left alignment; their value is not used as a distance.
  if (margin == -1) return {r, Qt::AlignCenter | Qt::TextSingleLine};
  if (glyphWidth > 0) {
    // In the 45 class a left glyph 24 wide covers 18 to 41 and the caption starts at 24 + 28 = 52,
    // ten pixels clear of it.
    const int gap = glyphWidth + Info(height).captionGlyphGap;
    if (layout == TButtonLayout::blGlyphLeft) r.setLeft(r.left() + gap);
    if (layout == TButtonLayout::blGlyphRight) r.setRight(r.right() - gap);
  }
  return {r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine};
}

bool DrawsFocusOutline(bool isFocused, TOwnerDrawState state, bool lightRect, bool kontur) {
  return isFocused && (state & odFocus) && !lightRect && kontur;
}

FocusOutline FocusOutlineOf(int W, int H, THeightSB height, bool pressed) {
  const ClassInfo& c = Info(height);
  // A pressed button's outline moves one pixel right and down, as its caption does in CaptionRect.
  const int d = pressed ? 1 : 0;
  return {c.outlineX + d, c.outlineY + d, W - c.outlineX + d, H - c.outlineY + d,
          c.outlineCorner};
}

}  // namespace vellory
