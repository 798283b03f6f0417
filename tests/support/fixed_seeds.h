// A seed source the tests set by hand.
#pragma once

#include <cstdint>

#include "game/seed_source.h"

namespace brimto {

class FixedSeeds final : public SeedSource {
 public:
  std::uint64_t counter = 0;
  std::uint32_t ms = 0;
  bool hasCounter = true;
  int reads = 0;

  bool PerformanceCounter(std::uint64_t& value) override {
    ++reads;
    value = counter;
    return hasCounter;
  }
  std::uint32_t Milliseconds() override { return ms; }
};

}  // namespace brimto
