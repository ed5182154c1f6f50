// The running game's state and its constant tables. Pure data: the frame,
// shots and rules work on it without any window.
#pragma once

#include <array>
#include <cstdint>

namespace vellory {

inline constexpr int kTargetKinds = 14;
inline constexpr int kHitEffects = 10;
inline constexpr int kMagazine = 5;
inline constexpr int kSceneWidth = 960;
inline constexpr int kSceneHeight = 540;

// One target kind on screen (each kind at most once at a time).
struct TargetSlot {
  bool active = false;
  uint8_t frame = 1;  // 1-based index into the kind's frame table
  int32_t x = 0, y = 0;
  uint8_t tick = 1;   // the target moves and animates in frames where tick is 1
  uint8_t hits = 0;   // touches taken since it was spawned
};

// An explosion with its rising points text.
struct HitEffect {
  bool active = false;
  int32_t x = 0, y = 0;  // top-left corner of the 64x64 explosion picture
  int32_t frame = 1;     // next explosion picture, 1..29
  int32_t kind = 0;      // the target kind that was killed
};

// Colour samples of one frame at the shot point: S0..S15 and S3' (after the
// forest overlay).
struct FrameSamples {
  std::array<uint32_t, 16> S{};
  uint32_t S3p = 0;
};

struct GameState {
  // Targets, 1-based by kind (index 0 unused).
  std::array<TargetSlot, kTargetKinds + 1> Slots{};
  bool DuckRising = false;
  bool CanoeSeen = false;  // kinds 12 and 13 come at most once per game
  bool BoatSeen = false;
  uint8_t LayerIndex = 1;  // the animated layer frame drawn next, 1..25

  // Shots and effects, 1-based (index 0 unused).
  std::array<HitEffect, kHitEffects + 1> Effects{};
  uint8_t NextEffect = 1;
  uint8_t Ammo = kMagazine;
  int32_t ShotX = 0, ShotY = 0;  // ShotX 0: no shot pending

  int32_t Score = 1000;
  int32_t TimeLeft = 31;

  // Pacing.
  uint32_t FrameSleep = 0;
  bool Calibrating = true;

  FrameSamples Samples;
};

// Points a kill of each kind scores (index = kind).
inline constexpr std::array<int, kTargetKinds + 1> kPoints = {0,  40, 40, 30, 60, 80, 80, 80,
                                                              40, 80, 40, 40, 20, 20, 30};

// Spawn chance of each kind: 1 in N per frame while it is not on screen.
inline constexpr std::array<int, kTargetKinds + 1> kSpawnChance = {0,  50, 50, 50,  100, 300, 50, 50,
                                                                   150, 120, 50, 50, 150, 150, 200};

// Touches needed to kill, by cartridge kind (1..4) and target kind (1..14).
inline constexpr std::array<std::array<int, kTargetKinds + 1>, 5> kTouchesToKill = {{
    {},
    {0, 2, 2, 6, 1, 1, 1, 1, 2, 1, 3, 3, 5, 5, 7},  // Ordinary
    {0, 2, 2, 4, 1, 1, 1, 1, 2, 1, 2, 2, 4, 4, 5},  // Teflon
    {0, 1, 1, 2, 1, 1, 1, 1, 1, 1, 2, 2, 3, 3, 3},  // Penetrating
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // Super
}};

// The kill sound of a target kind.
const char* KillSound(int kind);

}  // namespace vellory
