// Explosion, cartridges, digits, shooter figures, titles, menu icons, logo, intro sprites, cursor.
#include "../art.h"
#include "style.h"

namespace vellory::assets {

void RegisterGameUiArt(ArtTable&) {}

}  // namespace vellory::assets
