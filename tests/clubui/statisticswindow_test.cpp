/*
 * Runs TFStat against the fixture's server: counters reported through club calls must come back in
 * the value column of its table, and a press on Button2 is followed into the settings, the saved
 * file and the server's own totals. Each test prepares server, settings and language before it
 * builds the window. Where the server is stopped decides what fails: before the window opens it is
 * the reading, after show() only the like.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <cmath>

#include "club/statistics.h"
#include "clubui/statisticswindow.h"
#include "clubui_fixture.h"
#include "controls/quzsuperbutton.h"
#include "ui/draw.h"

namespace vellory::testing {
namespace {

class StatisticsWindowTest : public ClubWindowTest {
 protected:
  void SetUp() override {
    ClubWindowTest::SetUp();
    ASSERT_TRUE(LoadJpegResource("BGMenu", background_));
    // SettingsFile() looks in this folder, and opening a file for writing does not create missing
    // folders.
    ASSERT_TRUE(QDir().mkpath(ClubProgramFolder()));
    // The button is enabled only while no like was given, so tests start from false.
    Settings().Liked = false;
  }

  static QStringList Column(const TFStat& w, int column) {
    QStringList texts;
    // A cell without an item gives a null string, which compares equal to "", so the expected
    // lists can write both kinds of empty cell alike.
    for (int row = 0; row < TFStat::kRows; ++row) {
      const QTableWidgetItem* item = w.SG->item(row, column);
      texts << (item ? item->text() : QString());
    }
    return texts;
  }
  QByteArray SettingsFile() const {
    QFile file(ClubProgramFolder() + kSettingsFileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QImage background_;
};

TEST_F(StatisticsWindowTest, ShowsTheServersCounters) {
  ASSERT_TRUE(club::ReportStart(*client_, addresses_, true));
  ASSERT_TRUE(club::ReportStart(*client_, addresses_, false));
  // 1600 is the lowest score counted as good here: 1600, 1599 and 100 give three games and one
  // good one.
  ASSERT_TRUE(club::ReportGame(*client_, addresses_, 1600));
  ASSERT_TRUE(club::ReportGame(*client_, addresses_, 1599));
  ASSERT_TRUE(club::ReportGame(*client_, addresses_, 100));
  ASSERT_TRUE(club::SendLike(*client_, addresses_, "Bob"));
  TFStat w(background_);
  w.show();
  EXPECT_EQ(Column(w, 0), (QStringList{"Number of starts:", "Number of unique starts:", "Likes:", "Last Like:",
                                       "Played games:", "Played games with good score:"}));
  EXPECT_EQ(Column(w, 1), (QStringList{"2", "1", "1", "Bob", "3", "1"}));
  EXPECT_EQ(w.windowTitle(), "Statistics");
  EXPECT_TRUE(w.Button2->isEnabled());
}

TEST_F(StatisticsWindowTest, RussianNamesOfTheRows) {
  Words().LanguageIndex = 1;
  TFStat w(background_);
  w.show();
  EXPECT_EQ(Column(w, 0)[5], "Сыгранных игр с хорошим счётом:");
  EXPECT_EQ(w.windowTitle(), "Статистика");
}

TEST_F(StatisticsWindowTest, WithoutServerSaysNoConnect) {
  server_->Stop();
  TFStat w(background_);
  w.show();
  EXPECT_EQ(Column(w, 1), (QStringList{"No Connect", "", "", "", "", ""}));
  EXPECT_TRUE(w.Button2->isEnabled());
}

TEST_F(StatisticsWindowTest, LikeAsksForANickUntilOneIsAccepted) {
  ASSERT_EQ(Settings().Nick, "Incognito");
  // "Incognito" counts as no nick chosen, so the click asks. One letter is refused, so is a nick
  // with a blank, and "Ann" ends the asking.
  typed_ = {"A", "Ann Lee", "Ann"};
  TFStat w(background_);
  w.show();
  w.Button2->click();
  EXPECT_EQ(clicks_, 1);
  EXPECT_TRUE(typed_.empty());  // asked three times
  EXPECT_EQ(Settings().Nick, "Ann");
  EXPECT_EQ(Column(w, 1)[2], "1");
  EXPECT_EQ(Column(w, 1)[3], "Ann");
  EXPECT_FALSE(w.Button2->isEnabled());
  EXPECT_TRUE(Settings().Liked);
  EXPECT_TRUE(SettingsFile().contains("\r\nAnn\r\n"));
  // Five characters are taken from just behind the first line break, so at(2) is the third
  // character of the second line.
  EXPECT_EQ(SettingsFile().mid(SettingsFile().indexOf("\r\n") + 2, 5).at(2), 'L');

  club::TQuzStat stat;
  ASSERT_TRUE(club::ReadStatistics(*client_, addresses_, stat));
  EXPECT_EQ(stat.Stat3, 1);
  EXPECT_EQ(stat.Stat4, "Ann");
}

TEST_F(StatisticsWindowTest, LikeWithAChosenNickAsksNothing) {
  Settings().Nick = "Bob";
  TFStat w(background_);
  w.show();
  w.Button2->click();
  EXPECT_EQ(Column(w, 1)[3], "Bob");
  EXPECT_FALSE(w.Button2->isEnabled());
}

TEST_F(StatisticsWindowTest, FailedLikeChangesNothing) {
  Settings().Nick = "Bob";
  TFStat w(background_);
  w.show();
  // The table is already filled, so only the like itself fails and the count must stay at the "0"
  // read before.
  server_->Stop();
  w.Button2->click();
  EXPECT_TRUE(w.Button2->isEnabled());
  EXPECT_FALSE(Settings().Liked);
  EXPECT_EQ(Column(w, 1)[2], "0");
  EXPECT_TRUE(messages_.isEmpty());
  EXPECT_TRUE(SettingsFile().isEmpty());
}

TEST_F(StatisticsWindowTest, LikedOnceTheButtonStaysDisabled) {
  Settings().Liked = true;
  TFStat w(background_);
  w.show();
  EXPECT_FALSE(w.Button2->isEnabled());
}

// Each row starts at its colour at the top of the cell and fades to white at
// its bottom, one step per pixel row (halves rounded to even).
TEST_F(StatisticsWindowTest, CellsFadeFromTheRowColourToWhite) {
  server_->Stop();  // empty value cells: nothing drawn over the gradient
  TFStat w(background_);
  w.show();
  const QImage grid = w.SG->viewport()->grab().toImage();
  const QRgb colours[] = {qRgb(255, 204, 204), qRgb(255, 204, 204), qRgb(204, 255, 204),
                          qRgb(204, 255, 204), qRgb(204, 204, 255), qRgb(204, 204, 255)};
  const int x = w.SG->columnViewportPosition(1) + 20;
  // Row 0 is left out: it holds the "No Connect" text and has no cell above it for the outline
  // check.
  for (int row = 1; row < TFStat::kRows; ++row) {
    const int top = w.SG->rowViewportPosition(row);
    const int h = w.SG->rowHeight(row) - 1;  // the grid line takes one
    auto expected = [&](int i) {
      auto channel = [&](int c) { return static_cast<int>(std::nearbyint(c - (c - 255.0) * i / (h - 1))); };
      const QRgb c = colours[row];
      return qRgb(channel(qRed(c)), channel(qGreen(c)), channel(qBlue(c)));
    };
    for (int i : {0, 1, h / 2, h - 1}) EXPECT_EQ(grid.pixel(x, top + i), expected(i)) << row << " " << i;
    // The outline is grey between two cells.
    EXPECT_EQ(grid.pixel(x, top - 1), qRgb(80, 80, 80)) << row;
  }
  // Column 1 reaches 4 pixels into column 0.
  const int seam = w.SG->columnViewportPosition(1) - 3;
  EXPECT_EQ(grid.pixel(seam, w.SG->rowViewportPosition(2)), colours[2]);
}

}  // namespace
}  // namespace vellory::testing
