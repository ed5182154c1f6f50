/*
 * Checks how the settings file is read, written and brought up to date from the server's paths
 * text. Settings, words and configuration are process-wide objects, so the fixture puts all three
 * back to defaults around each of its tests and keeps the file in a temporary folder. Reading
 * tests start from one complete file of sixteen lines, change a line or the line count, read it,
 * and compare memory with the file or the defaults. Fetches are scripted, except in one test that
 * asks a small HTTP server. The round-trip tests hold the writer to what the reader accepts.
 */
#include <gtest/gtest.h>


#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <tuple>
#include <string>
#include <vector>

#include "club/protocol/appconfig.h"
#include "club/protocol/cipher.h"
#include "platform/core/codepage.h"
#include "platform/core/system.h"
#include "support/tiny_http_server.h"
#include "shell/settings.h"
#include "shell/words.h"
#include "support/disk_full.h"

using namespace vellory;

namespace {

// The two address lines of the file hold text enciphered with SettingsKey. The club address goes
// with ClubKey instead, so tests that need one call EncodeText directly.
std::string Enc(const std::string& plain) { return EncodeText(plain, Config().SettingsKey); }

// A complete file that differs from the defaults in every setting.
std::vector<std::string> CompleteLines() {
  return {
      "<# Any>",          "1RL3#",
      "<# Player>",       platform::ToCp1251(QStringLiteral("Иван Петров")),
      "<# Server: Path>", Enc("http://wt.example/tour"),
      "<# Server: Nick>", "Sharpshooter",
      "<# Server: Country>", "2-010",
      "<# Server: City>", "Kazan",
      "<# Server: Sex>",  "W",
      "<# Server: Stat>", Enc("http://stat.example/count"),
  };
}

// The line end follows the last line as well, so sixteen lines give sixteen line ends. A test that
// wants a file without the final one has to chop it off.
QByteArray Join(const std::vector<std::string>& lines, const char* end = "\r\n") {
  QByteArray bytes;
  for (const std::string& line : lines) bytes += line + end;
  return bytes;
}

// A paths fetch that answers from a script, one body per call, and counts
// the calls. Calls beyond the script fail.
struct ScriptedFetch {
  // An empty optional stands for a fetch that failed, which differs from a fetch that succeeded
  // with an empty body.
  std::vector<std::optional<QByteArray>> answers;
  int calls = 0;
  // The returned function holds a pointer to this object, so the object must outlive it. In
  // exchange the count is kept here and can be read after the reader has finished.
  PathsFetch Get() {
    return [this]() -> std::optional<QByteArray> {
      // The counter moves even when the script has run out. With an empty script three calls give
      // three failures and leave calls at 3.
      const size_t i = static_cast<size_t>(calls++);
      return i < answers.size() ? answers[i] : std::nullopt;
    };
  }
};

class SettingsTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so no test works on an invalid
  // folder.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    Reset();
  }
  void TearDown() override { Reset(); }
  // Assigning whole fresh objects also undoes configuration changes such as a replaced
  // PathsFileAddress. Loops over cases call this themselves, because the fixture only does it
  // before and after a whole test.
  static void Reset() {
    MutableConfig() = AppConfig{};
    Settings() = DefaultSettings();
    Words() = {};
  }
  QString Path() const { return dir_.filePath("Vellory.ini"); }
  // The file is opened without text mode, so line ends reach the disk exactly as given. A failed
  // assertion in this helper leaves only the helper; the calling test goes on with its next
  // statement.
  void WriteBytes(const QByteArray& bytes) const {
    QFile f(Path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }
  // A fresh start over a complete file with one line changed.
  void WriteCompleteWith(int line, const std::string& value) const {
    Reset();
    std::vector<std::string> lines = CompleteLines();
    lines[static_cast<size_t>(line - 1)] = value;
    WriteBytes(Join(lines));
  }
  QByteArray ReadBytes() const {
    QFile f(Path());
    // The marker text keeps a missing file from comparing equal to an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // Reads with a fetch that fails, counting its calls.
  bool Read(int* fetches = nullptr) {
    ScriptedFetch fetch;
    const bool complete = ReadSettingsFile(Path(), fetch.Get());
    if (fetches) *fetches = fetch.calls;
    return complete;
  }
  QStringList Listing() const {
    // Hidden entries are listed too, so a leftover temporary file beside the settings file would
    // show up.
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }

  // The framework builds a new fixture object for each test, so each gets its own folder, which is
  // removed with the object.
  QTemporaryDir dir_;
};

// Each setting against the value the file gives it, or its value before
// reading. `appliedThrough` is the last file line whose setting was taken.
void ExpectAppliedThrough(const std::vector<std::string>& lines, int appliedThrough, const char* what) {
  SCOPED_TRACE(what);
  const SettingsState d = DefaultSettings();
  const SettingsState& s = Settings();
  const bool flags = appliedThrough >= 2;
  EXPECT_EQ(Words().LanguageIndex, flags ? 1 : 0);
  EXPECT_EQ(s.UniqueStart, flags ? true : d.UniqueStart);
  EXPECT_EQ(s.Liked, flags ? true : d.Liked);
  EXPECT_EQ(s.CartridgeKind, flags ? 3 : d.CartridgeKind);
  // The player name is a QString in memory while the file holds code page 1251 bytes, so it is
  // converted before comparing. The fields below keep the file's bytes as they are.
  EXPECT_EQ(s.PlayerName, appliedThrough >= 4 ? platform::FromCp1251(lines[3]) : d.PlayerName);
  EXPECT_EQ(s.WorldTopTenPath, appliedThrough >= 6 ? lines[5] : d.WorldTopTenPath);
  EXPECT_EQ(s.Nick, appliedThrough >= 8 ? lines[7] : d.Nick);
  EXPECT_EQ(s.CountryCode, appliedThrough >= 10 ? lines[9] : d.CountryCode);
  EXPECT_EQ(s.City, appliedThrough >= 12 ? lines[11] : d.City);
  EXPECT_EQ(s.Sex, appliedThrough >= 14 ? lines[13] : d.Sex);
  EXPECT_EQ(s.StatPath, appliedThrough >= 16 ? lines[15] : d.StatPath);
  // Holds in both cases: the fifth flag of the complete file is "#", and the default is off as
  // well.
  EXPECT_FALSE(s.FrameTimeDisplay);
  // Whatever was read, the plain addresses match the enciphered ones.
  EXPECT_EQ(s.WorldTopTenPathPlain, platform::FromCp1251(DecodeText(s.WorldTopTenPath, Config().SettingsKey)));
  EXPECT_EQ(s.StatPathPlain, platform::FromCp1251(DecodeText(s.StatPath, Config().SettingsKey)));
}

}  // namespace

