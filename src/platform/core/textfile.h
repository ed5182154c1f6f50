// The program's local text files: lines that end in CR LF, read strictly
// and written whole.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vellory::platform {

// The lines of the file, at most `maxLines` of them, or nothing when it cannot
// be read. A line ends at LF, and a CR right before it belongs to the line
// end; a last line without a line end still counts.
std::optional<std::vector<std::string>> ReadTextLines(const QString& path,
                                                      std::size_t maxLines = static_cast<std::size_t>(-1));

// The lines, each followed by CR LF.
QByteArray CrLfText(const std::vector<std::string>& lines);

}  // namespace vellory::platform
