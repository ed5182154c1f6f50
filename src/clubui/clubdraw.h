// Drawing the club's pages share: the vertical gradient of every tab, the
// face of a member's sex, ratings as the tables write them, and the look of
// the input boxes.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include "ui/draw.h"

class QPainter;
class QWidget;

namespace vellory {

// The club pages' text colours and the word a failed read leaves in a table
// (the same in both languages).
inline constexpr TColor kClubYellow = 0x00FFFF;
inline constexpr TColor kClubRed = 0x0000FF;
inline constexpr char kNoConnect[] = "No Connect";

// The club's lamp of a level: 1 red, 2 yellow, 3 green; a level outside
// takes the nearest (a member's state 0, never logged in, shows red too).
QImage LampPicture(int level);

// The account icon: the member's figure with the lamp of its state (red
// logged out, yellow logged in, green armed for a rated game) in its top
// right corner, drawn with its top left at (x, y).
void DrawAccountIcon(QPainter& canvas, int x, int y, int state);
// The same on a transparent picture of the icon's size.
QImage AccountIcon(int state);

// The club pages' font: "Comic Sans MS" of that line height, bold.
QFont ClubPageFont(int height);

// Rows top to bottom - 1, from `topColour` to `bottomColour`, each channel
// rounded (halves to even). `right` is exclusive.
void FillVerticalGradient(QPainter& canvas, int left, int top, int right, int bottom, const QColor& topColour,
                          const QColor& bottomColour);

// The background of every club page: the gradient over the whole picture
// from blue (100, 100, 255) to cyan (100, 255, 255).
void FillPageGradient(QPainter& canvas, int width, int height);

// The platform badges of the account, results and top-ten pages: "Windows"
// at (30, 400) and "Android" at (622, 400), each in a red rounded frame.
void DrawPlatformBadges(QPainter& canvas);

// The 16 x 16 face at (x, y): a man for "M", a woman for anything else.
void DrawSexIcon(const QString& sex, int x, int y, QPainter& canvas);

// A rating with exactly three decimals and a comma as the decimal mark:
// 12.3456 gives "12,346", 7 gives "7,000".
QString FormatRating(double x);

// The club windows' input boxes (edits, lists, check boxes): one font, text
// of one colour on a plain ground, and, when `disabledText` is valid, that
// colour for a disabled box's text.
struct InputBoxLook {
  QFont font;
  QColor ground, text, disabledText;
};
void StyleInputBox(QWidget* box, const InputBoxLook& look);

}  // namespace vellory
