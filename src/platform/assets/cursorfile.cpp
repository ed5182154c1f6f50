#include "platform/assets/cursorfile.h"

#include <QFile>
#include <QImage>
#include <QPixmap>

namespace vellory::platform {

std::optional<QCursor> LoadCursorFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (bytes.size() < 14) return std::nullopt;
  const QImage image = QImage::fromData(bytes, "CUR");
  if (image.isNull()) return std::nullopt;
  // The first image's hot spot sits in bytes 10 to 13 of its directory entry.
  const int hotX = uchar(bytes[10]) | uchar(bytes[11]) << 8;
  const int hotY = uchar(bytes[12]) | uchar(bytes[13]) << 8;
  return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

}  // namespace vellory::platform
