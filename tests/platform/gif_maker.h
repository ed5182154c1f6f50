// Builds small animated GIFs in memory for the tests (Qt reads GIF but does
// not write it).
#pragma once

#include <QByteArray>
#include <QColor>
#include <vector>

struct GifFrame {
  QColor colour;   // the whole frame in one colour
  int delayCs;     // the frame's delay in 1/100 s
};

// `loops`: omitted (< 0) writes no loop block (play once); 0 asks for
// endless looping; n > 0 asks for n repeats.
QByteArray MakeGif(const std::vector<GifFrame>& frames, int width, int height, int loops = -1);
