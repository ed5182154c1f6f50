// Drawing routines shared by every window: shadowed, centred and right-aligned
// text, the bevelled frame, JPEG resources and PNG resizing.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <string_view>

class QPainter;
class QColor;
class QFont;

namespace vellory {

// A 24-bit colour in blue-green-red byte order (0x4080FF is the game's orange).
using TColor = uint32_t;
QColor ToQColor(TColor colour);
TColor FromRgb(int red, int green, int blue);

// The colour with each channel halved (halves to even): the text shadow.
TColor ShadowColour(TColor colour);

// Texts are placed by the top-left corner of their cell, in the painter's
// current font. Alignment: 'l' at left (right ignored), 'c' centred between
// left and right, 'r' right-aligned at right (left ignored).
void DrawShadowText(const QString& text, int left, int right, int top, QPainter& canvas,
                    TColor colour, char alignment);
void DrawCentredText(const QString& text, int left, int right, QPainter& canvas, int top);
void DrawRightText(const QString& text, int right, int top, QPainter& canvas);

// Called with the colour of every text the three routines above draw (the
// shadow not included). Empty by default; the contrast checker sets it to
// learn which colours of a window's pictures are text.
std::function<void(const QColor&)>& TextColourObserver();
// The same for the text itself and the font it is drawn in: a test learns
// every text a window draws into its pictures.
std::function<void(const QString&, const QFont&)>& DrawnTextObserver();

// Silver rectangle (outlined with the current pen) with a raised two-pixel
// outer edge and a sunken two-pixel edge five and six pixels inside.
// Right and bottom are exclusive.
void DrawBevelFrame(int left, int top, int right, int bottom, QPainter& canvas);

// Decodes the JPEG resource of that name into picture; false when it is
// missing or not a JPEG (picture is then left as it was).
bool LoadJpegResource(std::string_view name, QImage& picture);

inline constexpr const char* kResizePngFormatError =
    "Only COLOR_RGBALPHA and COLOR_RGB formats are supported";

// Replaces picture by a bilinearly resized RGBA copy of width x height.
// Pictures that are neither RGB nor RGBA (palette, grey) are refused: the
// function returns false, leaves the picture as it was and, when error is
// given, stores kResizePngFormatError there.
bool ResizePng(QImage& picture, int width, int height, QString* error = nullptr);

}  // namespace vellory
