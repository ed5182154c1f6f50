// The club's records and how they travel: the server writes each answer with
// the writer here, and the program reads it back with the reader beside it.
// Texts are code page 1251 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellory::club {

// A member's profile: fourteen texts.
struct TInfo14 {
  std::string Name1, Name2, About, Telephone, EMailO, Skype, WebSite, OK, VK, Telegram, FaceBook, Twitter,
      Instagramm, YouTube;
  bool operator==(const TInfo14&) const = default;
};

// A member's account record.
struct TQuzUser {
  std::string Nick, Pw, City, Country1, Country2;
  std::string Sex = "#";
  std::string EMail;
  std::string DateR = "00.00.0000";
  std::string R01, R02, R03;
  int32_t R04 = 0, R05 = 0, R06 = 0;
  std::string PwC;
  TInfo14 Info;
  bool operator==(const TQuzUser&) const = default;
};

// A member's record for this game.
struct TQuzGame {
  int32_t Kon = 0, Score = 0, Sessions = 0;
  double Rating = 0;
  std::string PlayNow = "N";
  int32_t R1 = 0;
  std::string R2 = "#";
  int32_t Place = -1, Best = 0, KonL = 0;
  bool operator==(const TQuzGame&) const = default;
};

// One row of the game's top ten.
struct TQuzTop10 {
  std::string Nick, City, Country;
  std::string Sex = "M";
  double Rating = 0;
  bool operator==(const TQuzTop10&) const = default;
};

// One row of a World Top Ten table.
struct TQuzRecord {
  int32_t RID = 0, GID = 0, Score = 0;
  std::string Nick = "#", Country = "#", City = "#", R07 = "#", R08 = "#", R09 = "#", R10 = "#*";
  int32_t Place = 0;
  bool operator==(const TQuzRecord&) const = default;
};

// The game's usage counters.
struct TQuzStat {
  int32_t GID = 1, Stat1 = 0, Stat2 = 0, Stat3 = 0;
  std::string Stat4;
  std::array<int32_t, 12> StatX{};
  int32_t StatY = 0;
  std::string StatZ;
  bool operator==(const TQuzStat&) const = default;
};

// ---- Account ----

// The login's record: "$City Country1 Country2 Sex EMail DateR R01 R02 R03
// R04 R05 R06$".
std::string UserAnswer(const TQuzUser& user);
// Fills what the answer carries into `user` (which holds the request's
// defaults). False for a refusal or a number field that is no integer.
bool ReadUserAnswer(std::string_view answer, TQuzUser& user);
// The defaults a login request writes before it posts.
TQuzUser UserBeforeLogin(const std::string& nick, const std::string& pw);

// ---- Game record and top ten ----

// "$Kon Best Rating R1 R2$": the form both the short and the long reader
// accept while R1 and R2 hold numbers.
std::string GameAnswer(const TQuzGame& game);
bool ReadGameAnswer(std::string_view answer, TQuzGame& game);      // short layout
bool ReadGameFullAnswer(std::string_view answer, TQuzGame& game);  // long layout
// The defaults a read of the record writes before it posts.
TQuzGame GameBeforeRead();

// A top-ten row as the list carries it: "$n Nick City Country1 Country Sex
// Rating*", field 4 a country key and field 5 the country code.
std::string TopTenRow(int place, const TQuzTop10& row, const std::string& countryKey);
// Fills up to ten rows (an answer without rows is read too); false when a
// rating does not convert.
bool ReadTopTenAnswer(std::string_view answer, std::array<TQuzTop10, 10>& rows);

// ---- Profile ----

// "$Name1~Name2~About~Telephone~EMailO~WebSite~Skype~OK~VK~Telegram~FaceBook~
// Twitter~Instagramm~YouTube$".
std::string InfoAnswer(const TInfo14& info);
// Fills the record unless the answer refuses. False for a refusal.
bool ReadInfoAnswer(std::string_view answer, TInfo14& info);
// The profile's fields in the order of the wire, with their request names.
std::vector<std::pair<std::string, std::string*>> InfoWireFields(TInfo14& info);

// ---- World Top Ten ----

// "$Place RID Score Nick Country City R07 R08 R09 R10*".
std::string WorldRow(const TQuzRecord& row);
// Fills up to ten rows of table `gid`; false when a place or score is no
// integer (the rows keep what was filled).
bool ReadWorldAnswer(std::string_view answer, int gid, std::array<TQuzRecord, 10>& rows);
std::array<TQuzRecord, 10> WorldRowsBeforeRead(int gid);

// ---- Statistics ----

// "$Stat1 Stat2 Stat3 Stat4 StatX1 .. StatX12 StatY StatZ*".
std::string StatAnswer(const TQuzStat& stat);
// False when a number field is no integer.
bool ReadStatAnswer(std::string_view answer, TQuzStat& stat);
// The reports' answer: the text after the last "$" that is not the last
// character, up to "#", has "ok" as its second and third characters.
bool StatisticsOk(std::string_view answer);
// What the server answers a report it took.
inline constexpr std::string_view kStatisticsOkAnswer = "$ ok#";

// ---- Rating ----

// a: the new game count, b: games added, c: points taken away, x: the
// rating, d: the divisor.
double RatingAddGame(double a, double b, double c, double x, double d);
// a: the game count, b and c: points added, x: the rating, d: the divisor.
double RatingAddScore(double a, double b, double c, double x, double d);

}  // namespace vellory::club
