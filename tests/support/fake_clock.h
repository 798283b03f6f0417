// A clock the tests set by hand; sleeping advances it instead of waiting.
#pragma once

#include <cstdint>

#include "platform/clock.h"

class FakeClock final : public Clock {
 public:
  std::uint32_t ms = 0;
  std::uint64_t counter = 0;
  bool hasCounter = true;
  std::uint64_t sleptMs = 0;

  std::uint32_t Milliseconds() override { return ms; }
  bool PerformanceCounter(std::uint64_t& value) override {
    value = counter;
    return hasCounter;
  }
  std::uint64_t PerformanceFrequency() override { return hasCounter ? 1000 : 0; }
  void SleepMilliseconds(std::uint32_t d) override {
    ms += d;
    counter += d;
    sleptMs += d;
  }
  void Advance(std::uint32_t d) {
    ms += d;
    counter += d;
  }
};
