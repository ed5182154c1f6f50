#include "game/sprite.h"

#include <algorithm>
#include <cstring>

namespace vellory {

Sprite::Sprite(const QImage& picture) {
  if (picture.isNull()) return;
  image_ = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < image_.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
    int x = 0;
    const int w = image_.width();
    while (x < w) {
      while (x < w && qAlpha(line[x]) == 0) ++x;
      if (x >= w) break;
      const int start = x;
      const bool opaque = qAlpha(line[x]) == 255;
      // A run holds pixels of one sort: all opaque, or a stretch to blend.
      while (x < w && qAlpha(line[x]) != 0 && (qAlpha(line[x]) == 255) == opaque) ++x;
      runs_.push_back({y, start, x - start, opaque});
    }
  }
}

size_t Sprite::BytesHeld() const {
  return static_cast<size_t>(image_.sizeInBytes()) + runs_.capacity() * sizeof(Run);
}

void Sprite::DrawOn(QImage& dst, int x, int y) const {
  const int dw = dst.width(), dh = dst.height();
  if (image_.isNull() || x >= dw || y >= dh || x + width() <= 0 || y + height() <= 0) return;
  uchar* dstBits = dst.bits();
  const qsizetype dstStride = dst.bytesPerLine();
  const uchar* srcBits = image_.constBits();
  const qsizetype srcStride = image_.bytesPerLine();
  for (const Run& r : runs_) {
    const int dy = y + r.y;
    if (dy < 0 || dy >= dh) continue;
    int sx = r.x, dx = x + r.x, n = r.length;
    if (dx < 0) { sx -= dx; n += dx; dx = 0; }
    if (dx + n > dw) n = dw - dx;
    if (n <= 0) continue;
    const auto* src = reinterpret_cast<const QRgb*>(srcBits + r.y * srcStride) + sx;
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
        uint32_t t = dc * inv + 128;
        return sc + ((t + (t >> 8)) >> 8);
      };
      out[i] = qRgba(int(blend(qRed(s), qRed(d))), int(blend(qGreen(s), qGreen(d))),
                     int(blend(qBlue(s), qBlue(d))), int(blend(qAlpha(s), qAlpha(d))));
    }
  }
}

}  // namespace vellory
