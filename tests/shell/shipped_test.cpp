// The champions table and settings file the build writes into the built
// program's folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include "club/protocol/appconfig.h"
#include "shell/champions.h"
#include "shell/settings.h"
#include "shell/words.h"

using namespace vellory;

namespace {

// The folder is a string literal supplied by the build and joined to the slash at compile time, so
// the macro must expand to a literal, not to a variable.
QString Shipped(const char* name) { return QStringLiteral(VELLORY_PROGRAM_DIR "/") + QString::fromLatin1(name); }

}  // namespace

TEST(ShippedFiles, ChampionsTablePassesTheCheck) {
  // These tests have no fixture, so the shared table is cleared by hand here and again at the end.
  Champions() = {};
  ASSERT_TRUE(QFile::exists(Shipped(kChampionsFileName)));
  EXPECT_EQ(CheckChampions(Shipped(kChampionsFileName)), ChampionsStatus::Ok);
  EXPECT_EQ(Champions().DistributionLabel.toStdString(), kShippedLabel);
  const auto scores = LowestScore(Shipped(kChampionsFileName));
  ASSERT_TRUE(scores.has_value());
  EXPECT_GE(scores->best, scores->lowest);
  Champions() = {};
}

TEST(ShippedFiles, ChampionsTableIsTheGeneratorsTable) {
  QFile f(Shipped(kChampionsFileName));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The game may have stored results since; the tag and label lines stay.
  const QByteArray shipped = ShippedChampionsTable();
  const QByteArray built = f.readAll();
  // Element 10 is the eleventh line, the only one compared by content. The equal size below still
  // requires stored results to leave the file's length unchanged.
  EXPECT_EQ(built.split('\n').mid(10, 1), shipped.split('\n').mid(10, 1));
  EXPECT_EQ(built.size(), shipped.size());
}

TEST(ShippedFiles, SettingsFileReadsCompletely) {
  MutableConfig() = AppConfig{};
  Settings() = DefaultSettings();
  Words() = {};
  ASSERT_TRUE(QFile::exists(Shipped(kSettingsFileName)));
  int fetches = 0;
  // Each fetch fails but is counted, so the addresses checked below come from the file.
  EXPECT_TRUE(ReadSettingsFile(Shipped(kSettingsFileName), [&fetches] {
    ++fetches;
    return std::optional<QByteArray>();
  }));
  // The reader queries the server only after a complete read, so three calls confirm that it
  // reached the end.
  EXPECT_EQ(fetches, 3);
  EXPECT_EQ(Settings().WorldTopTenPathPlain, "http://127.0.0.1:8765/wtt");
  EXPECT_EQ(Settings().StatPathPlain, "http://127.0.0.1:8765/stat");
  Settings() = DefaultSettings();
  Words() = {};
}
