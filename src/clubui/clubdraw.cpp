/*
 * Paints the pieces the club's pages have in common and sets the look of their input boxes.
 * Pictures are loaded from the resources by name at each call, and nothing is kept between calls.
 * The account icon is built on the lamp picture, and the page background on the general gradient,
 * which works out one colour for each row.
 */
#include "clubui/clubdraw.h"

#include <QPainter>
#include <algorithm>
#include <QWidget>
#include <cmath>

#include "controls/rounding.h"
#include "platform/assets/resources.h"
#include "ui/windowlook.h"

namespace vellory {

QImage LampPicture(int level) {
  static const char* const kLamps[] = {"LampR24", "LampY24", "LampG24"};
  return platform::LoadImageResource(kLamps[std::clamp(level, 1, 3) - 1]);
}

void DrawAccountIcon(QPainter& canvas, int x, int y, int state) {
  canvas.drawImage(x, y, platform::LoadImageResource("Account48"));
  canvas.drawImage(x + 24, y, LampPicture(state));
}

QImage AccountIcon(int state) {
  QImage icon(48, 48, QImage::Format_ARGB32_Premultiplied);  // the figure's size, as its name says
  // A new QImage holds undefined pixels, so it is cleared before the icon is painted over it.
  icon.fill(Qt::transparent);
  QPainter canvas(&icon);
  DrawAccountIcon(canvas, 0, 0, state);
  return icon;
}

QFont ClubPageFont(int height) { return CellHeightFont(QStringLiteral("Comic Sans MS"), height, true); }

void FillPageGradient(QPainter& canvas, int width, int height) {
  FillVerticalGradient(canvas, 0, 0, width, height, QColor(100, 100, 255), QColor(100, 255, 255));
}

void DrawPlatformBadges(QPainter& canvas) {
  // The pen, brush and antialiasing set below are undone by restore(), so the caller's painter
  // keeps its own settings.
  canvas.save();
  canvas.drawImage(30, 400, platform::LoadImageResource("Windows"));
  canvas.drawImage(622, 400, platform::LoadImageResource("Android"));
  canvas.setRenderHint(QPainter::Antialiasing, false);
  canvas.setPen(QPen(QColor(255, 0, 0), 2));
  canvas.setBrush(Qt::NoBrush);
  // Frames from (28, 398) to (80, 450) and (620, 398) to (672, 450).
  canvas.drawRoundedRect(QRect(28, 398, 52, 52), 3.5, 3.5);
  canvas.drawRoundedRect(QRect(620, 398, 52, 52), 3.5, 3.5);
  canvas.restore();
}

void FillVerticalGradient(QPainter& canvas, int left, int top, int right, int bottom, const QColor& topColour,
                          const QColor& bottomColour) {
  // The index of the last row, which gets exactly the bottom colour; an empty or inverted band
  // gives a negative value and draws nothing.
  const int h = bottom - top - 1;
  if (h < 0) return;
  auto channel = [h](int c1, int c2, int i) {
    // A band of one row has the top colour (the rule's i / h has no value there).
    if (h == 0) return c1;
    // Multiplying before the one division keeps the step exact until it is rounded. From 100 to
    // 255 with h = 2, row 1 gives (200 + 155) / 2 = 177.5, rounded to 178.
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
  // The 'g' format drops trailing zeros, so the number of decimals left tells how many to put
  // back: 7.5 becomes "7,5", then "7,500".
  QString text = QString::number(rounded, 'g', 15).replace('.', ',');
  const qsizetype comma = text.lastIndexOf(',');
  if (comma < 0) return text + ",000";
  const qsizetype decimals = text.size() - comma - 1;
  if (decimals == 2) text += "0";
  else if (decimals == 1) text += "00";
  return text;
}

void StyleInputBox(QWidget* box, const InputBoxLook& look) {
  box->setFont(look.font);
  QPalette palette = box->palette();
  // Edits paint their ground with Base, check boxes with Window and buttons with Button, so
  // setting all three suits any box.
  for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
    palette.setColor(role, look.ground);
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
    palette.setColor(role, look.text);
    // Must follow the line above, which sets the role for every colour group, the disabled one
    // included.
    if (look.disabledText.isValid()) palette.setColor(QPalette::Disabled, role, look.disabledText);
  }
  box->setPalette(palette);
}

}  // namespace vellory
