// A picture prepared once for fast drawing on the game's frame: premultiplied
// pixels plus, row by row, the runs of pixels that are not fully transparent,
// so mostly transparent overlays cost only their visible parts and opaque
// runs are plain copies.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

namespace vellory {

class Sprite {
 public:
  Sprite() = default;
  explicit Sprite(const QImage& picture);

  bool isNull() const { return image_.isNull(); }
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  const QImage& image() const { return image_; }
  // Memory the sprite holds: its pixels and its run table.
  size_t BytesHeld() const;

  // Draws with the top-left corner at (x, y), clipped to the destination,
  // which must be a 32-bit RGB or premultiplied image.
  void DrawOn(QImage& destination, int x, int y) const;

 private:
  struct Run {
    int32_t y, x, length;
    bool opaque;  // every pixel of the run is fully opaque: a plain copy
  };
  QImage image_;  // ARGB32_Premultiplied
  std::vector<Run> runs_;
};

}  // namespace vellory
