// Flags of the catalogue and the continent and country lists.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPainter>

#include "clubui/flags.h"
#include "shell/words.h"

using namespace vellory;

namespace {

// An opaque white picture, the same on every call, so a second call gives the expected result
// where nothing should have been drawn.
QImage Canvas() {
  QImage canvas(40, 30, QImage::Format_ARGB32);
  canvas.fill(Qt::white);
  return canvas;
}

}  // namespace

TEST(CountryFlags, ValidCodesDrawTheirPictureAndOthersNothing) {
  struct Case {
    const char* code;
    int continent, index;  // the picture expected; continent 0: nothing drawn
  };
  // A drawable code is one continent digit, a dash and three digits of the country's index. The
  // others each break one rule: "6-055" is past its continent's last flag, "7-001" names no
  // continent, "1_001" has the wrong separator and "1-01" is a digit short.
  const Case cases[] = {{"3-034", 3, 34}, {"6-054", 6, 54}, {"1-000", 1, 0},  {"6-055", 0, 0},
                        {"7-001", 0, 0},  {"1_001", 0, 0},  {"", 0, 0},       {"1-01", 0, 0}};
  for (const Case& c : cases) {
    QImage canvas = Canvas();
    {
      // The block ends the painter, and with it the drawing, before the canvas is compared.
      QPainter p(&canvas);
      DrawCountryFlag(c.code, 3, 4, p);
    }
    if (c.continent == 0) {
      EXPECT_EQ(canvas, Canvas()) << c.code;
      continue;
    }
    const QImage flag = FlagPicture(c.continent, c.index);
    ASSERT_EQ(flag.size(), QSize(14, 12)) << c.code;
    QImage expected = Canvas();
    {
      QPainter p(&expected);
      p.drawImage(3, 4, flag);
    }
    EXPECT_EQ(canvas, expected) << c.code;
  }
  // Pictures differ from one country to the next.
  EXPECT_NE(FlagPicture(3, 34), FlagPicture(3, 33));
  EXPECT_TRUE(FlagPicture(4, 15).isNull());
}

TEST(CountryFlags, PureRedShowsTheBackground) {
  QImage flag(3, 1, QImage::Format_ARGB32);
  // Only exact 255, 0, 0 counts as transparent; the neighbouring 254 has to survive unchanged.
  flag.setPixel(0, 0, qRgb(255, 0, 0));
  flag.setPixel(1, 0, qRgb(254, 0, 0));
  flag.setPixel(2, 0, qRgb(0, 0, 255));
  const QImage shown = FlagOnBackground(flag, QColor(10, 20, 30));
  EXPECT_EQ(shown.pixel(0, 0), qRgb(10, 20, 30));
  EXPECT_EQ(shown.pixel(1, 0), qRgb(254, 0, 0));
  EXPECT_EQ(shown.pixel(2, 0), qRgb(0, 0, 255));
}

TEST(CountryLists, ChangesOfContinentAndCountryMakeTheCode) {
  EXPECT_EQ(CodeForContinent(5), "5-000");
  EXPECT_EQ(CodeForIndex(CodeForContinent(5), 6), "5-006");  // Oceania's seventh item: Guam
  // The old country part is dropped and only the continent is kept. Continent 1 has the indexes 0
  // to 48, so 49 is the first one refused.
  EXPECT_EQ(CodeForIndex("1-001", 48), "1-048");
  EXPECT_EQ(CodeForIndex("1-001", 49), "1-001");  // past the continent: unchanged
}

TEST(CountryLists, FilledForACodeInTheCurrentLanguage) {
  // The words are shared by the whole test program, so they are reset here and again after the
  // last language change.
  Words() = {};
  QComboBox continents, countries;
  FillCountryLists(continents, countries, "5-006");
  ASSERT_EQ(continents.count(), 6);
  // Continent rows count from 0 while codes count from 1, so continent 5 is row 4. Country rows
  // equal the index in the code, so 006 is row 6.
  EXPECT_EQ(continents.currentIndex(), 4);
  EXPECT_EQ(continents.itemText(3), "South America");
  ASSERT_EQ(countries.count(), 24);
  EXPECT_EQ(countries.currentText(), "Guam");
  EXPECT_EQ(countries.itemText(0), "Unknown");
  EXPECT_EQ(countries.itemData(6, Qt::DecorationRole).value<QImage>(), FlagPicture(5, 6));

  Words().LanguageIndex = 1;
  // Text that is no code selects Russia in Europe. The same boxes are filled a second time, so the
  // count of 49 also shows that the old items were replaced, not added to.
  FillCountryLists(continents, countries, "not a code");
  EXPECT_EQ(continents.currentText(), "Европа");
  EXPECT_EQ(countries.currentText(), "Russia");  // names stay English
  EXPECT_EQ(countries.count(), 49);
  Words() = {};

  // Items are 18 pixels high.
  QStyleOptionViewItem option;
  EXPECT_EQ(countries.itemDelegate()->sizeHint(option, countries.model()->index(0, 0)).height(), 18);
}
