// The shared generator's recurrence and reseeding.
#include "game/random.h"

namespace brimto {

// Reseeding overwrites the state that each draw advances, so draws after equal seeds run through
// the same states.
void RandomGenerator::Randomize(SeedSource& seeds) {
  std::uint64_t counter = 0;
  if (seeds.PerformanceCounter(counter))
    RandSeed = static_cast<std::uint32_t>(counter);
  else
    RandSeed = seeds.Milliseconds();
}

std::int32_t RandomGenerator::Random(std::int32_t n) {
  RandSeed = RandSeed * 134775813u + 1u;
  // Widened before multiplying to keep the high half: state 0x80000000 with n = 100 gives 50.
  const std::uint64_t product = static_cast<std::uint64_t>(RandSeed) * static_cast<std::uint32_t>(n);
  return static_cast<std::int32_t>(product >> 32);
}

}  // namespace brimto
