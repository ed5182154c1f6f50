// Fish, fin, trout, canoe and motor boat.
#include "../art.h"
#include "style.h"

namespace vellory::assets {

void RegisterWaterArt(ArtTable&) {}

}  // namespace vellory::assets
