// The champions window on the offscreen platform: the title and the ten rows
// drawn on the scroll.
#include "shell/championswindow.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

#include "controls/quzsuperbutton.h"
#include "platform/assets/resources.h"
#include "shell/window_test_util.h"
#include "shell/windowtexts.h"
#include "shell/words.h"

using namespace vellory;
using testing_util::Differences;
using testing_util::InkColumns;
using testing_util::MenuBackground;

namespace {

class FormChTest : public testing::Test {
 protected:
  void SetUp() override {
    Words() = {};
    form.SetPlayClick([this] { ++clicks; });
  }
  void TearDown() override { Words() = {}; }

  // The scroll as it looks with nothing written on it.
  QImage BareScroll() const {
    return PictureOnBackdrop(bg, QRect(5, 5, 700, 460), platform::LoadImageResource("SvitokBg"));
  }

  // Row k's band, at the given columns.
  static QRect Band(int place, int left, int right) {
    return QRect(QPoint(left, ChampionRowTop(place)), QPoint(right, ChampionRowTop(place) + 31));
  }

  QImage bg = MenuBackground();
  TFormCh form{bg};
  int clicks = 0;
};

// Row k holds a name of k + 2 letters and a score one digit shorter every
// row: where each row's ink lies shows every row in its place and order.
TEST_F(FormChTest, DrawsTheTenRowsInOrder) {
  ChampionRows rows;
  for (int k = 1; k <= kChampionRows; ++k)
    rows[k - 1] = {QString(k + 2, 'W'), k <= 6 ? QString(7 - k, '9').toInt() : 10 - k};
  form.SetRows(rows);
  form.show();
  const QImage shown = form.Image1->Picture().convertToFormat(QImage::Format_RGB32);
  const QImage bare = BareScroll().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(700, 460));

  int lastPlaceRight = 0, lastNameRight = 0;
  for (int k = 1; k <= kChampionRows; ++k) {
    SCOPED_TRACE(k);
    const auto place = InkColumns(shown, bare, Band(k, 40, 99));
    const auto name = InkColumns(shown, bare, Band(k, 100, 450));
    const auto score = InkColumns(shown, bare, Band(k, 451, 699));
    // "k." starts at 50 and the name at 100, give or take the letters' side
    // bearings.
    EXPECT_GE(place.first, 50);
    EXPECT_LE(place.first, 57);
    EXPECT_GE(place.second, lastPlaceRight);
    lastPlaceRight = place.second;
    EXPECT_GE(name.first, 100);
    EXPECT_LE(name.first, 102);
    EXPECT_GT(name.second, lastNameRight);
    lastNameRight = name.second;
    // The score ends at 650 (its shadow one pixel further).
    EXPECT_GE(score.second, 645);
    EXPECT_LE(score.second, 651);
  }
  // Fewer digits start further right: rows 1 to 6 lose a digit each.
  for (int k = 2; k <= 6; ++k)
    EXPECT_GT(InkColumns(shown, bare, Band(k, 450, 699)).first,
              InkColumns(shown, bare, Band(k - 1, 450, 699)).first)
        << k;
  // "10." is wider than "9.".
  EXPECT_GT(InkColumns(shown, bare, Band(10, 40, 99)).second,
            InkColumns(shown, bare, Band(9, 40, 99)).second);
  // Nothing is written between and below the rows' bands.
  EXPECT_EQ(Differences(shown, bare, QRect(0, ChampionRowTop(10) + 40, 700, 460 - 418)), 0);
}

TEST_F(FormChTest, EmptyNameLeavesItsColumnBlank) {
  ChampionRows rows;
  for (auto& row : rows) row = {"Someone", 100};
  rows[4] = {"", 50};
  form.SetRows(rows);
  form.show();
  const QImage shown = form.Image1->Picture().convertToFormat(QImage::Format_RGB32);
  const QImage bare = BareScroll().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(Differences(shown, bare, Band(5, 100, 400)), 0);
  EXPECT_GT(Differences(shown, bare, Band(4, 100, 400)), 0);
  EXPECT_GT(Differences(shown, bare, Band(5, 40, 99)), 0);
}

TEST_F(FormChTest, TitleAndCaptionFollowTheLanguage) {
  QImage titles[2];
  for (uint8_t language : {0, 1}) {
    Words().LanguageIndex = language;
    form.show();
    EXPECT_EQ(form.windowTitle(), language ? QString::fromUtf8("Чемпионы") : "Champions");
    titles[language] = form.Image1->Picture().copy(0, 0, 700, ChampionRowTop(1));
    form.close();
  }
  const QImage bare = BareScroll().copy(0, 0, 700, ChampionRowTop(1));
  const QRect title(0, 0, 700, ChampionRowTop(1));
  EXPECT_GT(Differences(titles[0], bare, title), 0);
  EXPECT_GT(Differences(titles[0], titles[1], title), 0);
  // The title is yellow: its brightest ink is pure yellow.
  int yellow = 0;
  for (int y = 0; y < titles[0].height(); ++y)
    for (int x = 0; x < 700; ++x) yellow += titles[0].pixel(x, y) == qRgb(255, 255, 0);
  EXPECT_GT(yellow, 100);
}

TEST_F(FormChTest, Layout) {
  form.show();
  EXPECT_EQ(form.size(), QSize(710, 520));
  EXPECT_EQ(form.Image1->geometry(), QRect(5, 5, 700, 460));
  EXPECT_EQ(form.Button1->geometry(), QRect(155, 470, 400, 45));
  EXPECT_EQ(form.Button1->text(), "Ok");
}

TEST_F(FormChTest, OkPlaysTheClickAndEscapeClosesSilently) {
  form.show();
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(clicks, 1);
  form.show();
  QTest::keyClick(form.Button1, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(clicks, 1);
}

}  // namespace
