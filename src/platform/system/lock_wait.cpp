// The bounded wait for a lock another program may hold.
#include "platform/system/lock_wait.h"

#include <algorithm>
#include <cstdio>

#include "platform/system/clock.h"

namespace brimto {

LockTry TryWithin(const std::function<LockTry()>& attempt, LockWait& wait) {
  Clock& clock = wait.clock ? *wait.clock : SystemClock();
  const std::uint32_t start = clock.Milliseconds();
  const std::uint32_t step = std::max<std::uint32_t>(wait.stepMs, 1);
  // A wait that has just given up is not waited again: the holder is still there, most likely.
  const bool justGaveUp = wait.gaveUpAt && start - *wait.gaveUpAt < wait.boundMs;
  // Each pause passes at least its step, so the count ends the wait only where a clock stands still.
  const std::uint32_t maxPauses = justGaveUp ? 0 : (wait.boundMs + step - 1) / step;
  for (std::uint32_t pauses = 0;; ++pauses) {
    const LockTry got = attempt();
    if (got != LockTry::Busy) {
      wait.gaveUpAt.reset();
      return got;
    }
    const std::uint32_t waited = clock.Milliseconds() - start;  // unsigned: the clock's wrap gives the difference
    if (waited >= wait.boundMs || pauses >= maxPauses) {
      if (!justGaveUp) wait.gaveUpAt = clock.Milliseconds();
      return LockTry::Busy;
    }
    const std::uint32_t next = std::min(step, wait.boundMs - waited);
    if (wait.pause)
      wait.pause(next);
    else
      clock.SleepMilliseconds(next);
  }
}

void TellGoingOnUnlocked(const std::filesystem::path& folder, LockWait& wait) {
  if (wait.told) return;
  wait.told = true;
  std::fprintf(stderr, "brimto: %s: locked by another program; going on without the lock\n", folder.string().c_str());
  std::fflush(stderr);
}

}  // namespace brimto
