// The pacing grid: fixed deadlines from a start time, catch-up of at most one frame, nanosecond sleeps.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/gfx/frame_pacer.h"
#include "support/fake_clock.h"

namespace brimto {

namespace {

constexpr std::uint64_t kMs = 1000000;
constexpr std::uint64_t P = 16666666;  // 60 Hz

// Each entry is the work of one frame (clock time before its Wait); returns the times the waits end at,
// relative to the first.
std::vector<std::uint64_t> PaceFrames(const std::vector<std::uint64_t>& work) {
  FakeClock clock;
  clock.paceNs = 7 * kMs;  // the grid starts wherever the clock is
  FramePacer pacer;
  std::vector<std::uint64_t> wakes;
  for (const std::uint64_t w : work) {
    clock.AdvanceNanoseconds(w);
    pacer.Wait(clock, P);
    wakes.push_back(clock.paceNs - 7 * kMs);
  }
  return wakes;
}

TEST(FramePacer, KeepsAFixedGridAndCatchesUpAtMostOneFrame) {
  struct Case {
    const char* what;
    std::vector<std::uint64_t> work;
    std::vector<std::uint64_t> wakes;
  } cases[] = {
      {"steady frames", {0, 5 * kMs, 5 * kMs, 5 * kMs}, {0, P, 2 * P, 3 * P}},
      {"no work at all: still one period apart", {0, 0, 0}, {0, P, 2 * P}},
      {"a frame late by 5 ms: the next one is short and the grid holds",
       {0, 5 * kMs, P + 5 * kMs, 5 * kMs, 5 * kMs},
       {0, P, 2 * P + 5 * kMs, 3 * P, 4 * P}},
      {"a 100 ms stall: one frame caught up at once, then a grid from the stall, no burst",
       {0, 5 * kMs, 100 * kMs, 1 * kMs, 1 * kMs, 1 * kMs},
       {0, P, P + 100 * kMs, P + 101 * kMs, 2 * P + 100 * kMs, 3 * P + 100 * kMs}},
      {"late by one and a half periods: the grid starts anew from the late frame",
       {0, 5 * P / 2, 0, 0},
       {0, 5 * P / 2, 5 * P / 2, 7 * P / 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(PaceFrames(c.work), c.wakes) << c.what;
}

TEST(FramePacer, SixtyFramesTakeOneSecondToTheNanosecond) {
  // Sleeps go to the nanosecond: a wait cut to whole milliseconds would give 61 or 62 frames a second.
  std::vector<std::uint64_t> work(61, 3 * kMs + 123);
  work[0] = 0;
  const auto wakes = PaceFrames(work);
  EXPECT_EQ(wakes.back(), 60 * P);
  EXPECT_EQ(RefreshPeriodNs(60), P);
  EXPECT_EQ(RefreshPeriodNs(0), P) << "an unknown rate is taken as 60 Hz";
  EXPECT_EQ(RefreshPeriodNs(144), 6944444u);
}

TEST(FramePacer, FollowsAPresentThatWaitedAndRestartsOnANewPeriod) {
  FakeClock clock;
  FramePacer pacer;
  pacer.Wait(clock, P);
  clock.AdvanceNanoseconds(12 * kMs);  // the present blocked until the vertical blank
  pacer.Follow(clock.paceNs, P);
  EXPECT_EQ(clock.sleptPaceNs, 0u);
  clock.AdvanceNanoseconds(2 * kMs);
  pacer.Wait(clock, P);  // a frame not sent: it waits out the period from the followed blank
  EXPECT_EQ(clock.paceNs, 12 * kMs + P);
  // A new refresh rate (another monitor): the grid starts at the next frame, without a wait.
  const std::uint64_t before = clock.paceNs;
  pacer.Wait(clock, P / 2);
  EXPECT_EQ(clock.paceNs, before);
  pacer.Wait(clock, P / 2);
  EXPECT_EQ(clock.paceNs, before + P / 2);
}

}  // namespace

}  // namespace brimto
