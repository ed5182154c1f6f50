/*
 * Works out a file name and dialog filter from the package link, downloads the package under fixed
 * limits and words the progress.
 */
#include "app/packagelink.h"

#include <chrono>

namespace vellory {

PackageFileOffer OfferPackageFile(const QString& link) {
  PackageFileOffer offer;
  // Without a '/' lastIndexOf gives -1, so mid(0) keeps the whole link.
  offer.file = link.mid(link.lastIndexOf('/') + 1);
  const qsizetype dot = offer.file.lastIndexOf('.');
  const QString extension = dot < 0 ? QString() : offer.file.mid(dot + 1);
  if (!extension.isEmpty()) offer.filter = extension + " (*." + extension + ")";
  return offer;
}

platform::HttpResult DownloadPackage(const QString& link, const QString& target,
                                     const platform::TransferProgress& progress) {
  platform::HttpLimits limits;
  limits.maxBytes = std::size_t{1} << 30;
  limits.total = std::chrono::minutes(30);
  platform::HttpClient client;
  client.SetReadTimeout(std::chrono::seconds(20));
  return client.Download(link.toStdString(), target.toStdString(), limits, progress);
}

QString DownloadFigure(std::int64_t received, std::int64_t total) {
  // Whole-number division rounds down: 2 of 3 bytes shows 66%. An unknown total, or more bytes
  // than announced, falls through to megabytes.
  if (total > 0 && received <= total) return QString::number(received * 100 / total) + "%";
  return QString::number(static_cast<double>(received) / (1024 * 1024), 'f', 1) + " MB";
}

}  // namespace vellory
