// The file the menu offers to save when the player downloads the game's
// package: its name and the save dialog's filter, taken from the link.
#pragma once

#include <QString>

namespace vellory {

struct PackageFileOffer {
  QString file;    // the link's last path segment
  QString filter;  // "apk (*.apk)" for its extension; empty without one
  bool operator==(const PackageFileOffer&) const = default;
};

// The extension is the file name's: a dot of the host name is none.
PackageFileOffer OfferPackageFile(const QString& link);

}  // namespace vellory
