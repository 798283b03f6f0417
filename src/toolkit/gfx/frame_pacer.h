// Self-pacing of presents where the present itself does not wait for the vertical blank.
#pragma once

#include <cstdint>

namespace brimto {

class Clock;

// Deadlines on a fixed grid from a start time (start + k x period) on the clock's pacing nanoseconds.
// A frame that comes late by less than a period keeps the grid, so the next one is shorter and the rate
// holds; a frame later than that lets the next one go at once and starts the grid anew from its own time,
// so at most one frame is caught up.
class FramePacer {
 public:
  // Waits for the next deadline; the first call after a start or a change of period only starts the grid.
  void Wait(Clock& clock, std::uint64_t periodNs);
  // The present waited for the vertical blank itself: the grid starts anew from `now` without a wait.
  void Follow(std::uint64_t now, std::uint64_t periodNs);
  // Forgets the grid (the display went down).
  void Reset() { started_ = false; }

 private:
  bool started_ = false;
  std::uint64_t next_ = 0;
  std::uint64_t period_ = 0;
};

// The refresh period in nanoseconds for a rate in hertz (60 when the rate is unknown).
std::uint64_t RefreshPeriodNs(int hz);

}  // namespace brimto
