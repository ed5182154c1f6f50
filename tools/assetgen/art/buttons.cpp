// Pieces of the skinned push button.
#include "../art.h"

namespace vellory::assets {

void RegisterButtonArt(ArtTable&) {}

}  // namespace vellory::assets
