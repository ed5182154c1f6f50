// Composes game frames on FrameBitmap from the prepared sprites and shows
// them on the game picture: the real surface of the frame order.
#pragma once

#include <QImage>
#include <map>

#include "game/frame.h"
#include "game/gameassets.h"

namespace vellory {

class SceneCompositor : public FrameSurface {
 public:
  explicit SceneCompositor(const GameAssets& assets);

  QImage& FrameBitmap() { return frame_; }
  // What the game picture shows: the last frame shown, with score and clock.
  const QImage& GamePicture() const { return picture_; }

  void DrawBackground() override;
  void DrawTarget(int kind, int frame, int x, int y) override;
  void DrawForest() override;
  void DrawLayer(int index) override;
  void DrawForeground() override;
  void DrawExplosion(int frame, int x, int y) override;
  void DrawPoints(int points, int x, int y) override;
  void DrawCartridges(int count) override;
  uint32_t Sample(int x, int y) override;
  void Show() override;
  void DrawScoreAndTime(int score, int timeLeft) override;

 private:
  const Sprite& PointsText(int points);

  const GameAssets& assets_;
  QImage frame_;    // FrameBitmap
  QImage picture_;  // the game picture's own bitmap
  std::map<int, Sprite> pointsTexts_;  // the few point values, rendered once
};

}  // namespace vellory
