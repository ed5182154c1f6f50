// Helpers of the window tests: the real menu background, a modal window's
// script, and text pixels.
#pragma once

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <functional>

#include "ui/draw.h"

namespace vellory::testing_util {

inline QImage MenuBackground() {
  QImage bg;
  vellory::LoadJpegResource("BGMenu", bg);
  return bg;
}

// Runs `script` on the first visible top-level window of type W once the
// modal loop that `run` starts is up; if none appears, closes whatever modal
// window there is so the test fails instead of hanging.
template <typename W>
void WhileModal(const std::function<void(W&)>& script, const std::function<void()>& run,
                bool* found) {
  *found = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* window = qobject_cast<W*>(w); window && window->isVisible()) {
        *found = true;
        script(*window);
        return;
      }
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  run();
}

// Pixels where two pictures of one size differ, within `area`.
inline int Differences(const QImage& a, const QImage& b, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

// The leftmost and rightmost columns of `area` where the pictures differ;
// {-1, -1} when they do not.
inline std::pair<int, int> InkColumns(const QImage& a, const QImage& b, const QRect& area) {
  int left = -1, right = -1;
  for (int x = area.left(); x <= area.right(); ++x)
    for (int y = area.top(); y <= area.bottom(); ++y)
      if (a.pixel(x, y) != b.pixel(x, y)) {
        if (left < 0) left = x;
        right = x;
        break;
      }
  return {left, right};
}

}  // namespace vellory::testing_util
