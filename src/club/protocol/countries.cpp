/*
 * Holds six fixed tables of countries, one per continent, and translates between a continent and
 * index, the matching name and key, and a five-character code. A country's place in its table is
 * its index, so the order of the rows is part of the data. Lookups pass through two gates: one
 * turns a digit character into a continent number, with 0 for a bad one, and the other gives the
 * continent's size, again 0 for a bad one. Parsing and building codes rest on the same gates, so
 * both accept the same range. The tables are constant and nothing else is kept between calls.
 */
#include "club/protocol/countries.h"

#include <array>
#include <span>

namespace vellory {
namespace {

// One table row. It carries no index of its own: the position in the array is the index, and the
// code is built from it. Inserting or removing a row in the middle shifts each later one, so a
// code written out earlier would then name a different country. The pointers refer to string
// literals, which live as long as the program.
struct CountryEntry {
  const char* name;
  // The default lets a row be written with the name alone, as {"Russia"}. A key given here has to
  // stay free of blanks and within 15 characters by hand, since no check below looks at it;
  // "S.V._Grenadines" uses exactly 15.
  const char* key = nullptr;  // nullptr: the key is the name itself
};

// English names by continent, in index order; the key follows the name where
// it differs (the name has a blank, or is too long). The key of 6-012
// "Congo Republic" is our own choice.
// clang-format off

// Continent 1, Europe: 49 entries.
constexpr CountryEntry kEurope[] = {
    {"Unknown"},                                    // 0
    {"Russia"},                                     // 1
    {"Albania"},                                    // 2
    {"Andorra"},                                    // 3
    {"Austria"},                                    // 4
    {"Belarus"},                                    // 5
    {"Belgium"},                                    // 6
    {"Bosnia & Herzegovina", "Bosnia_Herz."},       // 7
    {"Bulgaria"},                                   // 8
    {"Croatia"},                                    // 9
    {"Czech Republic", "Czech_Republic"},           // 10
    {"Denmark"},                                    // 11
    {"Estonia"},                                    // 12
    {"Faroe Islands", "Faroe_Islands"},             // 13
    {"Finland"},                                    // 14
    {"France"},                                     // 15
    {"Germany"},                                    // 16
    {"Gibraltar"},                                  // 17
    {"Greece"},                                     // 18
    {"Guernsey"},                                   // 19
    {"Hungary"},                                    // 20
    {"Iceland"},                                    // 21
    {"Ireland"},                                    // 22
    {"Isle of Man", "Isle_of_Man"},                 // 23
    {"Italy"},                                      // 24
    {"Jersey"},                                     // 25
    {"Latvia"},                                     // 26
    {"Liechtenstein"},                              // 27
    {"Lithuania"},                                  // 28
    {"Luxembourg"},                                 // 29
    {"Macedonia"},                                  // 30
    {"Malta"},                                      // 31
    {"Moldova"},                                    // 32
    {"Monaco"},                                     // 33
    {"Netherlands"},                                // 34
    {"Norway"},                                     // 35
    {"Poland"},                                     // 36
    {"Portugal"},                                   // 37
    {"Romania"},                                    // 38
    {"San Marino", "San_Marino"},                   // 39
    {"Serbia-Montenegro", "Serbia-Mont."},          // 40
    {"Slovakia"},                                   // 41
    {"Slovenia"},                                   // 42
    {"Spain"},                                      // 43
    {"Sweden"},                                     // 44
    {"Switzerland"},                                // 45
    {"Ukraine"},                                    // 46
    {"Vatican City", "Vatican_City"},               // 47
    {"United Kingdom", "United_Kingdom"},           // 48
};

// Continent 2, Asia: 52 entries.
constexpr CountryEntry kAsia[] = {
    {"Unknown"},                                    // 0
    {"Afghanistan"},                                // 1
    {"Armenia"},                                    // 2
    {"Azerbaijan"},                                 // 3
    {"Bahrain"},                                    // 4
    {"Bangladesh"},                                 // 5
    {"Bhutan"},                                     // 6
    {"British Indian Ocean Territory", "B.I.O.T."}, // 7
    {"Brunei"},                                     // 8
    {"Cambodia"},                                   // 9
    {"China"},                                      // 10
    {"Cyprus"},                                     // 11
    {"East Timor", "East_Timor"},                   // 12
    {"Georgia"},                                    // 13
    {"Hong Kong", "Hong_Kong"},                     // 14
    {"India"},                                      // 15
    {"Indonesia"},                                  // 16
    {"Iran"},                                       // 17
    {"Iraq"},                                       // 18
    {"Israel"},                                     // 19
    {"Japan"},                                      // 20
    {"Jordan"},                                     // 21
    {"Kazakhstan"},                                 // 22
    {"Kuwait"},                                     // 23
    {"Kyrgyzstan"},                                 // 24
    {"Laos"},                                       // 25
    {"Lebanon"},                                    // 26
    {"Macau"},                                      // 27
    {"Malaysia"},                                   // 28
    {"Maledives"},                                  // 29
    {"Mongolia"},                                   // 30
    {"Myanmar"},                                    // 31
    {"Nepal"},                                      // 32
    {"North Korea", "North_Korea"},                 // 33
    {"Oman"},                                       // 34
    {"Pakistan"},                                   // 35
    {"Philippines"},                                // 36
    {"Qatar"},                                      // 37
    {"Saudi Arabia", "Saudi_Arabia"},               // 38
    {"Singapore"},                                  // 39
    {"South Korea", "South_Korea"},                 // 40
    {"Sri-Lanka"},                                  // 41
    {"Syria"},                                      // 42
    {"Taiwan"},                                     // 43
    {"Tajikistan"},                                 // 44
    {"Thailand"},                                   // 45
    {"Turkey"},                                     // 46
    {"Turkmenistan"},                               // 47
    {"United Arab Emirates", "UAE"},                // 48
    {"Uzbekistan"},                                 // 49
    {"Vietnam"},                                    // 50
    {"Yemen"},                                      // 51
};

// Continent 3, North America: 36 entries.
constexpr CountryEntry kNorthAmerica[] = {
    {"Unknown"},                                    // 0
    {"Anguilla"},                                   // 1
    {"Antigua and Barbuda", "Antigua-Barbuda"},     // 2
    {"Aruba"},                                      // 3
    {"Bahamas"},                                    // 4
    {"Barbados"},                                   // 5
    {"Belize"},                                     // 6
    {"Bermuda"},                                    // 7
    {"British Virgin Islands", "BVI"},              // 8
    {"Canada"},                                     // 9
    {"Cayman Islands", "Cayman_Islands"},           // 10
    {"Costa Rica", "Costa_Rica"},                   // 11
    {"Cuba"},                                       // 12
    {"Dominica"},                                   // 13
    {"Dominican Republic", "Dominican_Rep."},       // 14
    {"El Salvador", "El_Salvador"},                 // 15
    {"Greenland"},                                  // 16
    {"Grenada"},                                    // 17
    {"Guatemala"},                                  // 18
    {"Haiti"},                                      // 19
    {"Honduras"},                                   // 20
    {"Jamaica"},                                    // 21
    {"Martinique"},                                 // 22
    {"Mexico"},                                     // 23
    {"Montserrat"},                                 // 24
    {"Nicaragua"},                                  // 25
    {"Panama"},                                     // 26
    {"Puerto Rico", "Puerto_Rico"},                 // 27
    {"Saint Kitts and Nevis", "Saint_Kitts_N."},    // 28
    {"Saint Lucia", "Saint_Lucia"},                 // 29
    {"Saint Pierre and Miquelon", "Saint_Pierre_M."},// 30
    {"Saint Vincent and the Grenadines", "S.V._Grenadines"},// 31
    {"Trinidad and Tobago", "Trinidad_Tobago"},     // 32
    {"Turks and Caicos Islands", "Turks_Caicos_I."},// 33
    {"USA"},                                        // 34
    {"Virgin Islands", "Virgin_Islands"},           // 35
};

// Continent 4, South America: 15 entries.
constexpr CountryEntry kSouthAmerica[] = {
    {"Unknown"},                                    // 0
    {"Argentina"},                                  // 1
    {"Bolivia"},                                    // 2
    {"Brazil"},                                     // 3
    {"Chile"},                                      // 4
    {"Colombia"},                                   // 5
    {"Equador"},                                    // 6
    {"Falkland Islands", "Falkland_Isl."},          // 7
    {"Guyana"},                                     // 8
    {"Paraquay"},                                   // 9
    {"Peru"},                                       // 10
    {"South Georgia", "South_Georgia"},             // 11
    {"Suriname"},                                   // 12
    {"Uruquay"},                                    // 13
    {"Venezuela"},                                  // 14
};

// Continent 5, Oceania: 24 entries.
constexpr CountryEntry kOceania[] = {
    {"Unknown"},                                    // 0
    {"American Samoa", "American_Samoa"},           // 1
    {"Australia"},                                  // 2
    {"Cook Islands", "Cook_Islands"},               // 3
    {"Fiji"},                                       // 4
    {"French Polynesia", "Fr._Polynesia"},          // 5
    {"Guam"},                                       // 6
    {"Kiribati"},                                   // 7
    {"Marshall Islands", "Marshall_Isl."},          // 8
    {"Micronesia"},                                 // 9
    {"Nauru"},                                      // 10
    {"New Zealand", "New_Zealand"},                 // 11
    {"Niue"},                                       // 12
    {"Norfolk Island", "Norfolk_Island"},           // 13
    {"Northern Mariana Islands", "N._Mariana_Isl."},// 14
    {"Palau"},                                      // 15
    {"Papua New Guinea", "Papua_New_G."},           // 16
    {"Pitcairn Islands", "Pitcairn_Isl."},          // 17
    {"Samoa"},                                      // 18
    {"Solomon Islands", "Solomon_Islands"},         // 19
    {"Tonga"},                                      // 20
    {"Tuvalu"},                                     // 21
    {"Vanuatu"},                                    // 22
    {"Wallis and Futuna", "Wallis-Futuna"},         // 23
};

// Continent 6, Africa: 55 entries.
constexpr CountryEntry kAfrica[] = {
    {"Unknown"},                                    // 0
    {"Algeria"},                                    // 1
    {"Angola"},                                     // 2
    {"Benin"},                                      // 3
    {"Botswana"},                                   // 4
    {"Burkina Faso", "Burkina_Faso"},               // 5
    {"Burundi"},                                    // 6
    {"Cameroon"},                                   // 7
    {"Cape Verde", "Cape_Verde"},                   // 8
    {"Central African Republic", "CAR"},            // 9
    {"Chad"},                                       // 10
    {"Comoros"},                                    // 11
    {"Congo Republic", "Congo_Rep."},               // 12
    {"Congo Democratic Republic", "Congo_DR"},      // 13
    {"Djibouti"},                                   // 14
    {"Egypt"},                                      // 15
    {"Equatorial Guinea", "Eq._Guinea"},            // 16
    {"Eritrea"},                                    // 17
    {"Ethiopia"},                                   // 18
    {"Gabon"},                                      // 19
    {"Gambia"},                                     // 20
    {"Ghana"},                                      // 21
    {"Guinea"},                                     // 22
    {"Guinea-Bissau"},                              // 23
    {"Ivory Coast (Cote Divoire)", "Cote_Divoire"}, // 24
    {"Kenya"},                                      // 25
    {"Lesotho"},                                    // 26
    {"Liberia"},                                    // 27
    {"Libya"},                                      // 28
    {"Madagascar"},                                 // 29
    {"Malawi"},                                     // 30
    {"Mali"},                                       // 31
    {"Mauretania"},                                 // 32
    {"Mauritius"},                                  // 33
    {"Morocco"},                                    // 34
    {"Mozambique"},                                 // 35
    {"Namibia"},                                    // 36
    {"Niger"},                                      // 37
    {"Nigeria"},                                    // 38
    {"Rwanda"},                                     // 39
    {"Saint Helena", "Saint_Helena"},               // 40
    {"Sao Tome and Principe", "Sao_Tome_Pr."},      // 41
    {"Senegal"},                                    // 42
    {"Seychelles"},                                 // 43
    {"Sierra Leone", "Sierra_Leone"},               // 44
    {"Somalia"},                                    // 45
    {"South Africa", "South_Africa"},               // 46
    {"Sudan"},                                      // 47
    {"Swaziland"},                                  // 48
    {"Tanzania"},                                   // 49
    {"Togo"},                                       // 50
    {"Tunisia"},                                    // 51
    {"Uganda"},                                     // 52
    {"Zambia"},                                     // 53
    {"Zimbabwe"},                                   // 54
};
// clang-format on

constexpr std::array<std::span<const CountryEntry>, kContinentCount> kContinents = {
    kEurope, kAsia, kNorthAmerica, kSouthAmerica, kOceania, kAfrica};

// Ties the tables to the sizes promised in the header, so a row lost or added stops the build. It
// compares counts only: two rows swapped within a table would still pass, and then the index
// comments beside the rows are the guide.
static_assert(std::size(kEurope) == 49 && std::size(kAsia) == 52 && std::size(kNorthAmerica) == 36 &&
              std::size(kSouthAmerica) == 15 && std::size(kOceania) == 24 && std::size(kAfrica) == 55);

// Turns '1' to '6' into 1 to 6 and gives 0 for every other character, the value the rest of the
// code reads as "no continent". The conditional binds more loosely than &&, so both bounds are
// tested before the subtraction. The upper bound is written out here and not taken from
// kContinentCount, so the two must change together.
int ContinentOfDigit(char digit) { return digit >= '1' && digit <= '6' ? digit - '0' : 0; }

// A plain range test that holds for every char value, negative ones included, which std::isdigit
// does not accept. It also ignores the locale, so only the ten ASCII digits pass, and subtracting
// '0' from one that passed gives 0 to 9.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Callers use the result as an exclusive upper bound: valid indexes run from 0 to one less.
// Because a bad continent gives 0, a test of the form index >= ContinentSize(continent) refuses
// every non-negative index for it without a separate check.
int ContinentSize(int continent) {
  // Has to come before the table access below, where continent 0 would otherwise become element
  // -1, outside the array.
  if (continent < 1 || continent > kContinentCount) return 0;
  // Continents count from 1 and the array from 0, so continent 5 reads element 4 and gives 24. The
  // cast keeps the result signed, so callers compare it with an int index without turning a
  // negative index into a huge unsigned number.
  return static_cast<int>(kContinents[continent - 1].size());
}

// The argument's type picks the overload: ContinentSize('3') and ContinentSize(3) both give 36,
// but a character held in an int, such as 51 for '3', goes to the other overload and gives 0.
int ContinentSize(char continentDigit) { return ContinentSize(ContinentOfDigit(continentDigit)); }

// Never fails: whatever the arguments, the caller gets two filled texts. CountryOf('2', 48) gives
// "United Arab Emirates" with the key "UAE", while CountryOf('4', 15) is one past the last South
// American entry and gives "Unknown". Since index 0 is a real entry with that same name, the
// result alone does not tell a failed lookup from a valid index 0; IsValidCountryCode makes that
// distinction for codes.
Country CountryOf(char continentDigit, int index) {
  const int continent = ContinentOfDigit(continentDigit);
  // Entry 0 of every continent is "Unknown"; it stands for anything not found.
  const bool found = continent != 0 && index >= 0 && index < ContinentSize(continent);
  // Only the chosen branch is evaluated, so the table is never indexed with continent 0 or an
  // index out of range. Both branches are elements of the constant tables, so the reference binds
  // to a lasting row and not to a temporary.
  const CountryEntry& entry = found ? kContinents[continent - 1][index] : kEurope[0];
  // The null test is needed because building a std::string from a null pointer is undefined. The
  // texts are copied into the result, which the caller then owns.
  return Country{entry.name, entry.key ? entry.key : entry.name};
}

Country CountryOf(std::string_view continentDigit, int index) {
  // The length is tested before the first character is read, as an empty view has none. '\0' is
  // not a continent digit, so "" and "12" both end at "Unknown"; "12" is not cut down to "1".
  return CountryOf(continentDigit.size() == 1 ? continentDigit[0] : '\0', index);
}

// Accepts any text, of any length, and leaves all checking to SplitCountryCode. "5-006" gives
// Guam; "5-024" is just past Oceania's last index, 23, and gives "Unknown".
Country CountryOfCode(std::string_view code) {
  const auto parts = SplitCountryCode(code);
  // Reading code[0] is sound here because a successful split proves that there are five
  // characters. The digit character is passed on purpose: parts->continent is an int, which would
  // convert to char silently, and the number 5 is not the character '5', so the lookup would end
  // at "Unknown".
  return parts ? CountryOf(code[0], parts->index) : CountryOf('1', 0);
}

// Valid means exactly what the parser accepts, so this and CountryOfCode cannot disagree. "1-000"
// is valid although it names an "Unknown" entry.
bool IsValidCountryCode(std::string_view code) { return SplitCountryCode(code).has_value(); }

// The inverse of SplitCountryCode: a code built here splits back into the same continent and
// index. MakeCountryCode(6, 54) gives "6-054".
std::string MakeCountryCode(int continent, int index) {
  // The size of 0 for a bad continent makes this one line refuse it as well. Past it, the
  // continent is 1 to 6 and so fits in a single digit.
  if (index < 0 || index >= ContinentSize(continent)) return {};
  // Sets the length and the dash at position 1; the four zeros are overwritten below.
  std::string code = "0-000";
  code[0] = static_cast<char>('0' + continent);
  // One digit is enough for the hundreds as long as no continent has more than 1000 entries; with
  // the present tables it is always '0'.
  code[2] = static_cast<char>('0' + index / 100);
  // Division and remainder run from left to right: for index 54, 54 / 10 is 5 and 5 % 10 is 5. The
  // remainder drops the hundreds.
  code[3] = static_cast<char>('0' + index / 10 % 10);
  code[4] = static_cast<char>('0' + index % 10);
  return code;
}

// Checks the form first, then the range. Index 0 is accepted, and neither signs, blanks nor
// shorter numbers pass: "1-048" splits into 1 and 48, but "1-48" is refused for its length.
std::optional<CountryCodeParts> SplitCountryCode(std::string_view code) {
  // The length test must stay first, since the tests after it read positions 1 to 4 and run only
  // when it holds. The character at position 0 is judged separately, through the continent digit.
  if (code.size() != 5 || code[1] != '-' || !IsDigit(code[2]) || !IsDigit(code[3]) || !IsDigit(code[4]))
    return std::nullopt;
  const int continent = ContinentOfDigit(code[0]);
  // Three checked digits give 0 to 999, so the index cannot be negative or overflow. "2-051" gives
  // 0 * 100 + 5 * 10 + 1 = 51, the last Asian entry; "2-052" gives 52, equal to the size, and is
  // refused by the next test.
  const int index = (code[2] - '0') * 100 + (code[3] - '0') * 10 + (code[4] - '0');
  if (continent == 0 || index >= ContinentSize(continent)) return std::nullopt;
  return CountryCodeParts{continent, index};
}

}  // namespace vellory
