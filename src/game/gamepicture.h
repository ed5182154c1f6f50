// The game picture: shows the composed frame with score and clock; a mouse
// press is a shot or a reload.
#pragma once

#include <QWidget>
#include <functional>

namespace vellory {

class SceneCompositor;

class GamePicture : public QWidget {
 public:
  GamePicture(QWidget* parent, const SceneCompositor& compositor);
  // The pressed button and the pixel the press lies in.
  std::function<void(Qt::MouseButton, int, int)> onMouseDown;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  const SceneCompositor& compositor_;
};

}  // namespace vellory
