// The club's records: what the program reads from the answers, and the
// server's writers read back by the program's readers.
#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>

#include "club/protocol/codec.h"
#include "club/protocol/records.h"

using namespace vellory::club;

namespace {

// Converts the UTF-8 text of this source to code page 1251, so the Cyrillic samples go through the
// writers and readers in that encoding.
std::string Cp(const char* utf8) { return Utf8ToCp1251(utf8); }

// Builds the record expected after a login. Nick and Pw are fixed to the values the tests give
// UserBeforeLogin, because the answer does not carry them and whole records are compared. The one
// value r0x fills R01, R02 and R03; R05 and R06 are left at their defaults.
TQuzUser LoginUser(const char* city, const char* country1, const char* country2, const char* sex, const char* email,
                   const char* dateR, const char* r0x, int32_t r04) {
  return TQuzUser{.Nick = "Ann", .Pw = "pw", .City = city, .Country1 = country1, .Country2 = country2, .Sex = sex,
                  .EMail = email, .DateR = dateR, .R01 = r0x, .R02 = r0x, .R03 = r0x, .R04 = r04, .PwC = {}, .Info = {}};
}

// Sets the five fields of the short layout. Tests of the long layout add Sessions, KonL and Score
// afterwards.
TQuzGame Game(int32_t kon, int32_t best, double rating, int32_t r1, const char* r2) {
  return TQuzGame{.Kon = kon, .Rating = rating, .R1 = r1, .R2 = r2, .Best = best, .KonL = 0};
}

TQuzTop10 Top(const std::string& nick, const std::string& city, const char* country, const char* sex, double rating) {
  return TQuzTop10{nick, city, country, sex, rating};
}

// The arguments follow the order of the wire row, apart from gid, which the row does not hold, and
// RID, its second number, which is left at its default here: the rows expected from "$1 17 2450
// ..." do not mention the 17.
TQuzRecord World(int gid, int32_t place, int32_t score, const std::string& nick, const char* country,
                 const std::string& city, const char* sex) {
  return TQuzRecord{.GID = gid, .Score = score, .Nick = nick, .Country = country, .City = city, .R07 = sex,
                    .R08 = "2.2", .R09 = "#", .R10 = "#", .Place = place};
}

// Sets the first three of the fourteen profile fields; the other eleven keep their defaults.
TInfo14 Profile(const std::string& name1, const std::string& name2, const std::string& about) {
  TInfo14 i;
  i.Name1 = name1;
  i.Name2 = name2;
  i.About = about;
  return i;
}

// Gives each field its own wire position as text, "f1" to "f14", by writing through the pointers
// that InfoWireFields returns. Two fields swapped in the reader or the writer would then show up
// as a difference.
TInfo14 Numbered() {
  TInfo14 i;
  int k = 1;
  for (auto& [name, value] : InfoWireFields(i)) *value = "f" + std::to_string(k++);
  return i;
}

// Sets the first two of the twelve StatX values; the list initialiser makes the remaining ten
// zero.
TQuzStat Stat(int32_t s1, int32_t s2, int32_t s3, const std::string& s4, int32_t x1, int32_t x2) {
  return TQuzStat{.Stat1 = s1, .Stat2 = s2, .Stat3 = s3, .Stat4 = s4, .StatX = {x1, x2}, .StatY = 0, .StatZ = {}};
}

// An answer, whether the reader takes it and the record it leaves.
template <typename Record>
struct AnswerCase {
  std::string answer;
  // The reader's return value. It can be true without any record in the answer, as with "welcome",
  // so it does not mean that something was read.
  bool ok;
  // The whole record after the call, also when the reader returns false; this is how the tests
  // show what a failed read leaves behind.
  Record record;
};

// Each answer is read into a copy of `before`.
template <typename Record, typename Reader>
void ExpectReads(Reader read, const Record& before, std::initializer_list<AnswerCase<Record>> cases) {
  for (const AnswerCase<Record>& c : cases) {
    // Each case starts from a new copy, so nothing a previous answer wrote can hide a field that
    // this one fails to set.
    Record record = before;
    EXPECT_EQ(read(c.answer, record), c.ok) << c.answer;
    EXPECT_EQ(record, c.record) << c.answer;
  }
}

}  // namespace

// ---- The program's readers on the club's answers ----

