// The server's highest score against the game itself: its tables are the
// game's, its spawn counts are the binomial tail they claim, and a
// perfect-aim player driven by the game's own frame logic stays well below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/frame.h"
#include "game/gamestate.h"
#include "game/rules.h"
#include "platform/core/random.h"
#include "server/scorebounds.h"

namespace vellory::server {
namespace {

TEST(ScoreBounds, UseTheGamesOwnPointsAndSpawnChances) {
  static_assert(server::kTargetKinds == vellory::kTargetKinds);
  for (int kind = 1; kind <= kTargetKinds; ++kind) {
    EXPECT_EQ(kKillPoints[kind], vellory::kPoints[kind]) << kind;
    EXPECT_EQ(kSpawnOneIn[kind], vellory::kSpawnChance[kind]) << kind;
  }
  EXPECT_EQ(kStartScore, vellory::kStartScore);
}

// P[X > m] for X the successes of n draws of 1 in `oneIn`.
double TailAbove(int n, int oneIn, int m) {
  const double p = 1.0 / oneIn;
  double below = 0;
  for (int k = 0; k <= m; ++k)
    below += std::exp(std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0) + k * std::log(p) +
                      (n - k) * std::log1p(-p));
  return std::max(0.0, 1.0 - below);
}

TEST(ScoreBounds, MostSpawnsAreTheSmallestCountsTheLuckiestGameExceedsOnceInABillion) {
  for (int kind = 1; kind <= kTargetKinds; ++kind) {
    SCOPED_TRACE(kind);
    if (OnceAGame(kind)) {
      EXPECT_EQ(kMostSpawns[kind], 1);
      continue;
    }
    EXPECT_LT(TailAbove(kMostFrames, kSpawnOneIn[kind], kMostSpawns[kind]), 1e-9);
    EXPECT_GE(TailAbove(kMostFrames, kSpawnOneIn[kind], kMostSpawns[kind] - 1), 1e-9);
  }
}

// Draws nothing; before the shot is resolved it aims, knowing the whole
// frame, at the best target drawn that can be hit: only that target's
// samples differ.
class PerfectAim final : public FrameSurface {
 public:
  explicit PerfectAim(GameState& g) : g_(g) {}
  void DrawBackground() override { drawn_.fill(false); }
  void DrawTarget(int kind, int, int, int) override { drawn_[static_cast<std::size_t>(kind)] = true; }
  void DrawForest() override {}
  void DrawLayer(int) override {}
  void DrawForeground() override {}
  void DrawExplosion(int, int, int) override {}
  void DrawPoints(int, int, int) override {}
  void DrawCartridges(int) override {}
  uint32_t Sample(int, int) override { return 0; }
  void DrawScoreAndTime(int, int) override {}
  void Show() override {
    int best = 0;
    for (int kind = 1; kind <= vellory::kTargetKinds; ++kind)
      if (drawn_[static_cast<std::size_t>(kind)] && !EffectActive(g_, kind) &&
          (best == 0 || vellory::kPoints[kind] > vellory::kPoints[best]))
        best = kind;
    // The samples in the order the frame takes them; a kind's pair is the
    // one taken before its drawing and the one after.
    uint32_t* order[] = {&g_.Samples.S[0], &g_.Samples.S[1], &g_.Samples.S[2], &g_.Samples.S[3],
                         &g_.Samples.S3p,  &g_.Samples.S[4], &g_.Samples.S[5], &g_.Samples.S[6],
                         &g_.Samples.S[7], &g_.Samples.S[8], &g_.Samples.S[9], &g_.Samples.S[10],
                         &g_.Samples.S[11], &g_.Samples.S[12], &g_.Samples.S[13], &g_.Samples.S[14],
                         &g_.Samples.S[15]};
    const int after = best == 0 ? 99 : best <= 3 ? best : best == 4 ? 5 : best + 2;
    for (int i = 0; i < 17; ++i) *order[i] = i >= after ? 1u : 0u;
    aimed_ = best != 0;
  }
  bool aimed() const { return aimed_; }

 private:
  GameState& g_;
  std::array<bool, vellory::kTargetKinds + 1> drawn_{};
  bool aimed_ = false;
};

// One game of kMostFrames frames: a shot only where it kills, paid for.
int PerfectGame(uint32_t seed) {
  GameState g;
  ResetForNewGame(g);
  platform::SystemRandom random(seed);
  PerfectAim aim(g);
  for (int frame = 0; frame < kMostFrames; ++frame) {
    g.ShotX = g.ShotY = 100;
    const int before = g.Score;
    RunFrame(g, aim, random, nullptr, 4);
    if (g.Score != before) --g.Score;  // the shot that killed
  }
  return g.Score;
}

TEST(ScoreBounds, APerfectAimPlayerStaysFarBelowTheHighestScore) {
  constexpr uint32_t kSeeds = 2000;
  int best = 0;
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) best = std::max(best, PerfectGame(seed));
  std::printf("perfect aim, %u games of %d frames: best %d, highest allowed %d\n", kSeeds, kMostFrames, best,
              kHighestScore);
  EXPECT_GT(best, kWorldTopTenEntry);  // the player does play
  // The margin: half as much again as the best seen, with room to spare.
  EXPECT_LT(best * 3 / 2, kHighestScore);
}

}  // namespace
}  // namespace vellory::server
