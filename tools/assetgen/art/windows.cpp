// The other windows' pictures and the country flags.
#include "../art.h"
#include "style.h"

namespace vellory::assets {

void RegisterWindowArt(ArtTable&) {}

}  // namespace vellory::assets
