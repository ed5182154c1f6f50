// One game frame: targets spawn, move, animate and leave between the scene's
// layers, colour samples are taken at the shot point after every drawing
// step, hit effects run, and the pending shot is resolved. The drawing goes
// through FrameSurface, so the same order runs on the real picture and on a
// test's recording fake.
#pragma once

#include <cstdint>
#include <functional>

#include "game/gamestate.h"

namespace vellory {

namespace platform {
class Random;
}

// The colour a sample reads outside the scene: the same for every sample.
inline constexpr uint32_t kNoColour = 0xFFFFFFFFu;

class FrameSurface {
 public:
  virtual ~FrameSurface() = default;
  virtual void DrawBackground() = 0;
  virtual void DrawTarget(int kind, int frame, int x, int y) = 0;
  virtual void DrawForest() = 0;
  virtual void DrawLayer(int index) = 0;  // animated layer frame 1..25
  virtual void DrawForeground() = 0;      // the leaves strip at 0,340
  virtual void DrawExplosion(int frame, int x, int y) = 0;
  virtual void DrawPoints(int points, int x, int y) = 0;
  virtual void DrawCartridges(int count) = 0;
  // The colour of the composed frame at (x, y); kNoColour outside it.
  virtual uint32_t Sample(int x, int y) = 0;
  virtual void Show() = 0;                        // copies the frame to the screen
  virtual void DrawScoreAndTime(int score, int timeLeft) = 0;
};

// Plays a sound effect by its resource name.
using PlaySoundFn = std::function<void(const char* name)>;

// Steps 2 to 13 of a frame (the caller measures the time and sleeps).
void RunFrame(GameState& g, FrameSurface& surface, platform::Random& random, const PlaySoundFn& play,
              int cartridgeKind);

// One target kind's turn in a frame: spawn test, then draw and update.
void TargetTurn(GameState& g, int kind, FrameSurface& surface, platform::Random& random);

// Draws and advances the running hit effects.
void StepEffects(GameState& g, FrameSurface& surface);

// Resolves the pending shot from the frame's samples (without clearing it).
// Returns the killed kind, or 0.
int ResolveShot(GameState& g, int cartridgeKind, const PlaySoundFn& play);

// True when an effect of that kind is running.
bool EffectActive(const GameState& g, int kind);

// Pacing: given the frame's own duration before any sleep, fixes FrameSleep
// on the first frame under 40 ms.
void Calibrate(GameState& g, int32_t elapsedMs);

enum class MouseButton { Left, Right, Other };
// A mouse press on the game picture during a game.
void MouseDown(GameState& g, MouseButton button, int x, int y, const PlaySoundFn& play);

}  // namespace vellory