TEST(Readers, UserAnswer) {
  const TQuzUser before = UserBeforeLogin("Ann", "pw");
  TQuzUser oneField = before;
  oneField.City = "Oslo";
  // "$$" holds one empty field, not zero fields, so City becomes empty while the fields after it
  // keep their defaults.
  TQuzUser emptyCity = before;
  emptyCity.City = "";
  // Fields are split at single blanks, so two blanks in a row mean an empty field. A refusal or a
  // bad number leaves the record as it was, even when the fault is in the last of the twelve
  // fields, as with 1.5. 2147483648 is one more than a 32-bit signed integer can hold.
  ExpectReads<TQuzUser>(ReadUserAnswer, before, {
      {"$Moscow Russia 1-001 M x 14.12.2019 xxx xxx xxx 250 0 0$", true,
       LoginUser("Moscow", "Russia", "1-001", "M", "x", "14.12.2019", "xxx", 250)},
      // The refusal is not looked for inside the record.
      {"$Sosnovy_Bor Russia 1-001 W x 14.12.2019 xxx xxx xxx -5 0 0$", true,
       LoginUser("Sosnovy_Bor", "Russia", "1-001", "W", "x", "14.12.2019", "xxx", -5)},
      {"$Oslo Norway 1-035  x 01.01.2020 a a a 1 0 0$", true,  // an empty sex keeps "#"
       LoginUser("Oslo", "Norway", "1-035", "#", "x", "01.01.2020", "a", 1)},
      {"$Oslo Norway 1-035 Wxyz x 01.01.2020 a a a 1 0 0$", true,  // its first character
       LoginUser("Oslo", "Norway", "1-035", "W", "x", "01.01.2020", "a", 1)},
      {"$Oslo$", true, oneField},  // missing fields keep the defaults
      {"$$", true, emptyCity},
      {"welcome", true, before},  // no record
      {"", true, before},
      {"no", false, before},
      {"$Oslo Norway 1-035 M x 01.01.2020 a a a 1 0 0$ no", false, before},
      {"$Moscow Russia 1-001 M x 14.12.2019 xxx xxx xxx # 0 0$", false, before},
      {"$Moscow Russia 1-001 M x 14.12.2019 xxx xxx xxx 0 0 1.5$", false, before},
      {"$Moscow Russia 1-001 M x 14.12.2019 xxx xxx xxx 2147483648 0 0$", false, before},
  });
}

TEST(Readers, GameAnswer) {
  TQuzGame full = Game(4, 1600, 1104.5, 7, "abc");
  full.Sessions = 12;
  full.KonL = 3;
  full.Score = 2450;
  // The long layout is Kon, Best, Rating, Sessions, KonL, Score, R1, R2. In "$4 1600 1104.5 0 7$"
  // the fourth and fifth fields are therefore Sessions 0 and KonL 7, and the missing ones keep
  // their defaults.
  TQuzGame longOnShort = Game(4, 1600, 1104.5, 0, "#");
  longOnShort.Sessions = 0;
  longOnShort.KonL = 7;
  const TQuzGame none = GameBeforeRead();
  // The short layout is Kon, Best, Rating, R1, R2, and later fields are ignored: the eight-field
  // answer gives R1 = 12 and R2 = "3". The rating may use a decimal comma. One bad number leaves
  // the whole record at its defaults.
  ExpectReads<TQuzGame>(ReadGameAnswer, none, {
      {"$4 1600 1104.5 0 #$", true, Game(4, 1600, 1104.5, 0, "#")},
      {"$4 1600 1104,5 -3 x$", true, Game(4, 1600, 1104.5, -3, "x")},
      {"$4 1600  0 #$", true, Game(4, 1600, 0, 0, "#")},  // an empty rating is the default
      {"$4 1600 1104.5 12 3 2450 7 abc$", true, Game(4, 1600, 1104.5, 12, "3")},
      {"$4$", true, Game(4, 0, 0, 0, "#")},
      {"no record", true, none},
      {"", true, none},
      {"$x 1600 1 0 #$", false, none},
      {"$4 # 1 0 #$", false, none},
      {"$4 1600 1x2x3 0 #$", false, none},
      {"$4 1600 1 # #$", false, none},
  });
  ExpectReads<TQuzGame>(ReadGameFullAnswer, none, {
      {"$4 1600 1104.5 12 3 2450 7 abc$", true, full},
      {"$4 1600 1104.5 0 7$", true, longOnShort},
      {"$4 1600 1104.5 0 #$", false, none},  // field 5 must be a number
      {"no record", true, none},
  });
}

