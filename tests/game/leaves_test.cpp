// The foreground leaves frame the lower left corner without hiding the
// targets that pass under them: every kind is run along its whole path by the
// game's own motion code, and the leaves may cover more than 30% of a
// target's opaque pixels only during its first 2 seconds on screen.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <ostream>
#include <tuple>
#include <vector>

#include "game/frame.h"
#include "game/gameassets.h"
#include "platform/core/random.h"
#include "fake_surface.h"

using namespace vellory;

namespace {

constexpr int kLeavesX = 0, kLeavesY = 340;  // where a frame draws "Gbg001"
constexpr int kFramesPerSecond = 25;         // frames are paced 40 ms apart
constexpr int kGraceFrames = 2 * kFramesPerSecond;
constexpr double kMostHidden = 0.30;

// The random draws of one target's life: its spawn test says yes once, the
// start position takes the planned values, later spawn tests say no, and a
// duck (duckSinksAfter > 0) never lingers and starts to sink at that idle
// update, so the picture it sinks with follows the plan.
class PathRandom final : public platform::Random {
 public:
  PathRandom(std::deque<int> startDraws, int duckSinksAfter)
      : start_(std::move(startDraws)), sinkAfter_(duckSinksAfter) {}

  int Next(int range) override {
    int value = range - 1;
    if (!spawned_) {
      spawned_ = true;
      value = 0;
    } else if (!start_.empty()) {
      value = start_.front();
      start_.pop_front();
    } else if (sinkAfter_ > 0 && range == 30) {
      value = 0;
    } else if (sinkAfter_ > 0 && range == 100) {
      value = ++idleDraws_ >= sinkAfter_ ? 0 : 1;
    }
    EXPECT_TRUE(value >= 0 && value < std::max(range, 1)) << value << " asked in 0.." << range - 1;
    return value;
  }
  double NextFloat() override { return 0.5; }
  void Reseed() override {}

 private:
  std::deque<int> start_;
  int sinkAfter_;
  bool spawned_ = false;
  int idleDraws_ = 0;
};

// Keeps where each frame drew the target.
struct PathSurface final : vellory::testing::FakeSurface {
  struct Place {
    int frame, x, y;
  };
  std::vector<Place> places;
  void DrawTarget(int, int frame, int x, int y) override { places.push_back({frame, x, y}); }
};

// The opaque pixels of a picture, as a row-major mask.
struct Mask {
  int width = 0, height = 0;
  std::vector<uint8_t> on;
  int count = 0;
  explicit Mask(const QImage& image) : width(image.width()), height(image.height()) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    on.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const bool opaque = qAlpha(argb.pixel(x, y)) >= 128;
        on[size_t(y) * size_t(width) + size_t(x)] = opaque;
        count += opaque;
      }
  }
  bool at(int x, int y) const { return on[size_t(y) * size_t(width) + size_t(x)] != 0; }
};

// One kind's start draws to try: each draw in 0..range-1, sampled evenly with
// both ends (none: the kind always starts at the same place).
struct KindCase {
  int kind;
  std::vector<int> startRanges;  // x first, then y, as the spawn draws them
};

const KindCase kKinds[] = {
    {1, {50}},        {2, {50}},  {3, {250}},  {4, {}},     {5, {200, 80}}, {6, {270, 120}}, {7, {270, 120}},
    {8, {70}},        {9, {270}}, {10, {200}}, {11, {200}}, {12, {}},       {13, {}},        {14, {800}},
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << "kind " << c.kind; }

std::vector<int> Samples(int range) {
  constexpr int kMostSamples = 40;
  std::vector<int> out;
  const int steps = std::min(range - 1, kMostSamples - 1);
  for (int i = 0; i <= steps; ++i) out.push_back(steps == 0 ? 0 : (range - 1) * i / steps);
  return out;
}

// Every combination of the sampled start draws.
std::vector<std::deque<int>> StartPlans(const std::vector<int>& ranges) {
  std::vector<std::deque<int>> plans{{}};
  for (int range : ranges) {
    std::vector<std::deque<int>> next;
    for (const auto& plan : plans)
      for (int v : Samples(range)) {
        next.push_back(plan);
        next.back().push_back(v);
      }
    plans = std::move(next);
  }
  return plans;
}

