// The stored-text cipher: a keystream stage over the bytes, then a
// text stage that writes them with the Base64 alphabet (little-endian groups,
// no padding). Pure, total functions: every input gives an output.
#pragma once

#include <cstdint>
#include <string>

namespace vellory {

// Enciphers a single-byte text (meant for up to 65,535 bytes; longer texts
// are processed the same way) with key, using the multiplier and addend of
// Config() (CipherM, CipherA).
std::string EncodeText(const std::string& plain, uint16_t key);
// Deciphers a text of EncodeText with key, using Config()'s constants.
// DecodeText(EncodeText(p, k), k) == p for every p and k.
std::string DecodeText(const std::string& text, uint16_t key);

// The same with the keystream constants given explicitly.
std::string EncodeText(const std::string& plain, uint16_t key, uint16_t m, uint16_t a);
std::string DecodeText(const std::string& text, uint16_t key, uint16_t m, uint16_t a);

// The text stage alone. Each group of up to three bytes c1 c2 c3 forms
// v = c1 + 256 c2 + 65536 c3, written as the alphabet characters of its 6-bit
// digits from the lowest: 4 for three bytes, 3 for two, 2 for one
// ("abc" -> "hJ2Y").
std::string BytesToCipherText(const std::string& bytes);
// Its reverse. A character outside the alphabet counts 0; a last group of a
// single character gives nothing.
std::string CipherTextToBytes(const std::string& text);

}  // namespace vellory