TEST(Readers, TopTenAnswer) {
  std::string twelve;
  // Builds rows like "$1 P1 Oslo Norway 1-035 W 10*", two more than the table has room for.
  for (int i = 1; i <= 12; ++i) twelve += "$" + std::to_string(i) + " P" + std::to_string(i) + " Oslo Norway 1-035 W 10*";
  struct Case {
    std::string answer;
    bool ok;
    std::vector<TQuzTop10> filled;  // the rows after these keep their defaults
  };
  // Rows are filled one by one and not undone. When the rating of row 2 is "x", row 1 stays
  // complete, row 2 keeps the fields before the rating, and row 3 is not read. An empty or missing
  // sex gives "M".
  const Case cases[] = {
      {"$1 Ann Oslo Norway 1-035 W 1250.75*", true, {Top("Ann", "Oslo", "1-035", "W", 1250.75)}},
      {"$1 Ann Oslo Norway*", true, {Top("Ann", "Oslo", "Norway", "M", 0)}},  // the key when no code follows
      {"$1 Ann Oslo Norway 1-035  12,5*", true, {Top("Ann", "Oslo", "1-035", "M", 12.5)}},
      {"$1 Ann Oslo Norway 1-035 W 1*$2 Bob Moscow Russia 1-001 M 2*",
       true,
       {Top("Ann", "Oslo", "1-035", "W", 1), Top("Bob", "Moscow", "1-001", "M", 2)}},
      {"$1 Ann Oslo Norway 1-035 W 1*$2 Bob Moscow Russia 1-001 M x*$3 Cy Rome Italy 1-020 M 3*",
       false,
       {Top("Ann", "Oslo", "1-035", "W", 1), Top("Bob", "Moscow", "1-001", "M", 0)}},
      {"", true, {}},
      {"error", true, {}},
  };
  for (const Case& c : cases) {
    std::array<TQuzTop10, 10> rows{};
    EXPECT_EQ(ReadTopTenAnswer(c.answer, rows), c.ok) << c.answer;
    for (std::size_t i = 0; i < rows.size(); ++i)
      EXPECT_EQ(rows[i], i < c.filled.size() ? c.filled[i] : TQuzTop10{}) << c.answer << " row " << i + 1;
  }
  std::array<TQuzTop10, 10> rows{};
  EXPECT_TRUE(ReadTopTenAnswer(twelve, rows));
  EXPECT_EQ(rows[9].Nick, "P10");  // rows past the tenth are not read
}

TEST(Readers, WorldAnswer) {
  const std::string list =
      "$1 17 2450 Ann 1-035 Oslo W 2.2 # #*$2 9 2100 Bob 1-001 Moscow M 2.2 # #*";
  struct Case {
    std::string answer;
    // The game number comes from the caller, since the answer does not contain it; the reader's
    // rows must carry it even where nothing was read.
    int gid;
    bool ok;
    std::vector<TQuzRecord> filled;
  };
  const Case cases[] = {
      {list, 1, true, {World(1, 1, 2450, "Ann", "1-035", "Oslo", "W"), World(1, 2, 2100, "Bob", "1-001", "Moscow", "M")}},
      {"$1 17 2450 Ann 1-035 Oslo W 2.2 # #*", 101, true, {World(101, 1, 2450, "Ann", "1-035", "Oslo", "W")}},
      {"$1 17 2450 Ann 1-035 Oslo W 2.2 # #*$x 9 2100 Bob 1-001 Moscow M 2.2 # #*",
       1,
       false,
       {World(1, 1, 2450, "Ann", "1-035", "Oslo", "W")}},
      {"", 1, true, {}},
  };
  for (const Case& c : cases) {
    auto rows = WorldRowsBeforeRead(c.gid);
    EXPECT_EQ(ReadWorldAnswer(c.answer, c.gid, rows), c.ok) << c.answer;
    for (std::size_t i = 0; i < c.filled.size(); ++i) EXPECT_EQ(rows[i], c.filled[i]) << c.answer << " row " << i + 1;
    // After a failure the row where reading stopped is skipped, because it may be half filled.
    // With one good row and a bad second one the check starts at index 1 + 0 + 1 = 2; after a
    // success it starts right behind the filled rows.
    for (std::size_t i = c.filled.size() + (c.ok ? 0 : 1); i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].Nick, "#") << c.answer << " row " << i + 1;  // not drawn
      EXPECT_EQ(rows[i].GID, c.gid);
    }
  }
  auto rows = WorldRowsBeforeRead(1);
  EXPECT_FALSE(ReadWorldAnswer("$1 17 # Ann*", 1, rows));  // the score must be an integer
}

