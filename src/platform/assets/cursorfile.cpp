#include "platform/assets/cursorfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QPixmap>
#include <cerrno>

namespace vellory::platform {

namespace {

// The whole file, when it is a regular file of at most `cap` bytes. Opened
// without blocking, so a FIFO in its place is refused at once.
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 cap) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat info{};
  std::optional<QByteArray> result;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= cap) {
    // Read one byte past the cap: a file that grew meanwhile is refused too.
    QByteArray bytes(static_cast<qsizetype>(cap) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
      const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n == 0 && got <= cap) {
          bytes.truncate(got);
          result = std::move(bytes);
        }
        break;
      }
      got += n;
      if (got == bytes.size()) break;  // past the cap
    }
  }
  ::close(fd);
  return result;
}

}  // namespace

std::optional<CursorPicture> ReadCursorData(const QByteArray& bytes) {
  if (bytes.size() < 14) return std::nullopt;
  const QImage image = QImage::fromData(bytes, "CUR");
  if (image.isNull() || image.width() > 256 || image.height() > 256) return std::nullopt;
  // The first image's hot spot sits in bytes 10 to 13 of its directory entry.
  const int hotX = uchar(bytes[10]) | uchar(bytes[11]) << 8;
  const int hotY = uchar(bytes[12]) | uchar(bytes[13]) << 8;
  return CursorPicture{image, QPoint(hotX, hotY)};
}

std::optional<QCursor> LoadCursorFile(const QString& path) {
  const std::optional<QByteArray> bytes = ReadRegularFile(path, kMaxCursorFileBytes);
  if (!bytes) return std::nullopt;
  const std::optional<CursorPicture> picture = ReadCursorData(*bytes);
  if (!picture) return std::nullopt;
  return QCursor(QPixmap::fromImage(picture->image), picture->hotSpot.x(), picture->hotSpot.y());
}

}  // namespace vellory::platform
