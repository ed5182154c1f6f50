#include "platform/core/codepage.h"

#include <iconv.h>

#include <QList>

#include <cerrno>
#include <cstdint>
#include <vector>

namespace vellory::platform {
namespace {

// iconv works on bytes; UTF-32 with a fixed byte order gives every character
// the same width, so an unconvertible one is skipped by a known step.
constexpr const char* kWide = "UTF-32LE";
constexpr const char* kNarrow = "CP1251";
constexpr size_t kWideUnit = 4;

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts all of `in`; each input unit of `step` bytes that has no form in
  // the target is replaced by `replacement` (already in the target encoding).
  std::string Run(const std::string& in, size_t step, const std::string& replacement) {
    std::string out;
    out.reserve(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[1024];
    while (srcLeft > 0) {
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      const size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      if (r != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      // EILSEQ (no form in the target) or EINVAL (a truncated unit): skip one unit.
      out += replacement;
      const size_t skip = srcLeft < step ? srcLeft : step;
      src += skip;
      srcLeft -= skip;
    }
    return out;
  }

 private:
  iconv_t cd_;
};

std::string ToUtf32Le(const QString& text) {
  const QList<uint> units = text.toUcs4();
  std::string bytes;
  bytes.reserve(static_cast<size_t>(units.size()) * kWideUnit);
  for (uint u : units)
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((u >> shift) & 0xFF));
  return bytes;
}

QString FromUtf32Le(const std::string& bytes) {
  std::vector<char32_t> units(bytes.size() / kWideUnit);
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t u = 0;
    for (size_t b = 0; b < kWideUnit; ++b)
      u |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i * kWideUnit + b])) << (8 * b);
    units[i] = static_cast<char32_t>(u);
  }
  return QString::fromUcs4(units.data(), static_cast<qsizetype>(units.size()));
}

}  // namespace

std::string ToCp1251(const QString& text) {
  if (text.isEmpty()) return {};
  Converter conv(kNarrow, kWide);
  if (!conv.ok()) {
    // Without the converter module only ASCII survives.
    std::string out;
    for (uint c : text.toUcs4()) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
  }
  return conv.Run(ToUtf32Le(text), kWideUnit, "?");
}

QString FromCp1251(const std::string& bytes) {
  if (bytes.empty()) return {};
  Converter conv(kWide, kNarrow);
  if (!conv.ok()) {
    QString out;
    for (char c : bytes) out.append(static_cast<unsigned char>(c) < 0x80 ? QChar(c) : QChar('?'));
    return out;
  }
  return FromUtf32Le(conv.Run(bytes, 1, std::string("?\0\0\0", 4)));
}

}  // namespace vellory::platform
