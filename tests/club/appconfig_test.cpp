/*
 * Checks how a configuration file is laid over an AppConfig that already holds its defaults. Tests
 * load a throwaway file or a path that does not exist, then inspect the fields and, where it
 * matters, the error text.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "club/appconfig.h"

using vellory::AppConfig;

namespace {

std::string WriteFile(const QTemporaryDir& dir, const std::string& text) {
  const std::string path = dir.filePath("vellory.conf").toStdString();
  // The unnamed stream closes at the end of this statement, so the text is on disk before the path
  // is used.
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
  // 65536 is one past the largest accepted value, 65535.
  const char* bad[] = {"ClubKey = 65536", "ClubKey = -1", "ClubKey = 12x", "ClubKey =", "Nonsense = 3", "ClubKey"};
  for (const char* line : bad) {
    AppConfig cfg;
    std::string error;
    // A bad line is reported, yet the load still returns true; ":1: " is its line number.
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
