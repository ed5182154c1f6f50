// Cursor files (.cur): the picture with its hot spot, which Qt's reader
// leaves out.
#pragma once

#include <QByteArray>
#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <optional>

namespace vellory::platform {

// The largest cursor file read. A cursor is at most 256 x 256 pixels: in
// 32-bit colour with its mask that is about 270 KB, so 1 MiB holds it with a
// few smaller sizes beside it.
inline constexpr qint64 kMaxCursorFileBytes = 1 << 20;

struct CursorPicture {
  QImage image;   // the first picture of the file, at most 256 x 256
  QPoint hotSpot;
};

// The first picture of a cursor file's bytes, or nothing when they are no
// cursor file.
std::optional<CursorPicture> ReadCursorData(const QByteArray& bytes);

// The cursor of the file at `path`, or nothing when it is missing, is not a
// regular file (a FIFO or a device is never waited on or read), is larger
// than kMaxCursorFileBytes or is not a cursor file.
std::optional<QCursor> LoadCursorFile(const QString& path);

}  // namespace vellory::platform
