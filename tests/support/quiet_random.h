// A random source under which nothing ever spawns: every draw is the last
// value of its range, so shots and frames work on the bare scene.
#pragma once

#include "platform/core/random.h"

namespace vellory::testing {

class QuietRandom : public platform::Random {
 public:
  int Next(int range) override { return range > 0 ? range - 1 : 0; }
  double NextFloat() override { return 0.5; }
  void Reseed() override { ++reseeds; }
  int reseeds = 0;
};

}  // namespace vellory::testing
