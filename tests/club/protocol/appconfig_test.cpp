/*
 * Checks how configuration text becomes an AppConfig: which lines are taken, which are reported
 * and in what words, and which files are refused before their settings count. Most tests write a
 * small file into their own temporary directory, load it over a default-built AppConfig, then
 * compare the fields and the report text. A true result from LoadConfigFile means only that the
 * file was read; bad lines show up in the error text and leave their setting as it was. The final
 * test runs the other way, from a configuration to text and back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <fstream>

#include "club/protocol/appconfig.h"
#include "club/protocol/cipher.h"

using vellory::AppConfig;
using vellory::FtpLoginMode;
using vellory::FtpTlsMode;

namespace {

// Reuses one file name, so a second call in the same directory replaces the earlier text; load
// each file before writing the next.
std::string WriteFile(const QTemporaryDir& dir, const std::string& text) {
  const std::string path = dir.filePath("vellory.conf").toStdString();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the caller gets the path to load.
  std::ofstream(path) << text;
  return path;
}

}  // namespace

TEST(AppConfig, FileOverridesDefaults) {
  QTemporaryDir dir;
  AppConfig cfg;
  std::string error;
  // One text covers the accepted forms: a whole-line comment, a CRLF ending, leading blanks, no
  // blanks around '=', a hex number and a comment after a value.
  ASSERT_TRUE(vellory::LoadConfigFile(
      WriteFile(dir, "# keys\nClubKey = 1234\r\n  SettingsKey=0xBEEF  # hex\nCipherM = 65535\n"), cfg, &error));
  EXPECT_EQ(error, "");
  EXPECT_EQ(cfg.ClubKey, 1234);
  EXPECT_EQ(cfg.SettingsKey, 0xBEEF);
  EXPECT_EQ(cfg.CipherM, 65535);
  // CipherA is not in the file, so loading must leave it alone; comparing with a fresh AppConfig
  // keeps the test valid if the default changes.
  EXPECT_EQ(cfg.CipherA, AppConfig{}.CipherA);
}

TEST(AppConfig, BadLinesAreReportedAndKeepTheDefault) {
  QTemporaryDir dir;
  // 65536 is one past the largest 16-bit value, while 65535 is accepted for CipherM above. "12x"
  // shows that a number followed by other characters is refused whole, not cut to 12.
  const char* bad[] = {"ClubKey = 65536", "ClubKey = -1", "ClubKey = 12x", "ClubKey =", "Nonsense = 3", "ClubKey"};
  for (const char* line : bad) {
    AppConfig cfg;
    std::string error;
    // A file whose only line is bad still counts as read, so callers must look at the error text
    // to learn of the problem.
    ASSERT_TRUE(vellory::LoadConfigFile(WriteFile(dir, line), cfg, &error));
    EXPECT_EQ(cfg.ClubKey, AppConfig{}.ClubKey) << line;
    EXPECT_NE(error.find(":1: "), std::string::npos) << line;
  }
}

TEST(AppConfig, MissingFileIsNotRead) {
  AppConfig cfg;
  std::string error;
  EXPECT_FALSE(vellory::LoadConfigFile("/nonexistent/vellory.conf", cfg, &error));
  EXPECT_EQ(cfg.ClubKey, AppConfig{}.ClubKey);
}

TEST(AppConfig, BuiltInAddressesPointAtTheReferenceServer) {
  const AppConfig cfg;
  struct Case {
    // A reference into cfg, which therefore has to outlive the table of cases.
    const std::string& enciphered;
    uint16_t key;
    const char* plain;
  };
  const Case cases[] = {
      {cfg.WorldTopTenAddress, cfg.SettingsKey, "http://127.0.0.1:8765/wtt"},
      {cfg.StatisticsAddress, cfg.SettingsKey, "http://127.0.0.1:8765/stat"},
      {cfg.PathsFileAddress, cfg.SettingsKey, "http://127.0.0.1:8765/paths"},
      {cfg.ClubAddress, cfg.ClubKey, "http://127.0.0.1:8765/club"},
      {cfg.NewsAddress, cfg.NewsKey, "http://127.0.0.1:8765/news"},
  };
  for (const Case& c : cases) {
    // Each address deciphers only with the key paired with it above: the club and news addresses
    // have their own keys, the other three share SettingsKey.
    EXPECT_EQ(vellory::DecodeText(c.enciphered, c.key, cfg.CipherM, cfg.CipherA), c.plain);
    // Held enciphered only: the plain address is nowhere in the program's text.
    EXPECT_EQ(c.enciphered.find("127.0.0.1"), std::string::npos) << c.plain;
  }
}

TEST(AppConfig, AddressesAreTexts) {
  QTemporaryDir dir;
  AppConfig cfg;
  std::string error;
  // The last address contains '=' itself, so a line splits at its first '=' and the rest stays in
  // the value.
  ASSERT_TRUE(vellory::LoadConfigFile(
      WriteFile(dir, "WorldTopTenAddress = abc+/09\nStatisticsAddress=XYZ  # comment\nPathsFileAddress = p\n"
                     "ClubAddress = c1\nNewsKey = 7\nHelpAddress2 = https://x.example/h?a=1\n"),
      cfg, &error));
  EXPECT_EQ(error, "");
  EXPECT_EQ(cfg.WorldTopTenAddress, "abc+/09");
  EXPECT_EQ(cfg.StatisticsAddress, "XYZ");
  EXPECT_EQ(cfg.PathsFileAddress, "p");
  EXPECT_EQ(cfg.ClubAddress, "c1");
  EXPECT_EQ(cfg.NewsKey, 7);
  EXPECT_EQ(cfg.HelpAddress2, "https://x.example/h?a=1");

  // An empty value, a value with a blank inside and a name without '=' all get the same report,
  // because the name is one the reader knows.
  for (const char* line : {"ClubAddress =", "ClubAddress = two words", "ClubAddress"}) {
    AppConfig kept;
    std::string problem;
    ASSERT_TRUE(vellory::LoadConfigFile(WriteFile(dir, line), kept, &problem));
    EXPECT_EQ(kept.ClubAddress, AppConfig{}.ClubAddress) << line;
    EXPECT_NE(problem.find(":1: bad value for ClubAddress"), std::string::npos) << line;
  }
}

// The photo upload logs in as the member and uses TLS to any other machine
// unless the file says otherwise, in one of the setting's own words.
TEST(AppConfig, FtpLoginAndTlsTakeTheirWordsOnly) {
  const AppConfig defaults;
  // The cases below that set only one of the two settings expect these values for the other.
  EXPECT_EQ(defaults.FtpLogin, FtpLoginMode::kMember);
  EXPECT_EQ(defaults.FtpTls, FtpTlsMode::kByHost);

  QTemporaryDir dir;
  struct Case {
    const char* text;
    FtpLoginMode login;
    FtpTlsMode tls;
    const char* problem;  // "" for none
  };
  // A repeated setting takes its last good value: "fixed" then "member" gives kMember, but
  // "required" then "on" stays kRequired, since a bad line does not fall back to the default.
  // Words are case-sensitive, so "Fixed" is refused.
  const Case cases[] = {
      {"FtpLogin = fixed\nFtpTls = off\n", FtpLoginMode::kFixed, FtpTlsMode::kOff, ""},
      {"FtpLogin=member  # the default\nFtpTls = required\n", FtpLoginMode::kMember, FtpTlsMode::kRequired, ""},
      {"FtpLogin = fixed\nFtpLogin = member\n", FtpLoginMode::kMember, FtpTlsMode::kByHost, ""},
      {"FtpLogin = Fixed\n", FtpLoginMode::kMember, FtpTlsMode::kByHost, ":1: bad value for FtpLogin\n"},
      {"FtpLogin = anonymous\n", FtpLoginMode::kMember, FtpTlsMode::kByHost, ":1: bad value for FtpLogin\n"},
      {"FtpLogin =\n", FtpLoginMode::kMember, FtpTlsMode::kByHost, ":1: bad value for FtpLogin\n"},
      {"FtpTls = required\nFtpTls = on\n", FtpLoginMode::kMember, FtpTlsMode::kRequired,
       ":2: bad value for FtpTls\n"},
      // Leaving the setting out is the only way to the default.
      {"FtpTls = auto\n", FtpLoginMode::kMember, FtpTlsMode::kByHost, ":1: bad value for FtpTls\n"},
      {"FtpTls = off please\n", FtpLoginMode::kMember, FtpTlsMode::kByHost, ":1: bad value for FtpTls\n"},
      {"FtpTls\n", FtpLoginMode::kMember, FtpTlsMode::kByHost, ":1: bad value for FtpTls\n"},
  };
  for (const Case& c : cases) {
    AppConfig cfg;
    std::string error;
    const std::string path = WriteFile(dir, c.text);
    ASSERT_TRUE(vellory::LoadConfigFile(path, cfg, &error));
    // Compares the whole error text, so an additional report would fail the case as surely as a
    // missing one.
    EXPECT_EQ(error, *c.problem ? path + c.problem : "") << c.text;
    EXPECT_EQ(cfg.FtpLogin, c.login) << c.text;
    EXPECT_EQ(cfg.FtpTls, c.tls) << c.text;
  }
}

// A report names the line and, when it is a plain name, the setting; never a
// value or the line itself, which may hold a key or a password, and never a
// byte that a terminal would act on.
TEST(AppConfig, ReportsNameTheLineAndSettingOnly) {
  QTemporaryDir dir;
  struct Case {
    const char* line;
    const char* problem;
  };
  const Case cases[] = {
      {"ClubKey 4242", "not a setting"},
      {"FtpPassword: hunter2", "not a setting"},
      {"\x1b]0;owned\x07 = 1", "not a setting"},
      {"Ftp\xff\xfeUser = x", "not a setting"},
      {"Club Key = 4242", "not a setting"},
      {"Nonsense_2 = s3cret", "unknown setting \"Nonsense_2\""},
      {"FtpPassword = two words", "bad value for FtpPassword"},
      {"ClubKey = 4242x", "bad value for ClubKey"},
      {"FtpPassword", "bad value for FtpPassword"},
      // A word alone is never named: it may be a value that lost its name, a
      // password or an enciphered word.
      {"hunter2", "not a setting"},
      {"giykzmJSl7FcZbQLAewqVhU9A9I7Whb", "not a setting"},
  };
  for (const Case& c : cases) {
    AppConfig cfg;
    std::string error;
    // The leading comment line puts the tested line second, which shows that comment lines count
    // in the reported numbers.
    const std::string path = WriteFile(dir, std::string("# first\n") + c.line + "\n");
    ASSERT_TRUE(vellory::LoadConfigFile(path, cfg, &error));
    EXPECT_EQ(error, path + ":2: " + c.problem + "\n") << c.line;
    // Compares the entire configuration, so a refused line may not have changed some other setting
    // either.
    EXPECT_EQ(cfg, AppConfig{}) << c.line;
  }
}

TEST(AppConfig, AValueOnTheLineAfterItsNameIsNotPrinted) {
  QTemporaryDir dir;
  AppConfig cfg;
  std::string error;
  const std::string path = WriteFile(dir, "FtpPassword =\nhunter2\n");
  ASSERT_TRUE(vellory::LoadConfigFile(path, cfg, &error));
  EXPECT_EQ(error, path + ":1: bad value for FtpPassword\n" + path + ":2: not a setting\n");
  EXPECT_EQ(error.find("hunter2"), std::string::npos);
}

TEST(AppConfig, ReportsStopAfterAFewAndCountTheRest) {
  QTemporaryDir dir;
  std::string text;
  // At 13 bytes a line this is 260,000 bytes, well under the size limit, so only the cap on
  // reports comes into play.
  for (int i = 0; i < 20000; ++i) text += "ClubKey 4242\n";
  text += "NewsKey = 9\n";  // a good line after them still counts
  AppConfig cfg;
  std::string error;
  const std::string path = WriteFile(dir, text);
  ASSERT_TRUE(vellory::LoadConfigFile(path, cfg, &error));
  std::string expected;
  for (int line = 1; line <= vellory::kMaxConfigProblems; ++line)
    expected += path + ":" + std::to_string(line) + ": not a setting\n";
  // The closing line has no line number and counts only the unlisted problems, so listed and
  // counted ones add up to 20000.
  expected += path + ": and " + std::to_string(20000 - vellory::kMaxConfigProblems) + " more\n";
  EXPECT_EQ(error, expected);
  EXPECT_EQ(cfg.NewsKey, 9);
}

// Only a regular file of a configuration's size is read: a FIFO would block
// the start, a link to a device would never end.
TEST(AppConfig, OnlyABoundedRegularFileIsRead) {
  QTemporaryDir dir;
  const std::string fifo = dir.filePath("fifo.conf").toStdString();
  // Nothing ever opens the FIFO for writing, so a reader that opened it in blocking mode would
  // hang here instead of failing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string device = dir.filePath("zero.conf").toStdString();
  ASSERT_EQ(::symlink("/dev/zero", device.c_str()), 0);
  const std::string big = dir.filePath("big.conf").toStdString();
  // The setting line takes 12 bytes, so this file is 12 over the limit, while full.conf below
  // subtracts them and lands exactly on it. The '#' filling reads as a comment and adds no report.
  std::ofstream(big) << "NewsKey = 9\n" << std::string(vellory::kMaxConfigBytes, '#');
  const std::string full = dir.filePath("full.conf").toStdString();
  std::ofstream(full) << "NewsKey = 9\n" << std::string(vellory::kMaxConfigBytes - 12, '#');

  const struct {
    const std::string& path;
    bool read;
    const char* problem;
  } cases[] = {{fifo, false, ": not a regular file, not read\n"},
               {device, false, ": not a regular file, not read\n"},
               {big, false, ": larger than 1048576 bytes, not read\n"},
               {full, true, ""}};
  for (const auto& c : cases) {
    AppConfig cfg;
    std::string error;
    EXPECT_EQ(vellory::LoadConfigFile(c.path, cfg, &error), c.read) << c.path;
    EXPECT_EQ(error, c.read ? "" : c.path + c.problem) << c.path;
    // The oversized file begins with a good NewsKey line, yet the default must remain: a refused
    // file is not applied in part.
    EXPECT_EQ(cfg.NewsKey, c.read ? 9 : AppConfig{}.NewsKey) << c.path;
  }
}

// What the writer writes, the reader reads back to the same configuration.
TEST(AppConfig, WrittenSettingsReadBackTheSame) {
  AppConfig changed;
  changed.ClubKey = 0;
  changed.CipherM = 65535;
  changed.FtpPort = 21;
  // The '=' and the two non-ASCII bytes must come back unchanged, although '=' also separates name
  // from value.
  changed.FtpPassword = "p=a:s\xC3\xA9";
  changed.HelpAddress1 = "https://x.example/h?a=1&b=2";
  changed.FtpLogin = FtpLoginMode::kFixed;
  changed.FtpTls = FtpTlsMode::kRequired;
  // With the defaults and the changed configuration, this makes the round trip cover all three
  // FtpTls modes used in these tests.
  AppConfig plain;
  plain.FtpTls = FtpTlsMode::kOff;
  for (const AppConfig& cfg : {AppConfig{}, changed, plain}) {
    AppConfig read;
    read.NewsKey = 1;  // every setting is written, so nothing of the old one stays
    std::string error;
    vellory::LoadConfigText(vellory::ConfigText(cfg), "written", read, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(read, cfg);
  }
}
