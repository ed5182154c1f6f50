/*
 * Turns the club's records into framed answer texts and back. A writer joins the fields with
 * spaces, or with "~" for the profile, between "$" and a closing "$" or "*"; its reader cuts the
 * record out, splits it and takes fields by position, counted from 1. A missing field keeps what
 * the caller's record holds, so defaults have to be set before reading. The account, game and
 * statistics readers work on a copy and assign it at the end, while the row and profile readers
 * write straight into the caller's data.
 */
#include "club/protocol/records.h"

#include "club/protocol/codec.h"

namespace vellory::club {

namespace {

std::string Joined(const std::vector<std::string>& fields, char separator) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += separator;
    out += fields[i];
  }
  return out;
}

// Field `k` (from 1) of a split record, when present.
const std::string* Nth(const std::vector<std::string>& fields, std::size_t k) {
  // The pointer leads into the vector and is good only as long as that vector lives unchanged.
  return k >= 1 && k <= fields.size() ? &fields[k - 1] : nullptr;
}

// False means the field is there but does not convert; out is then left as it was.
bool ReadInt(const std::vector<std::string>& fields, std::size_t k, int32_t& out) {
  const std::string* f = Nth(fields, k);
  if (!f) return true;  // missing: the default stays
  const auto value = ParseInt(*f);
  if (!value) return false;
  out = *value;
  return true;
}

void ReadText(const std::vector<std::string>& fields, std::size_t k, std::string& out) {
  if (const std::string* f = Nth(fields, k)) out = *f;
}

// Follows the rule of ReadInt: a missing field is a success that leaves out alone.
bool ReadReal(const std::vector<std::string>& fields, std::size_t k, double& out) {
  const std::string* f = Nth(fields, k);
  if (!f) return true;
  const auto value = ParseReal(*f, 0);
  if (!value) return false;
  out = *value;
  return true;
}

// A one-character field: its first character, an empty field keeping the default.
void ReadLetter(const std::vector<std::string>& fields, std::size_t k, std::string& out) {
  const std::string* f = Nth(fields, k);
  if (f && !f->empty()) out = f->substr(0, 1);
}

}  // namespace

// Nick, Pw, PwC and Info do not travel in this record, so the reader leaves them as the request
// set them.
std::string UserAnswer(const TQuzUser& u) {
  return "$" +
         Joined({u.City, u.Country1, u.Country2, u.Sex, u.EMail, u.DateR, u.R01, u.R02, u.R03, std::to_string(u.R04),
                 std::to_string(u.R05), std::to_string(u.R06)},
                ' ') +
         "$";
}

TQuzUser UserBeforeLogin(const std::string& nick, const std::string& pw) {
  TQuzUser u;
  u.Nick = nick;
  u.Pw = pw;
  u.City = u.Country1 = u.Country2 = "#";
  u.Sex = "#";
  u.EMail = "#";
  u.DateR = "00.00.0000";
  u.R01 = u.R02 = u.R03 = "#";
  return u;
}

// An answer without a record counts as success and leaves u untouched; a refusal is tested first
// because it has to fail instead.
bool ReadUserAnswer(std::string_view answer, TQuzUser& u) {
  if (AnswerRefuses(answer)) return false;
  const auto record = FirstDollarRecord(answer, '$');
  if (!record) return true;
  const auto f = SplitFields(*record, ' ');
  // Parsing into a copy keeps u whole when one of the three number fields at the end fails after
  // the texts were already taken.
  TQuzUser read = u;
  ReadText(f, 1, read.City);
  ReadText(f, 2, read.Country1);
  ReadText(f, 3, read.Country2);
  ReadLetter(f, 4, read.Sex);
  ReadText(f, 5, read.EMail);
  ReadText(f, 6, read.DateR);
  ReadText(f, 7, read.R01);
  ReadText(f, 8, read.R02);
  ReadText(f, 9, read.R03);
  if (!ReadInt(f, 10, read.R04) || !ReadInt(f, 11, read.R05) || !ReadInt(f, 12, read.R06)) return false;
  u = read;
  return true;
}

std::string GameAnswer(const TQuzGame& g) {
  return "$" + Joined({std::to_string(g.Kon), std::to_string(g.Best), FormatReal(g.Rating), std::to_string(g.R1), g.R2},
                      ' ') +
         "$";
}

TQuzGame GameBeforeRead() { return TQuzGame{}; }

