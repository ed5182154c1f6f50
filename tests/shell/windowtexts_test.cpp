// What the shell's small windows show, without a window: the champions rows.
#include "shell/windowtexts.h"

#include <gtest/gtest.h>

using namespace vellory;

namespace {

struct RowCase {
  int place;
  ChampionRow row;
  ChampionRowTexts expected;
};

class ChampionRowTextsTest : public testing::TestWithParam<RowCase> {};

TEST_P(ChampionRowTextsTest, PlaceNameAndScore) {
  const RowCase& c = GetParam();
  EXPECT_EQ(RowTexts(c.place, c.row), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChampionRowTextsTest,
    testing::Values(
        RowCase{1, {"Alice", 1650}, {"1.", "Alice", "1650"}},
        RowCase{10, {"", 0}, {"10.", "", "0"}},
        RowCase{3, {"TwelveLetter", 999999}, {"3.", "TwelveLetter", "999999"}},
        // A name is at most 12 characters however long the entry.
        RowCase{4, {"ThirteenChars", 5}, {"4.", "ThirteenChar", "5"}},
        RowCase{5, {QString::fromUtf8("Вася"), 1200}, {"5.", QString::fromUtf8("Вася"), "1200"}}));

TEST(ChampionRowTop, RowsAre32PixelsApartFrom90) {
  EXPECT_EQ(ChampionRowTop(1), 90);
  EXPECT_EQ(ChampionRowTop(2), 122);
  EXPECT_EQ(ChampionRowTop(10), 378);
}

}  // namespace
