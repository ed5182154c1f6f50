// The wire forms: scanners, values, the input filter and both body encodings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "club/protocol/codec.h"

using namespace vellory::club;

namespace {

using Lines = std::vector<std::string>;

// The literals here are UTF-8, while the input filter and the body encoders take code page 1251,
// one byte per character.
std::string Cp(const char* utf8) { return Utf8ToCp1251(utf8); }

// Starts with the null byte, so the result has to stay a std::string; passed on as a C string it
// would be empty.
std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

}  // namespace

// ---- Answer scanners ----

TEST(Scanners, AnswerHas) {
  struct Case {
    const char* answer;
    const char* marker;
    bool has;
  };
  // The marker is a plain substring: it matches at any position and inside any word, but its two
  // characters must be adjacent and in the same case.
  const Case cases[] = {
      {"token", "ok", true},
      {"OK", "ok", false},  // case matters
      {"oK", "ok", false},
      {"ok", "ok", true},  // the whole answer is the pair
      {"okxx", "ok", true},
      {"xxok", "ok", true},  // the last two characters
      {"o", "ok", false},    // one character
      {"", "ok", false},
      {"o k", "ok", false},
      {"ko", "ok", false},
      {"$Moscow Lebanon 1-001$", "no", true},  // inside a field value too
      {"Sosnovy_Bor", "no", true},
      {"nick is taken", "is", true},
      {"ok, this nick is taken", "ok", true},
  };
  for (const Case& c : cases) EXPECT_EQ(AnswerHas(c.answer, c.marker), c.has) << c.answer << " / " << c.marker;
}

TEST(Scanners, AnswerRefusesLeavesTheFirstRecordOut) {
  struct Case {
    const char* answer;
    bool refuses;
  };
  // The first "$" record is cut out before "no" is searched, because a member's data may contain
  // the pair by chance, as "Sosnovy_Bor" and "snow" do. The text before and after the record is
  // searched separately, so an "n" and an "o" on either side of it do not join into a refusal.
  const Case cases[] = {
      {"no", true},
      {"no such member", true},
      {"no$x$", true},                                                           // before the record
      {"$x$no", true},                                                           // after the record
      {"$rec$ no $more$", true},                                                 // the second record is searched
      {"$$no", true},                                                            // empty record, then the refusal
      {"no$", true},                                                             // a final "$" starts no record
      {"n$x$o", false},                                                          // both sides apart
      {"$Sosnovy_Bor Lebanon 1-001 M x 14.12.2019 xxx xxx xxx 0 0 0$", false},  // inside the record
      {"$Ann~Lee~Likes snow~~~~~~~~~~~$", false},
      {"$no$", false},
      {"$no", false},  // the record runs to the character before the last
      {"$Sosnovy_Bor", false},
      {"welcome", false},
      {"", false},
      {"n", false},
      {"$", false},
  };
  for (const Case& c : cases) EXPECT_EQ(AnswerRefuses(c.answer), c.refuses) << c.answer;
}

