#include "game/rules.h"

#include <string>

namespace vellory {

void ResetForNewGame(GameState& g) {
  g = GameState{};
  g.Score = kStartScore;
  g.TimeLeft = kGameSeconds;
}

bool ClockTick(GameState& g) {
  --g.TimeLeft;
  return g.TimeLeft <= 0;
}

int CartridgeReward(int score, int kind) {
  if (score >= kTeflonReward && kind == 1) return 2;
  if (score >= kPenetratingReward && kind == 2) return 3;
  if (score >= kSuperReward && kind == 3) return 4;
  return kind;
}

namespace {

// The decimal digits of a value, at most `maxDigits` (the first ones).
std::string FirstDigits(int64_t value, size_t maxDigits) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (digits.size() > maxDigits) digits.resize(maxDigits);
  return digits;
}

std::vector<DigitPlace> Place(const std::string& digits, const int* xs) {
  std::vector<DigitPlace> out;
  for (size_t i = 0; i < digits.size(); ++i) out.push_back({digits[i], xs[i]});
  return out;
}

}  // namespace

std::vector<DigitPlace> ScoreDigits(int32_t score) {
  static const int four[] = {270, 300, 330, 360}, three[] = {285, 315, 345}, two[] = {300, 330}, one[] = {315};
  static const int* const byCount[] = {nullptr, one, two, three, four};
  const std::string digits = FirstDigits(score, 4);
  std::vector<DigitPlace> out = Place(digits, byCount[digits.size()]);
  // A negative score has no place of its own: its minus sign goes one digit
  // step before the first digit.
  if (score < 0) out.insert(out.begin(), DigitPlace{'-', out.front().x - 30});
  return out;
}

std::vector<DigitPlace> TimeDigits(int32_t timeLeft) {
  static const int two[] = {170, 200}, one[] = {185};
  const std::string digits = FirstDigits(timeLeft, 2);
  return Place(digits, digits.size() == 2 ? two : one);
}

double RatingAddGame(double a, double b, double c, double x, double d) {
  const double n = a - b;  // the previous game count
  const double total = n * (x - n / d);
  return (total - c) / a + a / d;
}

double RatingAddScore(double a, double b, double c, double x, double d) {
  const double total = a * (x - a / d);
  return (total + c + b) / a + a / d;
}

}  // namespace vellory
