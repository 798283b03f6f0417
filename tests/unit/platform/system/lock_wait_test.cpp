// Tests of the bounded wait for a lock: tries that never block, in short steps on the clock seam, and an end.
#include "platform/system/lock_wait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_clock.h"

namespace brimto {

namespace {

// A lock that is busy for its first `busyTries` tries, then answers `then`; the fake clock's time of each try.
struct ScriptedLock {
  int busyTries = 0;
  LockTry then = LockTry::Taken;
  FakeClock& clock;
  std::vector<std::uint32_t> triedAt;
  LockTry operator()() {
    triedAt.push_back(clock.ms);
    return static_cast<int>(triedAt.size()) <= busyTries ? LockTry::Busy : then;
  }
};

TEST(LockWaitTest, TriesInShortStepsUntilTakenOrTheBoundHasPassed) {
  const struct {
    const char* label;
    int busyTries;
    LockTry then;
    LockTry result;
    std::size_t tries;
    std::uint32_t waited;  // fake milliseconds from the start to the last try
  } cases[] = {
      {"free at once: no wait", 0, LockTry::Taken, LockTry::Taken, 1, 0},
      {"no lock to be had: no wait", 0, LockTry::Unavailable, LockTry::Unavailable, 1, 0},
      {"freed after three tries", 3, LockTry::Taken, LockTry::Taken, 4, 60},
      {"freed just before the bound", 100, LockTry::Taken, LockTry::Taken, 101, 2000},
      {"held for good: given up at the bound", 1000000, LockTry::Taken, LockTry::Busy, 101, 2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    FakeClock clock;
    clock.ms = 0xFFFFF000u;  // the bound holds across the 32-bit clock's wrap
    const std::uint32_t start = clock.ms;
    ScriptedLock lock{c.busyTries, c.then, clock, {}};
    LockWait wait;
    wait.clock = &clock;
    EXPECT_EQ(TryWithin(std::ref(lock), wait), c.result);
    ASSERT_EQ(lock.triedAt.size(), c.tries);
    EXPECT_EQ(lock.triedAt.back() - start, c.waited);
    // Every step is short: the running game's loop must not stand still for long between two tries.
    for (std::size_t i = 1; i < lock.triedAt.size(); ++i) EXPECT_LE(lock.triedAt[i] - lock.triedAt[i - 1], 20u);
    EXPECT_EQ(clock.sleptMs, c.waited) << "the wait passed time other than through the clock seam";
  }
}

TEST(LockWaitTest, APauseOfItsOwnPassesTheStepsAndAStandingClockStillEnds) {
  FakeClock clock;
  std::vector<std::uint32_t> pauses;
  LockWait wait;
  wait.clock = &clock;
  // The running game's pause turns its loop; this one moves the clock by what it was asked.
  wait.pause = [&](std::uint32_t ms) {
    pauses.push_back(ms);
    clock.Advance(ms);
  };
  ScriptedLock lock{5, LockTry::Taken, clock, {}};
  EXPECT_EQ(TryWithin(std::ref(lock), wait), LockTry::Taken);
  EXPECT_EQ(pauses, std::vector<std::uint32_t>(5, 20));
  EXPECT_EQ(clock.sleptMs, 0u) << "the clock slept although a pause was given";

  // A pause that passes no time at all (a clock that stands) does not make the wait endless.
  pauses.clear();
  wait.pause = [&](std::uint32_t ms) { pauses.push_back(ms); };
  ScriptedLock held{1000000, LockTry::Taken, clock, {}};
  EXPECT_EQ(TryWithin(std::ref(held), wait), LockTry::Busy);
  EXPECT_EQ(pauses.size(), 100u);
}

TEST(LockWaitTest, ALockFoundHeldRightAfterAWaitGaveUpIsTriedOnceThenWaitedForAgainLater) {
  FakeClock clock;
  LockWait wait;
  wait.clock = &clock;
  ScriptedLock held{1000000, LockTry::Taken, clock, {}};
  EXPECT_EQ(TryWithin(std::ref(held), wait), LockTry::Busy);
  const std::uint32_t gaveUp = clock.ms;

  // The second lock of the start-up, at once after: one try, no second wait.
  clock.Advance(5);
  held.triedAt.clear();
  EXPECT_EQ(TryWithin(std::ref(held), wait), LockTry::Busy);
  EXPECT_EQ(held.triedAt.size(), 1u);
  EXPECT_EQ(clock.ms, gaveUp + 5);

  // A settlement minutes later waits its whole bound again.
  clock.Advance(60000);
  held.triedAt.clear();
  EXPECT_EQ(TryWithin(std::ref(held), wait), LockTry::Busy);
  EXPECT_EQ(held.triedAt.size(), 101u);

  // A lock taken clears the give-up: the next busy one is waited for.
  ScriptedLock free{0, LockTry::Taken, clock, {}};
  EXPECT_EQ(TryWithin(std::ref(free), wait), LockTry::Taken);
  ScriptedLock briefly{2, LockTry::Taken, clock, {}};
  EXPECT_EQ(TryWithin(std::ref(briefly), wait), LockTry::Taken);
  EXPECT_EQ(briefly.triedAt.size(), 3u);
}

TEST(LockWaitTest, TheLineOnStandardErrorIsSaidOnceForAWait) {
  LockWait wait;
  testing::internal::CaptureStderr();
  TellGoingOnUnlocked("/data/qumofiles", wait);
  TellGoingOnUnlocked("/data/qumofiles", wait);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "brimto: /data/qumofiles: locked by another program; going on without the lock\n");
}

}  // namespace

}  // namespace brimto
