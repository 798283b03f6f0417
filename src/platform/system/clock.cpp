// The real clock, read through SDL.
#include "platform/system/clock.h"

#include <SDL.h>

#include <chrono>

#include "platform/system/host.h"

namespace brimto {

namespace {
class SdlClock final : public Clock {
 public:
  std::uint32_t Milliseconds() override { return SDL_GetTicks(); }
  bool PerformanceCounter(std::uint64_t& value) override {
    value = SDL_GetPerformanceCounter();
    return true;
  }
  std::uint64_t PerformanceFrequency() override { return SDL_GetPerformanceFrequency(); }
  void SleepMilliseconds(std::uint32_t ms) override { SDL_Delay(ms); }
  std::uint64_t PaceNanoseconds() override {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now().time_since_epoch()).count());
  }
  // An absolute deadline: the time spent before and after the sleep does not add up from frame to frame.
  void SleepUntilPace(std::uint64_t deadline) override { SleepUntilSteady(deadline); }
  // SDL blocks on the window system's connection where it can, so the wait costs nothing.
  void WaitForEvent(std::uint32_t ms) override { SDL_WaitEventTimeout(nullptr, static_cast<int>(ms)); }

 private:
  using Steady = std::chrono::steady_clock;
};
}  // namespace

Clock& SystemClock() {
  static SdlClock clock;
  return clock;
}

}  // namespace brimto
