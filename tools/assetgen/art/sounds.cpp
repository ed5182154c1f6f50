// Sound effects, the click and the music.
#include "../art.h"
#include "style.h"

namespace vellory::assets {

void RegisterSoundArt(ArtTable&) {}

}  // namespace vellory::assets
