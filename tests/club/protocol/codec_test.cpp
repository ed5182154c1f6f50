// The wire forms: scanners, values, the input filter and both body encodings.
#include <gtest/gtest.h>

#include "club/protocol/codec.h"

using namespace vellory::club;

TEST(Scanners, LastDollarNumber) {
  struct Case {
    const char* answer;
    std::optional<uint32_t> number;
  };
  const Case cases[] = {{"place$12$", 12},      {"$12", 1},          {"$12$34$", 34}, {"$ab$7$", 7},
                        {"$7$ab$", std::nullopt}, {"$", std::nullopt}, {"12", std::nullopt},
                        {"$99999999999$", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(LastDollarNumber(c.answer), c.number) << c.answer;
}

TEST(Scanners, FirstDollarRecordAndMarkers) {
  EXPECT_EQ(FirstDollarRecord("x$Moscow 1-001$", '$'), "Moscow 1-001");
  EXPECT_EQ(FirstDollarRecord("$abc", '$'), "ab");
  EXPECT_EQ(FirstDollarRecord("$$", '$'), "");
  EXPECT_EQ(FirstDollarRecord("abc$", '$'), std::nullopt);
  EXPECT_TRUE(AnswerHas("token", "ok"));
  EXPECT_FALSE(AnswerHas("OK", "ok"));
  EXPECT_FALSE(AnswerHas("o", "ok"));
  // The refusal is not looked for inside the record.
  EXPECT_FALSE(AnswerRefuses("$Sosnovy_Bor Lebanon 1-001 M x 14.12.2019 xxx xxx xxx 0 0 0$"));
  EXPECT_TRUE(AnswerRefuses("no"));
  EXPECT_TRUE(AnswerRefuses("no$x$"));
  EXPECT_FALSE(AnswerRefuses("n$x$o"));
}

TEST(Scanners, SplitFieldsAndRows) {
  EXPECT_EQ(SplitFields("Moscow 1-001 Russia", ' '), (std::vector<std::string>{"Moscow", "1-001", "Russia"}));
  EXPECT_EQ(SplitFields("a  b", ' '), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(SplitFields(" a", ' '), (std::vector<std::string>{"", "a"}));
  std::string twelve;
  for (int i = 1; i <= 12; ++i) twelve += "$" + std::to_string(i) + " x*";
  const auto rows = DollarRows(twelve);
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[9], "10 x");
}

TEST(Values, FormatAndParseReals) {
  EXPECT_EQ(FormatReal(0.000001), "0");
  EXPECT_EQ(FormatReal(-2.25), "-2.25");
  EXPECT_EQ(FormatReal(1500), "1500");
  EXPECT_EQ(FormatReal(1234.5678), "1234.5678");
  EXPECT_EQ(FormatReal(12.5), "12.5");
  EXPECT_EQ(FormatReal(0.00005), "0.00005");
  EXPECT_EQ(ParseReal("12,5", 0), 12.5);
  EXPECT_EQ(ParseReal("12.5", 0), 12.5);
  EXPECT_EQ(ParseReal("", 7), 7);
  EXPECT_EQ(ParseReal("1x2x3", 0), std::nullopt);
  EXPECT_EQ(ParseInt("-5"), -5);
  EXPECT_EQ(ParseInt("#"), std::nullopt);
  EXPECT_EQ(ParseInt(""), std::nullopt);
}

TEST(InputFilter, CheckInput) {
  const std::string ivan = Utf8ToCp1251("Иван");
  EXPECT_EQ(CheckInput("Ab", InputMode::Nick), InputCheck::Accepted);
  EXPECT_EQ(CheckInput(ivan, InputMode::Nick), InputCheck::Cyrillic);
  EXPECT_EQ(CheckInput("A", InputMode::Nick), InputCheck::Rejected);
  EXPECT_EQ(CheckInput("A", InputMode::City), InputCheck::Rejected);
  EXPECT_EQ(CheckInput("A", InputMode::Character), InputCheck::Accepted);
  EXPECT_EQ(CheckInput("John Smith", InputMode::Nick), InputCheck::Rejected);
  EXPECT_EQ(CheckInput("abcdefghijklm", InputMode::Nick), InputCheck::Rejected);
  EXPECT_EQ(CheckInput("abcdefghijklm", InputMode::City), InputCheck::Accepted);
  EXPECT_EQ(CheckInput(Utf8ToCp1251("Ива n"), InputMode::Nick), InputCheck::Rejected);
}

TEST(Bodies, BothEncodingsAndTheServersReading) {
  EXPECT_EQ(EncodeTextBody({{"gid", "1"}, {"nick", "Ann"}, {"city", "Oslo"}, {"country", "1-035"}, {"score", "2450"},
                            {"R7", "W"}, {"R8", "2.2"}, {"R9", "#"}, {"R10", "#"}}) +
                "*",
            "gid=1&nick=Ann&city=Oslo&country=1-035&score=2450&R7=W&R8=2.2&R9=%23&R10=%23*");
  EXPECT_EQ(EncodeTextBody({{"nick", "Tom&Jerry"}}), "nick=Tom%26Jerry");
  const std::string anna = Utf8ToCp1251("Анна");
  EXPECT_EQ(EncodeTextBody({{"nick", anna}}), "nick=%C0%ED%ED%E0");
  EXPECT_EQ(EncodeFieldList({"nick=" + anna, "label0=0", "a b"}), "nick=%D0%90%D0%BD%D0%BD%D0%B0&label0=0&a+b");
  const Fields back = DecodeForm("nick=Tom%26Jerry&pw=a+b&label0=0&bad=%G1&lone");
  ASSERT_EQ(back.size(), 5u);
  EXPECT_EQ(back[0], (Field{"nick", "Tom&Jerry"}));
  EXPECT_EQ(back[1], (Field{"pw", "a b"}));
  EXPECT_EQ(back[3], (Field{"bad", "%G1"}));
  EXPECT_EQ(back[4], (Field{"lone", ""}));
  EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(anna)), anna);
}
