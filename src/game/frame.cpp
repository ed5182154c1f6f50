/*
 * Draws the scene from back to front and detects hits by colour: RunFrame samples the shot point
 * between drawing steps, and ResolveShot treats a change across a kind's turn as a touch.
 * MouseDown leaves a pending shot in GameState, and the next RunFrame resolves and clears it;
 * ShotX == 0 means there is none. Each kind has one slot, so at most one target of a kind exists
 * at a time.
 */
#include "game/frame.h"

#include <cstdlib>

#include "platform/core/random.h"

namespace vellory {

const char* KillSound(int kind) {
  switch (kind) {
    case 12: case 13: return "MKill2";
    case 14: return "MKill3";
    case 5: case 6: case 7: case 8: return "MKill4";
    case 4: return "MKill5";
    default: return "MKill1";
  }
}

namespace {

// Kinds that move and animate every third frame.
bool EveryThirdFrame(int kind) {
  return kind == 3 || kind == 5 || kind == 6 || kind == 7 || kind == 9 || kind == 12 || kind == 13;
}

void Cycle(TargetSlot& s, int last) {
  if (++s.frame > last) s.frame = 1;
}

void Spawn(GameState& g, int kind, platform::Random& r) {
  TargetSlot& s = g.Slots[kind];
  // A fresh slot drops the hits and tick left by the previous target of this kind.
  s = TargetSlot{};
  s.active = true;
  switch (kind) {
    case 1: s.x = 450; s.y = 5 + r.Next(50); break;
    case 2: s.x = 960; s.y = 5 + r.Next(50); break;
    case 3: s.x = 640 + r.Next(250); s.y = 200; break;
    case 4: s.x = 740; s.y = 295; break;
    case 5: s.x = 600 + r.Next(200); s.y = 340 + r.Next(80); break;
    case 6:
    case 7: s.x = 500 + r.Next(270); s.y = 350 + r.Next(120); break;
    case 8: s.x = 960; s.y = 430 + r.Next(70); break;
    case 9: s.x = 400 + r.Next(270); s.y = 387; break;
    case 10: s.x = -200; s.y = 20 + r.Next(200); break;
    case 11: s.x = 960; s.y = 20 + r.Next(200); break;
    case 12: s.x = -128; s.y = 385; g.CanoeSeen = true; break;
    case 13: s.x = 960; s.y = 300; g.BoatSeen = true; break;
    case 14: s.x = 50 + r.Next(800); s.y = 540; s.frame = 4; g.DuckRising = true; break;
  }
}

// The duck rises out of the water, idles and sinks back.
void UpdateDuck(GameState& g, platform::Random& r) {
  TargetSlot& s = g.Slots[14];
  if (s.y < 430) {
    if (s.frame != 4) ++s.frame;
    else if (r.Next(30) == 0) ++s.frame;  // lingers on frame 4
  }
  if (s.y >= 430 && g.DuckRising) s.y -= 2;
  if (s.y >= 430 && !g.DuckRising) s.y += 2;
  if (s.y < 430 && g.DuckRising && r.Next(100) == 0) {
    g.DuckRising = false;
    // Puts y back to 430. At 428 with DuckRising off, neither movement line above would apply and
    // the duck would never sink.
    s.y += 2;
  }
  if (s.frame >= 15) s.frame = 1;
  if (s.y >= 540 && !g.DuckRising) s.active = false;
}

void Update(GameState& g, int kind, platform::Random& r) {
  TargetSlot& s = g.Slots[kind];
  switch (kind) {
    case 1: Cycle(s, 26); s.x += 2; if (s.x >= 960) s.active = false; break;
    case 2: Cycle(s, 26); s.x -= 2; if (s.x < 450) s.active = false; break;
    case 3: Cycle(s, 5); s.y -= 3; if (s.y <= -78) s.active = false; break;
    case 4: Cycle(s, 9); s.x -= 5; if (s.x <= 460) s.active = false; break;
    // Ends with its animation: the slot is freed as the count reaches 8, so picture 7 is the last
    // one drawn. Kinds 6, 7 and 9 end the same way.
    case 5: if (++s.frame >= 8) s.active = false; break;
    case 6:
    case 7: if (++s.frame >= 15) s.active = false; break;
    case 8: s.x -= 4; Cycle(s, 8); if (s.x <= -117) s.active = false; break;
    case 9: if (++s.frame >= 12) s.active = false; break;
    case 10: Cycle(s, 26); s.x += 10; if (s.x >= 960) s.active = false; break;
    case 11: Cycle(s, 26); s.x -= 10; if (s.x < -180) s.active = false; break;
    case 12: s.x += 4; s.y += 1; Cycle(s, 4); if (s.y >= 540) s.active = false; break;
    case 13: s.x -= 3; s.y += 3; Cycle(s, 9); if (s.y >= 540) s.active = false; break;
    case 14: UpdateDuck(g, r); break;
  }
}

// The tick runs from 1 up to, but not including, this limit, and a target updates only at tick 1.
// A limit of 2 therefore means every frame, and 4 means every third (1, 2, 3, 1).
int CadenceLimit(const GameState& g, int kind) {
  if (kind == 14) return g.Slots[14].y >= 430 ? 2 : 4;
  return EveryThirdFrame(kind) ? 4 : 2;
}

// The sample pair that brackets the drawing of a kind.
std::pair<uint32_t, uint32_t> SamplePair(const FrameSamples& s, int kind) {
  // Kinds 4 and 5 start from the samples taken after the forest and the animated layer, so those
  // drawings don't count as touches. From kind 5 on, the pair is S[kind] and S[kind + 1], because
  // S[5] belongs to the layer.
  switch (kind) {
    case 1: return {s.S[0], s.S[1]};
    case 2: return {s.S[1], s.S[2]};
    case 3: return {s.S[2], s.S[3]};
    case 4: return {s.S3p, s.S[4]};
    case 5: return {s.S[5], s.S[6]};
    default: return {s.S[kind], s.S[kind + 1]};
  }
}

}  // namespace

void TargetTurn(GameState& g, int kind, FrameSurface& surface, platform::Random& random) {
  TargetSlot& s = g.Slots[kind];
  // Drawn on every turn, even when the slot is taken, so the spawn test always uses one random
  // number.
  const bool spawnDrawn = random.Next(kSpawnChance[kind]) == 0;
  const bool onceOnly = (kind == 12 && g.CanoeSeen) || (kind == 13 && g.BoatSeen);
  if (spawnDrawn && !s.active && !onceOnly) Spawn(g, kind, random);
  if (!s.active) return;
  // Drawing comes before the update, so a new target first appears exactly where it spawned.
  surface.DrawTarget(kind, s.frame, s.x, s.y);
  if (s.tick == 1) Update(g, kind, random);
  if (++s.tick >= CadenceLimit(g, kind)) s.tick = 1;
}

bool EffectActive(const GameState& g, int kind) {
  for (int i = 1; i <= kHitEffects; ++i)
    if (g.Effects[i].active && g.Effects[i].kind == kind) return true;
  return false;
}

void StepEffects(GameState& g, FrameSurface& surface) {
  for (int i = 1; i <= kHitEffects; ++i) {
    HitEffect& e = g.Effects[i];
    if (!e.active) continue;
    surface.DrawExplosion(e.frame, e.x, e.y);
    // An effect starts at frame 1, so its first step gives f = 2 and a rise of 0. The last gives f
    // = 30 and a rise of 56, after explosion picture 29 was drawn.
    const int f = ++e.frame;
    if (f >= 30) e.active = false;
    const int rise = 2 * (f - 2);
    int tx = e.x - 15, ty = e.y - 15 - rise;
    if (e.kind == 3) { tx = e.x - 30; ty = e.y - rise; }
    if (e.kind == 10 || e.kind == 11) tx = e.x + 15;
    surface.DrawPoints(kPoints[e.kind], tx, ty);
    // Boats, fish, deer and duck vanish at once; small gulls and the balloon
    // fly on while the explosion plays.
    if ((f == 2 && e.kind >= 4) || (f == 11 && e.kind <= 3)) g.Slots[e.kind].active = false;
  }
}

// Checks kinds in drawing order and stops at the first kill. A shot can add a hit to several
// overlapping kinds, but it kills one at most.
int ResolveShot(GameState& g, int cartridgeKind, const PlaySoundFn& play) {
  if (g.ShotX == 0) return 0;
  int killed = 0;
  for (int k = 1; k <= kTargetKinds && killed == 0; ++k) {
    const auto [before, after] = SamplePair(g.Samples, k);
    // A kind whose effect is still running can't be hit, so a gull or balloon flying on through
    // its explosion doesn't score twice.
    if (before == after || EffectActive(g, k)) continue;
    TargetSlot& s = g.Slots[k];
    if (s.hits < 255) ++s.hits;
    if (s.hits >= kTouchesToKill[cartridgeKind][k]) {
      killed = k;
      if (play) play(KillSound(k));
    }
  }
  if (killed) {
    // The effects form a ring: after the last slot the index returns to 1 and overwrites whatever
    // is there.
    HitEffect& e = g.Effects[g.NextEffect];
    e = HitEffect{true, g.ShotX - 32, g.ShotY - 32, 1, killed};
    g.Score += kPoints[killed];
    if (++g.NextEffect > kHitEffects) g.NextEffect = 1;
  }
  return killed;
}

void RunFrame(GameState& g, FrameSurface& surface, platform::Random& random, const PlaySoundFn& play,
              int cartridgeKind) {
  const bool shot = g.ShotX != 0;
  auto sample = [&]() { return shot ? surface.Sample(g.ShotX, g.ShotY) : 0u; };
  FrameSamples& S = g.Samples;

  surface.DrawBackground();
  S.S[0] = sample();
  for (int k = 1; k <= 3; ++k) {
    TargetTurn(g, k, surface, random);
    S.S[k] = sample();
  }
  surface.DrawForest();
  S.S3p = sample();
  TargetTurn(g, 4, surface, random);
  S.S[4] = sample();
  surface.DrawLayer(g.LayerIndex);
  if (++g.LayerIndex > 25) g.LayerIndex = 1;
  S.S[5] = sample();
  for (int k = 5; k <= kTargetKinds; ++k) {
    TargetTurn(g, k, surface, random);
    S.S[k + 1] = sample();
  }
  // The leaves, effects and cartridges come after the last sample, so they never block a shot or
  // count as a touch.
  surface.DrawForeground();
  StepEffects(g, surface);
  surface.DrawCartridges(g.Ammo);
  surface.Show();
  // Runs before the shot is cleared, since it needs its position, and before the score is drawn,
  // so a kill's points show in the same frame. The new effect first appears in the next frame.
  ResolveShot(g, cartridgeKind, play);
  g.ShotX = 0;
  g.ShotY = 0;
  surface.DrawScoreAndTime(g.Score, g.TimeLeft);
}

void Calibrate(GameState& g, int32_t elapsedMs) {
  // A frame of 15 ms gives a sleep of 25. One of 40 ms or more leaves Calibrating set, so a later
  // frame can try again.
  if (g.Calibrating && std::abs(elapsedMs) < 40) {
    g.FrameSleep = static_cast<uint32_t>(40 - elapsedMs);
    g.Calibrating = false;
  }
}

void MouseDown(GameState& g, MouseButton button, int x, int y, const PlaySoundFn& play) {
  if (button == MouseButton::Left && g.Ammo > 0) {
    if (play) play("MShut1");
    --g.Ammo;
    // Every shot costs a point, so the score can go below zero.
    --g.Score;
    g.ShotX = x + 16;
    g.ShotY = y + 16;
  } else if (button == MouseButton::Right && g.Ammo == 0) {
    if (play) play("MShut2");
    g.Ammo = kMagazine;
  }
}

}  // namespace vellory
