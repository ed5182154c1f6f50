/*
 * Hands out scripted whole numbers and fractions from two independent first-in, first-out queues.
 * A draw takes the front value and checks it against the limits asked for. A missing or unfitting
 * value goes through one failure path, which sets the flag and reports, and the draw then returns
 * zero.
 */
#include "support/scripted_random.h"

#include <cstdio>

namespace vellory::testing {

ScriptedRandom::ScriptedRandom(FailureHandler onFailure) : onFailure_(std::move(onFailure)) {}

void ScriptedRandom::QueueInts(std::initializer_list<int> values) { ints_.insert(ints_.end(), values); }

void ScriptedRandom::QueueFloats(std::initializer_list<double> values) {
  floats_.insert(floats_.end(), values);
}

int ScriptedRandom::Next(int range) {
  // Recorded before the checks, so failed draws are listed too.
  ranges_.push_back(range);
  if (ints_.empty()) {
    Fail("ScriptedRandom: Next(" + std::to_string(range) + ") with no value queued");
    return 0;
  }
  const int v = ints_.front();
  ints_.pop_front();
  // A range of zero or less accepts only 0; Next(6) accepts 0 to 5.
  const bool inRange = range <= 0 ? v == 0 : v >= 0 && v < range;
  if (!inRange) {
    Fail("ScriptedRandom: queued " + std::to_string(v) + " is outside Next(" + std::to_string(range) + ")");
    return 0;
  }
  return v;
}

double ScriptedRandom::NextFloat() {
  if (floats_.empty()) {
    Fail("ScriptedRandom: NextFloat() with no value queued");
    return 0.0;
  }
  const double v = floats_.front();
  floats_.pop_front();
  // Negated so that a NaN, for which both comparisons are false, is rejected too.
  if (!(v >= 0.0 && v < 1.0)) {
    Fail("ScriptedRandom: queued " + std::to_string(v) + " is outside NextFloat()");
    return 0.0;
  }
  return v;
}

void ScriptedRandom::Fail(const std::string& message) {
  failed_ = true;
  if (onFailure_)
    onFailure_(message);
  else
    std::fprintf(stderr, "%s\n", message.c_str());
}

}  // namespace vellory::testing
