// Composes game frames on FrameBitmap from the prepared sprites and shows
// them on the game picture: the real surface of the frame order.
#pragma once

#include <QImage>
#include <QRgb>
#include <cstdint>
#include <map>

#include "game/frame.h"
#include "game/gameassets.h"

namespace vellory {

// The rising points text of a kill: the number in the game's orange over a
// dark outline, which keeps it readable on grass and water alike. Its picture
// starts kPointsTextMargin pixels up and left of the text's place.
inline constexpr uint32_t kPointsColour = 0x4080FF;  // blue-green-red: the game's orange
inline constexpr QRgb kPointsOutline = 0xFF301808;   // a dark brown, as the art's outlines
inline constexpr int kPointsTextMargin = 3;
QImage DrawPointsText(int points);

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
