// The clock seam: every reading of time in the program goes through a Clock.
#pragma once

#include <cstdint>

namespace brimto {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start, 32 bits, wrapping.
  virtual std::uint32_t Milliseconds() = 0;
  // The high-resolution counter; false when it cannot be read.
  virtual bool PerformanceCounter(std::uint64_t& value) = 0;
  // Counter ticks per second (0 when there is no counter).
  virtual std::uint64_t PerformanceFrequency() = 0;
  // Waits; a fake clock advances itself instead.
  virtual void SleepMilliseconds(std::uint32_t ms) = 0;
  // The display's pacing clock, apart from the counter the random generator's seeds read: monotonic
  // nanoseconds since an arbitrary start.
  virtual std::uint64_t PaceNanoseconds() = 0;
  // Waits until the pacing clock reads `deadline`; returns at once when it has passed.
  virtual void SleepUntilPace(std::uint64_t deadline) = 0;
  // Waits until an input or window event is pending, at most `ms`; the event stays queued.
  virtual void WaitForEvent(std::uint32_t ms) = 0;
};

// The real clock of the machine.
Clock& SystemClock();

}  // namespace brimto
