// The shared generator: its recurrence, draws below n, and reseeding through the clock.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/random.h"
#include "support/fake_clock.h"

namespace {

TEST(RandomGenerator, FollowsTheLinearCongruentialRecurrence) {
  RandomGenerator g;
  g.RandSeed = 0;
  EXPECT_EQ(g.Random(100), 0);  // state 1: 100 >> 32
  EXPECT_EQ(g.Random(100), 3);  // state 134775814: 13477581400 >> 32

  // Further draws, with the expected values worked out here from the recurrence itself.
  for (std::uint32_t seed : {0u, 1u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
    g.RandSeed = seed;
    std::uint32_t state = seed;
    for (int i = 0; i < 1000; ++i) {
      const std::int32_t n = (i % 3 == 0) ? 100 : (i % 3 == 1 ? 1 : 2147483647);
      state = state * 134775813u + 1u;
      const auto expected = static_cast<std::int32_t>((static_cast<std::uint64_t>(state) * static_cast<std::uint32_t>(n)) >> 32);
      ASSERT_EQ(g.Random(n), expected) << "seed " << seed << " draw " << i;
      ASSERT_EQ(g.RandSeed, state);
      ASSERT_GE(expected, 0);
      ASSERT_LT(expected, n);
    }
  }
}

TEST(RandomGenerator, ReseedsFromTheCountersLowBitsOrTheMillisecondsWithoutIt) {
  FakeClock clock;
  RandomGenerator g;
  clock.counter = 0x123456789ABCDEF0ull;
  clock.ms = 777;
  g.Randomize(clock);
  EXPECT_EQ(g.RandSeed, 0x9ABCDEF0u);
  clock.hasCounter = false;
  g.Randomize(clock);
  EXPECT_EQ(g.RandSeed, 777u);
}

}  // namespace
