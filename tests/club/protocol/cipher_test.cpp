/*
 * Checks a text cipher that works in two stages: bytes are enciphered with a running 16-bit key,
 * then written four characters for every three bytes. The CipherTextStage tests exercise the
 * second stage alone. The CipherTest ones go through EncodeText and DecodeText, which take their
 * multiplier and addend from the shared configuration unless these are passed in, so the fixture
 * saves that configuration before each test and puts it back afterwards. Fixed vectors pin the
 * exact output, and round trips show that both directions agree.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "club/protocol/appconfig.h"
#include "club/protocol/cipher.h"

using namespace vellory;

namespace {

bool IsAlphabetText(const std::string& s) {
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'))
      return false;
  return true;
}

// A rest of one byte takes two characters and a rest of two takes three. For 7 bytes: 7 / 3 * 4 =
// 8, plus 1 + 1, gives 10.
size_t ExpectedLength(size_t bytes) { return bytes / 3 * 4 + (bytes % 3 == 0 ? 0 : bytes % 3 + 1); }

std::string RandomBytes(std::mt19937& rng, size_t length) {
  // Drawn as int because the standard does not allow a character type here; the cast below then
  // yields any byte value, null included.
  std::uniform_int_distribution<int> byte(0, 255);
  std::string s(length, '\0');
  for (char& c : s) c = static_cast<char>(byte(rng));
  return s;
}

// Restores the configuration a test changes.
class CipherTest : public ::testing::Test {
 protected:
  // saved_ is a copy, so writes through MutableConfig() do not touch it. TearDown also runs after
  // a failed ASSERT, which keeps a changed constant out of the next test.
  void SetUp() override { saved_ = Config(); }
  void TearDown() override { MutableConfig() = saved_; }
  AppConfig saved_;
};

}  // namespace

TEST(CipherTextStage, LittleEndianGroupsWithoutPadding) {
  // The first byte is the low end of the group: "abc" is 0x636261, whose lowest six bits are 33,
  // 'h', and the next six 9, 'J'.
  EXPECT_EQ(BytesToCipherText("abc"), "hJ2Y");
  EXPECT_EQ(BytesToCipherText("ab"), "hJG");
  EXPECT_EQ(BytesToCipherText("a"), "hB");
  EXPECT_EQ(BytesToCipherText(""), "");
  EXPECT_EQ(BytesToCipherText("abcabc"), "hJ2YhJ2Y");
  EXPECT_EQ(BytesToCipherText(std::string("\0\0\0", 3)), "AAAA");
  EXPECT_EQ(BytesToCipherText("\xFF\xFF\xFF"), "////");
  EXPECT_EQ(CipherTextToBytes("hJ2Y"), "abc");
  EXPECT_EQ(CipherTextToBytes("hJG"), "ab");
  EXPECT_EQ(CipherTextToBytes("hB"), "a");
  EXPECT_EQ(CipherTextToBytes(""), "");
}

TEST(CipherTextStage, EveryByteValueRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // Prefixes of 0 to 256 bytes pass through all three remainders modulo 3, so full and partial
  // last groups are both covered.
  for (size_t n = 0; n <= all.size(); ++n) {
    const std::string text = BytesToCipherText(all.substr(0, n));
    EXPECT_EQ(text.size(), ExpectedLength(n));
    EXPECT_TRUE(IsAlphabetText(text));
    EXPECT_EQ(CipherTextToBytes(text), all.substr(0, n));
  }
}

TEST(CipherTextStage, StrayCharacterCountsZero) {
  EXPECT_EQ(CipherTextToBytes("h*2Y"), CipherTextToBytes("hA2Y"));
  EXPECT_EQ(CipherTextToBytes("h=2Y"), CipherTextToBytes("hA2Y"));
  // The literal is split so that "\0" and "2" are not read as one octal escape, and the length is
  // given because the text contains a null.
  EXPECT_EQ(CipherTextToBytes(std::string("h\0" "2Y", 4)), CipherTextToBytes("hA2Y"));
  EXPECT_EQ(CipherTextToBytes("h\xC3\xA9Y").size(), 3u);
  EXPECT_EQ(CipherTextToBytes("****"), std::string(3, '\0'));
}

// One character carries six bits, too few for a byte, so nothing can be made of it.
TEST(CipherTextStage, TrailingSingleCharacterIsIgnored) {
  EXPECT_EQ(CipherTextToBytes("hJ2Yx"), "abc");
  EXPECT_EQ(CipherTextToBytes("Q"), "");
  EXPECT_EQ(CipherTextToBytes("hJ2YhJ2Y/"), "abcabc");
}

TEST_F(CipherTest, EmptyTextBothWays) {
  EXPECT_EQ(EncodeText("", 1234), "");
  EXPECT_EQ(DecodeText("", 1234), "");
  EXPECT_EQ(EncodeText("", 0, 3, 5), "");
}

TEST_F(CipherTest, LengthOfTheEncipheredText) {
  EXPECT_EQ(EncodeText("1234567", Config().ClubKey).size(), 10u);
  for (size_t n = 0; n < 40; ++n) EXPECT_EQ(EncodeText(std::string(n, 'x'), 77).size(), ExpectedLength(n)) << n;
}

// Worked by hand: k = 0x1234; c1 = 'A' ^ 0x12 = 0x53; k = (0x53 + 0x1234) * 3 + 5 = 0x379A;
// c2 = 'B' ^ 0x37 = 0x75; v = 0x7553 gives 19 'T', 21 'V', 7 'H'.
TEST_F(CipherTest, KnownVectorWithExplicitConstants) {
  EXPECT_EQ(EncodeText("AB", 0x1234, 3, 5), "TVH");
  EXPECT_EQ(DecodeText("TVH", 0x1234, 3, 5), "AB");
  // Every sum and product wraps modulo 65,536 (values from a reference
  // implementation written separately).
  EXPECT_EQ(EncodeText("Vellory!", 0xFFFF, 0xFFFF, 0xFFFF), "pqJbTCZjG6N");
  EXPECT_EQ(EncodeText("Vellory!", 29417, 40503, 13849), "kYJZij0HnBM");
  EXPECT_EQ(EncodeText(std::string("\0\xFF\x80\x01", 4), 51283, 40503, 13849), "IvOZ+D");
  EXPECT_EQ(DecodeText("IvOZ+D", 51283, 40503, 13849), std::string("\0\xFF\x80\x01", 4));
}

TEST_F(CipherTest, ConstantsComeFromTheConfiguration) {
  const std::string plain = "http://127.0.0.1:8080/club/";
  const std::string before = EncodeText(plain, 4321);
  EXPECT_EQ(before, EncodeText(plain, 4321, Config().CipherM, Config().CipherA));

  MutableConfig().CipherM = static_cast<uint16_t>(Config().CipherM + 2);
  const std::string otherM = EncodeText(plain, 4321);
  EXPECT_NE(otherM, before);
  EXPECT_EQ(DecodeText(otherM, 4321), plain);
  // Text enciphered under the old multiplier no longer deciphers: whoever changes the constants
  // loses access to texts written before.
  EXPECT_NE(DecodeText(before, 4321), plain);

  // Puts the multiplier back first, so that the next difference comes from the addend alone.
  MutableConfig() = saved_;
  MutableConfig().CipherA = static_cast<uint16_t>(Config().CipherA + 1);
  const std::string otherA = EncodeText(plain, 4321);
  EXPECT_NE(otherA, before);
  EXPECT_EQ(DecodeText(otherA, 4321), plain);

  MutableConfig() = saved_;
  EXPECT_EQ(EncodeText(plain, 4321), before);
}

TEST_F(CipherTest, RoundTripOverRandomTextsAndKeys) {
  // The fixed seed repeats the same texts and keys on each run with the same standard library, so
  // a failure can be reproduced.
  std::mt19937 rng(20200509);
  std::uniform_int_distribution<int> length(0, 300);
  std::uniform_int_distribution<int> u16(0, 0xFFFF);
  for (int i = 0; i < 2000; ++i) {
    const std::string plain = RandomBytes(rng, static_cast<size_t>(length(rng)));
    const auto key = static_cast<uint16_t>(u16(rng));
    const std::string text = EncodeText(plain, key);
    ASSERT_TRUE(IsAlphabetText(text));
    ASSERT_EQ(text.size(), ExpectedLength(plain.size()));
    ASSERT_EQ(DecodeText(text, key), plain) << "key " << key;
    // And with constants other than the configured ones.
    const auto m = static_cast<uint16_t>(u16(rng));
    const auto a = static_cast<uint16_t>(u16(rng));
    ASSERT_EQ(DecodeText(EncodeText(plain, key, m, a), key, m, a), plain) << key << " " << m << " " << a;
  }
}

TEST_F(CipherTest, RoundTripOfEveryByteValueAndExtremeKeys) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (uint16_t key : {uint16_t{0}, uint16_t{1}, uint16_t{0x00FF}, uint16_t{0x8000}, uint16_t{0xFFFF},
                       Config().ClubKey, Config().SettingsKey}) {
    EXPECT_EQ(DecodeText(EncodeText(all, key), key), all) << key;
    // With both constants zero the running key becomes 0 after the first byte, and the bytes after
    // it pass through unchanged.
    EXPECT_EQ(DecodeText(EncodeText(all, key, 0, 0), key, 0, 0), all) << key;
    EXPECT_EQ(DecodeText(EncodeText(all, key, 0xFFFF, 0xFFFF), key, 0xFFFF, 0xFFFF), all) << key;
  }
}

TEST_F(CipherTest, RoundTripOfTheLongestText) {
  std::mt19937 rng(65535);
  const std::string plain = RandomBytes(rng, 65535);
  const std::string text = EncodeText(plain, Config().ClubKey);
  EXPECT_EQ(text.size(), 87380u);
  EXPECT_TRUE(IsAlphabetText(text));
  EXPECT_EQ(DecodeText(text, Config().ClubKey), plain);
}

TEST_F(CipherTest, StrayAndTrailingCharactersStillDecipher) {
  const std::string plain = "secret";  // 6 bytes: 8 characters, two full groups
  const std::string text = EncodeText(plain, 999);
  ASSERT_EQ(text.size(), 8u);
  EXPECT_EQ(DecodeText(text + "Z", 999), plain);

  std::string stray = text;
  // Index 5 lies in the second group of four, which carries bytes 3 to 5. The first three bytes
  // must therefore survive, and the rest must match what 'A', the zero character, gives.
  stray[5] = '#';
  std::string zero = text;
  zero[5] = 'A';
  const std::string decoded = DecodeText(stray, 999);
  EXPECT_EQ(decoded.size(), plain.size());
  EXPECT_EQ(decoded, DecodeText(zero, 999));
  EXPECT_EQ(decoded.substr(0, 3), plain.substr(0, 3));
}

TEST_F(CipherTest, WrongKeyGivesOtherBytesWithoutError) {
  const std::string plain = "The member's stored password 1234";
  const std::string text = EncodeText(plain, 0x5A5A);
  // 0x5A5B shares its high byte with the right key, and the first byte is combined with the high
  // byte only. It still deciphers correctly, so the whole text is compared.
  for (uint16_t wrong : {uint16_t{0x5A5B}, uint16_t{0x5B5A}, uint16_t{0}, uint16_t{0xFFFF}}) {
    const std::string decoded = DecodeText(text, wrong);
    EXPECT_EQ(decoded.size(), plain.size());
    EXPECT_NE(decoded, plain) << wrong;
  }
}

TEST_F(CipherTest, AnyTextDeciphers) {
  std::mt19937 rng(7);
  for (int i = 0; i < 500; ++i) {
    const std::string junk = RandomBytes(rng, static_cast<size_t>(i % 23));
    const std::string decoded = DecodeText(junk, static_cast<uint16_t>(i));
    // A rest of 2 or 3 characters gives 1 or 2 bytes and a rest of 1 gives none: 22 characters
    // make 5 * 3 + 1 = 16 bytes.
    EXPECT_EQ(decoded.size(), junk.size() / 4 * 3 + (junk.size() % 4 == 0 ? 0 : junk.size() % 4 - 1));
  }
}