// ---- Reading: where it stops ----

TEST_F(SettingsTest, ReadingStopsAtTheFirstLineThatBreaksItsRule) {
  struct Case {
    const char* what;
    int line;  // 1-based; 0 changes nothing
    std::string value;
    int appliedThrough;
  };
  // Only two kinds of empty line are harmless, a marker and the player name. An empty value on any
  // other line ends the reading there, even when valid lines follow.
  const Case cases[] = {
      {"a complete file", 0, "", 16},
      {"marker lines are not checked", 1, "anything at all", 16},
      {"an empty marker line", 15, "", 16},
      {"flags of two characters apply nothing", 2, "1R", 0},
      {"empty flags apply nothing", 2, "", 0},
      {"an empty player name is taken", 4, "", 16},
      {"an empty World Top Ten address", 6, "", 4},
      {"an empty nick stops before a valid country", 8, "", 6},
      {"a country code of four characters", 10, "1-01", 8},
      {"a country code of six characters", 10, "1-0010", 8},
      {"an empty country code", 10, "", 8},
      {"an empty city", 12, "", 10},
      {"an empty sex", 14, "", 12},
      {"an empty statistics address", 16, "", 14},
  };
  for (const Case& c : cases) {
    Reset();
    std::vector<std::string> lines = CompleteLines();
    if (c.line > 0) lines[static_cast<size_t>(c.line - 1)] = c.value;
    WriteBytes(Join(lines));
    // Starts at a number that is neither of the expected counts, so a count that was not filled in
    // cannot pass.
    int fetches = -1;
    EXPECT_EQ(Read(&fetches), c.appliedThrough == 16) << c.what;
    // Only a complete read asks the server for its paths, three times.
    EXPECT_EQ(fetches, c.appliedThrough == 16 ? 3 : 0) << c.what;
    ExpectAppliedThrough(lines, c.appliedThrough, c.what);
  }
}

TEST_F(SettingsTest, ShortMissingOrOddlyEndedFiles) {
  const std::vector<std::string> all = CompleteLines();
  struct Case {
    const char* what;
    std::optional<QByteArray> bytes;  // nothing: no file
    int appliedThrough;
  };
  const std::vector<std::string> fifteen(all.begin(), all.begin() + 15);
  std::vector<std::string> seventeen = all;
  seventeen.push_back("an extra line");
  QByteArray noLastEnd = Join(all);
  noLastEnd.chop(2);
  const Case cases[] = {
      {"no file", std::nullopt, 0},
      {"an empty file", QByteArray(), 0},
      {"15 lines apply nothing, not even the language", Join(fifteen), 0},
      {"15 lines and an empty 16th", Join(fifteen) + "\r\n", 14},
      {"17 lines", Join(seventeen), 16},
      {"no line end after line 16", noLastEnd, 16},
      {"line feeds alone", Join(all, "\n"), 16},
  };
  for (const Case& c : cases) {
    Reset();
    // Each case leaves its file behind, so without this the case with no file would read the one
    // before it.
    QFile::remove(Path());
    if (c.bytes) WriteBytes(*c.bytes);
    EXPECT_EQ(Read(), c.appliedThrough == 16) << c.what;
    ExpectAppliedThrough(all, c.appliedThrough, c.what);
  }
}

TEST_F(SettingsTest, AnIncompleteReadStillGivesUsableAddresses) {
  // No file: the first run of an installation without one.
  ASSERT_FALSE(Read());
  const SettingsState& s = Settings();
  EXPECT_EQ(s.WorldTopTenPathPlain, "http://127.0.0.1:8765/wtt");
  EXPECT_EQ(s.StatPathPlain, "http://127.0.0.1:8765/stat");
  EXPECT_EQ(s.ClubPath, Config().ClubAddress);
  // The club address has no line in the settings file; it comes from the configuration and is
  // deciphered with its own key.
  EXPECT_EQ(DecodeText(s.ClubPath, Config().ClubKey), "http://127.0.0.1:8765/club");
  // The server was not asked, so the tournament stays off.
  EXPECT_FALSE(s.WorldTopTenAvailable);

  // Stopped after line 6: the file's tournament address, the built-in
  // statistics address.
  std::vector<std::string> lines = CompleteLines();
  lines[9] = "1-01";
  WriteBytes(Join(lines));
  ASSERT_FALSE(Read());
  EXPECT_EQ(Settings().WorldTopTenPathPlain, "http://wt.example/tour");
  EXPECT_EQ(Settings().StatPathPlain, "http://127.0.0.1:8765/stat");
  EXPECT_EQ(Settings().ClubPath, Config().ClubAddress);
}

