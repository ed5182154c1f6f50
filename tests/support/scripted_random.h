// A random source that delivers the values a test queued, in order.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/random.h"

namespace vellory::testing {

// Delivers queued values in order. A draw with nothing queued, or a queued
// whole number outside the asked range, is a fault of the test's script: it is
// reported through the failure handler (a test passes one that adds a test
// failure), Failed() turns true and the draw returns 0.
class ScriptedRandom final : public platform::Random {
 public:
  using FailureHandler = std::function<void(const std::string& message)>;

  // Without a handler the fault is written to standard error.
  explicit ScriptedRandom(FailureHandler onFailure = {});

  void QueueInts(std::initializer_list<int> values);
  void QueueFloats(std::initializer_list<double> values);

  int Next(int range) override;
  double NextFloat() override;
  // Counted, so a test can see when the code asked for a fresh seed.
  void Reseed() override { ++reseeds_; }
  int Reseeds() const { return reseeds_; }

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
  int reseeds_ = 0;
};

}  // namespace vellory::testing
