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
// Highest: a frame resolves at most one pending shot and that shot kills at
// most one target (the first kind it counted a touch on); the best kind is
// worth 80 points, and the shot that killed it cost 1. So at most
// 800 * (80 - 1) = 63200 points can be won: the highest end is 64200. The real
// ceiling is far lower (each kind is on screen once at a time and spawns 1 in
// 50 frames or rarer), but this one needs no model of the spawning.
#pragma once

namespace vellory::server {

inline constexpr int kStartScore = 1000;
inline constexpr int kMostFrames = 32000 / 40;
inline constexpr int kMagazine = 5;
inline constexpr int kBestKill = 80;

inline constexpr int kLowestScore = kStartScore - kMostFrames * kMagazine;
inline constexpr int kHighestScore = kStartScore + kMostFrames * (kBestKill - 1);
// A World Top Ten result needs this many points.
inline constexpr int kWorldTopTenEntry = 1600;

static_assert(kLowestScore == -3000 && kHighestScore == 64200);

}  // namespace vellory::server
