// The game's package that the menu offers to download: the file the save
// dialog proposes, taken from the link, and the download itself.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/net/httpclient.h"

namespace vellory {

struct PackageFileOffer {
  QString file;    // the link's last path segment
  QString filter;  // "apk (*.apk)" for its extension; empty without one
  bool operator==(const PackageFileOffer&) const = default;
};

// The extension is the file name's: a dot of the host name is none.
PackageFileOffer OfferPackageFile(const QString& link);

// Fetches the package into `target`, whole or not at all: up to 1 GB in at
// most 30 minutes, and never more than 20 s without a byte. Only web
// addresses are fetched. A request group of the calling thread (the wait the
// window runs it in) ends it early.
platform::HttpResult DownloadPackage(const QString& link, const QString& target,
                                     const platform::TransferProgress& progress = {});

// How far a download has come, for the window's title: the percentage of a
// known size, else the megabytes received.
QString DownloadFigure(std::int64_t received, std::int64_t total);

}  // namespace vellory
