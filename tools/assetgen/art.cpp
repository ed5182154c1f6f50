/*
 * Turns a manifest entry into the bytes of its asset: a picture, sound or cursor is drawn or
 * synthesized and then encoded for the entry's kind. Generate takes the routine from a table that
 * is filled once, and falls back on a placeholder when the table has none. Pictures from either
 * source must match the entry's frame count and size before they are encoded. HasRoutine makes the
 * same lookup without drawing, so it tells whether Generate would use a placeholder.
 */
#include "art.h"

#include <QPainter>
#include <cmath>
#include <stdexcept>

namespace vellory::assets {

// The table is built on the first call and shared from then on. The Register functions must not
// call Art() themselves, as that would re-enter the initialization of the static.
const ArtTable& Art() {
  static const ArtTable table = [] {
    ArtTable t;
    RegisterButtonArt(t);
    RegisterMenuArt(t);
    RegisterSceneArt(t);
    RegisterSkyArt(t);
    RegisterWaterArt(t);
    RegisterGameUiArt(t);
    RegisterWindowArt(t);
    RegisterFlagArt(t);
    RegisterSoundArt(t);
    return t;
  }();
  return table;
}

namespace {

// The hash depends on the bytes alone and wraps at 32 bits, so a name gets the same placeholder
// colour or pitch on every run.
uint32_t NameHash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// The exact name wins over the family, and an empty family is not looked up. The result points
// into the map and lives as long as it does.
template <typename Map>
auto FindRoutine(const Map& map, const ManifestEntry& e) -> const typename Map::mapped_type* {
  auto it = map.find(e.name);
  if (it == map.end() && !e.family.empty()) it = map.find(e.family);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

std::vector<Frame> PlaceholderPicture(const ManifestEntry& e) {
  // Hashing the family gives all its members one hue.
  const uint32_t h = NameHash(e.family.empty() ? e.name : e.family);
  const QColor colour = QColor::fromHsv(int(h % 360), 160, 200);
  std::vector<Frame> frames;
  for (int i = 0; i < e.frames; ++i) {
    QImage img(e.width, e.height, QImage::Format_ARGB32);
    // JPEG has no transparency, so it gets an opaque dark ground.
    img.fill(e.kind == AssetKind::Jpeg ? colour.darker(150) : QColor(0, 0, 0, 0));
    QPainter p(&img);
    p.setPen(colour);
    p.setBrush(QColor(colour.red(), colour.green(), colour.blue(), 96));
    p.drawRect(0, 0, e.width - 1, e.height - 1);
    if (e.width >= 8 && e.height >= 8) {
      // The ellipse tells frames apart in a cycle of four: at width 64 the horizontal radius is
      // 21.3, 16, 12.8 and 32 for steps 1 to 4.
      const int step = std::max(1, e.frameNumber + i);
      p.drawEllipse(QPointF(e.width / 2.0, e.height / 2.0), e.width / (2.0 + step % 4), e.height / (2.0 + step % 4));
    }
    frames.push_back({img, 10});
  }
  return frames;
}

Sound PlaceholderSound(const ManifestEntry& e) {
  // A short falling tone; the music a simple arpeggio of the right length.
  Sound s;
  const bool music = e.name == "MBGSound";
  const double seconds = music ? 33.0 : 0.3;
  const double base = 220.0 + NameHash(e.name) % 440;
  const int n = static_cast<int>(seconds * s.rate);
  s.samples.resize(n);
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / s.rate;
    double f = base, env;
    if (music) {
      static const int steps[] = {0, 4, 7, 12, 7, 4};
      // Four notes a second make a round of six last 1.5 seconds, so 33 seconds hold exactly 22
      // rounds.
      const int k = int(t * 4) % 6;
      f = 261.63 * std::pow(2.0, steps[k] / 12.0);
      const double tn = std::fmod(t, 0.25);
      env = 0.3 * std::min(1.0, tn * 200) * std::exp(-tn * 6);
    } else {
      f = base * (1.0 - 0.5 * t / seconds);
      // The tone fades in over 2.5 ms and out over the last 10 ms, since an abrupt edge would be
      // heard as a click.
      env = 0.5 * std::min(1.0, t * 400) * std::min(1.0, (seconds - t) * 100);
    }
    s.samples[i] = float(env * std::sin(2 * M_PI * f * t));
  }
  return s;
}

QImage PlaceholderCursor(int& hotX, int& hotY) {
  QImage img(32, 32, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(16, 4, 16, 28);
  p.drawLine(4, 16, 28, 16);
  hotX = 0;
  hotY = 0;
  return img;
}

bool HasRoutine(const ManifestEntry& e) {
  const ArtTable& art = Art();
  switch (e.kind) {
    case AssetKind::Mp3:
    case AssetKind::Wav: return FindRoutine(art.sounds, e) != nullptr;
    // There is one cursor routine, so the entry's name plays no part here.
    case AssetKind::Cursor: return static_cast<bool>(art.cursor);
    default: return FindRoutine(art.pictures, e) != nullptr;
  }
}

QByteArray Generate(const ManifestEntry& e) {
  const ArtTable& art = Art();
  switch (e.kind) {
    case AssetKind::Png:
    case AssetKind::Jpeg:
    case AssetKind::Gif: {
      const auto* routine = FindRoutine(art.pictures, e);
      std::vector<Frame> frames = routine ? (*routine)(e) : PlaceholderPicture(e);
      // Routines are held to the manifest as well, so a wrong one stops here instead of yielding a
      // mismatched asset.
      if (static_cast<int>(frames.size()) != e.frames)
        throw std::runtime_error(e.name + ": wrong number of frames");
      for (const Frame& f : frames)
        if (f.image.width() != e.width || f.image.height() != e.height)
          throw std::runtime_error(e.name + ": wrong picture size");
      if (e.kind == AssetKind::Png) return EncodePng(frames[0].image);
      if (e.kind == AssetKind::Jpeg) return EncodeJpeg(frames[0].image);
      return EncodeGif(frames, e.loop);
    }
    case AssetKind::Mp3:
    case AssetKind::Wav: {
      const auto* routine = FindRoutine(art.sounds, e);
      const Sound s = routine ? (*routine)(e) : PlaceholderSound(e);
      return e.kind == AssetKind::Mp3 ? EncodeMp3(s) : EncodeWav(s);
    }
    case AssetKind::Cursor: {
      int hx = 0, hy = 0;
      const QImage img = art.cursor ? art.cursor(hx, hy) : PlaceholderCursor(hx, hy);
      return EncodeCursor(img, hx, hy);
    }
  }
  throw std::runtime_error("unknown kind");
}

}  // namespace vellory::assets
