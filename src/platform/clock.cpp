// The real clock, read through SDL.
#include "platform/clock.h"

#include <SDL.h>

namespace {
// Forwards the clock's calls to SDL, through one shared instance that SystemClock creates on its
// first call.
class SdlClock final : public Clock {
 public:
  std::uint32_t Milliseconds() override { return SDL_GetTicks(); }
  bool PerformanceCounter(std::uint64_t& value) override {
    value = SDL_GetPerformanceCounter();
    // SDL's counter call has no failure result, so the millisecond fallback is not used.
    return true;
  }
  std::uint64_t PerformanceFrequency() override { return SDL_GetPerformanceFrequency(); }
  void SleepMilliseconds(std::uint32_t ms) override { SDL_Delay(ms); }
};
}  // namespace

Clock& SystemClock() {
  static SdlClock clock;
  return clock;
}
