// Menu screen pictures: the backdrop, the status lamps and the blank template.
#include "../art.h"

namespace vellory::assets {

void RegisterMenuArt(ArtTable&) {}

}  // namespace vellory::assets
