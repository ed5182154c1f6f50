// The country catalogue: 231 entries in six continents, each with an
// English name and a key, and the five-character CountryCode that names one.
// Pure data and logic; the flags and the country lists belong to the windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vellory {

// Continents are numbered 1 Europe, 2 Asia, 3 North America, 4 South America,
// 5 Oceania, 6 Africa; the code writes the number as its digit '1' to '6'.
inline constexpr int kContinentCount = 6;

// The code wherever one is needed before the player has chosen: Russia.
inline constexpr std::string_view kDefaultCountryCode = "1-001";

// One entry: the English name (shown in every language) and the key, the
// blank-free form of at most 15 characters stored in the account record and
// sent to the club server.
struct Country {
  std::string name;
  std::string key;
};

// Number of entries of a continent (49, 52, 36, 15, 24, 55); 0 for anything
// that is not a continent.
int ContinentSize(int continent);
// The same for a continent digit '1' to '6'.
int ContinentSize(char continentDigit);

// The entry at index of the continent given by its digit. Both texts start as
// entry 0's "Unknown"; a bad digit, or an index outside the continent, leaves
// them so.
Country CountryOf(char continentDigit, int index);
// The same with the digit as a one-character string, e.g. CountryOf("1", 7);
// a string of any other length is a bad digit.
Country CountryOf(std::string_view continentDigit, int index);
// The entry a code names; "Unknown" for a code that is not valid.
Country CountryOfCode(std::string_view code);

// A valid code: five characters, the continent digit '1' to '6', '-', and
// three decimal digits forming an index from 0 to the continent's largest.
bool IsValidCountryCode(std::string_view code);

// The code of an entry, e.g. MakeCountryCode(5, 6) == "5-006"; an empty
// string when the continent has no such index.
std::string MakeCountryCode(int continent, int index);

// The continent number and index of a valid code; nothing for any other.
struct CountryCodeParts {
  int continent = 0;
  int index = 0;
  bool operator==(const CountryCodeParts&) const = default;
};
std::optional<CountryCodeParts> SplitCountryCode(std::string_view code);

}  // namespace vellory
