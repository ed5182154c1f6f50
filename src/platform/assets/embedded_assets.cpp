// The asset bundle, linked in by assets_blob.S.
#include <QResource>

#include "platform/assets/resources.h"

extern "C" const unsigned char vellory_assets_rcc[];

namespace vellory::platform {

void MarkResourceIndexStale();

bool RegisterEmbeddedAssets() {
  static const bool registered = QResource::registerResource(vellory_assets_rcc);
  MarkResourceIndexStale();
  return registered;
}

}  // namespace vellory::platform
