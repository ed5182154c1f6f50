/*
 * Writes score tables into a temporary folder, runs the check, the reading and the insertion on
 * them, and compares the resulting bytes, rows and status values. A table is twelve lines: ten
 * entries, a tag line and a line holding a label and the check value. The check leaves its label
 * and attribute fault in the global Champions(), and AddResult acts on that fault, so tests that
 * add a result usually check the table first. The fixture resets the globals around each of its
 * tests. Failed and interrupted writes are provoked with read-only files and file-size limits.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/core/system.h"
#include "shell/champions.h"
#include "shell/words.h"
#include "support/disk_full.h"

using namespace vellory;

namespace {

// A table with distinct scores, best first.
const std::vector<std::pair<QString, int>> kEntries = {
    {"Ann", 1400}, {"Ben", 1350}, {"Cid", 1300}, {"Dan", 1250}, {"Eve", 1200},
    {"Fay", 1150}, {"Gus", 1100}, {"Hal", 1050}, {"Ida", 1020}, {"Jon", 1000},
};
const std::string kLine11 = "VC free text of the tag line";

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }
// Ten characters, with the label at 7 to 9, counted from 1: here "XYZ". The eighteen digits of the
// check value follow.
const std::string kLine12Head = "head: XYZ ";

// File offset of a character of the joined lines 1 to 11: each line of the
// table this test writes ends with CR LF.
int FileOffsetOfJoined(int p) {
  if (p < kChampionsEntries * kChampionLineWidth) return p / kChampionLineWidth * (kChampionLineWidth + 2) + p % kChampionLineWidth;
  return kChampionsEntries * (kChampionLineWidth + 2) + (p - kChampionsEntries * kChampionLineWidth);
}
const int kLine12Offset = kChampionsEntries * (kChampionLineWidth + 2) + static_cast<int>(kLine11.size()) + 2;

class ChampionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    Champions() = {};
    Words() = {};
  }
  void TearDown() override {
    platform::SetReadOnly(Path(), false);  // lets the folder be removed
    Champions() = {};
    Words() = {};
  }
  QString Path() const { return dir_.filePath("Vellory.clb"); }
  void WriteBytes(const QByteArray& bytes) const {
    // A read-only file could not be opened for writing, so the flag is cleared before each
    // rewrite.
    platform::SetReadOnly(Path(), false);
    QFile f(Path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }
  QByteArray ReadBytes() const {
    QFile f(Path());
    // The marker keeps a file that cannot be opened apart from an empty one, and it equals no
    // table a test compares with.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    // Splits at line feeds and strips one carriage return at most, so files with either line end
    // give the same lines.
    for (const QByteArray& line : ReadBytes().split('\n'))
      lines.push_back(line.endsWith('\r') ? line.chopped(1).toStdString() : line.toStdString());
    // The last line end leaves an empty piece after it: twelve ended lines split into thirteen
    // pieces.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    const auto lines = Lines();
    for (int i = 0; i < kChampionsEntries && i < static_cast<int>(lines.size()); ++i) {
      std::string name = lines[static_cast<size_t>(i)].substr(0, kChampionNameWidth);
      // Trailing blanks are padding. For a name of blanks alone the search returns npos, and npos
      // + 1 wraps to 0, which gives an empty name.
      names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
    }
    return names;
  }
  void WriteStandard() const { WriteBytes(BuildChampionsTable(kEntries, kLine11, kLine12Head)); }
  QStringList Listing() const {
    // Hidden entries are listed as well, so a temporary file left behind shows up whatever its
    // name.
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }

  QTemporaryDir dir_;
};

}  // namespace

// ---- The format ----

TEST_F(ChampionsTest, TableLayout) {
  WriteStandard();
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 12u);
  // The name fills 12 characters on the left and the score 7 on the right: 3 letters, 9 + 3 blanks
  // and 4 digits make 19.
  EXPECT_EQ(lines[0], "Ann" + Blanks(12) + "1400");
  EXPECT_EQ(lines[9], "Jon" + Blanks(12) + "1000");
  EXPECT_EQ(lines[10], kLine11);
  ASSERT_EQ(lines[11].size(), 28u);
  EXPECT_EQ(lines[11].substr(0, 10), kLine12Head);
  // Equal counts of CR LF and of LF mean that no line feed stands alone.
  EXPECT_EQ(ReadBytes().count("\r\n"), 12);
  EXPECT_EQ(ReadBytes().count('\n'), 12);
}

TEST(ChampionsFormat, EntryLinePadding) {
  struct Case {
    QString name;
    int score;
    std::string line;
  };
  // Widths count code page bytes, one for each character, so Cyrillic names keep the columns
  // aligned. A name over twelve characters is cut: "Longer than " and " 999999" give the two
  // blanks in the middle.
  const Case cases[] = {
      {"Bob", 1234, "Bob" + Blanks(12) + "1234"},
      {"", 1234, Blanks(15) + "1234"},
      {"Twelve chars", 5, "Twelve chars" + Blanks(6) + "5"},
      {"Longer than twelve", 999999, "Longer than  999999"},
      {QStringLiteral("Иван"), 0, platform::ToCp1251(QStringLiteral("Иван")) + Blanks(14) + "0"},
      {QStringLiteral("日本"), 10, "??" + Blanks(15) + "10"},  // no code page form: one "?" each
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChampionLine(c.name, c.score), c.line) << c.name.toStdString();
    EXPECT_EQ(ChampionLine(c.name, c.score).size(), 19u);
  }
}

TEST(ChampionsFormat, CheckValueSumsThePrefixAndTwoPatterns) {
  // Three sums of six digits each; an empty text leaves all of them at zero.
  EXPECT_EQ(ChampionsCheckValue(""), std::string(18, '0'));
  // All characters "\x01": the count of positions in the prefix and in each pattern.
  const std::string ones(kCheckPrefixLength + 50, '\x01');
  // With every code equal to 1, each sum becomes a count of positions. The text runs 50 characters
  // past the prefix, so a sum that reads too far comes out too high.
  int a = 0, b = 0;
  for (int p = 0; p < kCheckPrefixLength; ++p) {
    a += p % kCheckPatternA.period == kCheckPatternA.offset;
    b += p % kCheckPatternB.period == kCheckPatternB.offset;
  }
  char expected[19];
  std::snprintf(expected, sizeof expected, "%06d%06d%06d", kCheckPrefixLength, a, b);
  EXPECT_EQ(ChampionsCheckValue(ones), expected);
  // Codes count from 0 to 255, not as signed bytes.
  EXPECT_EQ(ChampionsCheckValue("\xFF").substr(0, 6), "000255");
  // The prefix covers the ten entries and reaches into line 11.
  EXPECT_GT(kCheckPrefixLength, kChampionsEntries * kChampionLineWidth);
}

TEST(ChampionsFormat, ScoreOfAnEntryLine) {
  struct Case {
    std::string line;
    std::optional<int> score;
  };
  // The score is read from the characters after the 12 of the name. It may end before the full
  // width, as the single "0" does, but a letter, a sign, an empty field or a line without the
  // field gives no score.
  const Case cases[] = {
      {"Ann" + Blanks(12) + "1400", 1400}, {"Ann" + Blanks(10) + "999999", 999999}, {Blanks(13) + "0", 0},
      {"Ann" + Blanks(13) + "14x", std::nullopt}, {"Ann" + Blanks(16), std::nullopt},
      {"Ann", std::nullopt}, {"Ann" + Blanks(12) + "-140", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ChampionLineScore(c.line), c.score) << c.line;
}

// ---- The check ----

TEST_F(ChampionsTest, AValidTablePassesAndGivesItsLabel) {
  WriteStandard();
  EXPECT_EQ(CheckChampions(Path()), ChampionsStatus::Ok);
  EXPECT_EQ(Champions().DistributionLabel, "XYZ");
  EXPECT_FALSE(Champions().AttributeFault);

  WriteBytes(ShippedChampionsTable());
  EXPECT_EQ(CheckChampions(Path()), ChampionsStatus::Ok);
  EXPECT_EQ(Champions().DistributionLabel, QString::fromLatin1(kShippedLabel.data(), kShippedLabel.size()));
  EXPECT_NE(kShippedLabel, kMakersLabel);
}

TEST_F(ChampionsTest, MissingFile) {
  Champions().DistributionLabel = "old";
  EXPECT_EQ(CheckChampions(Path()), ChampionsStatus::Missing);
  EXPECT_FALSE(ChampionsUsable(ChampionsStatus::Missing));
  // A failed look at a missing file must leave the label of the last good check alone.
  EXPECT_EQ(Champions().DistributionLabel, "old");
  EXPECT_FALSE(LowestScore(Path()).has_value());
  EXPECT_EQ(AddResult("Bob", 2000, Path()).status, ChampionsStatus::Missing);
  // Adding a result to a missing table does not create one.
  EXPECT_TRUE(Listing().isEmpty());
}

TEST_F(ChampionsTest, AnyChangeInsideThePrefixIsDetected) {
  WriteStandard();
  const QByteArray good = ReadBytes();
  for (int p = 0; p < kCheckPrefixLength; ++p) {
    QByteArray bad = good;
    const int at = FileOffsetOfJoined(p);
    // Picking 'y' where an 'x' already stands makes sure the byte really changes. One changed
    // character always moves the sum over the prefix: 'A' to 'x' adds 120 - 65 = 55.
    bad[at] = static_cast<char>(bad[at] == 'x' ? 'y' : 'x');
    WriteBytes(bad);
    EXPECT_EQ(CheckChampions(Path()), ChampionsStatus::Invalid) << "character " << p;
  }
}

TEST_F(ChampionsTest, AnyDigitOfTheCheckValueIsDetected) {
  WriteStandard();
  const QByteArray good = ReadBytes();
  for (int d = 0; d < 3 * kCheckFieldWidth; ++d) {
    QByteArray bad = good;
    const int at = kLine12Offset + kCheckOffset + d;
    // Steps to the next digit, with 9 going to 0. The field stays numeric, so the table must fail
    // on the value and not on its form.
    bad[at] = static_cast<char>('0' + (bad[at] - '0' + 1) % 10);
    WriteBytes(bad);
    EXPECT_EQ(CheckChampions(Path()), ChampionsStatus::Invalid) << "digit " << d;
  }
}

TEST_F(ChampionsTest, ChangesOutsideTheCheckedPartsAreAllowed) {
  WriteStandard();
  const QByteArray good = ReadBytes();
  // Line 11 beyond the prefix is free text.
  for (int p = kCheckPrefixLength; p < kChampionsEntries * kChampionLineWidth + static_cast<int>(kLine11.size()); ++p) {
    QByteArray changed = good;
    changed[FileOffsetOfJoined(p)] = '#';
    WriteBytes(changed);
    EXPECT_EQ(CheckChampions(Path()), ChampionsStatus::Ok) << "character " << p;
  }
  // Characters 1-10 of line 12; 7-9 are the label.
  QByteArray relabelled = good;
  relabelled.replace(kLine12Offset, 10, "0123456789");
  WriteBytes(relabelled);
  EXPECT_EQ(CheckChampions(Path()), ChampionsStatus::Ok);
  EXPECT_EQ(Champions().DistributionLabel, "678");
}

// The check sums the prefix and two patterns of positions; a swap of two
// characters that both lie outside the patterns (or both in the same ones)
// keeps all three sums. Stored tables rely on the check as it is.
TEST_F(ChampionsTest, SwapsTheCheckCannotSee) {
  auto inA = [](int p) { return p % kCheckPatternA.period == kCheckPatternA.offset; };
  auto inB = [](int p) { return p % kCheckPatternB.period == kCheckPatternB.offset; };
  struct Case {
    const char* what;
    int entry, first, second;  // characters of an entry line, counted from 0
    ChampionsStatus status;
    int score;  // the entry's score afterwards
  };
  // Positions 15 to 18 hold the four digits of a score. For Ann, swapping 15 and 17 turns 1, 4, 0,
  // 0 into 0, 4, 1, 0, which reads as 410.
  const Case cases[] = {
      {"Ann's 1400 becomes 0410", 0, 15, 17, ChampionsStatus::Ok, 410},
      {"Ben's 1350 becomes 1530", 1, 16, 17, ChampionsStatus::Ok, 1530},
      {"one digit inside a pattern", 0, 16, 17, ChampionsStatus::Invalid, 0},
  };
  WriteStandard();
  const QByteArray good = ReadBytes();
  for (const Case& c : cases) {
    const int p = c.entry * kChampionLineWidth + c.first;
    const int q = c.entry * kChampionLineWidth + c.second;
    // Ties each case to the pattern constants: if these change, the test stops here instead of
    // reporting a misleading check result.
    ASSERT_EQ(c.status == ChampionsStatus::Ok, inA(p) == inA(q) && inB(p) == inB(q)) << c.what;
    QByteArray swapped = good;
    std::swap(swapped[FileOffsetOfJoined(p)], swapped[FileOffsetOfJoined(q)]);
    // Swapping two equal digits would leave the table as it was and prove nothing.
    ASSERT_NE(swapped, good) << c.what;
    WriteBytes(swapped);
    EXPECT_EQ(CheckChampions(Path()), c.status) << c.what;
    if (c.status == ChampionsStatus::Ok) {
      EXPECT_EQ(ReadChampionRows(Path())[static_cast<size_t>(c.entry)].score, c.score);
    }
  }
}

TEST_F(ChampionsTest, MalformedTablesAreInvalid) {
  WriteStandard();
  const QByteArray good = ReadBytes();
  const auto lines = Lines();
  auto join = [](std::vector<std::string> ls) {
    QByteArray bytes;
    for (const std::string& l : ls) bytes += l + "\r\n";
    return bytes;
  };
  // Works on a copy of the good lines, so each case carries exactly one defect.
  auto with = [&](int index, const std::string& line) {
    auto ls = lines;
    ls[static_cast<size_t>(index)] = line;
    return join(ls);
  };
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  // The fields must be digits throughout. Each sum covers about two hundred codes of at most 255
  // and stays below 100000, so its first digit is 0; a lenient number parser would read the blank
  // or the plus sign put there as the same value and let the line pass.
  const std::string check = lines[11];
  const Case cases[] = {
      {"an empty file", QByteArray()},
      {"eleven lines", join({lines.begin(), lines.begin() + 11})},
      {"line 12 one character short", with(11, check.substr(0, 27))},
      {"line 12 one character long", with(11, check + "0")},
      {"a blank in a check field", with(11, check.substr(0, 10) + " " + check.substr(11))},
      {"a sign in a check field", with(11, check.substr(0, 16) + "+" + check.substr(17))},
      {"a letter in the last field", with(11, check.substr(0, 27) + "A")},
      // Valid sums, but the joined text is shorter than the prefix.
      {"line 11 too short", BuildChampionsTable(kEntries, "VC", kLine12Head)},
      // Valid sums, but no tag.
      {"another tag", BuildChampionsTable(kEntries, "XC free text of the tag line", kLine12Head)},
      {"the tag in lower case", BuildChampionsTable(kEntries, "vc free text of the tag line", kLine12Head)},
  };
  for (const Case& c : cases) {
    WriteBytes(c.bytes);
    EXPECT_EQ(CheckChampions(Path()), ChampionsStatus::Invalid) << c.what;
  }
  // A folder in the file's place cannot be read.
  QFile::remove(Path());
  // Something with the right name exists here, so the answer must be Invalid and not Missing.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("Vellory.clb"));
  EXPECT_EQ(CheckChampions(Path()), ChampionsStatus::Invalid);
  ASSERT_TRUE(QDir(dir_.path()).rmdir("Vellory.clb"));
}

TEST_F(ChampionsTest, LineFeedsAloneStillCheck) {
  WriteBytes(BuildChampionsTable(kEntries, kLine11, kLine12Head).replace("\r\n", "\n"));
  EXPECT_EQ(CheckChampions(Path()), ChampionsStatus::Ok);
}

// ---- Scores and insertion ----

TEST_F(ChampionsTest, LowestAndBestScore) {
  WriteStandard();
  const auto scores = LowestScore(Path());
  ASSERT_TRUE(scores.has_value());
  EXPECT_EQ(scores->lowest, 1000);
  EXPECT_EQ(scores->best, 1400);
}

TEST_F(ChampionsTest, InsertionPlaceAndOrder) {
  struct Case {
    int score;
    int place;
    std::vector<std::string> names;
  };
  // The place is one more than the number of entries with a strictly higher score: for 1250 these
  // are Ann, Ben and Cid, so it is 4. Place 0 means the result did not get in, either because ten
  // entries are higher or because the score lies outside 0 to 999999.
  const Case cases[] = {
      {5000, 1, {"New", "Ann", "Ben", "Cid", "Dan", "Eve", "Fay", "Gus", "Hal", "Ida"}},
      {1400, 1, {"New", "Ann", "Ben", "Cid", "Dan", "Eve", "Fay", "Gus", "Hal", "Ida"}},  // above an equal score
      {1399, 2, {"Ann", "New", "Ben", "Cid", "Dan", "Eve", "Fay", "Gus", "Hal", "Ida"}},
      {1250, 4, {"Ann", "Ben", "Cid", "New", "Dan", "Eve", "Fay", "Gus", "Hal", "Ida"}},
      {1249, 5, {"Ann", "Ben", "Cid", "Dan", "New", "Eve", "Fay", "Gus", "Hal", "Ida"}},
      {1001, 10, {"Ann", "Ben", "Cid", "Dan", "Eve", "Fay", "Gus", "Hal", "Ida", "New"}},
      {1000, 10, {"Ann", "Ben", "Cid", "Dan", "Eve", "Fay", "Gus", "Hal", "Ida", "New"}},  // pushes the tenth out
      {999, 0, {"Ann", "Ben", "Cid", "Dan", "Eve", "Fay", "Gus", "Hal", "Ida", "Jon"}},
      {0, 0, {"Ann", "Ben", "Cid", "Dan", "Eve", "Fay", "Gus", "Hal", "Ida", "Jon"}},
      {-1, 0, {"Ann", "Ben", "Cid", "Dan", "Eve", "Fay", "Gus", "Hal", "Ida", "Jon"}},
      {1000000, 0, {"Ann", "Ben", "Cid", "Dan", "Eve", "Fay", "Gus", "Hal", "Ida", "Jon"}},
  };
  for (const Case& c : cases) {
    WriteStandard();
    const QByteArray before = ReadBytes();
    // Clears any attribute fault and loads the label before the insertion, as this table is fresh
    // for every case.
    ASSERT_EQ(CheckChampions(Path()), ChampionsStatus::Ok);
    const AddResultOutcome outcome = AddResult("New", c.score, Path());
    EXPECT_EQ(outcome.place, c.place) << c.score;
    EXPECT_EQ(outcome.status, ChampionsStatus::Ok) << c.score;
    EXPECT_EQ(Names(), c.names) << c.score;
    if (c.place == 0) {
      // A result that does not get in must leave the file byte for byte as it was.
      EXPECT_EQ(ReadBytes(), before) << c.score;
    }
    // The new table passes the check, keeps its tag line and label.
    EXPECT_EQ(CheckChampions(Path()), ChampionsStatus::Ok) << c.score;
    EXPECT_EQ(Lines().size(), 12u);
    EXPECT_EQ(Lines()[10], kLine11);
    EXPECT_EQ(Lines()[11].substr(0, 10), kLine12Head);
    EXPECT_EQ(Champions().DistributionLabel, "XYZ");
  }
  EXPECT_EQ(Listing(), QStringList{"Vellory.clb"});
}

TEST_F(ChampionsTest, EqualScoresGoAboveOlderOnes) {
  WriteStandard();
  ASSERT_EQ(CheckChampions(Path()), ChampionsStatus::Ok);
  EXPECT_EQ(AddResult("First", 1200, Path()).place, 5);
  // Four entries are above 1200 both times, so the second result takes place 5 again and pushes
  // the first down. The two insertions drop Jon and then Ida, which makes Hal with 1050 the tenth.
  EXPECT_EQ(AddResult("Second", 1200, Path()).place, 5);
  // Equal to the tenth: in at place 10, the old tenth out.
  EXPECT_EQ(AddResult("Third", 1050, Path()).place, 10);
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"Ann", "Ben", "Cid", "Dan", "Second", "First", "Eve", "Fay", "Gus", "Third"}));
  EXPECT_EQ(CheckChampions(Path()), ChampionsStatus::Ok);
}

TEST_F(ChampionsTest, StoredNamesArePadded) {
  struct Case {
    QString name;
    std::string stored;  // characters 1-12
  };
  const Case cases[] = {
      {"Bob", "Bob" + Blanks(9)},
      {"", Blanks(12)},
      {"Exactly12chr", "Exactly12chr"},
      {"Much longer than twelve", "Much longer "},
      {QStringLiteral("Пётр"), platform::ToCp1251(QStringLiteral("Пётр")) + Blanks(8)},
  };
  for (const Case& c : cases) {
    WriteStandard();
    ASSERT_EQ(CheckChampions(Path()), ChampionsStatus::Ok);
    ASSERT_EQ(AddResult(c.name, 77777, Path()).place, 1);
    // Twelve characters of name and seven of score; 77777 beats every standard entry, so the new
    // line is the first.
    EXPECT_EQ(Lines()[0], c.stored + "  77777") << c.name.toStdString();
    EXPECT_EQ(ReadChampionRows(Path())[0].name, platform::FromCp1251(c.stored));
  }
}

// A name pasted with a line break or any other control character is stored
// with blanks in their place, so the table still passes its check.
TEST_F(ChampionsTest, ControlCharactersInANameBecomeBlanks) {
  struct Case {
    QString name;
    QString stored;
  };
  const Case cases[] = {
      {"Ab\nCd", "Ab Cd"},
      {"Ab\r\nCd", "Ab  Cd"},
      {"\r", ""},
      {"Tab\there", "Tab here"},
      {QString::fromUtf16(u"\u0001x\u007F\u0085\u2028y"), "x   y"},
      {"Twelve\nletters!", "Twelve lette"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    WriteStandard();
    ASSERT_EQ(CheckChampions(Path()), ChampionsStatus::Ok);
    EXPECT_EQ(AddResult(c.name, 1500, Path()).status, ChampionsStatus::Ok);
    EXPECT_EQ(CheckChampions(Path()), ChampionsStatus::Ok);
    // Trimming both sides removes the padding and any blank that replaced a control character at
    // the edge, such as the one before the first "x".
    EXPECT_EQ(ReadChampionRows(Path())[0].name.trimmed(), c.stored.trimmed());
    // A line break kept in the name would have split its entry and given a thirteenth line.
    EXPECT_EQ(Lines().size(), 12u);
  }
}

// A table may pass the check in shapes the game never writes; after a result
// goes in, the table the game writes passes the check again.
TEST_F(ChampionsTest, EveryTableThatPassesStillPassesAfterAResult) {
  // A valid table of the given lines 1 to 11 and line ends.
  auto table = [](std::vector<std::string> lines, const char* end) {
    std::string joined;
    for (const std::string& line : lines) joined += line;
    lines.push_back(kLine12Head + ChampionsCheckValue(joined));
    QByteArray bytes;
    for (const std::string& line : lines) bytes += line + end;
    return bytes;
  };
  std::vector<std::string> standard;
  for (const auto& [name, score] : kEntries) standard.push_back(ChampionLine(name, score));
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  std::vector<std::string> longTenth = standard;
  longTenth[9] += "-and-some-more";  // the check needs it to reach the prefix
  longTenth.push_back("VC");
  std::vector<std::string> longEntries = standard;
  // Cutting these entries back to 19 characters with only "VC" after them would leave 192 joined
  // characters, a length the check rejects. The rewritten table must therefore still reach the
  // prefix.
  for (std::string& line : longEntries) line += " trailing";
  longEntries.push_back("VC");
  std::vector<std::string> atTheLimit = standard;
  atTheLimit.push_back("VC" + std::string(3858, 'f'));  // 4096 bytes with line feeds alone
  std::vector<std::string> oddCharacters = standard;
  oddCharacters[2].replace(0, 3, "C\ti");  // a tab from an older copy
  // Three characters replace three, so the entry keeps its width and its score stays in its
  // columns.
  oddCharacters[5].replace(0, 3, "F\ry");
  oddCharacters.push_back("VC tag line\r");
  std::vector<std::string> plain = standard;
  plain.push_back(kLine11);
  const Case cases[] = {
      {"a long tenth entry and a short tag line", table(longTenth, "\r\n")},
      {"long entries and a short tag line", table(longEntries, "\r\n")},
      {"line feeds alone at the byte limit", table(atTheLimit, "\n")},
      {"control characters in stored lines", table(oddCharacters, "\r\n")},
      {"the standard table", table(plain, "\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(c.bytes);
    ASSERT_EQ(CheckChampions(Path()), ChampionsStatus::Ok);
    // Taken before the insertion, since the file is rewritten and the old rows are needed for the
    // comparison.
    const ChampionRows before = ReadChampionRows(Path());
    const AddResultOutcome outcome = AddResult("New", 1100, Path());
    // Six entries score above 1100, and the new one goes above Gus, who has the same score.
    EXPECT_EQ(outcome.place, 7);
    EXPECT_EQ(outcome.status, ChampionsStatus::Ok);
    EXPECT_EQ(CheckChampions(Path()), ChampionsStatus::Ok);
    EXPECT_TRUE(Lines()[10].starts_with("VC"));
    const ChampionRows after = ReadChampionRows(Path());
    for (int k = 0; k < kChampionsEntries; ++k) {
      // Rows 0 to 5 stay, row 6 is the new one, and rows 7 to 9 are the old 6 to 8. The old tenth
      // row drops out.
      const ChampionRow& expected = k < 6 ? before[static_cast<size_t>(k)]
                                    : k == 6 ? ChampionRow{"New", 1100}
                                             : before[static_cast<size_t>(k - 1)];
      // The rewrite turns stored control characters into blanks, so the old names are compared
      // with theirs replaced in the same way.
      EXPECT_EQ(after[static_cast<size_t>(k)].name.trimmed(), expected.name.trimmed().replace('\t', ' ').replace('\r', ' '))
          << k;
      EXPECT_EQ(after[static_cast<size_t>(k)].score, expected.score) << k;
    }
  }
}

TEST_F(ChampionsTest, DamagedScoreIsNotOverwritten) {
  WriteStandard();
  QByteArray bytes = ReadBytes();
  bytes.replace("1250", "12x0");
  WriteBytes(bytes);
  // A score of 5000 would go in at the top, above the damaged fourth entry, yet the result must
  // still be refused and the file left alone.
  EXPECT_EQ(AddResult("New", 5000, Path()).status, ChampionsStatus::Invalid);
  EXPECT_EQ(ReadBytes(), bytes);
}

TEST_F(ChampionsTest, RowsForTheWindow) {
  WriteStandard();
  const auto rows = ReadChampionRows(Path());
  EXPECT_EQ(rows[0].name, "Ann         ");
  EXPECT_EQ(rows[0].score, 1400);
  EXPECT_EQ(rows[9].name, "Jon         ");
  EXPECT_EQ(rows[9].score, 1000);
  // A missing file still gives rows that can be indexed, with empty names.
  const auto none = ReadChampionRows(dir_.filePath("none.clb"));
  EXPECT_TRUE(none[0].name.isEmpty());
}

// ---- Read-only tables and failed writes ----

TEST_F(ChampionsTest, ReadOnlyTablePassesWithAWarningAndStoresNothing) {
  WriteStandard();
  const QByteArray before = ReadBytes();
  ASSERT_TRUE(platform::SetReadOnly(Path(), true));
  const ChampionsStatus status = CheckChampions(Path());
  EXPECT_EQ(status, ChampionsStatus::BadAttributes);
  EXPECT_TRUE(ChampionsUsable(status));
  EXPECT_TRUE(Champions().AttributeFault);
  EXPECT_EQ(Champions().DistributionLabel, "XYZ");

  const AddResultOutcome outcome = AddResult("New", 5000, Path());
  EXPECT_EQ(outcome.place, 1);
  // The place is still worked out, but with the fault noted by the check the result is reported as
  // not stored instead of as a failed write.
  EXPECT_EQ(outcome.status, ChampionsStatus::NotStored);
  EXPECT_EQ(ReadBytes(), before);

  // Writable again: the next check clears the fault.
  ASSERT_TRUE(platform::SetReadOnly(Path(), false));
  EXPECT_EQ(CheckChampions(Path()), ChampionsStatus::Ok);
  EXPECT_FALSE(Champions().AttributeFault);
  EXPECT_EQ(Listing(), QStringList{"Vellory.clb"});
}

TEST_F(ChampionsTest, WriteFailureKeepsTheOldTable) {
  WriteStandard();
  const QByteArray before = ReadBytes();
  ASSERT_EQ(CheckChampions(Path()), ChampionsStatus::Ok);

  // Made read-only after the check: the rewrite is refused.
  ASSERT_TRUE(platform::SetReadOnly(Path(), true));
  // The last check saw a writable file, so no fault is noted and the write is really tried. That
  // is why the status differs from the one for a table that was read-only when checked.
  AddResultOutcome outcome = AddResult("New", 5000, Path());
  EXPECT_EQ(outcome.place, 1);
  EXPECT_EQ(outcome.status, ChampionsStatus::WriteFailed);
  EXPECT_EQ(ReadBytes(), before);
  ASSERT_TRUE(platform::SetReadOnly(Path(), false));

  // The disk refuses the write midway (a file-size limit, as a full disk).
  {
    // The whole table takes 270 bytes, so a limit of 100 stops the write partway. The block ends
    // the limit before the file is read and checked again.
    vellory::testing_support::DiskFullAfter full(100);
    ASSERT_TRUE(full.ok());
    outcome = AddResult("New", 5000, Path());
  }
  EXPECT_EQ(outcome.status, ChampionsStatus::WriteFailed);
  EXPECT_EQ(ReadBytes(), before);
  EXPECT_EQ(CheckChampions(Path()), ChampionsStatus::Ok);
  // The process survives this failure, so it must also have removed its temporary file.
  EXPECT_EQ(Listing(), QStringList{"Vellory.clb"});
}

TEST_F(ChampionsTest, CrashInTheMiddleOfARewriteLeavesTheOldTable) {
  WriteStandard();
  const QByteArray before = ReadBytes();
  ASSERT_EQ(CheckChampions(Path()), ChampionsStatus::Ok);

  // The child inherits the state left by the check above and works on the same folder, while its
  // limits and its death do not touch the test process.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The kernel kills the writer when its file passes 100 bytes: a crash
    // halfway through the new table.
    struct rlimit noCore {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::signal(SIGXFSZ, SIG_DFL);
    struct rlimit small {};
    ::getrlimit(RLIMIT_FSIZE, &small);
    // Only the soft limit is lowered; the hard one keeps the value just read. With the default
    // action restored, passing the limit raises a fatal signal instead of returning a write error.
    small.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The child must end without returning from the test, or it would run the fixture's cleanup
    // and remove the folder the parent still needs.
    AddResult("Crash", 5000, Path());
    ::_exit(0);  // not reached when the kill works
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Shows that the child died in the write. A normal exit would mean the limit was never hit and
  // the checks below prove nothing.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

  EXPECT_EQ(ReadBytes(), before);
  EXPECT_EQ(CheckChampions(Path()), ChampionsStatus::Ok);
  // The crash left its half-written temporary file beside the table, never in
  // its place.
  for (const QString& name : Listing())
    if (name != "Vellory.clb") {
      // A killed process cannot clean up, so a leftover is allowed here, but only under the
      // temporary name.
      EXPECT_TRUE(name.startsWith("Vellory.clb.tmp-")) << name.toStdString();
    }
}

// ---- Dialog texts ----

TEST(ChampionsDialogs, TextsInBothLanguages) {
  struct Case {
    ChampionsStatus status;
    uint8_t language;
    const char* text;
  };
  // Statuses without a dialog give an empty text. The comparison is exact, down to the line feed
  // before the carriage return in the attribute warning.
  const Case cases[] = {
      {ChampionsStatus::Missing, 0, "Can`t find file \"Vellory.clb\"!"},
      {ChampionsStatus::Missing, 1, "Не могу найти файл \"Vellory.clb\"!"},
      {ChampionsStatus::Invalid, 0, "Invalid file \"Vellory.clb\"!"},
      {ChampionsStatus::Invalid, 1, "Неверный файл \"Vellory.clb\"!"},
      {ChampionsStatus::BadAttributes, 0,
       "File Vellory.clb has invalid attributes!\n\rThe work of the programm would be incorrect!"},
      {ChampionsStatus::BadAttributes, 1,
       "Файл Vellory.clb имеет неверные атрибуты!\n\rРабота программы будет некорректной!"},
      {ChampionsStatus::WriteFailed, 0, "Can`t write file!"},
      {ChampionsStatus::WriteFailed, 1, "Не могу записать файл!"},
      {ChampionsStatus::Ok, 0, ""},
      {ChampionsStatus::NotStored, 1, ""},
  };
  for (const Case& c : cases) {
    Words().LanguageIndex = c.language;
    EXPECT_EQ(ChampionsDialogText(c.status, kChampionsFileName).toStdString(), c.text);
  }
  // This test does not use the fixture, so it has to restore the language itself for the tests
  // that follow.
  Words() = {};
}
