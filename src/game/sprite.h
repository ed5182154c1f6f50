// A picture prepared once for fast drawing on the game's frame: row by row,
// the runs of pixels that are not fully transparent, and the premultiplied
// pixels of those runs alone, packed one after another. Mostly transparent
// overlays cost only their visible parts, in time and in memory, and opaque
// runs are plain copies.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vellory {

class Sprite {
 public:
  Sprite() = default;
  explicit Sprite(const QImage& picture);

  bool isNull() const { return width_ == 0; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The picture as premultiplied ARGB32, rebuilt from the runs (transparent
  // pixels are zero, as the conversion made them).
  QImage image() const;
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
  int width_ = 0, height_ = 0;
  std::vector<Run> runs_;      // in row order; their pixels follow each other in pixels_
  std::vector<QRgb> pixels_;   // premultiplied
};

}  // namespace vellory
