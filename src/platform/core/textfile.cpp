#include "platform/core/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>

namespace vellory::platform {
namespace {

// Closes the descriptor however the read ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// The bytes of the regular file at `path` up to the end of its `maxLines`-th
// line, or nothing when they would take more than `maxBytes`.
std::optional<std::string> ReadLinesBytes(const QString& path, std::size_t maxLines, std::size_t maxBytes) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer. It changes nothing
  // for the regular file, the only kind we go on with.
  const Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;

  std::string bytes;
  std::size_t lineEnds = 0;
  char chunk[4096];
  while (lineEnds < maxLines) {
    // One byte beyond the limit shows whether the file goes on past it.
    const std::size_t left = maxBytes - bytes.size();
    const std::size_t room = left < sizeof chunk ? left + 1 : sizeof chunk;
    const ssize_t n = ::read(file.get(), chunk, room);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    lineEnds += static_cast<std::size_t>(std::count(chunk, chunk + n, '\n'));
    bytes.append(chunk, static_cast<std::size_t>(n));
    if (bytes.size() > maxBytes) {
      // Too much unless the lines asked for all end within the limit.
      if (lineEnds < maxLines) return std::nullopt;
      std::size_t seen = 0, at = 0;
      while (seen < maxLines && (at = bytes.find('\n', at)) != std::string::npos) ++seen, ++at;
      if (at > maxBytes) return std::nullopt;
    }
  }
  return bytes;
}

bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::optional<std::vector<std::string>> ReadTextLines(const QString& path, std::size_t maxLines,
                                                      std::size_t maxBytes) {
  const auto bytes = ReadLinesBytes(path, maxLines, maxBytes);
  if (!bytes) return std::nullopt;
  return SplitTextLines(*bytes, maxLines);
}

std::vector<std::string> SplitTextLines(std::string_view bytes, std::size_t maxLines) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size() && lines.size() < maxLines) {
    std::size_t end = bytes.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos) end = bytes.size();
    std::size_t stop = end;
    if (stop > start && bytes[stop - 1] == '\r') --stop;
    lines.emplace_back(bytes.substr(start, stop - start));
    start = next;
  }
  return lines;
}

QByteArray CrLfText(const std::vector<std::string>& lines) {
  QByteArray bytes;
  for (const std::string& line : lines) {
    bytes += QByteArray::fromStdString(line);
    bytes += "\r\n";
  }
  return bytes;
}

std::string BlankControls(std::string text) {
  for (char& c : text)
    if (IsControl(static_cast<unsigned char>(c))) c = ' ';
  return text;
}

QString BlankControls(QString text) {
  for (QChar& c : text)
    if (IsControl(c.unicode()) || c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
        c.category() == QChar::Separator_Paragraph)
      c = QLatin1Char(' ');
  return text;
}

}  // namespace vellory::platform