class LeavesTest : public ::testing::TestWithParam<KindCase> {
 protected:
  static void SetUpTestSuite() {
    assets = new GameAssets;
    ASSERT_TRUE(assets->LoadSprites());
    ASSERT_TRUE(assets->LoadBackgrounds());
    leaves = new Mask(assets->Foreground.image());
  }
  static void TearDownTestSuite() {
    delete leaves;
    delete assets;
  }

  // The share of the picture's opaque pixels under opaque leaf pixels.
  static double HiddenShare(const Mask& target, int x, int y) {
    if (target.count == 0) return 0;
    const int x0 = std::max({x, kLeavesX, 0}), x1 = std::min({x + target.width, kLeavesX + leaves->width, kSceneWidth});
    const int y0 = std::max({y, kLeavesY, 0}), y1 = std::min({y + target.height, kLeavesY + leaves->height, kSceneHeight});
    int hidden = 0;
    for (int sy = y0; sy < y1; ++sy)
      for (int sx = x0; sx < x1; ++sx) hidden += target.at(sx - x, sy - y) && leaves->at(sx - kLeavesX, sy - kLeavesY);
    return double(hidden) / target.count;
  }

  static bool OnScreen(const Mask& target, int x, int y) {
    for (int ty = std::max(0, -y); ty < std::min(target.height, kSceneHeight - y); ++ty)
      for (int tx = std::max(0, -x); tx < std::min(target.width, kSceneWidth - x); ++tx)
        if (target.at(tx, ty)) return true;
    return false;
  }

  static GameAssets* assets;
  static Mask* leaves;
};
GameAssets* LeavesTest::assets = nullptr;
Mask* LeavesTest::leaves = nullptr;

TEST_P(LeavesTest, HideNoTargetPastItsFirstTwoSeconds) {
  const KindCase& c = GetParam();
  ASSERT_GT(leaves->count, 0) << "no leaves to check against";
  std::vector<Mask> pictures;
  for (const Sprite& s : assets->Targets[size_t(c.kind)]) pictures.emplace_back(s.image());
  ASSERT_FALSE(pictures.empty());

  // The duck's path also depends on how long it idles before it sinks: one
  // plan per picture it can sink with (0: not a duck).
  std::vector<int> sinkPlans{0};
  if (c.kind == 14) {
    sinkPlans.clear();
    for (int k = 1; k <= int(pictures.size()) + 1; ++k) sinkPlans.push_back(k);
  }

  std::map<std::tuple<int, int, int>, double> shares;  // paths cross the same places
  struct Worst {
    double share = 0;
    int x = 0, y = 0, picture = 0, frames = 0;
  } inGrace, after;
  for (const auto& plan : StartPlans(c.startRanges))
    for (int sinkAfter : sinkPlans) {
      GameState g;
      PathRandom random(plan, sinkAfter);
      PathSurface surface;
      int turns = 0;
      do TargetTurn(g, c.kind, surface, random);
      while (g.Slots[size_t(c.kind)].active && ++turns < 5000);
      ASSERT_FALSE(g.Slots[size_t(c.kind)].active) << "the target never left";
      int appeared = -1;
      for (size_t i = 0; i < surface.places.size(); ++i) {
        const auto& p = surface.places[i];
        ASSERT_TRUE(p.frame >= 1 && p.frame <= int(pictures.size()));
        const Mask& picture = pictures[size_t(p.frame - 1)];
        if (appeared < 0 && OnScreen(picture, p.x, p.y)) appeared = int(i);
        const auto key = std::make_tuple(p.frame, p.x, p.y);
        auto it = shares.find(key);
        if (it == shares.end()) it = shares.emplace(key, HiddenShare(picture, p.x, p.y)).first;
        const int frames = int(i) - appeared;
        Worst& w = appeared >= 0 && frames < kGraceFrames ? inGrace : after;
        if (it->second > w.share) w = {it->second, p.x, p.y, p.frame, frames};
      }
    }
  std::printf("kind %2d: most hidden %3d%% in its first 2 s, %3d%% after", c.kind, int(inGrace.share * 100 + 0.5),
              int(after.share * 100 + 0.5));
  std::printf(after.share > 0 ? " (at %d,%d)\n" : "\n", after.x, after.y);
  EXPECT_LE(after.share, kMostHidden) << "kind " << c.kind << " at " << after.x << "," << after.y << " (picture "
                                      << after.picture << ") is " << int(after.share * 100) << "% hidden "
                                      << after.frames / double(kFramesPerSecond) << " s after it appeared";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, LeavesTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<KindCase>& param) {
                           return "Kind" + std::to_string(param.param.kind);
                         });

}  // namespace