// There is no file here, so nothing could overwrite the changed values. They still return to the
// defaults, which shows that a read replaces the settings and does not merge into what was in
// memory.
TEST_F(SettingsTest, ReadingStartsFromTheValuesBeforeReading) {
  Words().LanguageIndex = 1;
  Settings().Nick = "Changed";
  Settings().CartridgeKind = 4;
  Settings().WorldTopTenAvailable = true;
  ASSERT_FALSE(Read());
  EXPECT_EQ(Words().LanguageIndex, 0);
  EXPECT_EQ(Settings().Nick, "Incognito");
  EXPECT_EQ(Settings().CartridgeKind, 1);
  EXPECT_FALSE(Settings().WorldTopTenAvailable);
}

// ---- Reading: single lines ----

TEST_F(SettingsTest, FlagsLine) {
  struct Case {
    const char* flags;
    int language;
    bool unique, liked;
    int cartridge;
    bool frameTime;
  };
  // Three characters are enough; the missing fourth and fifth fall back to cartridge 1 and no
  // frame time. "0##31" gives language 0, both marks off, cartridge 3 and frame time on.
  // Cartridges other than 2, 3 and 4 become 1, small letters do not count, and anything after the
  // fifth character is ignored.
  const Case cases[] = {
      {"1RL", 1, true, true, 1, false},
      {"0####", 0, false, false, 1, false},
      {"1R#2#", 1, true, false, 2, false},
      {"0#L4#", 0, false, true, 4, false},
      {"0##31", 0, false, false, 3, true},
      {"0##5#", 0, false, false, 1, false},
      {"0##0#", 0, false, false, 1, false},
      {"0##1#", 0, false, false, 1, false},
      {"2RLx#", 0, true, true, 1, false},
      {"#rl", 0, false, false, 1, false},
      {"1RL3", 1, true, true, 3, false},
      {"1RL4#1", 1, true, true, 4, false},  // character 5 is "#"
      {"1RL41 and more", 1, true, true, 4, true},
  };
  for (const Case& c : cases) {
    Reset();
    std::vector<std::string> lines = CompleteLines();
    lines[1] = c.flags;
    WriteBytes(Join(lines));
    EXPECT_TRUE(Read()) << c.flags;
    EXPECT_EQ(Words().LanguageIndex, c.language) << c.flags;
    EXPECT_EQ(Settings().UniqueStart, c.unique) << c.flags;
    EXPECT_EQ(Settings().Liked, c.liked) << c.flags;
    EXPECT_EQ(Settings().CartridgeKind, c.cartridge) << c.flags;
    EXPECT_EQ(Settings().FrameTimeDisplay, c.frameTime) << c.flags;
  }
}

// A code of the wrong length ends the reading, but one of five characters with a bad content only
// falls back to the default country, and the city after it is still read.
TEST_F(SettingsTest, CountryCodeOfFiveCharactersIsCheckedAgainstTheContinent) {
  struct Case {
    const char* code;
    bool accepted;
  };
  // For each continent from 1 to 6 the last valid country is tested with the one after it, such as
  // 5-023 and 5-024, except that 1 also has its lower end, 000. The codes with a space or a sign
  // are there because common number parsers accept those; all three places must be digits.
  const Case cases[] = {
      {"6-054", true},  {"6-055", false}, {"7-001", false}, {"0-001", false}, {"1_001", false},
      {"1-000", true},  {"1-048", true},  {"1-049", false}, {"2-051", true},  {"2-052", false},
      {"3-035", true},  {"3-036", false}, {"4-014", true},  {"4-015", false}, {"5-023", true},
      {"5-024", false}, {"1-0a1", false}, {"1- 01", false}, {"1--01", false}, {"1-+01", false},
  };
  for (const Case& c : cases) {
    Reset();
    std::vector<std::string> lines = CompleteLines();
    lines[9] = c.code;
    WriteBytes(Join(lines));
    // A refused code of the right length does not stop the reading.
    EXPECT_TRUE(Read()) << c.code;
    EXPECT_EQ(Settings().CountryCode, c.accepted ? c.code : "1-001") << c.code;
    EXPECT_EQ(Settings().City, "Kazan") << c.code;
  }
}