TEST(Scanners, LastDollarNumber) {
  struct Case {
    const char* answer;
    std::optional<uint32_t> number;
  };
  // The scan takes the last "$" that is not the final character, then reads digits up to the final
  // character. In "$12$34$" that "$" stands before 34; in "$5$$" nothing is left between it and
  // the end, so there is no number. A number of 0 is a result and differs from nullopt.
  const Case cases[] = {
      {"place$12$", 12},
      {"$12", 1},  // the final character is never part of the number
      {"$12$34$", 34},
      {"$ab$7$", 7},
      {"$7$ab$", std::nullopt},  // the earlier "$7" is not tried
      {"$", std::nullopt},
      {"12", std::nullopt},
      {"", std::nullopt},
      {"$$", std::nullopt},
      {"$7$", 7},
      {"error", std::nullopt},
      {"$0$", 0},
      {"$007$", 7},
      {"$12a$", 12},  // digits up to the first other character
      {"x$5", std::nullopt},
      {"$5$$", std::nullopt},  // the "$" before the final one is the last usable
      {"$-5$", std::nullopt},
      {"$ 12$", std::nullopt},
      {"$4294967295$", 4294967295u},
      {"$4294967296$", std::nullopt},  // overflow
      {"$99999999999$", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(LastDollarNumber(c.answer), c.number) << c.answer;
}

TEST(Scanners, FirstDollarRecord) {
  struct Case {
    const char* answer;
    char endMark;
    std::optional<std::string> record;
  };
  // A record starts after the first "$" and ends at the first end mark behind it, so the "*" in
  // "*$a" does not count. When no end mark follows, the last character is dropped: "$12 3" read
  // with '*' gives "12 ". An empty record is still a record, whereas nullopt means that no usable
  // "$" was found.
  const Case cases[] = {
      {"x$Moscow 1-001$", '$', "Moscow 1-001"},
      {"$abc", '$', "ab"},  // without an end mark: up to the character before the last
      {"$$", '$', ""},
      {"abc$", '$', std::nullopt},
      {"", '$', std::nullopt},
      {"$", '$', std::nullopt},
      {"a", '$', std::nullopt},
      {"$a", '$', ""},
      {"$$$", '$', ""},
      {"$a$b$", '$', "a"},
      {"$250$", '$', "250"},
      {"$12 3 7 Anna 40 5*", '*', "12 3 7 Anna 40 5"},
      {"$12 3", '*', "12 "},
      {"$a*b*", '*', "a"},
      {"$*", '*', ""},
      {"*$a", '*', ""},
      {"$ab$cd*", '*', "ab$cd"},  // a "$" is text inside a "*" record
      {"$a$", '*', "a"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FirstDollarRecord(c.answer, c.endMark), c.record) << c.answer << " / " << c.endMark;
}

TEST(Scanners, DollarRows) {
  std::string twelve;
  // Twelve rows go in and ten are expected, which pins the limit on how many rows one answer
  // yields; the rest are dropped silently.
  for (int i = 1; i <= 12; ++i) twelve += "$" + std::to_string(i) + " x*";
  Lines firstTen;
  for (int i = 1; i <= 10; ++i) firstTen.push_back(std::to_string(i) + " x");
  struct Case {
    std::string answer;
    Lines rows;
  };
  // Rows follow the same rule as FirstDollarRecord with '*' as the end mark. The search for the
  // next row resumes right after the "$" of the current one, not after its "*", so a stray "$"
  // inside a row adds a shorter row made of its tail.
  const Case cases[] = {
      {"", {}},
      {"$", {}},
      {"*", {}},
      {"$1 x*", {"1 x"}},
      {twelve, firstTen},
      {"$1 17 2450 Ann 1-035 Oslo W 2.2 # #*$2 9 2100 Bob 1-001 Moscow M 2.2 # #*",
       {"1 17 2450 Ann 1-035 Oslo W 2.2 # #", "2 9 2100 Bob 1-001 Moscow M 2.2 # #"}},
      {"$a*$", {"a"}},            // a final "$" starts no row
      {"$a$b*", {"a$b", "b"}},    // every "$" starts a row, the next scan after that row's "$"
      {"$a", {""}},               // up to the character before the last
      {"x*$a*$b", {"a", ""}},
      {"$$", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(DollarRows(c.answer), c.rows) << c.answer;
}

TEST(Scanners, SplitFields) {
  struct Case {
    const char* record;
    char separator;
    Lines fields;
  };
  // The number of fields is the number of separators plus one: "Ann~Lee~~" has three and gives
  // four fields. Empty fields are kept, so later fields hold their positions, and an empty record
  // gives one empty field rather than none.
  const Case cases[] = {
      {"Moscow 1-001 Russia", ' ', {"Moscow", "1-001", "Russia"}},
      {"a  b", ' ', {"a", "", "b"}},
      {" a", ' ', {"", "a"}},
      {"a ", ' ', {"a", ""}},
      {"", ' ', {""}},
      {" ", ' ', {"", ""}},
      {"a", ' ', {"a"}},
      {"Ann~Lee~~", '~', {"Ann", "Lee", "", ""}},
      {"Likes chess~x", '~', {"Likes chess", "x"}},  // blanks stay inside "~" fields
  };
  for (const Case& c : cases) EXPECT_EQ(SplitFields(c.record, c.separator), c.fields) << c.record;
}

// ---- Values ----

TEST(Values, FormatReal) {
  struct Case {
    double x;
    const char* text;
  };
  // Values are written with up to 15 significant digits and without trailing zeros, so 0.1 + 0.2
  // comes out as "0.3". Anything nearer to zero than 0.00001 becomes "0" without a sign. The
  // exponent form starts when the integer part, after rounding, needs more than 15 digits:
  // 999999999999999 stays plain, while 999999999999999.5 rounds up to "1E+15".
  const Case cases[] = {
      {0.000001, "0"},
      {-2.25, "-2.25"},
      {1500, "1500"},
      {1234.5678, "1234.5678"},
      {12.5, "12.5"},
      {0.00005, "0.00005"},
      {0, "0"},
      {-0.0, "0"},
      {0.00001, "0.00001"},
      {-0.00001, "-0.00001"},
      {0.0000099999, "0"},
      {-0.000009, "0"},
      {885, "885"},
      {1104.5, "1104.5"},
      {1250.75, "1250.75"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {0.000015, "0.000015"},
      {123456789.123456789, "123456789.123457"},
      {123456789012345.6, "123456789012346"},
      {999999999999999, "999999999999999"},
      {9.9999999999999982, "10"},
      {1e15, "1E+15"},  // an integer part of 16 digits
      {123456789012345678.0, "1.23456789012346E+17"},
      {999999999999999.5, "1E+15"},  // rounding carries into a 16th digit
      {-999999999999999.5, "-1E+15"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatReal(c.x), c.text) << c.text;
}

// A text, the second argument of the parse and what it gives.
template <typename Arg, typename Value>
struct ParseCase {
  const char* text;
  // Its meaning depends on the parser under test: the default value for ParseReal, the permission
  // for a minus sign for ParseInt.
  Arg arg;
  // nullopt means that the text is refused, which is distinct from a parsed 0.
  std::optional<Value> value;
};

TEST(Values, ParseReal) {
  using Case = ParseCase<double, double>;  // the argument is the default
  // The default serves the empty text alone; a text of blanks is refused. Outer blanks are
  // dropped, then the first character that is neither a digit nor a leading minus is taken as the
  // decimal point, whatever it is: "1e5" reads as 1.5 and "+5" as 0.5. A second such character
  // makes the text invalid, and a blank between digits is not accepted as a point.
  const Case cases[] = {
      {"12,5", 0, 12.5},
      {"12.5", 0, 12.5},
      {"", 7, 7},
      {"1x2x3", 0, std::nullopt},  // only the first "x" becomes the point
      {"1.2.3", 0, std::nullopt},
      {"1,2,3", 0, std::nullopt},
      {"-2.25", 0, -2.25},
      {"-2,25", 0, -2.25},
      {" 12,5 ", 0, 12.5},
      {"0", 5, 0},
      {"-0", 5, 0},
      {"1104.5", 0, 1104.5},
      {"1e5", 0, 1.5},  // the "e" is the point, not an exponent
      {"+5", 0, 0.5},   // so is a "+"
      {",5", 0, 0.5},
      {"5,", 0, 5},
      {"12\xFE" "5", 0, 12.5},  // any single-byte character serves
      {"0.333333333333333", 0, 0.333333333333333},
      {"-", 0, std::nullopt},
      {".", 0, std::nullopt},
      {"   ", 0, std::nullopt},
      {"abc", 0, std::nullopt},
      {"#", 0, std::nullopt},
      {"1 2", 0, std::nullopt},
      {"--1", 0, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseReal(c.text, c.arg), c.value) << c.text;
  // This is 1e400, beyond the roughly 1.8e308 that a double can hold. The result must be nullopt,
  // not infinity.
  EXPECT_EQ(ParseReal("1" + std::string(400, '0'), 0), std::nullopt);  // out of range
}

TEST(Values, ParseInt) {
  using Case = ParseCase<bool, int32_t>;  // the argument allows a sign
  // The whole text has to be digits with at most one leading minus: no plus, no blanks, nothing
  // after the number. Without permission for a sign even "-0" is refused. INT32_MIN must parse
  // although 2147483648 does not fit as a positive int32_t, so code that reads the digits into an
  // int32_t and negates them afterwards would fail here.
  const Case cases[] = {
      {"-5", true, -5},
      {"-5", false, std::nullopt},
      {"5", false, 5},
      {"250", true, 250},
      {"0", true, 0},
      {"-0", true, 0},
      {"-0", false, std::nullopt},
      {"007", true, 7},
      {"2147483647", true, 2147483647},
      {"2147483648", true, std::nullopt},
      {"-2147483648", true, INT32_MIN},
      {"-2147483649", true, std::nullopt},
      {"99999999999999999999", true, std::nullopt},
      {"#", true, std::nullopt},
      {"", true, std::nullopt},
      {"-", true, std::nullopt},
      {"+5", true, std::nullopt},
      {" 5", true, std::nullopt},
      {"5 ", true, std::nullopt},
      {"1.0", true, std::nullopt},
      {"1-", true, std::nullopt},
      {"abc", true, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text, c.arg), c.value) << c.text;
}

// A balance answer: the refusal, then the first "$" record as a signed integer.
TEST(Values, BalanceAnswers) {
  struct Case {
    const char* answer;
    std::optional<int32_t> balance;
  };
  // A missing balance arises in different ways: "no such member" is a refusal, the empty answer
  // has no record, and "$abc$" and "$$" have a record that ParseInt rejects.
  const Case cases[] = {{"$250$", 250}, {"$-5$", -5}, {"$abc$", std::nullopt}, {"no such member", std::nullopt},
                        {"", std::nullopt}, {"$$", std::nullopt}};
  for (const Case& c : cases) {
    std::optional<int32_t> balance;
    // The refusal is looked for first, in the whole answer. That suits this answer because its
    // record is a number and cannot contain "no"; an answer carrying names needs AnswerRefuses
    // instead. ParseInt is called without its second argument, and "$-5$" shows that a sign is
    // then allowed.
    if (!AnswerHas(c.answer, "no"))
      if (const auto record = FirstDollarRecord(c.answer, '$')) balance = ParseInt(*record);
    EXPECT_EQ(balance, c.balance) << c.answer;
  }
}

// ---- Input filter ----

TEST(InputFilter, CheckInput) {
  using enum InputMode;
  using enum InputCheck;
  struct Case {
    // One byte is one character in this form, so the length limits can be compared with the size
    // of the string.
    std::string text;  // code page 1251
    InputMode mode;
    InputCheck result;
  };
  // Nick takes 2 to 12 characters and City 2 to 15; Character needs at least one and passes even
  // 40. A wrong length or a forbidden sign gives Rejected even if Cyrillic letters are present, so
  // Cyrillic is reported only for text that is otherwise acceptable. A single "Ж" is thus Cyrillic
  // as a Character but Rejected as a Nick.
  const Case cases[] = {
      {"Ab", Nick, Accepted},
      {"Ab", City, Accepted},
      {Cp("Иван"), Nick, Cyrillic},
      {Cp("Анна"), City, Cyrillic},
      {"A", Nick, Rejected},  // one character
      {"A", City, Rejected},
      {"A", Character, Accepted},
      {Cp("Ж"), Character, Cyrillic},
      {Cp("Ж"), Nick, Rejected},
      {Cp("Ё"), Character, Cyrillic},
      {Cp("ё"), Character, Cyrillic},
      {Cp("Ёё"), Nick, Cyrillic},
      {"", Character, Rejected},
      {"", Nick, Rejected},
      {"", City, Rejected},
      {"John Smith", Nick, Rejected},
      {Cp("Ива n"), Nick, Rejected},
      {Cp("Аn&"), Nick, Rejected},  // a bad sign outweighs the Cyrillic
      {"a b", Character, Rejected},
      {"Ann-Marie_2.0", City, Accepted},
      {"x@y.z(1)!?,", City, Accepted},
      // Length limits count characters (code page bytes), not UTF-8 bytes.
      {std::string(12, 'a'), Nick, Accepted},
      {std::string(13, 'a'), Nick, Rejected},
      {std::string(13, 'a'), City, Accepted},
      {std::string(15, 'a'), City, Accepted},
      {std::string(16, 'a'), City, Rejected},
      {std::string(40, 'a'), Character, Accepted},
      {Cp(Repeat("Я", 12).c_str()), Nick, Cyrillic},
      {Cp(Repeat("Я", 13).c_str()), Nick, Rejected},
      {Cp(Repeat("ё", 15).c_str()), City, Cyrillic},
      {Cp(Repeat("ё", 16).c_str()), City, Rejected},
  };
  // The message turns the text back into UTF-8 to be readable in the test output, and casts the
  // mode because a scoped enum cannot be streamed.
  for (const Case& c : cases)
    EXPECT_EQ(CheckInput(c.text, c.mode), c.result) << Cp1251ToUtf8(c.text) << " mode " << static_cast<int>(c.mode);
}

// Every byte as one typed character: letters, digits and nine signs are
// accepted, the 66 Cyrillic letters (and only they) give Cyrillic.
TEST(InputFilter, EveryByteAsOneCharacter) {
  const std::string signs = "!(),-.?@_";
  int cyrillicCount = 0;
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const std::string text(1, c);
    // The letters are recognised by their UTF-8 form, independently of the filter's own byte
    // ranges. "А" to "я" run from D0 90 to D0 BF and then from D1 80 to D1 8F, which leaves out
    // neighbours such as "Є", D0 84, and "ї", D1 97.
    const std::string utf8 = Cp1251ToUtf8(text);
    const bool latinOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    // "А" to "я" are U+0410 to U+044F, then "Ё" U+0401 and "ё" U+0451.
    const bool cyrillic = utf8 == "\xD0\x81" || utf8 == "\xD1\x91" ||
                          (utf8.size() == 2 && ((utf8[0] == '\xD0' && static_cast<unsigned char>(utf8[1]) >= 0x90) ||
                                                (utf8[0] == '\xD1' && static_cast<unsigned char>(utf8[1]) <= 0x8F)));
    cyrillicCount += cyrillic;
    // The null byte ends up as Rejected too: std::string::find does not count the terminator of
    // signs as a match.
    const InputCheck expected = cyrillic                                                          ? InputCheck::Cyrillic
                                : latinOrDigit || signs.find(c) != std::string::npos ? InputCheck::Accepted
                                                                                                  : InputCheck::Rejected;
    EXPECT_EQ(CheckInput(text, InputMode::Character), expected) << "byte " << b;
  }
  // Guards the test's own letter condition: 64 letters from "А" to "я" plus "Ё" and "ё". A slip in
  // the condition would otherwise only show as a puzzling mismatch above.
  EXPECT_EQ(cyrillicCount, 66);
  // Character mode has no trouble with a length of one, so each rejection here is due to the sign
  // itself.
  for (const char* outside : {" ", "&", "=", "+", "%", "#", "$", "*", "~", "\"", "'", "/", ":", ";", "<", "[", "\\",
                              "^", "`", "{", "\t"})
    EXPECT_EQ(CheckInput(outside, InputMode::Character), InputCheck::Rejected) << outside;
  // Each of these has a byte of its own in code page 1251. Some are Cyrillic letters of other
  // alphabets, yet they count as forbidden signs and not as Cyrillic.
  for (const char* outside : {"№", "Є", "ї", "і", "Ђ", "§", "©", "«", "€"})
    EXPECT_EQ(CheckInput(Cp(outside), InputMode::Character), InputCheck::Rejected) << outside;
}

// ---- Code page 1251 ----

TEST(CodePage, BothDirections) {
  struct Case {
    const char* utf8;
    const char* cp1251;
  };
  // Each pair is checked in both directions, so only texts that convert without loss belong in
  // this table; lossy ones go into the next test.
  const Case cases[] = {
      {"", ""},
      {"abc 1-001", "abc 1-001"},
      {"Анна", "\xC0\xED\xED\xE0"},
      {"Ёё", "\xA8\xB8"},
      {"Ая", "\xC0\xFF"},
      {"€№", "\x88\xB9"},
      {"\xC2\x98", "\x98"},  // the byte without a character keeps its code
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251) << c.utf8;
    EXPECT_EQ(Cp1251ToUtf8(c.cp1251), c.utf8) << c.utf8;
  }
  const std::string all = AllBytes();
  // Coming back unchanged proves that no two bytes share a UTF-8 form, so text taken from the
  // server can be converted and sent back without loss.
  EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
}

TEST(CodePage, WhatHasNoSingleByteForm) {
  struct Case {
    std::string utf8;
    std::string cp1251;
  };
  // A well-formed character without a place in the code page becomes one "?", however many bytes
  // it has: the four-byte emoji gives a single one. Broken input gives one "?" per bad byte and
  // reading resumes at the next byte, which is why the "A" after a lone \xD0 survives.
  const Case cases[] = {
      {"日本", "??"},
      {"é", "?"},
      {"😀", "?"},
      {"\xFF", "?"},           // not UTF-8
      {"\xD0", "?"},           // cut short
      {"\xD0" "A", "?A"},      // a lead byte without its follower
      {"\x90", "?"},           // a lone follower
      {"a\xE2\x82", "a??"},  // a three-byte form cut short
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251) << c.utf8;
}

// ---- Bodies ----

TEST(Bodies, PercentEncode) {
  struct Case {
    std::string cp1251;
    bool utf8;
    const char* encoded;
  };
  // Letters, digits and "*-._" stay as they are, a blank becomes "+", and any other byte becomes
  // "%" with two upper-case hex digits. The flag converts the text to UTF-8 before escaping, so
  // "Ё" is one escape, %A8, without it and two, %D0%81, with it. ASCII text comes out the same
  // either way.
  const Case cases[] = {
      {"AZaz09*-._", false, "AZaz09*-._"},
      {"AZaz09*-._", true, "AZaz09*-._"},
      {" ", false, "+"},
      {" ", true, "+"},
      {"&=+%", false, "%26%3D%2B%25"},
      {"&=+%", true, "%26%3D%2B%25"},
      {"#~/$", false, "%23%7E%2F%24"},
      {"\n", false, "%0A"},
      {std::string(1, '\0'), false, "%00"},
      {Cp("Ё"), false, "%A8"},
      {Cp("Ё"), true, "%D0%81"},
      {Cp("ё"), false, "%B8"},
      {Cp("ё"), true, "%D1%91"},
      {Cp("я"), false, "%FF"},
      {Cp("я"), true, "%D1%8F"},
      {"\xAB", false, "%AB"},  // upper-case digits
      {"\x98", true, "%C2%98"},
      {"", false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PercentEncode(c.cp1251, c.utf8), c.encoded) << c.encoded;
}

TEST(Bodies, EncodeFieldList) {
  const std::string anna = Cp("Анна");
  struct Case {
    Lines lines;
    const char* body;
  };
  // Each line is cut at its first "=", and name and value are escaped separately, so that "="
  // stays bare while a later one becomes %3D. A line without "=" gets none added. The input is
  // code page 1251, but the body is written in UTF-8: "Анна" gives %D0%90 and so on, unlike in
  // EncodeTextBody.
  const Case cases[] = {
      {{}, ""},
      {{"gid=1"}, "gid=1"},
      {{"anyvlkon=0"}, "anyvlkon=0"},
      {{"nick=Ann", "pw=x", "label0=0"}, "nick=Ann&pw=x&label0=0"},
      {{"nick=" + anna, "label0=0", "a b"}, "nick=%D0%90%D0%BD%D0%BD%D0%B0&label0=0&a+b"},
      {{"nick=" + Cp("Ёё")}, "nick=%D0%81%D1%91"},
      {{"a=b=c"}, "a=b%3Dc"},  // cut at the first "="
      {{"=x"}, "=x"},
      {{"x="}, "x="},
      {{"a&b=c d"}, "a%26b=c+d"},
      {{"nick=Tom&Jerry"}, "nick=Tom%26Jerry"},
      {{"pw=50% +#"}, "pw=50%25+%2B%23"},
      {{"a b&c"}, "a+b%26c"},  // a line without "=" is encoded whole
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeFieldList(c.lines), c.body) << c.body;
}

TEST(Bodies, EncodeTextBody) {
  Fields reportGame{{"gid", "1"}, {"R1", "1"}, {"R2", "1"}};
  std::string reportGameBody = "gid=1&R1=1&R2=1";
  // Builds the fields and the expected body side by side; R1 and R2 are 1 and R3 to R12 are 0. The
  // comparison also pins the order, since the body must list the fields as they were given.
  for (int i = 3; i <= 12; ++i) {
    reportGame.emplace_back("R" + std::to_string(i), "0");
    reportGameBody += "&R" + std::to_string(i) + "=0";
  }
  struct Case {
    Fields fields;
    std::string body;
  };
  // The escapes carry the code page 1251 bytes, so "Анна" is %C0%ED%ED%E0. The "=" is written even
  // for an empty value, and blanks at the end of a value are kept as "+", not trimmed.
  const Case cases[] = {
      {{}, ""},
      {{{"gid", "1"}, {"nick", "Ann"}, {"city", "Oslo"}, {"country", "1-035"}, {"score", "2450"}, {"R7", "W"},
        {"R8", "2.2"}, {"R9", "#"}, {"R10", "#"}},
       "gid=1&nick=Ann&city=Oslo&country=1-035&score=2450&R7=W&R8=2.2&R9=%23&R10=%23"},
      {{{"gid", "1"}, {"stat1", "1"}, {"stat2", "0"}}, "gid=1&stat1=1&stat2=0"},
      {reportGame, reportGameBody},
      {{{"nick", "Ann"},
        {"pw", "x"},
        {"anyvlkon", "5"},
        {"anyvlbest", "1600"},
        {"anyvlrating", FormatReal(885)},
        {"anyvlR1", "0"},
        {"anyvlR2", "#"}},
       "nick=Ann&pw=x&anyvlkon=5&anyvlbest=1600&anyvlrating=885&anyvlR1=0&anyvlR2=%23"},
      {{{"anyvlrating", FormatReal(1104.5)}}, "anyvlrating=1104.5"},
      {{{"nick", "Ann"}, {"labelquzsave", "0"}, {"R04", "-5"}}, "nick=Ann&labelquzsave=0&R04=-5"},
      {{{"nick", "Tom&Jerry"}}, "nick=Tom%26Jerry"},
      {{{"about", "Tom & Jerry"}}, "about=Tom+%26+Jerry"},
      {{{"about", "50  "}}, "about=50++"},
      {{{"about", "a=b+c%d"}}, "about=a%3Db%2Bc%25d"},
      {{{"nick", Cp("Анна")}}, "nick=%C0%ED%ED%E0"},
      {{{"city", Cp("Ёё")}}, "city=%A8%B8"},
      {{{"about", ""}, {"vk", ""}}, "about=&vk="},
      {{{"label1", "0"}}, "label1=0"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeTextBody(c.fields), c.body) << c.body;
}

TEST(Bodies, DecodeForm) {
  struct Case {
    const char* body;
    Fields fields;
  };
  // The body is split at "&" and at the first "=" before any escape is decoded, so an escaped %26
  // or %3D stays part of its value. Empty pieces are skipped, repeated names are kept in order,
  // and hex digits may be of either case. In "%%41" the first "%" begins no valid escape and
  // stays, and decoding goes on with the next character, giving "%A".
  const Case cases[] = {
      {"nick=Tom%26Jerry&pw=a+b&label0=0&bad=%G1&lone",
       {{"nick", "Tom&Jerry"}, {"pw", "a b"}, {"label0", "0"}, {"bad", "%G1"}, {"lone", ""}}},
      {"", {}},
      {"&&", {}},
      {"a", {{"a", ""}}},
      {"a=", {{"a", ""}}},
      {"=b", {{"", "b"}}},
      {"a=b=c", {{"a", "b=c"}}},
      {"%41=%42", {{"A", "B"}}},
      {"x=%26%3D%2B%25", {{"x", "&=+%"}}},
      {"x=%e4%C0", {{"x", "\xE4\xC0"}}},
      {"x=%4", {{"x", "%4"}}},  // malformed escapes stay
      {"x=%", {{"x", "%"}}},
      {"x=%zz", {{"x", "%zz"}}},
      {"x=%%41", {{"x", "%A"}}},
      {"x=1&x=2", {{"x", "1"}, {"x", "2"}}},
      {"gid=1&nick=Ann&R10=%23*", {{"gid", "1"}, {"nick", "Ann"}, {"R10", "#*"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeForm(c.body), c.fields) << c.body;
}

// What the server reads back is what the program meant to send.
TEST(Bodies, TheServerReadsBackWhatWasSent) {
  // The values hold the characters with a meaning in a body, "&", "=", "+", "%" and the blank, and
  // AllBytes() adds the null byte and the upper half of the code page.
  const Fields cases[] = {
      {{"nick", "Tom&Jerry"}, {"pw", "a=b"}, {"about", "1+1 is 100%"}},
      {{"nick", Cp("Анна")}, {"city", Cp("Ёлки-Палки")}},
      {{"about", AllBytes()}},
      {{"about", ""}, {"vk", " "}},
  };
  // DecodeForm undoes the escapes without converting between encodings, so these fields come back
  // in code page 1251, while the field list below comes back in UTF-8.
  for (const Fields& fields : cases) EXPECT_EQ(DecodeForm(EncodeTextBody(fields)), fields);
  // A field list reaches the server as UTF-8.
  EXPECT_EQ(DecodeForm(EncodeFieldList({"nick=" + Cp("Анна & Ёж"), "label0=0"})),
            (Fields{{"nick", "Анна & Ёж"}, {"label0", "0"}}));
}

TEST(Bodies, FieldValue) {
  // The repeated "nick" shows which one wins, and the empty "about" shows that a field sent
  // without a value is still found, unlike the absent "pw". Names are compared with case, so
  // "Nick" finds nothing.
  const Fields fields{{"nick", "Ann"}, {"about", ""}, {"nick", "Bob"}};
  EXPECT_EQ(FieldValue(fields, "nick"), "Ann");  // the first of that name
  EXPECT_EQ(FieldValue(fields, "about"), "");
  EXPECT_EQ(FieldValue(fields, "pw"), std::nullopt);
  EXPECT_EQ(FieldValue(fields, "Nick"), std::nullopt);
  EXPECT_EQ(FieldValue({}, "nick"), std::nullopt);
}
