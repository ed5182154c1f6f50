/*
 * Checks the game's rules as plain calls on numbers and a GameState, with no window or picture,
 * mostly through tables that put values on both sides of a limit.
 */
#include <gtest/gtest.h>

#include "game/rules.h"

using namespace vellory;

TEST(Rules, ClockEndsTheGameOnTheThirtyFirstTick) {
  GameState g;
  ResetForNewGame(g);
  EXPECT_EQ(g.TimeLeft, 31);
  EXPECT_EQ(g.Score, 1000);
  EXPECT_EQ(g.Ammo, 5);
  // Thirty ticks must return false; the next one returns true with TimeLeft at 0.
  for (int i = 1; i < 31; ++i) ASSERT_FALSE(ClockTick(g)) << i;
  EXPECT_TRUE(ClockTick(g));
  EXPECT_EQ(g.TimeLeft, 0);
}

// The limits are 1150, 1300 and 1450 for kinds 1, 2 and 3. A score of 1500 still lifts kind 1 only
// to 2, and kind 4 stays.
TEST(Rules, CartridgeRewardOneStepPerGame) {
  struct Case { int score, kind, expected; };
  const Case cases[] = {
      {1000, 1, 1}, {1149, 1, 1}, {1150, 1, 2}, {1500, 1, 2}, {1299, 2, 2}, {1300, 2, 3},
      {1449, 3, 3}, {1450, 3, 4}, {2000, 4, 4}, {1150, 2, 2}, {-5, 1, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CartridgeReward(c.score, c.kind), c.expected) << c.score << " " << c.kind;
}

// Digits are 30 apart and centred as a group, so 999 starts at 285 and 10 at 300. A minus goes in
// front without moving the digits: 5 stays at 315.
TEST(Rules, DigitLayout) {
  auto text = [](const std::vector<DigitPlace>& places) {
    std::string s;
    for (const auto& p : places) s += std::string(1, p.digit) + "@" + std::to_string(p.x) + " ";
    return s;
  };
  struct Case { int32_t value; bool score; const char* expected; };
  const Case cases[] = {
      {1234, true, "1@270 2@300 3@330 4@360 "},
      {999, true, "9@285 9@315 9@345 "},
      {10, true, "1@300 0@330 "},
      {0, true, "0@315 "},
      {12345, true, "1@270 2@300 3@330 4@360 "},  // first digits only
      {-5, true, "-@285 5@315 "},
      {-123, true, "-@255 1@285 2@315 3@345 "},
      {31, false, "3@170 1@200 "},
      {7, false, "7@185 "},
      {100, false, "1@170 0@200 "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(text(c.score ? ScoreDigits(c.value) : TimeDigits(c.value)), c.expected) << c.value;
}

// After two games scoring 1200 and 1400 the rating is 2600 / 2 + 2 = 1302. Between them, starting
// game two gives 1200 / 2 + 2 = 602.
TEST(Rules, RatingIsAverageScorePlusGameCount) {
  double rating = 0;
  int kon = 0;
  rating = RatingAddGame(++kon, 1, 0, rating, 1);
  EXPECT_DOUBLE_EQ(rating, 1);
  rating = RatingAddScore(kon, 1200, 0, rating, 1);
  EXPECT_DOUBLE_EQ(rating, 1201);
  rating = RatingAddGame(++kon, 1, 0, rating, 1);
  EXPECT_DOUBLE_EQ(rating, 602);
  rating = RatingAddScore(kon, 1400, 0, rating, 1);
  EXPECT_DOUBLE_EQ(rating, 1302);
}
