#include "platform/core/textfile.h"

#include <QFile>

namespace vellory::platform {

std::optional<std::vector<std::string>> ReadTextLines(const QString& path, std::size_t maxLines) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  std::vector<std::string> lines;
  qsizetype start = 0;
  while (start < bytes.size() && lines.size() < maxLines) {
    qsizetype end = bytes.indexOf('\n', start);
    const qsizetype next = end < 0 ? bytes.size() : end + 1;
    if (end < 0) end = bytes.size();
    qsizetype stop = end;
    if (stop > start && bytes[stop - 1] == '\r') --stop;
    lines.emplace_back(bytes.constData() + start, static_cast<std::size_t>(stop - start));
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

}  // namespace vellory::platform