TEST_F(SettingsTest, NickCitySexAreCutToTheirForms) {
  struct Case {
    int line;
    std::string value;
    // A pointer to the member lets one loop check three different fields.
    std::string SettingsState::*field;
    std::string expected;
  };
  // Code page 1251 uses one byte per letter, so these 14 letters are 14 bytes and cutting at 12
  // bytes cannot split a letter.
  const std::string longCyrillic = platform::ToCp1251(QStringLiteral("Стрелокснайпер"));  // 14 letters
  // The nick keeps 12 bytes and the city 10, so "Saint Petersburg" becomes "Saint Pete". For the
  // sex only the first character counts: a capital W gives "W", anything else gives "M".
  const Case cases[] = {
      {8, "Sharpshooter!!!", &SettingsState::Nick, "Sharpshooter"},
      {8, longCyrillic, &SettingsState::Nick, longCyrillic.substr(0, 12)},
      {8, "X", &SettingsState::Nick, "X"},
      {12, "Saint Petersburg", &SettingsState::City, "Saint Pete"},
      {12, "Ufa", &SettingsState::City, "Ufa"},
      {14, "M", &SettingsState::Sex, "M"},
      {14, "W", &SettingsState::Sex, "W"},
      {14, "X", &SettingsState::Sex, "M"},
      {14, "Woman", &SettingsState::Sex, "W"},
      {14, "Man", &SettingsState::Sex, "M"},
      {14, "w", &SettingsState::Sex, "M"},
  };
  for (const Case& c : cases) {
    WriteCompleteWith(c.line, c.value);
    EXPECT_TRUE(Read()) << c.value;
    EXPECT_EQ(Settings().*c.field, c.expected) << c.value;
  }
}

// ---- Writing ----

TEST_F(SettingsTest, WritesSixteenLinesInCodePage1251ByteForByte) {
  Words().LanguageIndex = 1;
  SettingsState& s = Settings();
  s.UniqueStart = true;
  s.Liked = false;
  s.CartridgeKind = 2;
  s.FrameTimeDisplay = true;  // never written as set
  s.PlayerName = QStringLiteral("Иван");
  // Not a real enciphered address. The writer stores address text as it stands, without
  // deciphering or checking that it means something.
  s.WorldTopTenPath = "AbC+/9";
  s.Nick = "Nick";
  s.CountryCode = "6-054";
  s.City = platform::ToCp1251(QStringLiteral("Уфа"));
  s.Sex = "W";
  s.StatPath = "xYz";
  // The Cyrillic values are spelled as bytes, so a mistake in the code page conversion cannot hide
  // by being made on both sides of the comparison.
  const QByteArray expected =
      "<# Any>\r\n1R#2#\r\n"
      "<# Player>\r\n\xC8\xE2\xE0\xED\r\n"
      "<# Server: Path>\r\nAbC+/9\r\n"
      "<# Server: Nick>\r\nNick\r\n"
      "<# Server: Country>\r\n6-054\r\n"
      "<# Server: City>\r\n\xD3\xF4\xE0\r\n"
      "<# Server: Sex>\r\nW\r\n"
      "<# Server: Stat>\r\nxYz\r\n";
  EXPECT_EQ(SettingsFileBytes(), expected);
  ASSERT_TRUE(WriteSettingsFile(Path()));
  EXPECT_EQ(ReadBytes(), expected);
  // Nothing but the settings file may remain in the folder after a successful write.
  EXPECT_EQ(Listing(), QStringList{"Vellory.ini"});
}

