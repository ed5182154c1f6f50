// The game's rules: the start of a game, the clock, the cartridge reward,
// the digit layout of the score and the clock, and the rating rule.
#pragma once

#include <cstdint>
#include <vector>

#include "game/gamestate.h"

namespace vellory {

inline constexpr int kGameSeconds = 31;
inline constexpr int kStartScore = 1000;
inline constexpr int kTeflonReward = 1150;
inline constexpr int kPenetratingReward = 1300;
inline constexpr int kSuperReward = 1450;
inline constexpr int kGoodScore = 1600;

// Resets the game variables for a new game (score, clock, magazine, shot,
// targets, effects, layer, pacing).
void ResetForNewGame(GameState& g);

// One second of the game clock; true when the game has ended.
bool ClockTick(GameState& g);

// The cartridge kind after a game with that score: at most one step up.
int CartridgeReward(int score, int cartridgeKind);

// Where the digit pictures of a number go: one entry per picture, left to
// right. digit is '0'..'9' or '-' (a negative score's minus sign).
struct DigitPlace {
  char digit;
  int x;
};
std::vector<DigitPlace> ScoreDigits(int32_t score);
std::vector<DigitPlace> TimeDigits(int32_t timeLeft);
inline constexpr int kDigitY = 5;

// The online rating rule (average score of the rated games plus their number).
double RatingAddGame(double a, double b, double c, double x, double d);
double RatingAddScore(double a, double b, double c, double x, double d);

}  // namespace vellory
