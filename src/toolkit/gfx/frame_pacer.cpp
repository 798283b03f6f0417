// The pacing grid.
#include "toolkit/gfx/frame_pacer.h"

#include "platform/system/clock.h"

namespace brimto {

void FramePacer::Wait(Clock& clock, std::uint64_t periodNs) {
  const std::uint64_t now = clock.PaceNanoseconds();
  if (!started_ || periodNs != period_) {
    Follow(now, periodNs);
    return;
  }
  if (now < next_) {
    clock.SleepUntilPace(next_);
    next_ += period_;
    return;
  }
  // Late: within a period the grid holds and the next frame catches up. Further behind, the frames
  // missed are dropped but one: the next frame goes at once, and the grid starts anew from now.
  next_ = now - next_ < period_ ? next_ + period_ : now;
}

void FramePacer::Follow(std::uint64_t now, std::uint64_t periodNs) {
  started_ = true;
  period_ = periodNs;
  next_ = now + periodNs;
}

std::uint64_t RefreshPeriodNs(int hz) { return 1000000000u / static_cast<std::uint64_t>(hz > 0 ? hz : 60); }

}  // namespace brimto
