// The skinned push button's looks without a widget: colour schemes and
// lightening, body colour columns, piece names and the geometry of every
// drawing step. TQuzSuperButton paints with these; tests check them directly.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <span>
#include <cstdint>

namespace vellory {

// Colour schemes. The pieces are drawn in red; the others swap channels.
enum TColorSB : int { QRed = 0, QGreen, QBlue, QNavy, QYellow, QViolet, QOrang };
// Height classes: 30, 45 and 60 pixels.
enum THeightSB : int { Q30 = 0, Q45, Q60 };
// Where the glyph sits relative to the caption.
enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// What a paint knows about the button: the owner-draw state flags.
enum TOwnerDrawFlag : unsigned {
  odSelected = 0x1,  // pressed
  odDisabled = 0x4,
  odFocus = 0x10,    // has keyboard focus
  odDefault = 0x20,  // is the default button
  odHotLight = 0x40, // mouse over
};
using TOwnerDrawState = unsigned;

// --- Colours ---------------------------------------------------------------

// Re-colours one pixel by scheme, then washes it towards white by kLight
// percent (0..255, each channel kept to its low 8 bits). Alpha is kept.
QRgb Tint(QRgb colour, TColorSB scheme, int kLight);
// Tints every pixel of a non-premultiplied picture (converted to ARGB32).
QImage TintImage(const QImage& piece, TColorSB scheme, int kLight);

// The body colours of a height class, one per body line from y = 1
// (0xRRGGBB, red scheme). Plain columns have H - 4 entries, lit ones H - 3.
std::span<const uint32_t> BodyColumn(THeightSB height, bool lit);

// Pen colour of the focus outline by scheme.
QRgb FocusPenColour(TColorSB scheme);

// Caption colour. A disabled button shows silver with grayDis, otherwise the
// font colour even under the mouse; an enabled one under the mouse shows
// colorMouse when lightFont is set.
QColor CaptionColour(const QColor& fontColour, const QColor& colorMouse, bool lightFont,
                     bool mouseIn, bool disabled, bool grayDis);

// --- Classes and pieces ----------------------------------------------------

// The class of an exact height (30, 45, 60); other heights have none.
std::optional<THeightSB> SizeClassOf(int height);
int HeightOf(THeightSB height);
// Width s of the end caps: 16, 26, 34.
int CapWidth(THeightSB height);

enum class Piece { Left, Right, TopTile, BottomTile };
// Resource name of a piece ("R44_LeftL", "R29_Telo1", "R59_Telo2", ...).
QString PieceName(THeightSB height, Piece piece, bool lit);

// --- Geometry of one paint (button of width W, height H) --------------------

// The lit look: lightRect set and either the mouse over the button or the
// button is the default one and has the focus.
bool IsLit(bool lightRect, bool mouseIn, bool isFocused, TOwnerDrawState state);

// Cap rectangles (right and bottom edges excluded): the left cap from (0, 0)
// to (s, H - 1), the right one from (W - s - 1, 0) to (W - 1, H - 1).
QRect LeftCapRect(int H, int s);
QRect RightCapRect(int W, int H, int s);
// Number of 2-pixel strip tiles: round((W - 2s) / 2), halves to even.
int TileCount(int W, int s);
// Top row of the bottom strip: H - a - 1 with a = 1 lit, 2 plain.
int BottomStripY(int H, bool lit);
// Body lines run from y = 1 to y = H - a - 2.
int LastBodyLine(int H, bool lit);
// A body line covers x = s .. W - s - 2, both included: it meets the right cap.
int BodyLineLastX(int W, int s);

// Top-left corner of the glyph, or none for a top layout.
std::optional<QPoint> GlyphPosition(int W, int H, QSize glyph, TButtonLayout layout,
                                    THeightSB height);

struct CaptionPlacement {
  QRect rect;
  int flags;  // Qt::Alignment plus Qt::TextSingleLine
};
// Where the caption goes; moved by (1, 1) when pressed. A margin other than
// -1 left-aligns it and moves its edge past a left or right glyph.
CaptionPlacement CaptionRect(int W, int H, bool pressed, int margin, TButtonLayout layout,
                             int glyphWidth, THeightSB height);

struct FocusOutline {
  // GDI-style corners: the outline covers left..right - 1 and top..bottom - 1.
  int left, top, right, bottom;
  int corner;  // corner ellipse size
};
// Whether the rounded focus outline is drawn.
bool DrawsFocusOutline(bool isFocused, TOwnerDrawState state, bool lightRect, bool kontur);
// The outline's rectangle, moved by (1, 1) when pressed.
FocusOutline FocusOutlineOf(int W, int H, THeightSB height, bool pressed);

}  // namespace vellory
