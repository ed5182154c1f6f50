#include "game/gamepicture.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "game/compositor.h"

namespace vellory {

GamePicture::GamePicture(QWidget* parent, const SceneCompositor& compositor)
    : QWidget(parent), compositor_(compositor) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void GamePicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, compositor_.GamePicture());
}

void GamePicture::mousePressEvent(QMouseEvent* e) {
  // The pixel the point lies in: rounding would move a point in a pixel's
  // right half to the next one when the picture is scaled up.
  if (onMouseDown)
    onMouseDown(e->button(), static_cast<int>(std::floor(e->position().x())),
                static_cast<int>(std::floor(e->position().y())));
}

}  // namespace vellory
