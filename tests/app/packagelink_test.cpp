// The file offered for the package download, from the link alone.
#include <gtest/gtest.h>

#include "app/packagelink.h"

using vellory::OfferPackageFile;
using vellory::PackageFileOffer;

TEST(PackageFileOffer, NameAndFilterComeFromTheLastSegment) {
  struct Case {
    const char* link;
    PackageFileOffer offer;
  };
  const Case cases[] = {
      {"https://vellory.example/get/game.apk", {"game.apk", "apk (*.apk)"}},
      {"https://vellory.example/get/latest", {"latest", ""}},  // the host's dot is no extension
      {"https://vellory.example/get/game.tar.gz", {"game.tar.gz", "gz (*.gz)"}},
      {"https://vellory.example/get/", {"", ""}},
      {"https://vellory.example/get/noext.", {"noext.", ""}},
      {"https://vellory.example/get/.apk", {".apk", "apk (*.apk)"}},
  };
  for (const Case& c : cases) EXPECT_EQ(OfferPackageFile(c.link), c.offer) << c.link;
}
