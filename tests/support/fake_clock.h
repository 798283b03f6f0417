// A clock the tests set by hand; sleeping advances it instead of waiting.
#pragma once

#include <cstdint>

#include "platform/system/clock.h"

namespace brimto {

class FakeClock final : public Clock {
 public:
  std::uint32_t ms = 0;
  std::uint64_t counter = 0;
  bool hasCounter = true;
  std::uint64_t sleptMs = 0;
  // A real counter moves on between two reads, by amounts that jitter. With this set, each read advances it
  // by 1 to counterJitter nanoseconds, from a fixed pseudo-random sequence.
  std::uint64_t counterJitter = 0;

  std::uint32_t Milliseconds() override { return ms; }
  bool PerformanceCounter(std::uint64_t& value) override {
    value = counter;
    if (counterJitter) {
      jitterState_ = jitterState_ * 6364136223846793005ull + 1442695040888963407ull;
      counter += 1 + (jitterState_ >> 33) % counterJitter;
    }
    return hasCounter;
  }
  // The counter counts nanoseconds.
  std::uint64_t PerformanceFrequency() override { return hasCounter ? 1000000000u : 0; }
  void SleepMilliseconds(std::uint32_t d) override {
    Advance(d);
    sleptMs += d;
  }
  // The pacing clock moves with the others; a pacing sleep passes time for all of them, as a real one does.
  std::uint64_t paceNs = 0;
  std::uint64_t sleptPaceNs = 0;
  std::uint64_t PaceNanoseconds() override { return paceNs; }
  void SleepUntilPace(std::uint64_t deadline) override {
    if (deadline <= paceNs) return;
    sleptPaceNs += deadline - paceNs;
    AdvanceNanoseconds(deadline - paceNs);
  }
  // No event comes from a fake clock's wait: the whole time passes, and is counted.
  std::uint64_t eventWaits = 0;
  void WaitForEvent(std::uint32_t d) override {
    ++eventWaits;
    Advance(d);
  }
  std::uint64_t jitterState_ = 0;
  void Advance(std::uint32_t d) { AdvanceNanoseconds(std::uint64_t{d} * 1000000u); }
  void AdvanceNanoseconds(std::uint64_t d) {
    paceNs += d;
    counter += d;
    subMs_ += d;
    ms += static_cast<std::uint32_t>(subMs_ / 1000000u);
    subMs_ %= 1000000u;
  }
  std::uint64_t subMs_ = 0;  // nanoseconds not yet a whole millisecond
};

}  // namespace brimto