// Short layout: field 4 is R1 and field 5 is R2. Sessions, KonL and Score are not carried and keep
// the caller's values.
bool ReadGameAnswer(std::string_view answer, TQuzGame& g) {
  const auto record = FirstDollarRecord(answer, '$');
  if (!record) return true;
  const auto f = SplitFields(*record, ' ');
  TQuzGame read = g;
  if (!ReadInt(f, 1, read.Kon) || !ReadInt(f, 2, read.Best) || !ReadReal(f, 3, read.Rating) ||
      !ReadInt(f, 4, read.R1))
    return false;
  ReadText(f, 5, read.R2);
  g = read;
  return true;
}

// Long layout: Sessions, KonL and Score stand between Rating and R1. Given the five fields
// GameAnswer writes, the fourth lands in Sessions and the fifth in KonL, while Score, R1 and R2
// keep what g held.
bool ReadGameFullAnswer(std::string_view answer, TQuzGame& g) {
  const auto record = FirstDollarRecord(answer, '$');
  if (!record) return true;
  const auto f = SplitFields(*record, ' ');
  TQuzGame read = g;
  if (!ReadInt(f, 1, read.Kon) || !ReadInt(f, 2, read.Best) || !ReadReal(f, 3, read.Rating) ||
      !ReadInt(f, 4, read.Sessions) || !ReadInt(f, 5, read.KonL) || !ReadInt(f, 6, read.Score) ||
      !ReadInt(f, 7, read.R1))
    return false;
  ReadText(f, 8, read.R2);
  g = read;
  return true;
}

// The place goes out as field 1, but ReadTopTenAnswer does not read it back: there a row's
// position in the answer decides its index.
std::string TopTenRow(int place, const TQuzTop10& row, const std::string& countryKey) {
  return "$" + Joined({std::to_string(place), row.Nick, row.City, countryKey, row.Country, row.Sex, FormatReal(row.Rating)},
                      ' ') +
         "*";
}

// Writes into the caller's rows as it goes, so after a failed rating the rows before it, and the
// texts of the failing one, stay filled.
bool ReadTopTenAnswer(std::string_view answer, std::array<TQuzTop10, 10>& rows) {
  std::size_t i = 0;
  for (const std::string& record : DollarRows(answer)) {
    const auto f = SplitFields(record, ' ');
    TQuzTop10& row = rows[i++];
    ReadText(f, 2, row.Nick);
    ReadText(f, 3, row.City);
    ReadText(f, 4, row.Country);
    ReadText(f, 5, row.Country);  // the code replaces the key when the row has both
    ReadLetter(f, 6, row.Sex);
    if (!ReadReal(f, 7, row.Rating)) return false;
  }
  return true;
}

// The one list of the profile's wire order, which InfoAnswer and ReadInfoAnswer both walk, so a
// change here moves writer and reader together. The order differs from the struct's: website comes
// before skype. The pointers lead into i and must not outlive it.
std::vector<std::pair<std::string, std::string*>> InfoWireFields(TInfo14& i) {
  return {{"namei", &i.Name1},       {"name2", &i.Name2},       {"about", &i.About},
          {"telephone", &i.Telephone}, {"emailo", &i.EMailO},   {"website", &i.WebSite},
          {"skype", &i.Skype},       {"ok", &i.OK},             {"vk", &i.VK},
          {"telegram", &i.Telegram}, {"facebook", &i.FaceBook}, {"twitter", &i.Twitter},
          {"instagramm", &i.Instagramm}, {"youtube", &i.YouTube}};
}

std::string InfoAnswer(const TInfo14& info) {
  // InfoWireFields hands out writable pointers and so needs a record that is not const.
  TInfo14 copy = info;
  std::vector<std::string> values;
  for (const auto& [name, value] : InfoWireFields(copy)) values.push_back(*value);
  return "$" + Joined(values, '~') + "$";
}

bool ReadInfoAnswer(std::string_view answer, TInfo14& info) {
  if (AnswerRefuses(answer)) return false;
  const auto record = FirstDollarRecord(answer, '$');
  if (!record) return true;
  const auto f = SplitFields(*record, '~');
  std::size_t k = 1;
  // A field that is present but empty overwrites the old text; one that is missing at the end
  // leaves it.
  for (auto& [name, value] : InfoWireFields(info)) ReadText(f, k++, *value);
  return true;
}

