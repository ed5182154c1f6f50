#include "app/packagelink.h"

namespace vellory {

PackageFileOffer OfferPackageFile(const QString& link) {
  PackageFileOffer offer;
  offer.file = link.mid(link.lastIndexOf('/') + 1);
  const qsizetype dot = offer.file.lastIndexOf('.');
  const QString extension = dot < 0 ? QString() : offer.file.mid(dot + 1);
  if (!extension.isEmpty()) offer.filter = extension + " (*." + extension + ")";
  return offer;
}

}  // namespace vellory
