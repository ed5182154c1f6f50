/*
 * Builds the table of resources that the generator, the site export and the contact sheet walk
 * through, and derives file names and destinations from it. Build fills a Builder entry by entry,
 * and Manifest runs it once and then hands out the same constant table. The order of the pushes is
 * the order callers see. Names have to stay unique per kind, because FileNameOf turns them into
 * paths and the worker threads in GenerateAll would otherwise write one file at the same time.
 * IsEmbedded and IsOnSite decide from the entry alone where a picture goes.
 */
#include "manifest.h"

#include <cstdio>
#include <set>

namespace vellory::assets {

std::string FlagName(int continent, int index);

namespace {

struct Builder {
  std::vector<ManifestEntry> out;

  void one(const char* name, AssetKind kind, int w = 0, int h = 0, int frames = 1) {
    // The values follow the field order of ManifestEntry, so a field inserted in the header must
    // be matched here and in the other push_back calls. The loop flag is left out and stays false.
    out.push_back({name, kind, w, h, frames, {}, 0});
  }
  // A multi-frame GIF that repeats while its window shows it.
  void looping(const char* name, int w, int h, int frames) {
    out.push_back({name, AssetKind::Gif, w, h, frames, {}, 0, true});
  }
  // Numbered family: stem followed by the frame number without leading zeros,
  // or with two digits for the animated background layer.
  void family(const char* stem, int first, int last, AssetKind kind, int w, int h,
              bool twoDigits = false) {
    // Both ends are included. The members of a family must stay next to each other in the table,
    // since the contact sheet joins an entry only to the row directly before it.
    for (int i = first; i <= last; ++i) {
      std::string n = std::to_string(i);
      // Pads to two digits only: with stem Gbg002, frame 7 becomes Gbg00207, while frame 12 is
      // left as it is.
      if (twoDigits && n.size() < 2) n = "0" + n;
      out.push_back({std::string(stem) + n, kind, w, h, 1, stem, i});
    }
  }
};

std::vector<ManifestEntry> Build() {
  using K = AssetKind;
  Builder b;
  // Scene layers.
  b.one("GBG000", K::Gif, 960, 540);
  b.one("Gbg001", K::Gif, 500, 200);
  b.family("Gbg002", 1, 25, K::Gif, 960, 540, true);
  b.one("Gbg003", K::Gif, 960, 540);

  // Target animation frames.
  b.family("GPtiz3", 1, 26, K::Png, 60, 54);
  b.family("GPtiz4", 1, 26, K::Png, 60, 54);
  b.family("GBall1", 1, 9, K::Png, 58, 78);
  b.family("GAnti1", 1, 9, K::Png, 75, 50);
  b.family("GFish2", 1, 7, K::Gif, 150, 120);
  // Padding decides the names here: frame 1 is GFish101, whereas the unpadded GFish5 below starts
  // at GFish51 and ends at GFish515.
  b.family("GFish1", 1, 15, K::Gif, 206, 97, true);  // GFish101 .. GFish115
  b.family("GFish5", 1, 15, K::Gif, 206, 97);
  b.family("GFish4", 1, 8, K::Png, 117, 30);
  b.family("GFish3", 1, 11, K::Gif, 281, 153);
  b.family("GPtiz1", 1, 26, K::Png, 180, 162);
  b.family("GPtiz2", 1, 26, K::Png, 180, 162);
  b.family("GMan1", 1, 4, K::Png, 128, 49);
  b.family("GMan2", 1, 9, K::Png, 120, 90);
  b.family("GDuck1", 1, 14, K::Gif, 96, 120);

  // Other game pictures.
  b.family("GBax", 1, 29, K::Gif, 64, 64);
  b.family("GBullet", 1, 4, K::Png, 20, 100);
  // Starts at 0, unlike the other families, so that a digit character appended to the stem gives
  // the picture's name.
  b.family("GNumberS", 0, 9, K::Png, 40, 40);
  b.family("GNumberT", 0, 9, K::Png, 40, 40);

  // Menu and window pictures.
  b.one("BGMenu", K::Jpeg, 960, 540);
  // Has several frames but goes through one() and not looping(), so its loop flag stays false and
  // it plays once.
  b.one("GHunter1", K::Gif, 240, 350, 10);
  b.one("GHunter2", K::Gif, 350, 350, 12);
  b.one("GHunter3", K::Gif, 350, 350, 12);
  b.one("GCaptionEng", K::Png, 600, 100);
  b.one("GCaptionRus", K::Png, 600, 100);
  b.one("Account48", K::Png, 48, 48);
  b.one("Earth48", K::Png, 48, 48);
  b.one("GPlay48", K::Png, 48, 48);
  b.one("Android", K::Png, 48, 48);
  b.one("LampR24", K::Png, 24, 24);
  b.one("LampY24", K::Png, 24, 24);
  b.one("LampG24", K::Png, 24, 24);
  b.one("FlagE", K::Png, 160, 156);
  b.one("FlagR", K::Png, 160, 156);
  b.one("Logo", K::Png, 64, 64);
  b.one("GFree", K::Png, 10, 10);
  b.one("GHelp48", K::Png, 48, 48);
  b.one("GStat48", K::Png, 48, 48);
  b.one("GMute36", K::Png, 36, 36);  // the menu's sound-off mark
  // The four sprites that run round the intro frame: crossed pairs of
  // cartridges with bronze, violet, green and blue tips.
  b.family("GIntro", 1, 4, K::Png, 60, 60);

  // Other windows' pictures.
  b.one("SvitokBg", K::Png, 700, 460);
  b.one("SvitokSm", K::Png, 250, 194);
  b.one("Windows", K::Png, 48, 48);
  b.one("FaceMan16", K::Png, 16, 16);
  b.one("FaceWoman16", K::Png, 16, 16);
  b.looping("GNameAnim", 184, 178, 16);
  b.one("GAttention48", K::Png, 48, 48);
  b.one("GProgram48", K::Png, 48, 48);
  b.one("GPortrait", K::Png, 170, 210);
  b.looping("GAboutAnim1", 130, 28, 16);
  b.looping("GAboutAnim2", 35, 35, 12);
  b.one("GRefresh", K::Png, 32, 32);
  b.one("BGAccount", K::Jpeg, 750, 620);
  b.looping("GGlobusD", 60, 75, 24);
  b.one("GQuzs128", K::Png, 64, 64);
  b.one("GQuzsT128", K::Png, 128, 128);
  b.one("GAcNoM", K::Png, 200, 250);
  b.one("GAcNoF", K::Png, 200, 250);
  b.one("GAcFrame", K::Png, 240, 290);
  for (const char* field : {"GAcName1", "GAcName2", "GAcAbout", "GAcTelephone", "GAcEMail", "GAcWebSite",
                            "GAcSkype", "GAcOK", "GAcVK", "GAcTelegram", "GAcFaceBook", "GAcTwitter",
                            "GAcInstagramm", "GAcYouTube"})
    b.one(field, K::Png, 32, 32);
  b.one("RamkaAc", K::Png, 330, 55);
  b.looping("StarR0", 55, 45, 12);
  b.looping("StarY0", 55, 45, 12);
  b.looping("StarG0", 55, 45, 12);

  // Country flags, 14 x 12, one per catalogue entry: "Flag<continent>_<index>"
  // with the index in three digits, as in the country code.
  const int continentSizes[] = {49, 52, 36, 15, 24, 55};
  for (int c = 1; c <= 6; ++c)
    for (int i = 0; i < continentSizes[c - 1]; ++i) {
      // The frame number packs both parts of the code: continent 6, index 54 gives 6054 and the
      // name Flag6_054. This stays unambiguous while a continent has fewer than 1000 entries. The
      // family "Flag" is also what IsOnSite tests.
      b.out.push_back({FlagName(c, i), K::Png, 14, 12, 1, "Flag", c * 1000 + i, false});
    }

  // Skinned push button pieces (drawn red, tinted at run time).
  b.one("R29_Left", K::Png, 16, 29);
  b.one("R29_LeftL", K::Png, 16, 29);
  b.one("R29_Right", K::Png, 16, 29);
  b.one("R29_RightL", K::Png, 16, 29);
  b.one("R44_Left", K::Png, 26, 44);
  b.one("R44_LeftL", K::Png, 26, 44);
  b.one("R44_Right", K::Png, 26, 44);
  b.one("R44_RightL", K::Png, 26, 44);
  b.one("R59_Left", K::Png, 34, 59);
  b.one("R59_LeftL", K::Png, 34, 59);
  b.one("R59_Right", K::Png, 34, 59);
  b.one("R59_RightL", K::Png, 34, 59);
  b.one("R29_Telo1", K::Png, 2, 1);
  b.one("R29_TeloL1", K::Png, 2, 1);
  b.one("R29_Telo2", K::Png, 2, 2);
  b.one("R44_Telo2", K::Png, 2, 2);
  b.one("R59_Telo2", K::Png, 2, 2);

  // Sounds.
  b.one("MKill1", K::Mp3);
  b.one("MKill2", K::Mp3);
  b.one("MKill3", K::Mp3);
  b.one("MKill4", K::Mp3);
  b.one("MKill5", K::Mp3);
  b.one("MShut1", K::Mp3);
  b.one("MShut2", K::Mp3);
  b.one("MWin", K::Mp3);
  b.one("WClick", K::Wav);
  b.one("MBGSound", K::Mp3);

  // The game cursor, shipped beside the executable.
  b.one("Vellory", K::Cursor, 32, 32);
  return b.out;
}

}  // namespace

// The table is built on the first call, and the language makes that initialisation thread-safe.
// The reference stays valid until the program ends, so callers may keep it and share it between
// threads.
const std::vector<ManifestEntry>& Manifest() {
  static const std::vector<ManifestEntry> table = Build();
  return table;
}

// FlagName(2, 7) gives Flag2_007. Even two ints of full length need at most 28 bytes with the
// terminator, so the buffer cannot cut a name short.
std::string FlagName(int continent, int index) {
  char name[32];
  std::snprintf(name, sizeof name, "Flag%d_%03d", continent, index);
  return name;
}

// GenerateAll removes stale files by a list of extensions, so a new kind needs its extension added
// there as well as a case here.
const char* ExtensionOf(AssetKind kind) {
  switch (kind) {
    case AssetKind::Png: return "png";
    case AssetKind::Gif: return "gif";
    case AssetKind::Jpeg: return "jpg";
    case AssetKind::Mp3: return "mp3";
    case AssetKind::Wav: return "wav";
    case AssetKind::Cursor: return "cur";
  }
  // Reached only for a value outside the enumerators handled above.
  return "bin";
}

std::string FileNameOf(const ManifestEntry& e) { return e.name + "." + ExtensionOf(e.kind); }

bool IsEmbedded(const ManifestEntry& e) { return e.kind != AssetKind::Cursor; }

bool IsOnSite(const ManifestEntry& e) {
  // A name listed here has an effect only if the manifest holds a PNG entry spelled exactly the
  // same; otherwise it is ignored without a message.
  static const std::set<std::string> pictures = {"Logo",    "Earth48",   "GStat48",     "Windows", "Android",
                                                 "FaceMan16", "FaceWoman16", "GAcNoM", "GAcNoF"};
  return e.kind == AssetKind::Png && (e.family == "Flag" || pictures.count(e.name) > 0);
}

}  // namespace vellory::assets