TEST(Readers, InfoAnswer) {
  TInfo14 prefilled;
  // A value that the short answer "$Ann$" does not reach, which tells a field left alone from one
  // that was cleared.
  prefilled.Name2 = "kept";
  TInfo14 oneField = prefilled;
  oneField.Name1 = "Ann";
  ExpectReads<TInfo14>(ReadInfoAnswer, prefilled, {
      {"$Ann~Lee~Likes chess~~~~~~~~~~~$", true, Profile("Ann", "Lee", "Likes chess")},
      {"$Ann~Lee~Likes snow~~~~~~~~~~~$", true, Profile("Ann", "Lee", "Likes snow")},
      {"$f1~f2~f3~f4~f5~f6~f7~f8~f9~f10~f11~f12~f13~f14$", true, Numbered()},  // web site before skype
      {"$f1~f2~f3~f4~f5~f6~f7~f8~f9~f10~f11~f12~f13~f14~f15$", true, Numbered()},
      {"$Ann$", true, oneField},  // missing fields keep what they held
      {"no", false, prefilled},
      {"$Ann~Lee$no", false, prefilled},
      {"", true, prefilled},
  });
  const TInfo14 numbered = Numbered();
  // Pins the wire order itself. Numbered uses the same field list as the code under test, so a
  // swap inside that list would go unnoticed without these two lines.
  EXPECT_EQ(numbered.WebSite, "f6");
  EXPECT_EQ(numbered.Skype, "f7");
}

TEST(Readers, StatAnswer) {
  TQuzStat all = Stat(1, 2, 3, "Ann", 5, 6);
  // Continues the run of 5 and 6: indices 2 to 11 get 7 to 16, and StatY follows with 17.
  for (int i = 2; i < 12; ++i) all.StatX[static_cast<std::size_t>(i)] = 5 + i;
  all.StatY = 17;
  all.StatZ = "z";
  // The reader drops the last character whatever it is. "$12 3 7 Anna 40 5" therefore loses its 5
  // and ends in an empty number, which fails, and the fields already parsed are not kept.
  ExpectReads<TQuzStat>(ReadStatAnswer, TQuzStat{}, {
      {"$12 3 7 Anna 40 5*", true, Stat(12, 3, 7, "Anna", 40, 5)},
      {"$1 2 3 Ann 5 6 7 8 9 10 11 12 13 14 15 16 17 z extra*", true, all},
      {"$12 3 7 Anna 40 5#", true, Stat(12, 3, 7, "Anna", 40, 5)},  // the last character is left off
      {"$12 3 7 Anna 40 5", false, TQuzStat{}},                      // ... also a digit, leaving an empty field
      {"$12  3*", false, TQuzStat{}},
      {"$12 3 7 Anna x*", false, TQuzStat{}},
      {"no record", true, TQuzStat{}},
      {"", true, TQuzStat{}},
  });
}

