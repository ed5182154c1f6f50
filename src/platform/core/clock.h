// The game's source of time, behind an interface so tests can script it.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <thread>
#include <vector>

namespace vellory::platform {

struct TimeOfDay {
  int hours = 0;         // 0..23
  int minutes = 0;       // 0..59
  int seconds = 0;       // 0..59
  int milliseconds = 0;  // 0..999

  // Milliseconds since midnight.
  int64_t SinceMidnight() const {
    return ((int64_t{hours} * 60 + minutes) * 60 + seconds) * 1000 + milliseconds;
  }
  static TimeOfDay FromSinceMidnight(int64_t ms) {
    constexpr int64_t kDay = 24 * 60 * 60 * 1000;
    ms %= kDay;
    if (ms < 0) ms += kDay;
    TimeOfDay t;
    t.milliseconds = static_cast<int>(ms % 1000);
    t.seconds = static_cast<int>(ms / 1000 % 60);
    t.minutes = static_cast<int>(ms / 60000 % 60);
    t.hours = static_cast<int>(ms / 3600000);
    return t;
  }
  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // A monotonic millisecond counter with an arbitrary origin; wraps like any
  // 32-bit tick count, so compare readings by unsigned difference.
  virtual uint32_t Milliseconds() = 0;
  // The local time of day.
  virtual TimeOfDay Now() = 0;
  virtual void Sleep(uint32_t ms) = 0;
};

class SystemClock final : public Clock {
 public:
  uint32_t Milliseconds() override {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }
  TimeOfDay Now() override {
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                     static_cast<int>(ms < 0 ? ms + 1000 : ms)};
  }
  void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

}  // namespace vellory::platform
