// The country flags of the catalogue, 14 x 12 each.
#include "../art.h"
#include "style.h"

namespace vellory::assets {

void RegisterFlagArt(ArtTable&) {}

}  // namespace vellory::assets
