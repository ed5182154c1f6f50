/*
 * Checks a scripted clock and random source, which tests can steer, and the system versions that
 * give real time and real draws. The scripted ones are compared with exact values, because each
 * answer follows from what was set or queued before it. The system ones can only be held to ranges
 * and likelihoods, except that two generators with one seed must agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "support/scripted_clock.h"
#include "support/scripted_random.h"

using namespace vellory::platform;
using vellory::testing::ScriptedClock;
using vellory::testing::ScriptedRandom;

TEST(ScriptedClock, MovesOnlyWhenTold) {
  ScriptedClock clock(1000, TimeOfDay{12, 30, 15, 250});
  EXPECT_EQ(clock.Milliseconds(), 1000u);
  EXPECT_EQ(clock.Milliseconds(), 1000u);
  EXPECT_EQ(clock.Now(), (TimeOfDay{12, 30, 15, 250}));

  clock.Advance(40);
  EXPECT_EQ(clock.Milliseconds(), 1040u);
  EXPECT_EQ(clock.Now(), (TimeOfDay{12, 30, 15, 290}));

  clock.Sleep(28);
  clock.Sleep(0);
  EXPECT_EQ(clock.Milliseconds(), 1068u);
  EXPECT_EQ(clock.Now(), (TimeOfDay{12, 30, 15, 318}));
  // Sleeping moves both the counter and the time of day, here 1040 + 28 = 1068. A sleep of 0 moves
  // nothing but is still recorded, so a test can count the calls.
  EXPECT_EQ(clock.Sleeps(), (std::vector<uint32_t>{28, 0}));

  clock.SetMilliseconds(5);
  clock.SetTimeOfDay({1, 2, 3, 4});
  EXPECT_EQ(clock.Milliseconds(), 5u);
  EXPECT_EQ(clock.Now(), (TimeOfDay{1, 2, 3, 4}));
}

TEST(ScriptedClock, CarriesAcrossUnitsAndWraps) {
  // The counter starts 16 below its wrap, so 20 more leaves 4. The time of day is 10 ms short of
  // midnight and lands on 10 ms past it.
  ScriptedClock clock(0xFFFFFFF0u, TimeOfDay{23, 59, 59, 990});
  clock.Advance(20);
  EXPECT_EQ(clock.Milliseconds(), 4u);  // a 32-bit tick count wraps
  EXPECT_EQ(clock.Now(), (TimeOfDay{0, 0, 0, 10}));
  // 3,661,005 ms is 1 h 1 min 1 s and 5 ms, which added to the 10 ms already there gives 15.
  clock.Advance(3600 * 1000 + 61 * 1000 + 5);
  EXPECT_EQ(clock.Now(), (TimeOfDay{1, 1, 1, 15}));
}

TEST(SystemClock, CounterIsMonotonicAndTimeOfDayInRange) {
  SystemClock clock;
  const uint32_t t0 = clock.Milliseconds();
  clock.Sleep(20);
  const uint32_t t1 = clock.Milliseconds();
  // The unsigned difference stays right even if the counter wraps between the two readings. 19
  // instead of 20 leaves a millisecond for readings cut to whole milliseconds.
  EXPECT_GE(static_cast<uint32_t>(t1 - t0), 19u);  // a lower bound only: a busy machine sleeps longer
  const TimeOfDay now = clock.Now();
  EXPECT_TRUE(now.hours >= 0 && now.hours < 24);
  EXPECT_TRUE(now.minutes >= 0 && now.minutes < 60);
  EXPECT_TRUE(now.seconds >= 0 && now.seconds < 60);
  EXPECT_TRUE(now.milliseconds >= 0 && now.milliseconds < 1000);
}

TEST(ScriptedRandom, DeliversItsScriptInOrder) {
  std::vector<std::string> failures;
  ScriptedRandom random([&](const std::string& m) { failures.push_back(m); });
  // Whole numbers and fractions are consumed independently: the draws below mix the two kinds, yet
  // each kind keeps its own order, and a later QueueInts adds behind the earlier one.
  random.QueueInts({3, 0, 9});
  random.QueueFloats({0.25, 0.0});
  random.QueueInts({1});
  EXPECT_EQ(random.Next(10), 3);
  EXPECT_DOUBLE_EQ(random.NextFloat(), 0.25);
  EXPECT_EQ(random.Next(1), 0);
  EXPECT_EQ(random.Next(10), 9);
  EXPECT_DOUBLE_EQ(random.NextFloat(), 0.0);
  EXPECT_EQ(random.Next(2), 1);
  EXPECT_EQ(random.RangesAsked(), (std::vector<int>{10, 1, 10, 2}));
  EXPECT_EQ(random.IntsLeft(), 0u);
  EXPECT_EQ(random.FloatsLeft(), 0u);
  EXPECT_FALSE(random.Failed());
  EXPECT_TRUE(failures.empty());
}

TEST(ScriptedRandom, ReportsAScriptThatRunsOutOrDoesNotFit) {
  struct Case {
    const char* what;
    std::vector<int> ints;
    int range;
  };
  const Case cases[] = {
      {"nothing queued", {}, 10},
      {"equal to the range", {10}, 10},
      {"negative", {-1}, 10},
      {"non-zero for an empty range", {1}, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> failures;
    ScriptedRandom random([&](const std::string& m) { failures.push_back(m); });
    for (int v : c.ints) random.QueueInts({v});
    // A script that does not fit still gets an answer, 0, so the code under test can go on. The
    // mistake shows in Failed() and in exactly one message to the callback.
    EXPECT_EQ(random.Next(c.range), 0) << c.what;
    EXPECT_TRUE(random.Failed()) << c.what;
    EXPECT_EQ(failures.size(), 1u) << c.what;
  }

  std::vector<std::string> failures;
  ScriptedRandom random([&](const std::string& m) { failures.push_back(m); });
  // Draws lie in [0, 1), so 1.0 is refused. The second call finds nothing queued, which makes two
  // messages.
  random.QueueFloats({1.0});
  EXPECT_EQ(random.NextFloat(), 0.0);
  EXPECT_EQ(random.NextFloat(), 0.0);
  EXPECT_TRUE(random.Failed());
  EXPECT_EQ(failures.size(), 2u);
}

TEST(SystemRandom, StaysInRange) {
  SystemRandom random;
  for (int range : {1, 2, 3, 7, 10, 100, 960, 65536, 1 << 30}) {
    // Hits are counted per value only for ranges up to 16. The cap keeps the vector small when the
    // range is 1 << 30.
    std::vector<int> seen(static_cast<size_t>(std::min(range, 16)), 0);
    for (int i = 0; i < 2000; ++i) {
      const int r = random.Next(range);
      ASSERT_GE(r, 0) << range;
      ASSERT_LT(r, range) << range;
      if (range <= 16) ++seen[static_cast<size_t>(r)];
    }
    if (range <= 16) {
      // With even draws, 2000 tries at a range of 10 miss a given value with a chance of 0.9^2000,
      // so a gap means a value that cannot be reached.
      for (int v = 0; v < range; ++v) EXPECT_GT(seen[static_cast<size_t>(v)], 0) << v << " of " << range;
    }
  }
  for (int range : {0, -5}) EXPECT_EQ(random.Next(range), 0);

  // Both start at the opposite end, so the first draw replaces them. The chance that 5000 even
  // draws all stay at or above 0.01 is about 10^-22.
  double low = 1.0, high = 0.0;
  for (int i = 0; i < 5000; ++i) {
    const double r = random.NextFloat();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    low = std::min(low, r);
    high = std::max(high, r);
  }
  EXPECT_LT(low, 0.01);
  EXPECT_GT(high, 0.99);
}

TEST(SystemRandom, SameSeedSameDraws) {
  SystemRandom a(42), b(42);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Next(1000), b.Next(1000));
  EXPECT_EQ(a.NextFloat(), b.NextFloat());
}
