// The lake scene and its layers.
#include "../art.h"
#include "style.h"

namespace vellory::assets {

void RegisterSceneArt(ArtTable&) {}

}  // namespace vellory::assets
