/*
 * Turns a picture into runs of visible pixels and draws them, clipped, onto a 32-bit image. The
 * constructor fills runs_ and pixels_ in step. Rebuilding and drawing walk both in that same order
 * and find a run's pixels by adding up the lengths before it, so neither vector may be reordered
 * or trimmed alone.
 */
#include "game/sprite.h"

#include <algorithm>
#include <cstring>

namespace vellory {

Sprite::Sprite(const QImage& picture) {
  if (picture.isNull()) return;
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  width_ = image.width();
  height_ = image.height();
  for (int y = 0; y < height_; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int x = 0;
    const int w = width_;
    while (x < w) {
      while (x < w && qAlpha(line[x]) == 0) ++x;
      if (x >= w) break;
      const int start = x;
      const bool opaque = qAlpha(line[x]) == 255;
      // A run holds pixels of one sort: all opaque, or a stretch to blend.
      while (x < w && qAlpha(line[x]) != 0 && (qAlpha(line[x]) == 255) == opaque) ++x;
      runs_.push_back({y, start, x - start, opaque});
      pixels_.insert(pixels_.end(), line + start, line + x);
    }
  }
  runs_.shrink_to_fit();
  pixels_.shrink_to_fit();
}

QImage Sprite::image() const {
  if (isNull()) return {};
  QImage image(width_, height_, QImage::Format_ARGB32_Premultiplied);
  image.fill(0);
  const QRgb* src = pixels_.data();
  for (const Run& r : runs_) {
    std::memcpy(reinterpret_cast<QRgb*>(image.scanLine(r.y)) + r.x, src, static_cast<size_t>(r.length) * sizeof(QRgb));
    src += r.length;
  }
  return image;
}

size_t Sprite::BytesHeld() const { return runs_.capacity() * sizeof(Run) + pixels_.capacity() * sizeof(QRgb); }

void Sprite::DrawOn(QImage& dst, int x, int y) const {
  const int dw = dst.width(), dh = dst.height();
  if (isNull() || x >= dw || y >= dh || x + width_ <= 0 || y + height_ <= 0) return;
  uchar* dstBits = dst.bits();
  const qsizetype dstStride = dst.bytesPerLine();
  const QRgb* next = pixels_.data();
  for (const Run& r : runs_) {
    const QRgb* runPixels = next;
    // Step past the whole run before clipping can skip it: runs store no offset into pixels_, so a
    // late step would give every following run the wrong pixels.
    next += r.length;
    const int dy = y + r.y;
    if (dy < 0 || dy >= dh) continue;
    int sx = 0, dx = x + r.x, n = r.length;
    // Clip on the left: a run of 10 pixels at dx = -3 becomes sx = 3, n = 7, dx = 0.
    if (dx < 0) { sx -= dx; n += dx; dx = 0; }
    if (dx + n > dw) n = dw - dx;
    if (n <= 0) continue;
    const QRgb* src = runPixels + sx;
    auto* out = reinterpret_cast<QRgb*>(dstBits + dy * dstStride) + dx;
    if (r.opaque) {
      std::memcpy(out, src, static_cast<size_t>(n) * sizeof(QRgb));
      continue;
    }
    for (int i = 0; i < n; ++i) {
      // Premultiplied "source over": d = s + d * (255 - sa) / 255, per channel.
      const QRgb s = src[i], d = out[i];
      const uint32_t inv = 255 - qAlpha(s);
      auto blend = [inv](uint32_t sc, uint32_t dc) {
        // Divides by 255 with rounding, using shifts only: dc = 200 and inv = 127 give t = 25528,
        // then (25528 + 99) >> 8 = 100, where 25400 / 255 is 99.6.
        uint32_t t = dc * inv + 128;
        return sc + ((t + (t >> 8)) >> 8);
      };
      out[i] = qRgba(int(blend(qRed(s), qRed(d))), int(blend(qGreen(s), qGreen(d))),
                     int(blend(qBlue(s), qBlue(d))), int(blend(qAlpha(s), qAlpha(d))));
    }
  }
}

}  // namespace vellory
