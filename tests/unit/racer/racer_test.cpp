// The racer's step as a table of situations, on the real field with the real catalogue.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "display/image_catalogue.h"
#include "game/field.h"
#include "game/sprites.h"
#include "game/tables.h"
#include "platform/dxdraw.h"
#include "platform/sprites.h"
#include "support/game_world.h"

namespace {

// Without the road, the root's first four children are racers 1 to 4.
class Racers : public testing::Test, public GameWorld {
 protected:
  Racers() : GameWorld(WithoutRoad) {}
  void SetUp() override { clock.counter = 42; }
  TMonoSprite& Racer(int n) { return dynamic_cast<TMonoSprite&>(*Root().Items(n - 1)); }
  std::string ImageOf(int n) { return Racer(n).Image->Name(); }
  // What the generator gives for a seed, worked out from the recurrence.
  static std::pair<int, int> DrawsFor(std::uint32_t seed) {
    std::uint32_t s = seed * 134775813u + 1u;
    const int pace = static_cast<int>((static_cast<std::uint64_t>(s) * 100u) >> 32) + 1;
    s = s * 134775813u + 1u;
    const int span = static_cast<int>((static_cast<std::uint64_t>(s) * 100u) >> 32) + 110;
    return {pace, span};
  }
};

TEST_F(Racers, TheHoldPutsRacersOnTheirMarksWhetherOrNotARaceRuns) {
  for (int n = 1; n <= 4; ++n) Racer(n).X = 777;
  state.StartHold = true;
  engine.Move(16);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(Racer(n).X, 10 - 10 * n);
    EXPECT_EQ(Racer(n).StepCount, 0);
  }
}

TEST_F(Racers, MotionRunsInExtendedPrecision) {
  struct Case {
    int pace, lag;
    double x0, x1;
  };
  const Case cases[] = {
      {1, 2, 0.0, 0.01},  // in doubles this would be 0.010000000000000002
      {1, 3, 0.0, 0.014999999999999999},
      {50, 16, 100.0, 104.0},
      {100, 1000, -30.0, 470.0},
      {0, 500, 12.5, 12.5},
  };
  for (const Case& c : cases) {
    TMonoSprite& r = Racer(1);
    r.X = c.x0;
    r.Pace = c.pace;
    r.PaceSpan = 100000;  // no draw in this step
    state.Racing = true;
    state.StartHold = false;
    engine.Move(c.lag);
    EXPECT_EQ(r.X, c.x1) << "pace " << c.pace << " lag " << c.lag;
  }
}

TEST_F(Racers, TheFirstRacingStepMovesNothingAndDrawsPaceAndSpan) {
  state.Racing = true;
  state.StartHold = false;
  clock.counter = 0x00000001DEADBEEFull;
  engine.Move(16);
  const auto [pace, span] = DrawsFor(0xDEADBEEFu);
  for (int n = 1; n <= 4; ++n) {
    // The counter did not change between the racers' steps: every racer reseeds to the same draws.
    EXPECT_EQ(Racer(n).X, 10 - 10 * n);
    EXPECT_EQ(Racer(n).StepCount, 1);
    EXPECT_EQ(Racer(n).Pace, pace);
    EXPECT_EQ(Racer(n).PaceSpan, span);
  }
}

TEST_F(Racers, PaceIsDrawnOnceTheStepCountReachesTheSpan) {
  struct Case {
    int stepCount, span;
    bool draws;
  };
  for (const Case c : {Case{148, 150, false}, Case{149, 150, true}, Case{300, 209, true}}) {
    TMonoSprite& r = Racer(1);
    r.StepCount = c.stepCount;
    r.PaceSpan = c.span;
    r.Pace = 7;
    state.Racing = true;
    clock.counter = 99;
    engine.Move(1);
    EXPECT_EQ(r.StepCount, c.stepCount + 1);
    EXPECT_EQ(r.Pace, c.draws ? DrawsFor(99).first : 7) << c.stepCount << "/" << c.span;
    EXPECT_EQ(r.PaceSpan, c.draws ? DrawsFor(99).second : c.span);
  }
}