std::string WorldRow(const TQuzRecord& r) {
  return "$" +
         Joined({std::to_string(r.Place), std::to_string(r.RID), std::to_string(r.Score), r.Nick, r.Country, r.City, r.R07,
                 r.R08, r.R09, r.R10},
                ' ') +
         "*";
}

std::array<TQuzRecord, 10> WorldRowsBeforeRead(int gid) {
  std::array<TQuzRecord, 10> rows{};
  for (auto& r : rows) r.GID = gid;
  return rows;
}

bool ReadWorldAnswer(std::string_view answer, int gid, std::array<TQuzRecord, 10>& rows) {
  std::size_t i = 0;
  for (const std::string& record : DollarRows(answer)) {
    const auto f = SplitFields(record, ' ');
    TQuzRecord& r = rows[i++];
    // The answer carries no table number, so the requested one is stored with the row.
    r.GID = gid;
    // Field 2, the RID, is passed over and r.RID keeps its value.
    if (!ReadInt(f, 1, r.Place) || !ReadInt(f, 3, r.Score)) return false;
    ReadText(f, 4, r.Nick);
    ReadText(f, 5, r.Country);
    ReadText(f, 6, r.City);
    ReadText(f, 7, r.R07);
    ReadText(f, 8, r.R08);
    ReadText(f, 9, r.R09);
    ReadText(f, 10, r.R10);
  }
  return true;
}

std::string StatAnswer(const TQuzStat& s) {
  // Makes 18 fields: four counters, twelve StatX values, StatY and StatZ. ReadStatAnswer counts on
  // these positions.
  std::vector<std::string> f{std::to_string(s.Stat1), std::to_string(s.Stat2), std::to_string(s.Stat3), s.Stat4};
  for (int32_t x : s.StatX) f.push_back(std::to_string(x));
  f.push_back(std::to_string(s.StatY));
  f.push_back(s.StatZ);
  return "$" + Joined(f, ' ') + "*";
}

bool ReadStatAnswer(std::string_view answer, TQuzStat& s) {
  // This record closes with "*", unlike the account and game records, which close with "$".
  const auto record = FirstDollarRecord(answer, '*');
  if (!record) return true;
  const auto f = SplitFields(*record, ' ');
  TQuzStat read = s;
  if (!ReadInt(f, 1, read.Stat1) || !ReadInt(f, 2, read.Stat2) || !ReadInt(f, 3, read.Stat3)) return false;
  ReadText(f, 4, read.Stat4);
  // StatX[0] is field 5 and StatX[11] is field 16, which puts StatY at 17 and StatZ at 18.
  for (std::size_t i = 0; i < 12; ++i)
    if (!ReadInt(f, 5 + i, read.StatX[i])) return false;
  if (!ReadInt(f, 17, read.StatY)) return false;
  ReadText(f, 18, read.StatZ);
  s = read;
  return true;
}

// For "$ ok#" the search runs over "$ ok" and finds the dollar at 0; the rest " ok#" is cut at "#"
// to " ok", whose characters 1 and 2 are "ok". The character between the dollar and "ok" may be
// anything, but it must be there.
bool StatisticsOk(std::string_view answer) {
  const std::size_t n = answer.size();
  if (n < 2) return false;
  // Leaving out the last character keeps a closing "$" from being taken for the start of the
  // record.
  const std::size_t dollar = answer.substr(0, n - 1).rfind('$');
  if (dollar == std::string_view::npos) return false;
  std::string_view rest = answer.substr(dollar + 1);
  rest = rest.substr(0, rest.find('#'));
  return rest.size() >= 3 && rest.substr(1, 2) == "ok";
}

// Recovers the old point total from the old rating, takes c off and spreads it over the new game
// count. With a=10, b=2, c=0, x=50, d=4: n is 8, the total 8*(50-2)=384, and the result
// 38.4+2.5=40.9. Neither a nor d may be zero.
double RatingAddGame(double a, double b, double c, double x, double d) {
  const double n = a - b;
  const double total = n * (x - n / d);
  return (total - c) / a + a / d;
}

// The game count stays the same, so the rating rises by (b+c)/a. With a=10, b=5, c=15, x=50, d=4:
// the total is 10*(50-2.5)=475, then 495/10+2.5=52. Neither a nor d may be zero.
double RatingAddScore(double a, double b, double c, double x, double d) {
  const double total = a * (x - a / d);
  return (total + c + b) / a + a / d;
}

}  // namespace vellory::club
