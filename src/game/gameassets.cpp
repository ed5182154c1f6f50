#include "game/gameassets.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/assets/resources.h"

namespace vellory {
namespace {

struct KindFrames {
  const char* stem;
  int count;
};
// Frame stems and counts by kind; kinds 6 and 7 have their own order below.
constexpr KindFrames kKindFrames[kTargetKinds + 1] = {
    {"", 0},        {"GPtiz3", 26}, {"GPtiz4", 26}, {"GBall1", 9}, {"GAnti1", 9},
    {"GFish2", 7},  {"GFish1", 0},  {"GFish5", 0},  {"GFish4", 8}, {"GFish3", 11},
    {"GPtiz1", 26}, {"GPtiz2", 26}, {"GMan1", 4},   {"GMan2", 9},  {"GDuck1", 14},
};

// The jumping fish start with picture 7 and end with picture 5; picture 6 is
// never shown. The first fish numbers its pictures with two digits
// (GFish107), the second without leading zeros (GFish57).
constexpr int kJumperOrder[] = {7, 8, 9, 10, 11, 12, 13, 14, 15, 1, 2, 3, 4, 5};

// The order in which the window loads the families.
constexpr int kLoadOrder[] = {6, 7, 5, 9, 14, 3, 4, 12, 13, 8, 10, 11, 1, 2};

Sprite Load(const std::string& name, bool& ok) {
  const QImage image = platform::LoadImageResource(name);
  if (image.isNull()) ok = false;
  return Sprite(image);
}

// Decodes every named picture into its sprite, on all cores: decoding the
// sprites is most of the time between the start and the intro. The names are
// listed in the window's loading order; the result does not depend on it.
struct DecodeJob {
  std::string name;
  Sprite* out;
};
bool DecodeAll(const std::vector<DecodeJob>& jobs) {
  std::atomic<size_t> next{0};
  std::atomic<bool> allOk{true};
  auto work = [&] {
    for (size_t i; (i = next++) < jobs.size();) {
      bool ok = true;
      *jobs[i].out = Load(jobs[i].name, ok);
      if (!ok) allOk = false;
    }
  };
  const unsigned helpers = std::min(std::max(std::thread::hardware_concurrency(), 1u), 8u) - 1;
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < helpers; ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  return allOk;
}

// A minus sign in the score digits' colours, for a negative score.
QImage DrawMinus(const QImage& digitSample) {
  QImage img(40, 40, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  // Take the digit's own colours from its top and bottom so the sign matches.
  QColor top(20, 200, 190), bottom(10, 90, 130);
  if (!digitSample.isNull()) {
    for (int y = 0; y < digitSample.height(); ++y) {
      const QColor c = digitSample.pixelColor(digitSample.width() / 2, y);
      if (c.alpha() == 255) { top = c; break; }
    }
    for (int y = digitSample.height() - 1; y >= 0; --y) {
      const QColor c = digitSample.pixelColor(digitSample.width() / 2, y);
      if (c.alpha() == 255) { bottom = c; break; }
    }
  }
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath bar;
  bar.addRoundedRect(QRectF(7, 16, 26, 9), 3, 3);
  QLinearGradient fill(0, 16, 0, 25);
  fill.setColorAt(0, top);
  fill.setColorAt(1, bottom);
  p.setPen(QPen(QColor(20, 30, 40), 2));
  p.setBrush(fill);
  p.drawPath(bar);
  return img;
}

}  // namespace

std::vector<std::string> TargetFrameNames(int kind) {
  std::vector<std::string> names;
  if (kind < 1 || kind > kTargetKinds) return names;
  const KindFrames& f = kKindFrames[kind];
  if (kind == 6) {
    for (int n : kJumperOrder) names.push_back(platform::LayerFrameName(f.stem, n));
  } else if (kind == 7) {
    for (int n : kJumperOrder) names.push_back(platform::FrameName(f.stem, n));
  } else {
    for (int n = 1; n <= f.count; ++n) names.push_back(platform::FrameName(f.stem, n));
  }
  return names;
}

bool GameAssets::LoadSprites() {
  bool ok = LoadCartridge(1);
  std::vector<DecodeJob> jobs;
  Explosion.assign(29, Sprite());
  for (int n = 1; n <= 29; ++n) jobs.push_back({platform::FrameName("GBax", n), &Explosion[n - 1]});
  for (int kind : kLoadOrder) {
    const std::vector<std::string> names = TargetFrameNames(kind);
    Targets[kind].assign(names.size(), Sprite());
    for (size_t i = 0; i < names.size(); ++i) jobs.push_back({names[i], &Targets[kind][i]});
  }
  for (int d = 0; d < 10; ++d) {
    jobs.push_back({platform::FrameName("GNumberS", d), &ScoreDigit[d]});
    jobs.push_back({platform::FrameName("GNumberT", d), &TimeDigit[d]});
  }
  ok = DecodeAll(jobs) && ok;
  ScoreMinus = Sprite(DrawMinus(ScoreDigit[0].image()));
  return ok;
}

bool GameAssets::LoadBackgrounds() {
  bool ok = true;
  const QImage background = platform::LoadImageResource("GBG000");
  ok = ok && !background.isNull();
  Background = background.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  Foreground = Load("Gbg001", ok);
  Forest = Load("Gbg003", ok);
  Layer.clear();
  for (int n = 1; n <= 25; ++n) Layer.push_back(Load(platform::LayerFrameName("Gbg002", n), ok));
  return ok;
}

bool GameAssets::LoadCartridge(int cartridgeKind) {
  bool ok = true;
  Cartridge = Load(platform::FrameName("GBullet", cartridgeKind), ok);
  CartridgeKindLoaded = ok ? cartridgeKind : 0;
  return ok;
}

size_t GameAssets::BytesHeld() const {
  size_t bytes = static_cast<size_t>(Background.sizeInBytes()) + Cartridge.BytesHeld() + Forest.BytesHeld() +
                 Foreground.BytesHeld() + ScoreMinus.BytesHeld();
  auto add = [&bytes](const auto& sprites) {
    for (const Sprite& s : sprites) bytes += s.BytesHeld();
  };
  for (const auto& frames : Targets) add(frames);
  add(Explosion);
  add(Layer);
  add(ScoreDigit);
  add(TimeDigit);
  return bytes;
}

}  // namespace vellory