TEST(Readers, StatisticsOk) {
  struct Case {
    const char* answer;
    bool ok;
  };
  // What counts is the text after the last "$" that is not the final character: its second and
  // third characters must be "ok" in lower case. "$ ok#" has a blank and then "ok", while "$ok#"
  // has "k#" in that place.
  const Case cases[] = {
      {"$ok#", false},  // "ok" has no third character
      {"$ ok#", true},
      {"$xok#", true},
      {"$1ok#", true},
      {"$ ok$", true},  // a final "$" is skipped
      {"$ ok", true},
      {"$ okay", true},
      {"$ OK#", false},
      {"$ o#k", false},
      {"$ ok#$ no#", false},  // only the last "$" counts
      {"$ no#$ ok#", true},
      {" ok#", false},
      {"$", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(StatisticsOk(c.answer), c.ok) << c.answer;
  EXPECT_TRUE(StatisticsOk(kStatisticsOkAnswer));
}

TEST(Rating, AddGameAndAddScore) {
  struct Case {
    bool addScore;
    double a, b, c, x, d;
    double rating;
  };
  // A rating is an average plus the number of games. Starting game 5 from 1104: 1104 - 4 = 1100,
  // times 4 games is 4400, and 4400 / 5 + 5 = 885. Ending it with 1600: 885 - 5 = 880, times 5 is
  // 4400, plus 1600 is 6000, and 6000 / 5 + 5 = 1205.
  const Case cases[] = {
      {false, 1, 1, 0, 0, 1, 1},        // first rated game starts
      {true, 1, 1500, 0, 1, 1, 1501},   // and ends with 1,500
      {false, 5, 1, 0, 1104, 1, 885},   // 4,400 / 5 + 5
      {true, 5, 1600, 0, 885, 1, 1205},  // 6,000 / 5 + 5
      {false, 3, 1, 100, 1002, 1, 1900.0 / 3 + 3},  // points taken away
      {true, 2, 50, 50, 1002, 1, 1052},             // (2,000 + 100) / 2 + 2
  };
  for (const Case& c : cases) {
    const double rating = c.addScore ? RatingAddScore(c.a, c.b, c.c, c.x, c.d) : RatingAddGame(c.a, c.b, c.c, c.x, c.d);
    // EXPECT_DOUBLE_EQ allows a few units in the last place, needed for values such as 1900 / 3 +
    // 3 that have no exact binary form.
    EXPECT_DOUBLE_EQ(rating, c.rating) << c.a << " " << c.x;
  }
}

// ---- Writer, answer, reader ----

TEST(RoundTrip, UserRecords) {
  // The samples hold what could upset the reader: "no" as a whole field and inside words, empty
  // fields, and both limits of a 32-bit number.
  const TQuzUser users[] = {
      LoginUser("Moscow", "Russia", "1-001", "M", "x@y.ru", "14.12.2019", "xxx", 250),
      LoginUser(Cp("Сосновый_Бор").c_str(), Cp("Россия").c_str(), "1-001", "W", "", "00.00.0000", "", -5),
      LoginUser("Oslo", "Norway", "1-035", "W", "a", "1.1.2020", "#", INT32_MIN),
      LoginUser("Lebanon", "no", "1-035", "M", "snow", "1.1.2020", "no", INT32_MAX),
  };
  for (TQuzUser user : users) {
    // LoginUser does not set these two, so they get values other than zero in the loop's copy. The
    // array is unchanged, which is why the text check after the loop still ends in "0 0".
    user.R05 = -1;
    user.R06 = 7;
    TQuzUser read = UserBeforeLogin(user.Nick, user.Pw);
    EXPECT_TRUE(ReadUserAnswer(UserAnswer(user), read)) << UserAnswer(user);
    EXPECT_EQ(read, user) << UserAnswer(user);
  }
  EXPECT_EQ(UserAnswer(users[0]), "$Moscow Russia 1-001 M x@y.ru 14.12.2019 xxx xxx xxx 250 0 0$");
}

TEST(RoundTrip, GameRecords) {
  const TQuzGame games[] = {
      Game(4, 1600, 1104.5, 0, "#"),  Game(0, 0, 0, 0, "#"),          Game(5, 1600, 885, -1, "x"),
      Game(3, 2450, 636.333333333333, 0, "#"), Game(INT32_MAX, INT32_MIN, -12.75, INT32_MIN, ""),
      Game(1, 1, 0.1, 1, Cp("Ёж").c_str()),
  };
  // The ratings are compared for equality, so the writer must give enough digits for 0.1 and
  // 636.333333333333 to read back as the same double.
  for (const TQuzGame& game : games) {
    TQuzGame read = GameBeforeRead();
    EXPECT_TRUE(ReadGameAnswer(GameAnswer(game), read)) << GameAnswer(game);
    EXPECT_EQ(read, game) << GameAnswer(game);
  }
  EXPECT_EQ(GameAnswer(games[0]), "$4 1600 1104.5 0 #$");
  // The long layout reads the same answer while R1 and R2 hold numbers: they
  // land in Sessions and KonL.
  for (const TQuzGame& game : {Game(4, 1600, 1104.5, 12, "3"), Game(0, 0, 0, -1, "-2")}) {
    TQuzGame expected = Game(game.Kon, game.Best, game.Rating, 0, "#");
    expected.Sessions = game.R1;
    // std::stoi throws when the text is not a number, so the samples of this loop need a numeric
    // R2.
    expected.KonL = std::stoi(game.R2);
    TQuzGame read = GameBeforeRead();
    EXPECT_TRUE(ReadGameFullAnswer(GameAnswer(game), read)) << GameAnswer(game);
    EXPECT_EQ(read, expected) << GameAnswer(game);
  }
}

TEST(RoundTrip, TopTenRows) {
  // The country name is kept beside the row because TQuzTop10 has one country field, which holds
  // the code. The writer puts both on the wire and the reader keeps the code.
  const std::pair<TQuzTop10, std::string> rows[] = {
      {Top("Ann", "Oslo", "1-035", "W", 1250.75), "Norway"},
      {Top("Bob", Cp("Москва"), "1-001", "M", 885), Cp("Россия")},
      {Top(Cp("Анна"), "Rome", "1-020", "W", 0), "Italy"},
      {Top("Lebanon", "snow", "1-099", "M", 1104.123456789), "Lebanon"},
  };
  std::string answer;
  for (std::size_t i = 0; i < std::size(rows); ++i)
    answer += TopTenRow(static_cast<int>(i) + 1, rows[i].first, rows[i].second);
  std::array<TQuzTop10, 10> read{};
  EXPECT_TRUE(ReadTopTenAnswer(answer, read)) << answer;
  // Four rows are written, so the remaining six must still be default rows.
  for (std::size_t i = 0; i < read.size(); ++i)
    EXPECT_EQ(read[i], i < std::size(rows) ? rows[i].first : TQuzTop10{}) << "row " << i + 1;
  EXPECT_EQ(TopTenRow(1, rows[0].first, rows[0].second), "$1 Ann Oslo Norway 1-035 W 1250.75*");
}

TEST(RoundTrip, WorldRows) {
  const TQuzRecord rows[] = {
      World(1, 1, 2450, "Ann", "1-035", "Oslo", "W"),
      World(1, 2, 2100, Cp("Иван"), "1-001", Cp("Москва"), "M"),
      World(1, 10, 0, "Incognito", "1-001", "Moscow", "M"),
      World(1, INT32_MAX, INT32_MIN, "no", "x", "snow", "W"),
  };
  std::string answer;
  for (const TQuzRecord& row : rows) answer += WorldRow(row);
  auto read = WorldRowsBeforeRead(1);
  EXPECT_TRUE(ReadWorldAnswer(answer, 1, read)) << answer;
  for (std::size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(read[i], rows[i]) << "row " << i + 1;
  // RID is set for the text check only. The rows read back above leave it at its default, since
  // the reader's result is compared with them as a whole.
  TQuzRecord withRid = rows[0];
  withRid.RID = 17;
  EXPECT_EQ(WorldRow(withRid), "$1 17 2450 Ann 1-035 Oslo W 2.2 # #*");
}

TEST(RoundTrip, Profiles) {
  TInfo14 cyrillic = Numbered();
  cyrillic.About = Cp("Люблю шахматы и снег");
  cyrillic.Name1 = Cp("Ёлка");
  // Blanks, commas, "&" and "%" stand unescaped in the answer, as fields are separated by "~". A
  // profile of empty fields must still write all its separators.
  const TInfo14 profiles[] = {
      Profile("Ann", "Lee", "Likes chess"), TInfo14{}, Numbered(), cyrillic,
      Profile("no", "snow", "Lebanon, no & yes = 100%"),
  };
  for (const TInfo14& profile : profiles) {
    TInfo14 read;
    EXPECT_TRUE(ReadInfoAnswer(InfoAnswer(profile), read)) << InfoAnswer(profile);
    EXPECT_EQ(read, profile) << InfoAnswer(profile);
  }
  EXPECT_EQ(InfoAnswer(profiles[0]), "$Ann~Lee~Likes chess~~~~~~~~~~~$");
  EXPECT_EQ(InfoAnswer(TInfo14{}), "$~~~~~~~~~~~~~$");
}

TEST(RoundTrip, Statistics) {
  TQuzStat full = Stat(INT32_MAX, 0, -1, Cp("Анна"), 40, 5);
  // The index is cast before the minus sign; negating the unsigned value first would wrap around.
  // The values run from -2 to -11.
  for (std::size_t i = 2; i < 12; ++i) full.StatX[i] = -static_cast<int32_t>(i);
  full.StatY = INT32_MIN;
  full.StatZ = "z";
  const TQuzStat stats[] = {Stat(12, 3, 7, "Anna", 40, 5), TQuzStat{}, full};
  for (const TQuzStat& stat : stats) {
    TQuzStat read;
    EXPECT_TRUE(ReadStatAnswer(StatAnswer(stat), read)) << StatAnswer(stat);
    EXPECT_EQ(read, stat) << StatAnswer(stat);
  }
  // The eleven zeros are the ten unset StatX values and StatY. StatZ is empty, so a blank stands
  // directly before the "*", the character the reader drops.
  EXPECT_EQ(StatAnswer(stats[0]), "$12 3 7 Anna 40 5 0 0 0 0 0 0 0 0 0 0 0 *");
}
