// The scores one game can end with, from the game's own rules, so that the
// server can refuse a claimed score no game could have produced.
//
// A game starts at 1000 points and lasts 31 one-second clock ticks; frames run
// no faster than one per 40 ms, so a game has at most 31000 / 40 = 775 frames.
// We allow 32 s (800 frames) for a late last tick.
//
// Lowest: every left click costs 1 point. Shots come from a 5-round magazine
// that only a right click on an empty magazine refills; being generous, we
// let a whole magazine go between any two frames: 800 * 5 = 4000 shots, so
// the lowest end is 1000 - 4000 = -3000.
//
// Highest: points come only from kills, and a kill ends its target: each kind
// is on screen once at a time, and its explosion keeps it from being hit
// again until it has gone (the next frame for kinds 4 to 14, ten frames
// later for the gulls and the balloon). So a kind is killed at most once per
// spawn. A kind that is not on screen spawns with a chance of 1 in N each
// frame (N is 50 for the gulls, 300 for the dolphin); the canoe and the motor
// boat come once a game. The crossing time only lowers this: a target the
// player misses keeps its kind from spawning until it has crossed.
// The spawns of a kind in 800 frames are thus at most the successes of 800
// draws of 1 in N. kMostSpawns holds, per kind, the count that the luckiest
// game exceeds with a chance below one in a billion (the binomial tail; the
// test recomputes it). Each kill costs at least the shot that made it, so
//   highest = 1000 + sum over kinds of kMostSpawns * (points - 1) = 23264.
// (Ten kills in ten frames could reuse a gull's explosion before it has
// gone, and kill that gull twice; the tail's slack covers it.)
// A perfect-aim player that sees each frame before it shoots, with Super
// cartridges, played by the game's own frame logic over 2000 seeds
// (tests/server/scorebounds_test.cpp), ends with 8680 at best, under two fifths of it.
//
// The frame count alone would give 1000 + 800 * (80 - 1) = 64200: a claim
// that high needs no luck at all.
#pragma once

#include <array>

namespace vellory::server {

inline constexpr int kStartScore = 1000;
inline constexpr int kMostFrames = 32000 / 40;
inline constexpr int kMagazine = 5;
inline constexpr int kTargetKinds = 14;

// Points of a kill and spawn chance (1 in N per frame) of each kind, as the
// game has them (index = kind; a test holds them equal).
inline constexpr std::array<int, kTargetKinds + 1> kKillPoints = {0,  40, 40, 30, 60, 80, 80, 80,
                                                                  40, 80, 40, 40, 20, 20, 30};
inline constexpr std::array<int, kTargetKinds + 1> kSpawnOneIn = {0,   50, 50, 50,  100, 300, 50, 50,
                                                                  150, 120, 50, 50, 150, 150, 200};
// Kinds that come once a game: the canoe and the motor boat.
inline constexpr bool OnceAGame(int kind) { return kind == 12 || kind == 13; }
// The most spawns of each kind in kMostFrames frames, but for a chance below
// 1e-9 (once a game for the canoe and the boat).
inline constexpr std::array<int, kTargetKinds + 1> kMostSpawns = {0,  45, 45, 45, 30, 17, 45, 45,
                                                                  24, 27, 45, 45, 1,  1,  21};

constexpr int HighestScore() {
  int score = kStartScore;
  for (int kind = 1; kind <= kTargetKinds; ++kind) score += kMostSpawns[kind] * (kKillPoints[kind] - 1);
  return score;
}

inline constexpr int kLowestScore = kStartScore - kMostFrames * kMagazine;
inline constexpr int kHighestScore = HighestScore();
// A World Top Ten result needs this many points.
inline constexpr int kWorldTopTenEntry = 1600;

static_assert(kLowestScore == -3000 && kHighestScore == 23264);

}  // namespace vellory::server
