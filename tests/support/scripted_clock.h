// A clock for tests: it moves only when told to.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/clock.h"

namespace vellory::testing {

// A clock that moves only when told to. Sleep advances it without waiting and
// records the request, so a test can see how long the code meant to sleep.
class ScriptedClock final : public platform::Clock {
 public:
  explicit ScriptedClock(uint32_t milliseconds = 0, platform::TimeOfDay timeOfDay = {})
      : ticks_(milliseconds), dayMs_(timeOfDay.SinceMidnight()) {}

  uint32_t Milliseconds() override { return ticks_; }
  platform::TimeOfDay Now() override { return platform::TimeOfDay::FromSinceMidnight(dayMs_); }
  void Sleep(uint32_t ms) override {
    sleeps_.push_back(ms);
    Advance(ms);
  }

  // Moves both the counter and the time of day (which wraps at midnight).
  void Advance(uint32_t ms) {
    ticks_ += ms;
    dayMs_ += ms;
  }
  void SetMilliseconds(uint32_t ms) { ticks_ = ms; }
  void SetTimeOfDay(platform::TimeOfDay t) { dayMs_ = t.SinceMidnight(); }
  const std::vector<uint32_t>& Sleeps() const { return sleeps_; }

 private:
  uint32_t ticks_;
  int64_t dayMs_;
  std::vector<uint32_t> sleeps_;
};

}  // namespace vellory::testing
