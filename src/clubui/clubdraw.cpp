#include "clubui/clubdraw.h"

#include <QPainter>
#include <cmath>

#include "controls/rounding.h"
#include "platform/assets/resources.h"

namespace vellory {

void FillVerticalGradient(QPainter& canvas, int left, int top, int right, int bottom, const QColor& topColour,
                          const QColor& bottomColour) {
  const int h = bottom - top - 1;
  if (h < 0) return;
  auto channel = [h](int c1, int c2, int i) {
    // A band of one row has the top colour (the rule's i / h has no value there).
    if (h == 0) return c1;
    return static_cast<int>(RoundHalfEven(int64_t(c1) * h - int64_t(c1 - c2) * i, h));
  };
  for (int i = 0; i <= h; ++i) {
    const QColor colour(channel(topColour.red(), bottomColour.red(), i),
                        channel(topColour.green(), bottomColour.green(), i),
                        channel(topColour.blue(), bottomColour.blue(), i));
    canvas.fillRect(QRect(left, top + i, right - left, 1), colour);
  }
}

void DrawSexIcon(const QString& sex, int x, int y, QPainter& canvas) {
  canvas.drawImage(x, y, platform::LoadImageResource(sex == QLatin1String("M") ? "FaceMan16" : "FaceWoman16"));
}

QString FormatRating(double x) {
  const double rounded = static_cast<double>(RoundHalfEven(x * 1000.0)) / 1000.0;
  QString text = QString::number(rounded, 'g', 15).replace('.', ',');
  const qsizetype comma = text.lastIndexOf(',');
  if (comma < 0) return text + ",000";
  const qsizetype decimals = text.size() - comma - 1;
  if (decimals == 2) text += "0";
  else if (decimals == 1) text += "00";
  return text;
}

}  // namespace vellory
