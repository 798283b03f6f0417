// The shared generator: its recurrence, draws below n, and reseeding from the seed source.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/random.h"
#include "support/fixed_seeds.h"

namespace brimto {

namespace {

TEST(RandomGenerator, DrawsKnownValuesFromKnownSeeds) {
  // Known answers, worked out apart from this code: state' = state x 134775813 + 1, draw = (state' x n) >> 32.
  struct Case {
    std::uint32_t seed;
    std::int32_t n;
    std::int32_t draw;
    std::uint32_t stateAfter;
  };
  const Case cases[] = {
      {0u, 100, 0, 1u},                     // 100 >> 32
      {1u, 100, 3, 134775814u},             // 13477581400 >> 32
      {0xFFFFFFFFu, 100, 96, 0xF7F77BFCu},  // wraps: -134775813 + 1
      {0xDEADBEEFu, 100, 37, 0x5F4FF6ACu},
      {0xDEADBEEFu, 1, 0, 0x5F4FF6ACu},  // below 1 is always 0
      {0xDEADBEEFu, 2147483647, 799538005, 0x5F4FF6ACu},
  };
  for (const Case& c : cases) {
    RandomGenerator g;
    g.RandSeed = c.seed;
    EXPECT_EQ(g.Random(c.n), c.draw) << c.seed << " below " << c.n;
    EXPECT_EQ(g.RandSeed, c.stateAfter) << c.seed;
  }
}

TEST(RandomGenerator, ReseedsFromTheCountersLowBitsOrTheMillisecondsWithoutIt) {
  FixedSeeds seeds;
  RandomGenerator g;
  seeds.counter = 0x123456789ABCDEF0ull;
  seeds.ms = 777;
  g.Randomize(seeds);
  EXPECT_EQ(g.RandSeed, 0x9ABCDEF0u);
  seeds.hasCounter = false;
  g.Randomize(seeds);
  EXPECT_EQ(g.RandSeed, 777u);
}

}  // namespace

}  // namespace brimto