TEST_F(SettingsTest, FlagsLineAsWritten) {
  struct Case {
    uint8_t language;
    bool unique, liked;
    int cartridge;
    const char* flags;
  };
  // Read from left to right, language 1, not unique, liked and cartridge 3 give "1#L3#". The last
  // character is "#" in each case. Cartridge 12 is written as 1, which keeps the line at five
  // characters.
  const Case cases[] = {
      {1, true, false, 2, "1R#2#"}, {0, false, false, 1, "0##1#"}, {0, true, true, 4, "0RL4#"},
      {1, false, true, 3, "1#L3#"}, {0, false, false, 12, "0##1#"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SettingsFlagsLine(c.language, c.unique, c.liked, c.cartridge), c.flags) << c.flags;
}

// The file read is already in the writer's form, so the bytes must match it exactly, and a second
// round must change nothing more.
TEST_F(SettingsTest, WriteThenReadGivesTheSameSettings) {
  WriteBytes(Join(CompleteLines()));
  ASSERT_TRUE(Read());
  const QByteArray first = SettingsFileBytes();
  EXPECT_EQ(first, Join(CompleteLines()));
  ASSERT_TRUE(WriteSettingsFile(Path()));
  ASSERT_TRUE(Read());
  EXPECT_EQ(SettingsFileBytes(), first);
}

TEST_F(SettingsTest, FrameTimeDisplayLastsOneRun) {
  std::vector<std::string> lines = CompleteLines();
  // The fifth character "1" switches the display on for this run. The writer puts "#" there, so
  // the next read finds it off again.
  lines[1] = "1RL31";
  WriteBytes(Join(lines));
  ASSERT_TRUE(Read());
  EXPECT_TRUE(Settings().FrameTimeDisplay);
  ASSERT_TRUE(WriteSettingsFile(Path()));
  EXPECT_TRUE(ReadBytes().startsWith("<# Any>\r\n1RL3#\r\n"));
  ASSERT_TRUE(Read());
  EXPECT_FALSE(Settings().FrameTimeDisplay);
}

TEST_F(SettingsTest, ALineBreakInsideAValueCannotShiftTheFile) {
  // A paths file value without its closing "#" runs over line breaks.
  WriteBytes(Join(CompleteLines()));
  // The value after "WTGamesPatt#" runs to the next "#", which is the one after StatPath, so it
  // contains a line break. The script has a single answer; the second and third queries fail and
  // leave the other addresses alone.
  ScriptedFetch fetch{{QByteArray("WTGamesPatt#") + QByteArray::fromStdString(Enc("http://moved.example/wt")) +
                       "\r\nStatPath#zzz"}};
  ASSERT_TRUE(ReadSettingsFile(Path(), fetch.Get()));
  Settings().PlayerName = QStringLiteral("two\nlines");
  ASSERT_TRUE(WriteSettingsFile(Path()));
  // Sixteen pairs and sixteen line feeds in total mean that each line feed belongs to a line end
  // and none came from a value.
  EXPECT_EQ(ReadBytes().count("\r\n"), 16);
  EXPECT_EQ(ReadBytes().count('\n'), 16);
  ASSERT_TRUE(Read());
  // Such a value is refused: the address from the file stays.
  EXPECT_EQ(Settings().WorldTopTenPathPlain, "http://wt.example/tour");
  EXPECT_EQ(Settings().PlayerName, "two lines");
  EXPECT_EQ(Settings().Nick, "Sharpshooter");
}

// Whatever the reader takes from a file, the writer stores so that the next
// start reads it back whole and equal; the texts lose their control
// characters on the way in.
TEST_F(SettingsTest, WhatTheReaderTakesIsWrittenBackWholeAndEqual) {
  struct Case {
    const char* what;
    int line;
    std::string value;
    std::string SettingsState::*field;  // null: the player name
    std::string expected;
  };
  // One character above the limit. Dropping the first character, as a case below does, gives an
  // address of exactly the greatest length.
  const std::string longAddress(kMaxEncipheredAddressLength + 1, 'A');
  // Each control character becomes one space, so "Ka\rzan" stays six characters long. An address
  // that is too long is replaced by the default without ending the read. The value with a NUL
  // gives its length because a plain literal would end there, and "b" stands in a literal of its
  // own because it would otherwise be read as part of the hex number.
  const Case cases[] = {
      {"a lone carriage return as the nick", 8, "\r", &SettingsState::Nick, " "},
      {"a nick with control characters", 8, std::string("Ab\x01\tCd\x7F", 7), &SettingsState::Nick, "Ab  Cd "},
      {"a nick ending in a carriage return", 8, "Nick\r", &SettingsState::Nick, "Nick "},
      {"a city with a lone carriage return", 12, "Ka\rzan", &SettingsState::City, "Ka zan"},
      {"a NUL in the city", 12, std::string("Uf\0a", 4), &SettingsState::City, "Uf a"},
      {"a player name with a tab", 4, "Ivan\tP", nullptr, "Ivan P"},
      {"an empty player name", 4, "", nullptr, ""},
      {"a player name longer than the window takes", 4, "Ivan Petrovich", nullptr, "Ivan Petrovi"},
      {"a carriage return in the address", 6, "AbC\rx", &SettingsState::WorldTopTenPath, "AbC x"},
      {"an address no address can be", 6, longAddress, &SettingsState::WorldTopTenPath,
       DefaultSettings().WorldTopTenPath},
      {"the longest address", 16, longAddress.substr(1), &SettingsState::StatPath, longAddress.substr(1)},
      {"a byte code page 1251 leaves out", 8, "a\x98" "b", &SettingsState::Nick, "a\x98" "b"},
  };
  // The values are copied, so the first result survives the reset that follows. The frame time
  // display, the club address and the availability of the tournament are left out because the file
  // does not carry them over.
  auto fileFields = [] {
    const SettingsState& s = Settings();
    return std::make_tuple(Words().LanguageIndex, s.UniqueStart, s.Liked, s.CartridgeKind, s.PlayerName,
                           s.WorldTopTenPath, s.WorldTopTenPathPlain, s.Nick, s.CountryCode, s.City, s.Sex,
                           s.StatPath, s.StatPathPlain);
  };
  for (const Case& c : cases) {
    WriteCompleteWith(c.line, c.value);
    ASSERT_TRUE(Read()) << c.what;
    EXPECT_EQ(c.field ? Settings().*c.field : platform::ToCp1251(Settings().PlayerName), c.expected) << c.what;
    const auto first = fileFields();
    ASSERT_TRUE(WriteSettingsFile(Path())) << c.what;
    // Clears memory first, so the second read can only match through what was written.
    Reset();
    EXPECT_TRUE(Read()) << c.what;
    EXPECT_EQ(fileFields(), first) << c.what;
    EXPECT_EQ(ReadBytes().count('\n'), kSettingsLines) << c.what;
  }
}

// Other windows change the settings in memory; nothing they put there may
// make the file stop early on the next start.
TEST_F(SettingsTest, TheWriterNeverWritesALineItsReaderStopsOn) {
  struct Case {
    const char* what;
    // Works on the settings in memory before the write; expect sees them after a reset and a new
    // read, so it checks what came through the file.
    std::function<void(SettingsState&)> change;
    std::function<void(const SettingsState&)> expect;
  };
  // Some of the functions below hold a reference to this object, so it has to live as long as the
  // table.
  const SettingsState d = DefaultSettings();
  // An empty value the reader would stop on is replaced by its default, while a line break becomes
  // a space. A nick of "\n" is therefore stored as " " and not as the default nick. The country
  // code "1-0" has the wrong length for the reader, so the default is written in its place.
  const Case cases[] = {
      {"a pasted player name", [](SettingsState& s) { s.PlayerName = QStringLiteral("Ab\nCd\r\u2028"); },
       [](const SettingsState& s) { EXPECT_EQ(s.PlayerName, "Ab Cd  "); }},
      {"a nick of a line break", [](SettingsState& s) { s.Nick = "\n"; },
       [](const SettingsState& s) { EXPECT_EQ(s.Nick, " "); }},
      {"an empty nick and city", [](SettingsState& s) { s.Nick.clear(), s.City.clear(); },
       [&d](const SettingsState& s) { EXPECT_EQ(std::tie(s.Nick, s.City), std::tie(d.Nick, d.City)); }},
      {"a long nick and city",
       [](SettingsState& s) { s.Nick = "Sharpshooter!!", s.City = "Saint Petersburg"; },
       [](const SettingsState& s) { EXPECT_EQ(s.Nick + "|" + s.City, "Sharpshooter|Saint Pete"); }},
      {"an odd country code and sex", [](SettingsState& s) { s.CountryCode = "1-0", s.Sex = ""; },
       [&d](const SettingsState& s) { EXPECT_EQ(s.CountryCode + s.Sex, d.CountryCode + "M"); }},
      {"empty addresses", [](SettingsState& s) { s.WorldTopTenPath.clear(), s.StatPath.clear(); },
       [&d](const SettingsState& s) {
         EXPECT_EQ(std::tie(s.WorldTopTenPath, s.StatPath), std::tie(d.WorldTopTenPath, d.StatPath));
       }},
      {"addresses with line feeds", [](SettingsState& s) { s.WorldTopTenPath = "a\nb", s.StatPath = "\n"; },
       [](const SettingsState& s) { EXPECT_EQ(s.WorldTopTenPath + "|" + s.StatPath, "a b| "); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    c.change(Settings());
    ASSERT_TRUE(WriteSettingsFile(Path()));
    Reset();
    EXPECT_TRUE(Read());
    c.expect(Settings());
  }
}

TEST_F(SettingsTest, AFailedWriteKeepsTheOldFile) {
  const QByteArray old = Join(CompleteLines());
  WriteBytes(old);
  // Makes the new content differ from the old, so an unchanged file shows that the write did not
  // take place.
  Settings().Nick = "Newer";

  // Read-only: refused.
  ASSERT_TRUE(platform::SetReadOnly(Path(), true));
  EXPECT_FALSE(WriteSettingsFile(Path()));
  EXPECT_EQ(ReadBytes(), old);
  // The attribute must be gone before the next step, or that write would be refused for the wrong
  // reason.
  ASSERT_TRUE(platform::SetReadOnly(Path(), false));

  // The disk refuses the write midway (a file-size limit, as a full disk).
  bool written = true;
  {
    // Forty bytes are less than the sixteen marker and value lines need, so the write fails after
    // it has begun. The inner block ends this object's life before the file is read back and the
    // folder is listed.
    vellory::testing_support::DiskFullAfter full(40);
    ASSERT_TRUE(full.ok());
    written = WriteSettingsFile(Path());
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadBytes(), old);
  // The partly written data must not stay behind under another name either.
  EXPECT_EQ(Listing(), QStringList{"Vellory.ini"});

  // No folder: nothing is written anywhere.
  EXPECT_FALSE(WriteSettingsFile(dir_.filePath("missing/Vellory.ini")));
}

TEST_F(SettingsTest, ShippedSettingsReadCompletely) {
  // The language is not part of this object. It comes from Words, which the fixture has cleared,
  // so the flags line checked below starts with "0".
  Settings() = ShippedSettings();
  ASSERT_TRUE(WriteSettingsFile(Path()));
  EXPECT_TRUE(ReadBytes().startsWith("<# Any>\r\n0##1#\r\n"));
  Reset();
  ASSERT_TRUE(Read());
  EXPECT_FALSE(Settings().UniqueStart);  // the first start is a unique start
  EXPECT_FALSE(Settings().Liked);
  EXPECT_EQ(Settings().Nick, "Incognito");
  EXPECT_EQ(Settings().WorldTopTenPathPlain, "http://127.0.0.1:8765/wtt");
  EXPECT_EQ(Settings().StatPathPlain, "http://127.0.0.1:8765/stat");
}

// ---- The server paths file ----

TEST(PathsFile, Entries) {
  struct Case {
    const char* text;
    const char* key;
    // Empty optional when the key does not occur; an empty string when it occurs with nothing
    // after it.
    std::optional<QString> value;
  };
  const Case cases[] = {
      {"WTGamesPatt#abc#", "WTGamesPatt", "abc"},
      {"WTGamesPatt=abc#rest", "WTGamesPatt", "abc"},  // any separator
      {"xxWTGamesPatt#abc", "WTGamesPatt", "abc"},     // anywhere; runs to the end
      {"WTGamesPatt#ab\ncd", "WTGamesPatt", "ab\ncd"},
      {"WTGamesPatt##", "WTGamesPatt", ""},
      {"WTGamesPatt#", "WTGamesPatt", ""},
      {"WTGamesPatt", "WTGamesPatt", ""},
      {"StatPath#one#StatPath#two#", "StatPath", "one"},  // the first occurrence
      {"News#x#AccPath#club#", "AccPath", "club"},
      {"nothing here", "StatPath", std::nullopt},
      {"", "StatPath", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PathsEntry(QString::fromUtf8(c.text), QString::fromUtf8(c.key)), c.value) << c.text;
}

TEST(PathsFile, TextIsUtf8WithLineFeeds) {
  // A carriage return with a line feed becomes one line feed, not two, and a carriage return alone
  // becomes one as well.
  EXPECT_EQ(PathsFileText("a\r\nb\rc\nd"), "a\nb\nc\nd");
  EXPECT_EQ(PathsFileText("\xD0\x9D\xD0\xB5\xD1\x82"), QStringLiteral("Нет"));
}

// A value from the server that cannot be an address (a line break would
// split the settings file, a huge one would fill it) is refused and the
// address in force stays; an acceptable one is stored and read back.
TEST_F(SettingsTest, ServerPathsValuesThatCannotBeAddressesAreRefused) {
  const std::string longest(kMaxEncipheredAddressLength, 'Q');
  struct Case {
    const char* what;
    QByteArray value;
    bool taken;
  };
  // Most refused values hold a control character, including the two-byte UTF-8 form of U+0085, and
  // the others are too long. The limit itself is allowed: exactly kMaxEncipheredAddressLength
  // characters are taken, one more is not.
  const Case cases[] = {
      {"a line feed", "abc\ndef", false},
      {"a carriage return", "abc\rdef", false},
      {"a lone line break", "\n", false},
      {"a tab", "abc\tdef", false},
      {"a NUL", QByteArray("abc\0def", 7), false},
      {"DEL", "abc\x7F", false},
      {"a control character of Unicode", "abc\xC2\x85", false},
      {"one byte longer than an address", QByteArray::fromStdString(longest + "Q"), false},
      {"a megabyte", QByteArray(1 << 20, 'Z'), false},
      {"the longest address", QByteArray::fromStdString(longest), true},
      {"an ordinary one", QByteArray::fromStdString(Enc("http://moved.example/x")), true},
  };
  for (const Case& c : cases) {
    Reset();
    WriteBytes(Join(CompleteLines()));
    const QByteArray oldFile = ReadBytes();
    // One body for each query in the order the reader makes them: tournament, statistics, account.
    // Each holds only the key its own query looks for.
    ScriptedFetch fetch{{"WTGamesPatt#" + c.value + "#", "StatPath#" + c.value + "#", "AccPath#" + c.value + "#"}};
    ASSERT_TRUE(ReadSettingsFile(Path(), fetch.Get())) << c.what;
    const std::string value = c.taken ? c.value.toStdString() : "";
    EXPECT_EQ(Settings().WorldTopTenPath, c.taken ? value : CompleteLines()[5]) << c.what;
    EXPECT_EQ(Settings().StatPath, c.taken ? value : CompleteLines()[15]) << c.what;
    EXPECT_EQ(Settings().ClubPath, c.taken ? value : Config().ClubAddress) << c.what;
    // A refused address is not a pause; the tournament stays open with the address it had.
    EXPECT_TRUE(Settings().WorldTopTenAvailable) << c.what;

    ASSERT_TRUE(WriteSettingsFile(Path())) << c.what;
    if (!c.taken) {
      EXPECT_EQ(ReadBytes(), oldFile) << c.what;
    }
    // The fetch fails this time, so an accepted address found now must have come from the file
    // just written.
    ASSERT_TRUE(Read()) << c.what;
    EXPECT_EQ(Settings().Nick, "Sharpshooter") << c.what;
    EXPECT_EQ(Settings().StatPath, c.taken ? value : CompleteLines()[15]) << c.what;
  }
}

TEST(PathsFile, WorldTopTenAnswer) {
  using A = WorldTopTenAnswer;
  struct Case {
    std::optional<QString> text;
    A answer;
  };
  // A pause wins over an address in the same text, even when the address comes first. A failed
  // fetch, a missing key and an empty address all mean that the old address stays.
  const Case cases[] = {
      {std::nullopt, {A::Old, {}}},
      {"WTGamesPause#", {A::Pause, {}}},
      {"WTGamesPatt#abc#WTGamesPause#", {A::Pause, {}}},
      {"WTGamesPatt#abc#", {A::NewAddress, "abc"}},
      {"WTGamesPatt#abc", {A::NewAddress, "abc"}},
      {"WTGamesPatt##", {A::Old, {}}},  // an empty address would end the next settings read
      {"StatPath#x#", {A::Old, {}}},
      {"", {A::Old, {}}},
  };
  for (const Case& c : cases) EXPECT_EQ(QueryWorldTopTen(c.text), c.answer) << c.text.value_or("<failed>").toStdString();
}

// Both queries give an empty string for a failed fetch as well as for a missing key, and the
// reader takes an empty string as no change.
TEST(PathsFile, StatisticsAndAccountAnswers) {
  EXPECT_EQ(QueryStatPath(std::nullopt), "");
  EXPECT_EQ(QueryStatPath(QString("StatPath#s1#AccPath#a1#")), "s1");
  EXPECT_EQ(QueryStatPath(QString("AccPath#a1#")), "");
  EXPECT_EQ(QueryAccPath(std::nullopt), "");
  EXPECT_EQ(QueryAccPath(QString("StatPath#s1#AccPath#a1#")), "a1");
  EXPECT_EQ(QueryAccPath(QString("StatPath#s1#")), "");
}

// The reader fetches the text anew for each of its three queries and goes on after a failure or a
// pause, so there are three calls in each case.
TEST_F(SettingsTest, ServerPathsAreAppliedInOrderEachWithItsOwnFetch) {
  const std::string wt = Enc("http://new.example/wt");
  const std::string stat = Enc("http://new.example/stat");
  const std::string acc = EncodeText("http://new.example/club", Config().ClubKey);
  struct Case {
    const char* what;
    std::vector<std::optional<QByteArray>> bodies;  // one per query
    bool available;
    std::string wtPath, statPath, clubPath;  // empty: as before
  };
  const std::optional<QByteArray> failed;
  // Holds all three keys, so when only one fetch returns it, the place of that fetch alone decides
  // which address changes.
  const QByteArray all = QByteArray("WTGamesPatt#") + wt.c_str() + "#\r\nStatPath#" + stat.c_str() + "#\r\nAccPath#" +
                         acc.c_str() + "#\r\n";
  // If only the first fetch succeeds, the tournament address moves and the statistics address does
  // not, although the text contained it. When paused, the tournament keeps the address from the
  // file while the other two are still updated.
  const Case cases[] = {
      {"every fetch fails", {failed, failed, failed}, true, "", "", ""},
      {"all three answered", {all, all, all}, true, wt, stat, acc},
      {"only the first fetch succeeds", {all, failed, failed}, true, wt, "", ""},
      {"only the last fetch succeeds", {failed, failed, all}, true, "", "", acc},
      {"paused", {QByteArray("WTGamesPause#\r\n") + all, all, all}, false, "", stat, acc},
      {"empty values change nothing", {"WTGamesPatt##StatPath##AccPath##", "StatPath##", "AccPath##"}, true, "", "", ""},
      {"keys absent", {"News#Y#", "News#Y#", "News#Y#"}, true, "", "", ""},
  };
  for (const Case& c : cases) {
    Reset();
    WriteBytes(Join(CompleteLines()));
    ScriptedFetch fetch{c.bodies};
    ASSERT_TRUE(ReadSettingsFile(Path(), fetch.Get())) << c.what;
    EXPECT_EQ(fetch.calls, 3) << c.what;
    const SettingsState& s = Settings();
    EXPECT_EQ(s.WorldTopTenAvailable, c.available) << c.what;
    const std::string wtPath = c.wtPath.empty() ? CompleteLines()[5] : c.wtPath;
    const std::string statPath = c.statPath.empty() ? CompleteLines()[15] : c.statPath;
    EXPECT_EQ(s.WorldTopTenPath, wtPath) << c.what;
    EXPECT_EQ(s.WorldTopTenPathPlain, platform::FromCp1251(DecodeText(wtPath, Config().SettingsKey))) << c.what;
    EXPECT_EQ(s.StatPath, statPath) << c.what;
    EXPECT_EQ(s.StatPathPlain, platform::FromCp1251(DecodeText(statPath, Config().SettingsKey))) << c.what;
    // The settings file has no line for this address, so without an answer it is the configured
    // one.
    EXPECT_EQ(s.ClubPath, c.clubPath.empty() ? Config().ClubAddress : c.clubPath) << c.what;
  }

  // A moved address is written at the next write; the account address never.
  Reset();
  WriteBytes(Join(CompleteLines()));
  ScriptedFetch fetch{{all, all, all}};
  ASSERT_TRUE(ReadSettingsFile(Path(), fetch.Get()));
  ASSERT_TRUE(WriteSettingsFile(Path()));
  std::vector<std::string> expected = CompleteLines();
  expected[5] = wt;
  expected[15] = stat;
  EXPECT_EQ(ReadBytes(), Join(expected));
}

TEST_F(SettingsTest, ServerPathsOverHttp) {
  const std::string wt = Enc("http://moved.example/wt");
  vellory::testing::TinyHttpServer server({
      {"/paths", vellory::testing::Answer(200, "NewsVellory2.1#N#a#b#c#0#\r\nWTGamesPatt#" + wt + "#\r\n")},
  });
  ASSERT_GT(server.port(), 0);
  // The built-in paths address, enciphered, pointing at the test's server.
  MutableConfig().PathsFileAddress = Enc(server.Url("/paths").toStdString());
  WriteBytes(Join(CompleteLines()));
  // No fetch is passed, so the reader uses its own, which takes the address from the
  // configuration.
  ASSERT_TRUE(ReadSettingsFile(Path()));
  // The same page is requested once per query; the first answer is not kept for the other two.
  EXPECT_EQ(server.Requests(), 3);
  EXPECT_TRUE(Settings().WorldTopTenAvailable);
  EXPECT_EQ(Settings().WorldTopTenPathPlain, "http://moved.example/wt");
  EXPECT_EQ(Settings().StatPath, CompleteLines()[15]);

  // The server is gone: the addresses of the file stay, the tournament open.
  vellory::testing::RefusingPort refusing;
  ASSERT_GT(refusing.port(), 0);
  MutableConfig().PathsFileAddress = Enc(refusing.Url("/paths").toStdString());
  // The moved address was never written, so the file still has its original one, and this read
  // must return to it.
  ASSERT_TRUE(ReadSettingsFile(Path()));
  EXPECT_TRUE(Settings().WorldTopTenAvailable);
  EXPECT_EQ(Settings().WorldTopTenPath, CompleteLines()[5]);
  EXPECT_EQ(Settings().ClubPath, Config().ClubAddress);
}
