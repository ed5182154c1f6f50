/*
 * Turns stored texts into their enciphered form and back. Enciphering XORs each byte with the high
 * byte of a 16-bit state and then writes the bytes with a 64-character alphabet; deciphering runs
 * the two stages in reverse order. The state advances with the enciphered byte, which both
 * directions know, so they step through the same states. The short overloads take the constants
 * from Config(), so a text can be read back only while those stay the same.
 */
#include "club/protocol/cipher.h"

#include <algorithm>
#include <array>

#include "club/protocol/appconfig.h"

namespace vellory {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Alphabet value of every byte; 0 for a byte outside the alphabet.
constexpr std::array<uint8_t, 256> MakeAlphabetValues() {
  std::array<uint8_t, 256> values{};
  for (uint8_t v = 0; v < 64; ++v) values[static_cast<unsigned char>(kAlphabet[v])] = v;
  return values;
}
constexpr std::array<uint8_t, 256> kAlphabetValues = MakeAlphabetValues();

// The keystream's next state: (c + k) * M + A modulo 65,536. The sum is reduced
// first so the product stays within 32 bits.
uint16_t NextKey(uint8_t enciphered, uint16_t k, uint16_t m, uint16_t a) {
  const uint16_t sum = static_cast<uint16_t>(enciphered + k);
  return static_cast<uint16_t>(uint32_t{sum} * m + a);
}

}  // namespace

std::string BytesToCipherText(const std::string& bytes) {
  std::string text;
  text.reserve((bytes.size() / 3) * 4 + 3);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t count = std::min<size_t>(3, bytes.size() - i);
    uint32_t v = 0;
    for (size_t j = 0; j < count; ++j) v |= uint32_t{static_cast<unsigned char>(bytes[i + j])} << (8 * j);
    // One character more than there are bytes: a lone "a" (97) gives the digits 33 and 1, written
    // "hB".
    for (size_t j = 0; j <= count; ++j) text += kAlphabet[(v >> (6 * j)) & 63];
  }
  return text;
}

std::string CipherTextToBytes(const std::string& text) {
  std::string bytes;
  bytes.reserve((text.size() / 4) * 3 + 2);
  for (size_t i = 0; i < text.size(); i += 4) {
    const size_t count = std::min<size_t>(4, text.size() - i);
    uint32_t v = 0;
    for (size_t j = 0; j < count; ++j) v |= uint32_t{kAlphabetValues[static_cast<unsigned char>(text[i + j])]} << (6 * j);
    // 4 characters give 3 bytes, 3 give 2, 2 give 1, a single one nothing.
    for (size_t j = 0; j + 1 < count; ++j) bytes += static_cast<char>((v >> (8 * j)) & 0xFF);
  }
  return bytes;
}

std::string EncodeText(const std::string& plain, uint16_t key, uint16_t m, uint16_t a) {
  std::string enciphered;
  enciphered.reserve(plain.size());
  uint16_t k = key;
  for (const char ch : plain) {
    // With the state 0x1234, "A" (0x41) is XORed with 0x12 and becomes 0x53.
    const auto c = static_cast<uint8_t>(static_cast<uint8_t>(ch) ^ (k >> 8));
    enciphered += static_cast<char>(c);
    k = NextKey(c, k, m, a);
  }
  return BytesToCipherText(enciphered);
}

std::string DecodeText(const std::string& text, uint16_t key, uint16_t m, uint16_t a) {
  std::string plain = CipherTextToBytes(text);
  uint16_t k = key;
  for (char& ch : plain) {
    // The enciphered byte is saved before ch is overwritten, because NextKey needs it and not the
    // plain one.
    const auto c = static_cast<uint8_t>(ch);
    ch = static_cast<char>(c ^ (k >> 8));
    k = NextKey(c, k, m, a);
  }
  return plain;
}

std::string EncodeText(const std::string& plain, uint16_t key) {
  return EncodeText(plain, key, Config().CipherM, Config().CipherA);
}

std::string DecodeText(const std::string& text, uint16_t key) {
  return DecodeText(text, key, Config().CipherM, Config().CipherA);
}

}  // namespace vellory
