/*
 * Checks the conversion between Qt strings and Windows-1251 bytes in both directions. Known pairs
 * fix the table at chosen points, and round trips then cover the ASCII half and the defined upper
 * bytes. The remaining tests set the rule for what cannot be converted: one question mark for each
 * such character or byte, with the text around it intact.
 */
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "platform/core/codepage.h"

using namespace vellory::platform;

namespace {

// Takes unsigned char so that values above 0x7F can be listed without a narrowing error where char
// is signed. The iterator pair keeps zero bytes too.
std::string Bytes(std::initializer_list<unsigned char> values) { return std::string(values.begin(), values.end()); }

struct Pair {
  const char* utf8;
  std::string cp1251;
};

}  // namespace

TEST(Cp1251, ConvertsBothWays) {
  const Pair pairs[] = {
      {"Привет", Bytes({0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2})},
      {"АЯаяЁё", Bytes({0xC0, 0xDF, 0xE0, 0xFF, 0xA8, 0xB8})},
      {"№ 5", Bytes({0xB9, ' ', '5'})},
      {"«Велри» — €", Bytes({0xAB, 0xC2, 0xE5, 0xEB, 0xF0, 0xE8, 0xBB, ' ', 0x97, ' ', 0x88})},
      {"Ўў Єє Її Ґґ", Bytes({0xA1, 0xA2, ' ', 0xAA, 0xBA, ' ', 0xAF, 0xBF, ' ', 0xA5, 0xB4})},
      {"Score: 1000, x=y\r\n", "Score: 1000, x=y\r\n"},
  };
  // Each direction is compared with the written-out value, not with the other's result, so
  // matching mistakes in both cannot cancel out.
  for (const Pair& p : pairs) {
    const QString text = QString::fromUtf8(p.utf8);
    EXPECT_EQ(ToCp1251(text), p.cp1251) << p.utf8;
    EXPECT_EQ(FromCp1251(p.cp1251), text) << p.utf8;
  }
}

TEST(Cp1251, EveryAsciiByteIsUnchanged) {
  std::string all;
  for (int c = 0; c < 0x80; ++c) all.push_back(static_cast<char>(c));
  const QString text = FromCp1251(all);
  ASSERT_EQ(text.size(), 128);
  for (int c = 0; c < 0x80; ++c) EXPECT_EQ(text[c].unicode(), c);
  EXPECT_EQ(ToCp1251(text), all);  // the NUL byte included
}

TEST(Cp1251, EveryDefinedByteRoundTrips) {
  for (int c = 0x80; c <= 0xFF; ++c) {
    if (c == 0x98) continue;  // the one byte the code page leaves undefined
    const std::string byte(1, static_cast<char>(c));
    const QString text = FromCp1251(byte);
    ASSERT_EQ(text.size(), 1) << c;
    // An upper byte must not decode to an ASCII character. The round trip after it would also fail
    // if two bytes shared one character.
    EXPECT_GE(text[0].unicode(), 0x80) << c;
    EXPECT_EQ(ToCp1251(text), byte) << c;
  }
}

TEST(Cp1251, CharactersWithoutAFormBecomeQuestionMarks) {
  struct Case {
    const char* utf8;
    const char* cp1251;
  };
  const Case cases[] = {
      {"日本", "??"},
      {"a😀b", "a?b"},      // outside the basic plane: one character, one '?'
      {"Ωmega ß", "?mega ?"},
      {"ok 中 ok", "ok ? ok"},
      {"a\u0098b", "a?b"},  // the code of the undefined byte is no character of a file
  };
  for (const Case& c : cases) EXPECT_EQ(ToCp1251(QString::fromUtf8(c.utf8)), c.cp1251) << c.utf8;

  // A lone surrogate is not a character at all.
  QString broken = QStringLiteral("x");
  // A high surrogate with no low one after it. The 'y' that follows must survive, so the converter
  // may not swallow it as the second half of a pair.
  broken.append(QChar(0xD800));
  broken.append(QLatin1Char('y'));
  EXPECT_EQ(ToCp1251(broken), "x?y");
}

TEST(Cp1251, UndefinedByteBecomesQuestionMark) {
  EXPECT_EQ(FromCp1251(Bytes({'a', 0x98, 0xC0})), QString::fromUtf8("a?А"));
}

TEST(Cp1251, EmptyStaysEmpty) {
  EXPECT_EQ(ToCp1251(QString()), "");
  EXPECT_EQ(ToCp1251(QStringLiteral("")), "");
  EXPECT_TRUE(FromCp1251("").isEmpty());
}

TEST(Cp1251, LongTextConvertsWhole) {
  // Longer than any internal buffer, with a character that has no form in the middle.
  QString text;
  for (int i = 0; i < 5000; ++i) text += QString::fromUtf8(i == 2500 ? "中" : "ёЖz");
  const std::string bytes = ToCp1251(text);
  // 4999 pieces give three bytes each and the odd one gives a single '?', 14998 in all. 2500
  // pieces stand before it, so it sits at offset 7500.
  ASSERT_EQ(bytes.size(), 4999u * 3 + 1);
  EXPECT_EQ(bytes.substr(0, 3), Bytes({0xB8, 0xC6, 'z'}));
  EXPECT_EQ(bytes[2500 * 3], '?');
  // The '?' cannot turn back into the lost character, so the expected text has to carry the
  // replacement as well.
  QString back = text;
  back.replace(QString::fromUtf8("中"), QStringLiteral("?"));
  EXPECT_EQ(FromCp1251(bytes), back);
}
