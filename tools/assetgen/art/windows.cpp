// The other windows' pictures.
#include "../art.h"
#include "style.h"

namespace vellory::assets {

void RegisterWindowArt(ArtTable&) {}

}  // namespace vellory::assets