TEST_F(Racers, FramesAdvanceWithTheAccumulatorAndImagesFollowOutsideTheHold) {
  struct Case {
    int pace;
    int steps;
    int frame;  // after the steps, from frame 1
    bool hold;
  };
  const Case cases[] = {
      {9, 10, 1, false},   // below 10 the accumulator never grows: a still image
      {95, 1, 1, false},   // 9 after one step
      {95, 2, 2, false},   // 18 after two: the frame advances every second step
      {95, 8, 1, false},   // four advances wrap 4 back to 1
      {100, 6, 4, false},  // 10, 20 -> frame 2, 10, 20 -> 3, 10, 20 -> 4
      {95, 2, 2, true},    // frames count during the hold, but the image does not change
  };
  for (const Case& c : cases) {
    for (int n = 1; n <= 4; ++n) {
      TMonoSprite& r = Racer(n);
      r.Frame = 1;
      r.FrameAccum = 0;
      r.Pace = c.pace;
      r.PaceSpan = 1 << 30;
      r.X = 0;
      r.Image = &images.Items.Find(std::to_string(n) + "1");
    }
    state.Racing = true;
    state.StartHold = c.hold;
    for (int i = 0; i < c.steps; ++i) engine.Move(1);
    for (int n = 1; n <= 4; ++n) {
      EXPECT_EQ(Racer(n).Frame, c.frame) << "pace " << c.pace << " steps " << c.steps;
      EXPECT_EQ(ImageOf(n), std::to_string(n) + (c.hold ? "1" : std::to_string(c.frame)));
      EXPECT_EQ(Racer(n).Width, 78);
    }
  }
}

TEST_F(Racers, RankingKeyRoundsHalfToEvenPlusTheBias) {
  struct Case {
    double x;
    int key;
  };
  for (const Case c : {Case{2.5, 12}, Case{3.5, 14}, Case{-0.5, 10}, Case{-1.5, 8}, Case{100.49, 110}, Case{7.0, 17}}) {
    TMonoSprite& r = Racer(1);
    r.X = c.x;
    r.Pace = 0;
    r.PaceSpan = 1 << 30;
    state.Racing = true;
    engine.Move(1);
    EXPECT_EQ(state.StandingKeys[1], c.key) << c.x;
  }
}

TEST_F(Racers, ExactlyAtTheLimitCrossesAndTheLowerNumberWinsATie) {
  const int limit1 = 5020 - 10 - 78;
  for (int n = 1; n <= 4; ++n) {
    Racer(n).Pace = 0;
    Racer(n).PaceSpan = 1 << 30;
  }
  Racer(1).X = std::nextafter(static_cast<double>(limit1), 0.0);
  state.Racing = true;
  engine.Move(1);
  EXPECT_TRUE(state.Racing);
  EXPECT_EQ(state.Winner, 0);

  Racer(1).X = limit1;
  engine.Move(1);
  EXPECT_FALSE(state.Racing);
  EXPECT_TRUE(state.FinishPending);
  EXPECT_EQ(state.Winner, 1);

  // Racers 2 and 3 both over their lines in one tick: 2 wins and 3 stands where it was.
  state = GameState{};
  state.FieldBuilt = true;
  state.Racing = true;
  state.ChosenRacer = 3;
  Root().X = -1234;
  Racer(1).X = 0;
  Racer(4).X = 0;
  Racer(2).X = 5020 - 20 - 78 - 1;
  Racer(3).X = 5020 - 30 - 78 - 1;
  Racer(2).Pace = Racer(3).Pace = 100;
  engine.Move(10);  // 5 pixels each
  EXPECT_EQ(state.Winner, 2);
  EXPECT_EQ(Racer(3).X, 5020 - 30 - 78 - 1);
  EXPECT_EQ(Root().X, -1234);  // the chosen racer 3 did not step: the view stays
  EXPECT_EQ(state.StandingKeys[3], 0);
}

TEST_F(Racers, OnlyTheChosenRacerMovesTheView) {
  state.Racing = true;
  state.ChosenRacer = 2;
  for (int n = 1; n <= 4; ++n) {
    Racer(n).Pace = 10 * n;
    Racer(n).PaceSpan = 1 << 30;
  }
  Racer(2).X = 1000;
  engine.Move(100);
  EXPECT_EQ(Racer(2).X, 1010);
  EXPECT_EQ(Root().X, 200.0 - 1010.0);
}

TEST_F(Racers, AHugeLagDuringTheHoldEndsTheRaceAtOnce) {
  state.Racing = true;
  state.StartHold = true;
  for (int n = 1; n <= 4; ++n) {
    Racer(n).Pace = 50;
    Racer(n).PaceSpan = 1 << 30;
  }
  engine.Move(5000000);
  EXPECT_EQ(state.Winner, 1);
  EXPECT_FALSE(state.Racing);
  EXPECT_EQ(Racer(1).X, 1250000.0);  // 50 x 0.005 px a millisecond
  EXPECT_EQ(Racer(2).X, -10.0);  // held on its mark, did not step on
  engine.Move(16);               // the hold goes on putting every racer back
  EXPECT_EQ(Racer(1).X, 0.0);
}

TEST_F(Racers, NotRacingOnlyTheBaseStepAndTheHoldRun) {
  Racer(1).X = 321;
  Racer(1).Pace = 80;
  engine.Move(1000);
  EXPECT_EQ(Racer(1).X, 321);
  EXPECT_EQ(Racer(1).StepCount, 0);
}

}  // namespace
