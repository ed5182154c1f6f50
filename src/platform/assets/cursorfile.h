// Cursor files (.cur): the picture with its hot spot, which Qt's reader
// leaves out.
#pragma once

#include <QCursor>
#include <QString>
#include <optional>

namespace vellory::platform {

// The cursor of the file at `path`, or nothing when it is missing or not a
// cursor file.
std::optional<QCursor> LoadCursorFile(const QString& path);

}  // namespace vellory::platform
