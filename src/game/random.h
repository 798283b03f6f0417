// The process's one pseudo-random generator: a 32-bit linear congruential state.
#pragma once

#include <cstdint>

#include "game/seed_source.h"

namespace brimto {

class RandomGenerator {
 public:
  std::uint32_t RandSeed = 0;

  // Seeds from the low 32 bits of the high-resolution counter, or the millisecond count without one.
  void Randomize(SeedSource& seeds);
  // A number from 0 to n - 1: the high 32 bits of the new state times n.
  std::int32_t Random(std::int32_t n);
};

}  // namespace brimto
