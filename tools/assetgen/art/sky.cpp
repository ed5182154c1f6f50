// Gulls, balloon, deer and duck.
#include "../art.h"
#include "style.h"

namespace vellory::assets {

void RegisterSkyArt(ArtTable&) {}

}  // namespace vellory::assets
