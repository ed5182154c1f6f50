#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "club/protocol/appconfig.h"
#include "club/protocol/cipher.h"

using vellory::AppConfig;

namespace {

std::string WriteFile(const QTemporaryDir& dir, const std::string& text) {
  const std::string path = dir.filePath("vellory.conf").toStdString();
  std::ofstream(path) << text;
  return path;
}

}  // namespace

TEST(AppConfig, FileOverridesDefaults) {
  QTemporaryDir dir;
  AppConfig cfg;
  std::string error;
  ASSERT_TRUE(vellory::LoadConfigFile(
      WriteFile(dir, "# keys\nClubKey = 1234\r\n  SettingsKey=0xBEEF  # hex\nCipherM = 65535\n"), cfg, &error));
  EXPECT_EQ(error, "");
  EXPECT_EQ(cfg.ClubKey, 1234);
  EXPECT_EQ(cfg.SettingsKey, 0xBEEF);
  EXPECT_EQ(cfg.CipherM, 65535);
  EXPECT_EQ(cfg.CipherA, AppConfig{}.CipherA);
}

TEST(AppConfig, BadLinesAreReportedAndKeepTheDefault) {
  QTemporaryDir dir;
  const char* bad[] = {"ClubKey = 65536", "ClubKey = -1", "ClubKey = 12x", "ClubKey =", "Nonsense = 3", "ClubKey"};
  for (const char* line : bad) {
    AppConfig cfg;
    std::string error;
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
    EXPECT_EQ(vellory::DecodeText(c.enciphered, c.key, cfg.CipherM, cfg.CipherA), c.plain);
    // Held enciphered only: the plain address is nowhere in the program's text.
    EXPECT_EQ(c.enciphered.find("127.0.0.1"), std::string::npos) << c.plain;
  }
}

TEST(AppConfig, AddressesAreTexts) {
  QTemporaryDir dir;
  AppConfig cfg;
  std::string error;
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

  for (const char* line : {"ClubAddress =", "ClubAddress = two words", "ClubAddress"}) {
    AppConfig kept;
    std::string problem;
    ASSERT_TRUE(vellory::LoadConfigFile(WriteFile(dir, line), kept, &problem));
    EXPECT_EQ(kept.ClubAddress, AppConfig{}.ClubAddress) << line;
    EXPECT_NE(problem.find(":1: bad value for ClubAddress"), std::string::npos) << line;
  }
}
