/*
 * Paints window texts and frames through QPainter and prepares pictures for them. The three text
 * routines share one path: measure in the painter's current font, turn the cell's top edge into a
 * baseline, draw, then report to the observers, which are program-wide function objects. The
 * picture routines change the caller's picture only once the input is accepted, so a failed call
 * leaves it untouched.
 */
#include "ui/draw.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "controls/rounding.h"
#include "platform/assets/resources.h"

namespace vellory {

// Red sits in the lowest byte: 0x4080FF becomes red 255, green 128, blue 64. Bits above the 24th
// are ignored.
QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The inverse of ToQColor. Only the low eight bits of each argument count, so 256 wraps to 0
// instead of saturating.
TColor FromRgb(int red, int green, int blue) {
  return TColor(red & 0xFF) | TColor(green & 0xFF) << 8 | TColor(blue & 0xFF) << 16;
}

// Channels are halved one by one so that no bit spills into its neighbour: 0x4080FF gives red
// 127.5, rounded to 128, green 64 and blue 32, which is 0x204080.
TColor ShadowColour(TColor c) {
  auto half = [](TColor channel) { return static_cast<int>(RoundHalfEven(channel / 2.0)); };
  return FromRgb(half(c & 0xFF), half((c >> 8) & 0xFF), half((c >> 16) & 0xFF));
}

namespace {

// The text cell's top-left corner is the anchor; QPainter draws at the baseline.
void TextAt(QPainter& canvas, int x, int top, const QString& text) {
  canvas.drawText(x, top + QFontMetrics(canvas.font()).ascent(), text);
}

int TextWidth(const QPainter& canvas, const QString& text) {
  return QFontMetrics(canvas.font()).horizontalAdvance(text);
}

// A 30-pixel text between 10 and 110 starts at 10 + 70 / 2 = 45. A text wider than the span sticks
// out on both sides: 25 pixels between 0 and 20 start at -2.
int CentredX(const QPainter& canvas, const QString& text, int left, int right) {
  return left + (right - left - TextWidth(canvas, text)) / 2;  // truncates towards zero
}

// Both hooks are optional, and calling an empty std::function would throw, hence the tests.
void ObserveText(const QPainter& canvas, const QString& text, const QColor& colour) {
  if (const auto& observer = TextColourObserver()) observer(colour);
  if (const auto& observer = DrawnTextObserver()) observer(text, canvas.font());
}

}  // namespace

// Returns a reference, so callers install or clear the hook by assigning to the result.
std::function<void(const QColor&)>& TextColourObserver() {
  static std::function<void(const QColor&)> observer;
  return observer;
}

std::function<void(const QString&, const QFont&)>& DrawnTextObserver() {
  static std::function<void(const QString&, const QFont&)> observer;
  return observer;
}

void DrawShadowText(const QString& text, int left, int right, int top, QPainter& canvas,
                    TColor colour, char alignment) {
  // Any alignment other than 'c' or 'r' keeps this left position.
  int x = left;
  if (alignment == 'c') x = CentredX(canvas, text, left, right);
  else if (alignment == 'r') x = right - TextWidth(canvas, text);
  canvas.save();
  canvas.setPen(ToQColor(ShadowColour(colour)));
  // The shadow goes first, one pixel right and down, so that the text itself covers it where they
  // overlap.
  TextAt(canvas, x + 1, top + 1, text);
  canvas.setPen(ToQColor(colour));
  TextAt(canvas, x, top, text);
  canvas.restore();
  // The colour is passed explicitly because restore has already brought back the caller's pen.
  ObserveText(canvas, text, ToQColor(colour));
}

void DrawCentredText(const QString& text, int left, int right, QPainter& canvas, int top) {
  TextAt(canvas, CentredX(canvas, text, left, right), top, text);
  ObserveText(canvas, text, canvas.pen().color());
}

void DrawRightText(const QString& text, int right, int top, QPainter& canvas) {
  TextAt(canvas, right - TextWidth(canvas, text), top, text);
  ObserveText(canvas, text, canvas.pen().color());
}

namespace {

// Top and left edges in one colour, bottom and right in the other, on the
// rectangle inset by `inset` pixels (right and bottom exclusive).
void EdgeLines(QPainter& canvas, int l, int t, int r, int b, int inset, const QColor& topLeft,
               const QColor& bottomRight) {
  // The extra 1 turns the exclusive right and bottom into the last pixel inside: a width of 10 at
  // inset 0 draws from 0 to 9.
  l += inset; t += inset; r -= inset + 1; b -= inset + 1;
  // A frame too small for this inset gets no lines: a width of 10 at inset 5 would run from 5 to
  // 4.
  if (r < l || b < t) return;
  canvas.setPen(topLeft);
  canvas.drawLine(l, t, r, t);
  canvas.drawLine(l, t, l, b);
  // Drawn second, so the bottom-left and top-right corner pixels take this colour.
  canvas.setPen(bottomRight);
  canvas.drawLine(l, b, r, b);
  canvas.drawLine(r, t, r, b);
}

}  // namespace

void DrawBevelFrame(int left, int top, int right, int bottom, QPainter& canvas) {
  canvas.save();
  // Antialiasing would smear the one-pixel edges over neighbouring pixels.
  canvas.setRenderHint(QPainter::Antialiasing, false);
  const QRect area(left, top, right - left, bottom - top);
  canvas.fillRect(area, QColor(0xC0, 0xC0, 0xC0));
  if (canvas.pen().style() != Qt::NoPen) {
    canvas.setBrush(Qt::NoBrush);
    // With a one-pixel pen, drawRect covers one pixel more than the rectangle's width and height,
    // so the size is reduced to stay inside the area.
    canvas.drawRect(area.adjusted(0, 0, -1, -1));
  }
  for (int i : {0, 1}) EdgeLines(canvas, left, top, right, bottom, i, Qt::white, Qt::black);
  // The colours are swapped against the outer edge, which makes this one look sunken.
  for (int i : {5, 6}) EdgeLines(canvas, left, top, right, bottom, i, Qt::black, Qt::white);
  canvas.restore();
}

bool LoadJpegResource(std::string_view name, QImage& picture) {
  // Decoding goes into a local image because a failed loadFromData leaves its own image null.
  QImage decoded;
  if (!decoded.loadFromData(platform::ResourceBytes(name), "JPEG")) return false;
  picture = decoded;
  return true;
}

bool ResizePng(QImage& picture, int width, int height, QString* error) {
  // Recorded before the conversion below, after which every source has an alpha channel.
  bool hasAlpha;
  switch (picture.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGB16:
      hasAlpha = false;
      break;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
      hasAlpha = true;
      break;
    default:
      if (error) *error = kResizePngFormatError;
      return false;
  }
  // A zero or negative size still counts as success and yields a null picture.
  if (width <= 0 || height <= 0 || picture.isNull()) {
    picture = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    return true;
  }
  const QImage src = picture.convertToFormat(QImage::Format_ARGB32);
  const int sw = src.width(), sh = src.height();
  // A source one pixel wide or high has no second sample: it is stretched.
  const double sx = sw > 1 ? double(width) / (sw - 1) : double(width);
  const double sy = sh > 1 ? double(height) / (sh - 1) : double(height);

  QImage result(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    // Maps the target row back to a fractional source row. Three rows enlarged to four give sy = 4
    // / 2 = 2, so y = 3 falls at 1.5: half of row 1 and half of row 2.
    const double fy = y / sy;
    const int iy = static_cast<int>(fy);
    const double wy[2] = {1 - (fy - iy), fy - iy};
    // For a source one pixel high, iy stays 0 and the second row is clamped to 0 as well; the
    // weights add up to 1, so the row is simply repeated. Columns work the same way.
    const int rows[2] = {iy, std::min(iy + 1, sh - 1)};
    auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const double fx = x / sx;
      const int ix = static_cast<int>(fx);
      const double wx[2] = {1 - (fx - ix), fx - ix};
      const int cols[2] = {ix, std::min(ix + 1, sw - 1)};
      // Sums red, green, blue and alpha over the four neighbouring source pixels, each weighted by
      // its closeness in both directions.
      double sum[4] = {0, 0, 0, 0};
      for (int j = 0; j < 2; ++j) {
        auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(rows[j]));
        for (int i = 0; i < 2; ++i) {
          const QRgb p = line[cols[i]];
          const double w = wx[i] * wy[j];
          sum[0] += qRed(p) * w;
          sum[1] += qGreen(p) * w;
          sum[2] += qBlue(p) * w;
          sum[3] += qAlpha(p) * w;
        }
      }
      // Rounds halves to even, then clamps so that a channel cannot spill into the next one when
      // packed.
      auto channel = [](double v) {
        return static_cast<int>(std::clamp<int64_t>(RoundHalfEven(v), 0, 255));
      };
      // Sources without alpha come out fully opaque.
      out[x] = qRgba(channel(sum[0]), channel(sum[1]), channel(sum[2]), hasAlpha ? channel(sum[3]) : 255);
    }
  }
  picture = result;
  return true;
}

}  // namespace vellory
