#include "platform/core/codepage.h"

#include "club/protocol/codec.h"

namespace vellory::platform {

// One table for the program and the club (the protocol's). Local files differ
// from club records in one byte only: 0x98, which code page 1251 leaves
// undefined, reads and writes as '?' here, where a record keeps its code.
namespace {
constexpr char16_t kUndefined = 0x0098;
}  // namespace

std::string ToCp1251(const QString& text) {
  QString defined = text;
  defined.replace(QChar(kUndefined), QLatin1Char('?'));
  return club::Utf8ToCp1251(defined.toStdString());
}

QString FromCp1251(const std::string& bytes) {
  QString text = QString::fromStdString(club::Cp1251ToUtf8(bytes));
  text.replace(QChar(kUndefined), QLatin1Char('?'));
  return text;
}

}  // namespace vellory::platform
