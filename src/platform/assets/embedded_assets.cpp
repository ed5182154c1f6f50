// The asset bundle, linked in by assets_blob.S.
#include <QResource>

#include "platform/assets/resources.h"

extern "C" const unsigned char vellory_assets_rcc[];
extern "C" const unsigned char vellory_assets_rcc_end[];

namespace vellory::platform {

void MarkResourceIndexStale();

bool RegisterEmbeddedAssets() {
  // The static local registers the bundle on the first call only; later calls return that first
  // result but still mark the name index stale, so the next lookup rebuilds it.
  static const bool registered = QResource::registerResource(vellory_assets_rcc);
  MarkResourceIndexStale();
  return registered;
}

std::span<const unsigned char> EmbeddedAssetData() {
  return {vellory_assets_rcc, static_cast<size_t>(vellory_assets_rcc_end - vellory_assets_rcc)};
}

}  // namespace vellory::platform
