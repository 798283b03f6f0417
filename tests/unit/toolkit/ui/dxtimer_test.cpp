// The frame timer's LagCount rules on a clock the test controls.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/ui/application.h"
#include "toolkit/ui/dxtimer.h"
#include "support/fake_clock.h"

namespace brimto {

namespace {

struct TimerFixture : ::testing::Test {
  FakeClock clock;
  TApplication app;
  TDXTimer timer{app, clock};
  std::vector<int> lags;
  void SetUp() override {
    timer.OnTimer = [this](int lag) { lags.push_back(lag); };
  }
};

TEST_F(TimerFixture, LagCountIsTheMillisecondsSinceThePreviousTickAndAtLeastOne) {
  clock.ms = 1000;
  timer.SetEnabled(true);
  timer.DoIdle();  // same millisecond as the start
  clock.Advance(16);
  timer.DoIdle();
  timer.DoIdle();       // two ticks within one millisecond
  clock.Advance(1500);  // a long pause, e.g. a dragged window
  timer.DoIdle();
  EXPECT_EQ(lags, (std::vector<int>{1, 16, 1, 1500}));
}

TEST_F(TimerFixture, ARestartCountsFromTheRestart) {
  timer.SetEnabled(true);
  clock.Advance(10);
  timer.DoIdle();
  timer.SetEnabled(false);
  clock.Advance(200);
  timer.DoIdle();  // stopped: no tick
  timer.SetEnabled(true);
  clock.Advance(7);
  timer.DoIdle();
  EXPECT_EQ(lags, (std::vector<int>{10, 7}));
}

TEST_F(TimerFixture, NoTickOnceTheProgramHasBeenToldToEnd) {
  timer.SetEnabled(true);
  clock.Advance(10);
  timer.DoIdle();
  app.Terminate();  // the main window closed; a box raised after it still runs idle passes
  clock.Advance(10);
  timer.DoIdle();
  EXPECT_EQ(lags, (std::vector<int>{10}));
}

TEST_F(TimerFixture, TheClocksWrapGivesTheTrueDifference) {
  clock.ms = 0xFFFFFFF0u;
  timer.SetEnabled(true);
  clock.ms = 0x00000010u;
  timer.DoIdle();
  EXPECT_EQ(lags, (std::vector<int>{32}));
}

TEST_F(TimerFixture, EnablingInstallsTheIdleHandlerAndDisablingRemovesIt) {
  EXPECT_FALSE(app.HasIdleHandlers());
  timer.SetEnabled(true);
  EXPECT_TRUE(app.HasIdleHandlers());
  timer.SetEnabled(true);  // already on: nothing changes, the time base stays
  timer.SetEnabled(false);
  EXPECT_FALSE(app.HasIdleHandlers());
}

TEST_F(TimerFixture, AnIntervalSkipsIdlePassesUntilItHasPassed) {
  timer.Interval = 10;
  timer.SetEnabled(true);
  clock.Advance(9);
  timer.DoIdle();
  clock.Advance(16);
  timer.DoIdle();
  EXPECT_EQ(lags, (std::vector<int>{2}));  // 25 ms in units of 10
}

}  // namespace

}  // namespace brimto
