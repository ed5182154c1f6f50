/*
 * Checks the country catalogue from three sides: how many entries each continent has, which name
 * and key a code leads to, and how codes such as "3-034" are built, split and refused. Several
 * tests walk the continents from 1 to kContinentCount and the indices from 0 to ContinentSize
 * minus 1, so a size that is too small would make them skip entries; the totals of 231 guard
 * against that. The expected special keys come from one constant table, which ListedKey searches
 * by code. The tests share no changing state and can run in any order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "club/protocol/countries.h"

using namespace vellory;

namespace {

// An exception to the rule that an entry's key equals its name. Name and key are both compared
// exactly, so changing either in the catalogue needs the same change here.
struct KeyRow {
  const char* code;
  const char* name;
  const char* key;
};

// The catalogue's keys that differ from the English name, plus our key of
// 6-012 "Congo Republic".
const KeyRow kKeyTable[] = {
    {"1-007", "Bosnia & Herzegovina", "Bosnia_Herz."},
    {"1-010", "Czech Republic", "Czech_Republic"},
    {"1-013", "Faroe Islands", "Faroe_Islands"},
    {"1-023", "Isle of Man", "Isle_of_Man"},
    {"1-039", "San Marino", "San_Marino"},
    {"1-040", "Serbia-Montenegro", "Serbia-Mont."},
    {"1-047", "Vatican City", "Vatican_City"},
    {"1-048", "United Kingdom", "United_Kingdom"},
    {"2-007", "British Indian Ocean Territory", "B.I.O.T."},
    {"2-012", "East Timor", "East_Timor"},
    {"2-014", "Hong Kong", "Hong_Kong"},
    {"2-033", "North Korea", "North_Korea"},
    {"2-038", "Saudi Arabia", "Saudi_Arabia"},
    {"2-040", "South Korea", "South_Korea"},
    {"2-048", "United Arab Emirates", "UAE"},
    {"3-002", "Antigua and Barbuda", "Antigua-Barbuda"},
    {"3-008", "British Virgin Islands", "BVI"},
    {"3-010", "Cayman Islands", "Cayman_Islands"},
    {"3-011", "Costa Rica", "Costa_Rica"},
    {"3-014", "Dominican Republic", "Dominican_Rep."},
    {"3-015", "El Salvador", "El_Salvador"},
    {"3-027", "Puerto Rico", "Puerto_Rico"},
    {"3-028", "Saint Kitts and Nevis", "Saint_Kitts_N."},
    {"3-029", "Saint Lucia", "Saint_Lucia"},
    {"3-030", "Saint Pierre and Miquelon", "Saint_Pierre_M."},
    {"3-031", "Saint Vincent and the Grenadines", "S.V._Grenadines"},
    {"3-032", "Trinidad and Tobago", "Trinidad_Tobago"},
    {"3-033", "Turks and Caicos Islands", "Turks_Caicos_I."},
    {"3-035", "Virgin Islands", "Virgin_Islands"},
    {"4-007", "Falkland Islands", "Falkland_Isl."},
    {"4-011", "South Georgia", "South_Georgia"},
    {"5-001", "American Samoa", "American_Samoa"},
    {"5-003", "Cook Islands", "Cook_Islands"},
    {"5-005", "French Polynesia", "Fr._Polynesia"},
    {"5-008", "Marshall Islands", "Marshall_Isl."},
    {"5-011", "New Zealand", "New_Zealand"},
    {"5-013", "Norfolk Island", "Norfolk_Island"},
    {"5-014", "Northern Mariana Islands", "N._Mariana_Isl."},
    {"5-016", "Papua New Guinea", "Papua_New_G."},
    {"5-017", "Pitcairn Islands", "Pitcairn_Isl."},
    {"5-019", "Solomon Islands", "Solomon_Islands"},
    {"5-023", "Wallis and Futuna", "Wallis-Futuna"},
    {"6-005", "Burkina Faso", "Burkina_Faso"},
    {"6-008", "Cape Verde", "Cape_Verde"},
    {"6-009", "Central African Republic", "CAR"},
    {"6-013", "Congo Democratic Republic", "Congo_DR"},
    {"6-016", "Equatorial Guinea", "Eq._Guinea"},
    {"6-024", "Ivory Coast (Cote Divoire)", "Cote_Divoire"},
    {"6-040", "Saint Helena", "Saint_Helena"},
    {"6-041", "Sao Tome and Principe", "Sao_Tome_Pr."},
    {"6-044", "Sierra Leone", "Sierra_Leone"},
    {"6-046", "South Africa", "South_Africa"},
    {"6-012", "Congo Republic", "Congo_Rep."},
};

// Returns the row for a code, or null when the entry follows the plain rule of key equal to name.
// The pointer leads into the constant table, so it stays valid for the whole run.
const KeyRow* ListedKey(const std::string& code) {
  for (const KeyRow& row : kKeyTable)
    if (code == row.code) return &row;
  return nullptr;
}

}  // namespace

// A size counts entry 0 too, so the highest index is one less: continent 1 has 49 entries,
// numbered 0 to 48. A continent that does not exist has size 0.
TEST(Countries, ContinentSizes) {
  EXPECT_EQ(ContinentSize(1), 49);
  EXPECT_EQ(ContinentSize(2), 52);
  EXPECT_EQ(ContinentSize(3), 36);
  EXPECT_EQ(ContinentSize(4), 15);
  EXPECT_EQ(ContinentSize(5), 24);
  EXPECT_EQ(ContinentSize(6), 55);
  EXPECT_EQ(ContinentSize(0), 0);
  EXPECT_EQ(ContinentSize(7), 0);
  EXPECT_EQ(ContinentSize(-1), 0);
  // A character is taken as a digit. In ASCII '1' has the value 49, so reading it as a plain
  // number would ask for continent 49 and give 0.
  EXPECT_EQ(ContinentSize('1'), 49);
  EXPECT_EQ(ContinentSize('6'), 55);
  EXPECT_EQ(ContinentSize('0'), 0);
  EXPECT_EQ(ContinentSize('7'), 0);
  EXPECT_EQ(ContinentSize('E'), 0);
  int total = 0;
  // 49 + 52 + 36 + 15 + 24 + 55 = 231, with the six zero entries included.
  for (int c = 1; c <= kContinentCount; ++c) total += ContinentSize(c);
  EXPECT_EQ(total, 231);
}

TEST(Countries, EntryZeroIsUnknownEverywhere) {
  for (char digit = '1'; digit <= '6'; ++digit) {
    const Country c = CountryOf(digit, 0);
    EXPECT_EQ(c.name, "Unknown") << digit;
    EXPECT_EQ(c.key, "Unknown") << digit;
  }
}

TEST(Countries, SpotChecksOfThePart) {
  Country c = CountryOf("1", 7);
  EXPECT_EQ(c.name, "Bosnia & Herzegovina");
  EXPECT_EQ(c.key, "Bosnia_Herz.");
  // Continent 4 has 15 entries, so index 20 lies past its end and gives the placeholder, not an
  // error.
  c = CountryOf("4", 20);
  EXPECT_EQ(c.name, "Unknown");
  EXPECT_EQ(c.key, "Unknown");
  c = CountryOfCode("6-054");
  EXPECT_EQ(c.name, "Zimbabwe");
  EXPECT_EQ(c.key, "Zimbabwe");
  // The seventh item of Oceania.
  EXPECT_EQ(MakeCountryCode(5, 6), "5-006");
  c = CountryOfCode("5-006");
  EXPECT_EQ(c.name, "Guam");
  EXPECT_EQ(c.key, "Guam");
  // The flag of '3-034' is picture 34 of North America: USA.
  ASSERT_TRUE(SplitCountryCode("3-034").has_value());
  // The ASSERT above ends the test when the split fails, so an empty optional is not dereferenced
  // here.
  EXPECT_EQ(SplitCountryCode("3-034")->index, 34);
  EXPECT_EQ(CountryOf('3', 34).name, "USA");
  EXPECT_EQ(CountryOfCode(kDefaultCountryCode).name, "Russia");
}

TEST(Countries, FirstAndLastOfEveryContinent) {
  const struct { char digit; int last; const char* name; } lasts[] = {
      {'1', 48, "United Kingdom"}, {'2', 51, "Yemen"},  {'3', 35, "Virgin Islands"},
      {'4', 14, "Venezuela"},      {'5', 23, "Wallis and Futuna"}, {'6', 54, "Zimbabwe"}};
  const char* firsts[] = {"Russia", "Afghanistan", "Anguilla", "Argentina", "American Samoa", "Algeria"};
  for (const auto& l : lasts) {
    EXPECT_EQ(CountryOf(l.digit, l.last).name, l.name);
    // One past the last index must already be unknown: for '1' that is 49, the size of the
    // continent.
    EXPECT_EQ(CountryOf(l.digit, l.last + 1).name, "Unknown");
    // The names stand in continent order, so the digit minus '1' picks one: '3' gives 2, which is
    // Anguilla.
    EXPECT_EQ(CountryOf(l.digit, 1).name, firsts[l.digit - '1']);
  }
}

TEST(Countries, BadDigitOrIndexGivesUnknown) {
  // The digit is passed as text here, so its length matters: "11" fails although it begins with a
  // valid digit. Among the bad indices is the size of each continent, the first index past its
  // end.
  const struct { const char* digit; int index; } bad[] = {
      {"0", 1}, {"7", 1}, {"", 1}, {"11", 1}, {"A", 1}, {"-", 1}, {"1", -1}, {"1", 49}, {"2", 52},
      {"3", 36}, {"4", 15}, {"5", 24}, {"6", 55}, {"6", 1000}};
  for (const auto& b : bad) {
    const Country c = CountryOf(b.digit, b.index);
    EXPECT_EQ(c.name, "Unknown") << b.digit << " " << b.index;
    EXPECT_EQ(c.key, "Unknown") << b.digit << " " << b.index;
  }
}

TEST(Countries, EveryKeyHasNoBlankAndAtMost15Characters) {
  for (int continent = 1; continent <= kContinentCount; ++continent)
    for (int i = 0; i < ContinentSize(continent); ++i) {
      const Country c = CountryOf(static_cast<char>('0' + continent), i);
      EXPECT_FALSE(c.name.empty());
      EXPECT_EQ(c.key.find(' '), std::string::npos) << c.key;
      // The limit is reached exactly by some keys, such as "Antigua-Barbuda" with 7 + 1 + 7
      // characters.
      EXPECT_LE(c.key.size(), 15u) << c.key;
      EXPECT_FALSE(c.key.empty());
    }
}

TEST(Countries, KeyIsTheNameExceptWhereListed) {
  std::set<std::string> keys;
  for (int continent = 1; continent <= kContinentCount; ++continent)
    for (int i = 0; i < ContinentSize(continent); ++i) {
      const std::string code = MakeCountryCode(continent, i);
      const Country c = CountryOfCode(code);
      if (const KeyRow* row = ListedKey(code)) {
        EXPECT_EQ(c.name, row->name) << code;
        EXPECT_EQ(c.key, row->key) << code;
      } else {
        EXPECT_EQ(c.key, c.name) << code;
        // A name with a blank cannot be its own key, so such an entry fails here until it gets a
        // row in the table. A row can also be needed for length alone: "Serbia-Montenegro" has no
        // blank but 17 characters.
        EXPECT_EQ(c.name.find(' '), std::string::npos) << code << " " << c.name;
      }
      // Entry 0 has the key "Unknown" on all six continents and would count as a duplicate. The
      // other keys must differ across the whole catalogue, not just within a continent.
      if (i != 0) {
        EXPECT_TRUE(keys.insert(c.key).second) << "key used twice: " << c.key;
      }
    }
  EXPECT_EQ(keys.size(), 231u - 6u);
}

TEST(Countries, ValidCodes) {
  for (const char* code : {"1-000", "1-001", "1-048", "2-051", "3-035", "4-014", "5-023", "6-054", "6-000"})
    EXPECT_TRUE(IsValidCountryCode(code)) << code;
  // Every index of every continent.
  int count = 0;
  for (int continent = 1; continent <= kContinentCount; ++continent)
    for (int i = 0; i < ContinentSize(continent); ++i, ++count)
      EXPECT_TRUE(IsValidCountryCode(MakeCountryCode(continent, i))) << continent << " " << i;
  // Without this count the loop would also pass if the sizes were 0 and nothing had been checked.
  EXPECT_EQ(count, 231);
}

TEST(Countries, InvalidCodes) {
  // The first row is mostly well formed but out of range; the rest break the form of one digit,
  // "-" and exactly three digits. Signs, blanks and hexadecimal are listed because a general
  // number parser might accept them.
  const char* bad[] = {
      "6-055", "7-001", "1_001", "0-001", "1-049", "2-052", "3-036", "4-015", "5-024", "9-001",
      "", "1", "1-", "1-01", "1-0001", "1-001 ", " 1-001", "11-001", "1--01", "1-0a1", "1-a01",
      "1-00a", "a-001", "1+001", "1 001", "-1-01", "1-+01", "1- 01", "1-999", "E-001", "1-0x1",
      "1-\xD9\xD9\xD9"};
  for (const char* code : bad) {
    EXPECT_FALSE(IsValidCountryCode(code)) << '"' << code << '"';
    EXPECT_FALSE(SplitCountryCode(code).has_value()) << code;
    EXPECT_EQ(CountryOfCode(code).name, "Unknown") << code;
  }
  // The explicit length keeps the zero byte inside the view; as a plain C string the text would
  // end after "1-0". The literal is split so that "\0" and "1" are not read together as one octal
  // escape.
  EXPECT_FALSE(IsValidCountryCode(std::string_view("1-0\0" "1", 5)));
}

TEST(Countries, MakeAndSplit) {
  EXPECT_EQ(MakeCountryCode(1, 1), "1-001");
  EXPECT_EQ(MakeCountryCode(6, 54), "6-054");
  EXPECT_EQ(MakeCountryCode(3, 34), "3-034");
  EXPECT_EQ(MakeCountryCode(2, 0), "2-000");
  EXPECT_EQ(MakeCountryCode(4, 10), "4-010");
  // Out of range gives an empty string. Continent 6 has indices 0 to 54, so 55 is the first one
  // refused.
  EXPECT_EQ(MakeCountryCode(6, 55), "");
  EXPECT_EQ(MakeCountryCode(7, 1), "");
  EXPECT_EQ(MakeCountryCode(0, 0), "");
  EXPECT_EQ(MakeCountryCode(1, -1), "");

  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces. An empty optional equals no value, so a failed split also fails the comparison.
  EXPECT_EQ(SplitCountryCode("6-054"), (CountryCodeParts{6, 54}));
  EXPECT_EQ(SplitCountryCode("1-000"), (CountryCodeParts{1, 0}));
  EXPECT_EQ(SplitCountryCode("5-006"), (CountryCodeParts{5, 6}));
  for (int continent = 1; continent <= kContinentCount; ++continent)
    for (int i = 0; i < ContinentSize(continent); ++i)
      EXPECT_EQ(SplitCountryCode(MakeCountryCode(continent, i)), (CountryCodeParts{continent, i}));
}
