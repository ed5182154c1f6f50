// The list of every resource the game embeds (and the cursor file it ships
// beside the executable). The generator writes exactly these files and the
// manifest test checks the built set against the same table.
#pragma once

#include <string>
#include <vector>

namespace vellory::assets {

enum class AssetKind { Png, Gif, Jpeg, Mp3, Wav, Cursor };

struct ManifestEntry {
  std::string name;   // resource name, exactly as the game asks for it
  AssetKind kind;
  int width = 0;      // pictures only
  int height = 0;
  int frames = 1;     // > 1 only for multi-frame GIFs
  std::string family; // the stem of a numbered family, or the group a routine draws
                      // (the flags); empty otherwise
  int frameNumber = 0;
  bool loop = false;  // multi-frame GIFs: repeat for ever instead of playing once
};

// Every entry, in a fixed order (generation order).
const std::vector<ManifestEntry>& Manifest();

// File name of an entry: its name plus the kind's usual extension.
std::string FileNameOf(const ManifestEntry& e);
const char* ExtensionOf(AssetKind kind);

// Resource name of the flag of catalogue entry `index` of continent 1..6.
std::string FlagName(int continent, int index);

// Whether the entry is embedded in the executable (the cursor is a loose file).
bool IsEmbedded(const ManifestEntry& e);

// Whether the club server's public pages show the picture too (the flags,
// the tables' icons, the faces and the figure of a member without a photo);
// they are written as PNG files for the server to send.
bool IsOnSite(const ManifestEntry& e);

}  // namespace vellory::assets
