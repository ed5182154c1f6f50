// The animated intro screen: the still picture drawn once, then one animation
// tick at a time (the name's letters cycling through a ring of colours, four
// sprites running clockwise around the silver band). Qt Gui only, no widgets.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include <array>
#include <vector>

#include "ui/draw.h"

namespace vellory {

// Size of the intro picture.
inline constexpr int kIntroWidth = 960;
inline constexpr int kIntroHeight = 540;

// The rectangle the sprites' top-left corners run along, and their size.
inline constexpr int kIntroSpriteLeft = 117;
inline constexpr int kIntroSpriteTop = 102;
inline constexpr int kIntroSpriteRight = 782;
inline constexpr int kIntroSpriteBottom = 376;
inline constexpr int kIntroSpriteSize = 60;

// Top of the letters' character cells.
inline constexpr int kIntroLetterTop = 200;

// The ring's initial colours, entries 1 to 14 (blue-green-red byte order).
inline constexpr std::array<TColor, 14> kIntroLetterColours = {
    0x000080, 0xFF0000, 0x00FFFF, 0x008000, 0x0000FF, 0x800000, 0x4080FF,
    0xFFFF00, 0x800080, 0x00FF00, 0x008080, 0x808000, 0xFF8040, 0x000080};

// Program-wide state of the intro animation; mode 0 resets it.
struct IntroState {
  // Top-left corners of the four sprites.
  int x1 = kIntroSpriteLeft, y1 = kIntroSpriteTop;
  int x2 = kIntroSpriteRight, y2 = kIntroSpriteTop;
  int x3 = kIntroSpriteLeft, y3 = kIntroSpriteBottom;
  int x4 = kIntroSpriteRight, y4 = kIntroSpriteBottom;
  // Index 0 is entry 1; letter i (from 1) takes entry 15 - i.
  std::array<TColor, 14> IntroLetterColours = kIntroLetterColours;
  // Counts ticks; the ring turns when it has reached 10.
  int colourTick = 0;
};
IntroState& Intro();

// Mode 0: resizes image to 960x540 when it has another size, draws the still
// intro screen and resets state.
void DrawIntro0(QImage& image, IntroState& state, const QString& date, const QString& credit,
                const QString& version);

// Mode 1: one animation tick. Draws the name's letters, steps the colour ring,
// draws the four sprites on their silver squares and moves them. A null image
// is not drawn on, but the state still advances.
void DrawIntro1(QImage& image, IntroState& state, const QString& name);

// The x of each letter's cell. Names of a length the layout table does not
// list (0, 11 to 13, more than 14) are not laid out: the result is empty.
std::vector<int> IntroLetterX(const QString& name);

// The letters' font: Arial bold with a 52-pixel cell for five letters, a
// 46-pixel cell for any other length. Drawn without antialiasing, because
// every tick draws the letters again over the last ones.
QFont IntroLetterFont(int letters);

// The font of that family whose character cell (ascent + descent) is nearest
// to cellHeight pixels, as a Windows font height gives it.
QFont FontWithCellHeight(const QString& family, int cellHeight, bool bold = false);

// The colour step of one tick: when the tick has reached 10 the ring turns by
// one (entry 1 goes to the back) and the tick restarts; then the tick counts.
void TurnRing(IntroState& state);

// Moves each sprite one pixel clockwise along the rectangle, turning at the
// corners within the same tick.
void MoveSprites(IntroState& state);

}  // namespace vellory
