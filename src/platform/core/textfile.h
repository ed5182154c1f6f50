// The program's local text files: lines that end in CR LF, read strictly
// and written whole.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellory::platform {

// No local text file of ours comes near this; a file that needs more for the
// lines asked for is not one of ours.
inline constexpr std::size_t kDefaultTextFileBytes = std::size_t{1} << 20;

// The first `maxLines` lines of the file (all of them when it has fewer), or
// nothing when it cannot be read: missing, not a regular file (a FIFO, a
// device, a folder; a link counts as what it leads to), or those lines take
// more than `maxBytes` bytes. Reads no further than those lines, so a huge
// file costs no more than the format can hold, and never waits on a FIFO.
// A line ends at LF, and a CR right before it belongs to the line end; a last
// line without a line end still counts.
std::optional<std::vector<std::string>> ReadTextLines(const QString& path,
                                                      std::size_t maxLines = static_cast<std::size_t>(-1),
                                                      std::size_t maxBytes = kDefaultTextFileBytes);

// The same splitting of bytes already in memory.
std::vector<std::string> SplitTextLines(std::string_view bytes, std::size_t maxLines = static_cast<std::size_t>(-1));

// The lines, each followed by CR LF.
QByteArray CrLfText(const std::vector<std::string>& lines);

// A text to be stored on a line of its own with control characters (below
// 0x20, and 0x7F) made blanks, so that it can neither end its line early nor
// read back as something else. The QString form also blanks the other
// Unicode control characters and line and paragraph separators.
std::string BlankControls(std::string text);
QString BlankControls(QString text);

}  // namespace vellory::platform
