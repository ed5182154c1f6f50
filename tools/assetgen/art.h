// The drawing and synthesis routines of the asset set. Each art file registers
// the routines for the resources it owns; anything without a routine gets a
// plain placeholder of the right kind and size.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "manifest.h"
#include "writers.h"

namespace vellory::assets {

// A picture routine returns the frames of one resource (one frame for a still
// picture), each of the entry's size.
using PictureRoutine = std::function<std::vector<Frame>(const ManifestEntry&)>;
using SoundRoutine = std::function<Sound(const ManifestEntry&)>;

struct ArtTable {
  // Keyed by the resource name, or by the stem for a whole numbered family.
  std::map<std::string, PictureRoutine> pictures;
  std::map<std::string, SoundRoutine> sounds;
  // The cursor image and its hot spot.
  std::function<QImage(int& hotX, int& hotY)> cursor;
};

// Registration functions, one per art file (art/<name>.cpp).
void RegisterButtonArt(ArtTable& table);   // buttons.cpp: skinned button pieces
void RegisterMenuArt(ArtTable& table);     // menu.cpp: menu backdrop, lamps, blank template
void RegisterSceneArt(ArtTable& table);    // scene.cpp: the lake scene and its layers
void RegisterSkyArt(ArtTable& table);      // sky.cpp: gulls, balloon, deer, duck
void RegisterWaterArt(ArtTable& table);    // water.cpp: fish, fin, trout, canoe, motor boat
void RegisterGameUiArt(ArtTable& table);   // gameui.cpp: explosion, cartridges, digits, shooters,
                                           // titles, menu icons, logo, intro sprites, cursor
void RegisterWindowArt(ArtTable& table);   // windows.cpp: the other windows' pictures
void RegisterFlagArt(ArtTable& table);     // flags.cpp: the country flags
void RegisterSoundArt(ArtTable& table);    // sounds.cpp: effects, click and music

const ArtTable& Art();

// Placeholders for entries without a routine.
std::vector<Frame> PlaceholderPicture(const ManifestEntry& e);
Sound PlaceholderSound(const ManifestEntry& e);
QImage PlaceholderCursor(int& hotX, int& hotY);

// Whether an entry is drawn by a routine of its own (else it is a placeholder).
bool HasRoutine(const ManifestEntry& e);

// Produces the file bytes of one entry.
QByteArray Generate(const ManifestEntry& e);

}  // namespace vellory::assets
