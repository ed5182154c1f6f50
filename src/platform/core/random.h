// The game's random draws, behind an interface so tests can script them.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace vellory::platform {

class Random {
 public:
  virtual ~Random() = default;
  // A whole number with 0 <= r < range; 0 when range <= 0.
  virtual int Next(int range) = 0;
  // A real number with 0 <= r < 1.
  virtual double NextFloat() = 0;
};

class SystemRandom final : public Random {
 public:
  SystemRandom();  // seeded from the time
  explicit SystemRandom(uint32_t seed);
  int Next(int range) override;
  double NextFloat() override;

 private:
  std::mt19937 engine_;
};

// Delivers queued values in order. A draw with nothing queued, or a queued
// whole number outside the asked range, is a fault of the test's script: it is
// reported through the failure handler (a test passes one that adds a test
// failure), Failed() turns true and the draw returns 0.
class ScriptedRandom final : public Random {
 public:
  using FailureHandler = std::function<void(const std::string& message)>;

  // Without a handler the fault is written to standard error.
  explicit ScriptedRandom(FailureHandler onFailure = {});

  void QueueInts(std::initializer_list<int> values);
  void QueueFloats(std::initializer_list<double> values);

  int Next(int range) override;
  double NextFloat() override;

  bool Failed() const { return failed_; }
  size_t IntsLeft() const { return ints_.size(); }
  size_t FloatsLeft() const { return floats_.size(); }
  // The range of every Next call so far, in order.
  const std::vector<int>& RangesAsked() const { return ranges_; }

 private:
  void Fail(const std::string& message);

  FailureHandler onFailure_;
  std::deque<int> ints_;
  std::deque<double> floats_;
  std::vector<int> ranges_;
  bool failed_ = false;
};

}  // namespace vellory::platform
