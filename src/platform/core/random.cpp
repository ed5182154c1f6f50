/*
 * Draws whole and real numbers from one shared engine, so both kinds of draw advance the same
 * sequence and a fixed seed repeats it.
 */
#include "platform/core/random.h"

#include <chrono>
#include <cstdio>

namespace vellory::platform {

namespace {

uint32_t ClockSeed() {
  return static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count() ^
                               std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

SystemRandom::SystemRandom() : engine_(ClockSeed()) {}

void SystemRandom::Reseed() { engine_.seed(ClockSeed()); }

SystemRandom::SystemRandom(uint32_t seed) : engine_(seed) {}

int SystemRandom::Next(int range) {
  if (range <= 0) return 0;
  return std::uniform_int_distribution<int>(0, range - 1)(engine_);
}

double SystemRandom::NextFloat() {
  // 53 random bits over 2^53: strictly below 1, which the standard
  // distributions do not promise after rounding.
  const uint32_t high = engine_() >> 5;
  // The 27 high bits move up by 2^26 (67108864) and these 26 fill the gap, so the largest result
  // is (2^53 - 1) / 2^53.
  const uint32_t low = engine_() >> 6;
  return (high * 67108864.0 + low) / 9007199254740992.0;
}

}  // namespace vellory::platform
