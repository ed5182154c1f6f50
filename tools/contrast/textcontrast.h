// Measures how well texts read over the menu backdrop, from two drawings of
// the same window: one over the real backdrop and one over a stand-in whose
// every pixel differs strongly from it. Pixels equal in both are drawn by the
// window itself; pixels far apart in both show the backdrop.
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QRgb>
#include <QString>
#include <vector>

namespace vellory::contrast {

// Relative luminance of an sRGB colour (0 black .. 1 white).
double Luminance(QRgb colour);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double ContrastRatio(QRgb a, QRgb b);

// Where a window draws text. With no colours every pixel the window draws
// inside the rectangle is text (a label); otherwise only pixels of those
// colours are (a picture with text drawn into it).
// Outlined text reads against its outline: pixels drawn in a `surround`
// colour count as lying beside the text, as the backdrop does.
struct TextArea {
  QString name;
  QRect rect;
  QList<QRgb> colours;
  QList<QRgb> surround = {};
};

struct TextReading {
  QString name;
  QRgb colour = 0;  // the most common text colour of the reading
  QRect box;        // the text pixels' bounds
  int samples = 0;  // backdrop (or outline) pixels next to the text
  double ratio = 0; // the contrast that nine in ten of those samples reach
};

// One reading per area (per colour for pictures) that has text beside the
// backdrop; text that touches no backdrop (on a panel or a button) is not read.
std::vector<TextReading> MeasureTexts(const QImage& overBackdrop, const QImage& overStandIn,
                                      const std::vector<TextArea>& areas);

// The stand-in: every channel moved half-way round (c + 128 mod 256).
QImage StandInBackdrop(const QImage& backdrop);

}  // namespace vellory::contrast
