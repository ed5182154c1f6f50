// The game's pictures, decoded once into sprites: the target frames by kind,
// the explosion, the scene layers, the cartridge and the digits.
#pragma once

#include <QImage>
#include <array>
#include <string>
#include <vector>

#include "game/gamestate.h"
#include "game/sprite.h"

namespace vellory {

// Resource names of a target kind's frames, in frame order (index 0 is frame 1).
std::vector<std::string> TargetFrameNames(int kind);

struct GameAssets {
  std::array<std::vector<Sprite>, kTargetKinds + 1> Targets;  // [kind][frame - 1]
  std::vector<Sprite> Explosion;                             // "GBax" 1..29
  Sprite Cartridge;                                          // the current kind's cartridge
  int CartridgeKindLoaded = 0;
  // Scene layers, loaded when the intro is clicked.
  QImage Background;  // "GBG000", opaque, premultiplied
  Sprite Forest;      // "Gbg003"
  std::vector<Sprite> Layer;  // "Gbg002" 01..25
  Sprite Foreground;  // "Gbg001"
  // Digits, decoded once (the score's blue-green and the clock's red-yellow).
  std::array<Sprite, 10> ScoreDigit, TimeDigit;
  Sprite ScoreMinus;  // drawn before a negative score

  // The target frames and the explosion, in the order of window creation,
  // plus "GBullet1" and the digits. Returns false if any picture is missing.
  bool LoadSprites();
  // The four scene layers; false if any is missing.
  bool LoadBackgrounds();
  bool BackgroundsLoaded() const { return !Background.isNull(); }
  // Loads "GBullet<kind>" into Cartridge.
  bool LoadCartridge(int cartridgeKind);
  // Memory the decoded pictures hold (the benchmark's breakdown).
  size_t BytesHeld() const;
};

}  // namespace vellory
