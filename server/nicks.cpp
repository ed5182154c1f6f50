/*
 * Treats nicks as code page 1251 bytes, folding or classifying each byte by its range, and turns
 * an address's text into those bytes.
 */
#include "server/nicks.h"

#include "club/protocol/codec.h"

namespace vellory::server {

namespace {

constexpr unsigned char kCyrillicYo = 0xA8, kCyrillicSmallYo = 0xB8;

bool IsLatin(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsCyrillic(unsigned char c) { return c >= 0xC0 || c == kCyrillicYo || c == kCyrillicSmallYo; }

}  // namespace

std::string FoldedNick(std::string_view nick) {
  std::string folded(nick);
  for (char& ch : folded) {
    const auto c = static_cast<unsigned char>(ch);
    // Capitals lie 0x20 below their small letters: 'B' 0x42 gives 0x62, and 0xC0 gives 0xE0. Ё is
    // only 0x10 apart, hence its own case.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF)) ch = static_cast<char>(c + 0x20);
    else if (c == kCyrillicYo) ch = static_cast<char>(kCyrillicSmallYo);
  }
  return folded;
}

bool MixesLatinAndCyrillic(std::string_view nick) {
  bool latin = false, cyrillic = false;
  for (const char ch : nick) {
    latin = latin || IsLatin(static_cast<unsigned char>(ch));
    cyrillic = cyrillic || IsCyrillic(static_cast<unsigned char>(ch));
  }
  return latin && cyrillic;
}

std::string NickFromAddress(std::string_view decoded) {
  const std::string fromUtf8 = club::Utf8ToCp1251(decoded);
  // Only text that survives the round trip unchanged was UTF-8.
  return club::Cp1251ToUtf8(fromUtf8) == decoded ? fromUtf8 : std::string(decoded);
}

}  // namespace vellory::server
