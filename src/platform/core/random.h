// The game's random draws, behind an interface so tests can script them
// (their scripted source lives with the tests).
#pragma once

#include <cstdint>
#include <random>

namespace vellory::platform {

class Random {
 public:
  virtual ~Random() = default;
  // A whole number with 0 <= r < range; 0 when range <= 0.
  virtual int Next(int range) = 0;
  // A real number with 0 <= r < 1.
  virtual double NextFloat() = 0;
  // Seeds the draws afresh from the clock.
  virtual void Reseed() = 0;
};

class SystemRandom final : public Random {
 public:
  SystemRandom();  // seeded from the time
  explicit SystemRandom(uint32_t seed);
  int Next(int range) override;
  double NextFloat() override;
  void Reseed() override;

 private:
  std::mt19937 engine_;
};

}  // namespace vellory::platform
