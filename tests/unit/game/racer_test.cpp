// The racer's step as tables of situations, on the core's field alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "game/race_field.h"
#include "game/tables.h"
#include "support/fixed_seeds.h"

namespace brimto {

namespace {

// The field as it stands after building, and a move pass that steps racers 1 to 4 in number order.
class Racers : public testing::Test {
 protected:
  Racers() {
    SetUpField(field, 78);
    seeds.counter = 42;
  }
  Racer& R(int n) { return field.RacerNo(n); }
  // The racers' part of one tick's move pass; returns racer n's result.
  RacerStepResult Move(int lag, int resultOf = 1) {
    RacerStepResult kept;
    for (int n = 1; n <= RacerCount; ++n) {
      const RacerStepResult r = RacerStep(state, field, R(n), lag, random, seeds);
      if (n == resultOf) kept = r;
    }
    return kept;
  }
  // Every racer holds its pace for good.
  void SteadyPace(int pace) {
    for (Racer& r : field.Racers) {
      r.Pace = pace;
      r.PaceSpan = 1 << 30;
    }
  }

  GameState state;
  RaceField field;
  RandomGenerator random;
  FixedSeeds seeds;
};

TEST_F(Racers, TheFieldIsBuiltOnTheStartMarks) {
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(R(n).Number, n);
    EXPECT_EQ(R(n).X, 10 - 10 * n);
    EXPECT_EQ(R(n).Y, 70 * n + 70);
    EXPECT_EQ(R(n).Frame, 1);
    EXPECT_EQ(R(n).Width, 78);
    EXPECT_EQ(field.Markers[n - 1].X, 5000 - 10 * n);
    EXPECT_EQ(field.Markers[n - 1].Y, 70 * n + 50);
  }
}

TEST_F(Racers, TheHoldPutsRacersOnTheirMarksWhetherOrNotARaceRuns) {
  for (bool racing : {false, true}) {
    for (Racer& r : field.Racers) r.X = 777;
    SteadyPace(0);
    state.Racing = racing;
    state.StartHold = true;
    const RacerStepResult shown = Move(16);
    EXPECT_FALSE(shown.SetImage) << "no image changes during the hold";
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(R(n).X, 10 - 10 * n) << "racing " << racing;
  }
}

TEST_F(Racers, MotionRunsInExtendedPrecisionFromLeftToRight) {
  struct Case {
    int pace, lag;
    double x0, x1;
  };
  const Case cases[] = {
      {1, 2, 0.0, 0.01},  // in doubles this would be 0.010000000000000002
      {1, 3, 0.0, 0.014999999999999999},
      {1, 6, 0.3, 0.33000000000000002},         // the step rounded to a double before the sum: 0.32999999999999996
      {99, 26, -12.89, -0.020000000000000566},  // lag multiplied first: ...569
      {100, 90, -1.120000000000001, 43.879999999999995},  // 0.1 x 0.05 folded into one constant: 43.880000000000003
      {50, 16, 100.0, 104.0},
      {100, 1000, -30.0, 470.0},
      {0, 500, 12.5, 12.5},
  };
  for (const Case& c : cases) {
    Racer& r = R(1);
    r.X = c.x0;
    r.Pace = c.pace;
    r.PaceSpan = 100000;  // no draw in this step
    state.Racing = true;
    state.StartHold = false;
    RacerStep(state, field, r, c.lag, random, seeds);
    EXPECT_EQ(r.X, c.x1) << "pace " << c.pace << " lag " << c.lag;
  }
}

TEST_F(Racers, TheFirstRacingStepMovesNothingAndDrawsPaceAndSpan) {
  state.Racing = true;
  seeds.counter = 0x00000001DEADBEEFull;  // only the low 32 bits seed
  Move(16);
  for (int n = 1; n <= 4; ++n) {
    // The source did not change between the racers' steps: every racer reseeds to the same draws.
    EXPECT_EQ(R(n).X, 10 - 10 * n);
    EXPECT_EQ(R(n).StepCount, 1);
    EXPECT_EQ(R(n).Pace, 38);  // known answers for seed 0xDEADBEEF
    EXPECT_EQ(R(n).PaceSpan, 127);
  }
  EXPECT_EQ(seeds.reads, 4);  // one reseed per racing step
}

TEST_F(Racers, PaceIsDrawnOnceTheStepCountReachesTheSpanAndMovesFromTheNextStep) {
  struct Case {
    int stepCount, span;
    bool draws;
  };
  for (const Case c : {Case{148, 150, false}, Case{149, 150, true}, Case{300, 209, true}}) {
    Racer& r = R(1);
    r.StepCount = c.stepCount;
    r.PaceSpan = c.span;
    r.Pace = 20;
    r.X = 0;
    r.FrameAccum = 0;
    state.Racing = true;
    seeds.counter = 99;  // draws 11 and 126
    const int reads = seeds.reads;
    RacerStep(state, field, r, 100, random, seeds);
    EXPECT_EQ(seeds.reads, reads + 1) << "reseeded on every racing step, drawing or not";
    EXPECT_EQ(r.StepCount, c.stepCount + 1);
    EXPECT_EQ(r.X, 10.0) << "the pace from before the draw moves this step";
    EXPECT_EQ(r.Pace, c.draws ? 11 : 20) << c.stepCount << "/" << c.span;
    EXPECT_EQ(r.PaceSpan, c.draws ? 126 : c.span);
    EXPECT_EQ(r.FrameAccum, c.draws ? 1 : 2) << "the frames count with the pace after the draw";
  }
}

TEST_F(Racers, FramesAdvanceWithTheAccumulatorAndImagesFollowOutsideTheHold) {
  struct Case {
    int pace;
    int steps;
    int frame;  // after the steps, from frame 1
    int accum;
    bool hold;
  };
  const Case cases[] = {
      {9, 10, 1, 0, false},    // below 10 the accumulator never grows: a still image
      {95, 1, 1, 9, false},    // 9 after one step
      {95, 2, 2, 0, false},    // 18 after two: the frame advances every second step
      {95, 8, 1, 0, false},    // four advances wrap 4 back to 1
      {100, 6, 4, 0, false},   // 10, 20 -> frame 2, 10, 20 -> 3, 10, 20 -> 4
      {60, 3, 2, 0, false},    // 6, 12, 18: exactly 18 advances
      {50, 4, 2, 0, false},    // 5, 10, 15, 20: the excess 2 is dropped
      {10, 17, 1, 17, false},  // 17 is not yet 18
      {95, 2, 2, 0, true},     // frames count during the hold, but no image is shown
  };
  for (const Case& c : cases) {
    SetUpField(field, 78);
    SteadyPace(c.pace);
    state.Racing = true;
    state.StartHold = c.hold;
    RacerStepResult shown;
    for (int i = 0; i < c.steps; ++i) shown = Move(1, 3);
    for (int n = 1; n <= 4; ++n) {
      EXPECT_EQ(R(n).Frame, c.frame) << "pace " << c.pace << " steps " << c.steps;
      EXPECT_EQ(R(n).FrameAccum, c.accum) << "pace " << c.pace << " steps " << c.steps;
    }
    EXPECT_EQ(shown.SetImage, !c.hold);
    if (!c.hold) {
      EXPECT_EQ(shown.Image, 30 + c.frame) << "racer 3's image";
    }
  }
}

TEST_F(Racers, RankingKeyRoundsHalfToEvenPlusTheBias) {
  struct Case {
    double x;
    int number;
    int key;
  };
  const Case cases[] = {{2.5, 1, 12}, {3.5, 1, 14}, {-0.5, 1, 10},  {-1.5, 1, 8},          {100.49, 1, 110},
                        {7.0, 1, 17}, {0.5, 4, 40}, {-30.0, 4, 10}, {1e12, 2, 2147483647}, {-1e12, 3, -2147483647 - 1}};
  for (const Case& c : cases) EXPECT_EQ(RankingKey(c.x, c.number), c.key) << c.x << " racer " << c.number;

  // The step keeps the key current after its move.
  R(2).X = 10.5;
  R(2).Pace = 100;
  R(2).PaceSpan = 1 << 30;
  state.Racing = true;
  RacerStep(state, field, R(2), 100, random, seeds);  // 10.5 + 50
  EXPECT_EQ(state.StandingKeys[2], 80);
}

TEST_F(Racers, ExactlyAtTheLimitCrossesAndTheLowerNumberWinsATie) {
  const int limit1 = 5020 - 10 - 78;
  SteadyPace(0);
  R(1).X = std::nextafter(static_cast<double>(limit1), 0.0);
  state.Racing = true;
  Move(1);
  EXPECT_TRUE(state.Racing);
  EXPECT_EQ(state.Winner, 0);

  R(1).X = limit1;
  Move(1);
  EXPECT_FALSE(state.Racing);
  EXPECT_TRUE(state.FinishPending);
  EXPECT_EQ(state.Winner, 1);

  // Racers 2 and 3 both over their lines in one tick: 2 wins and 3 stands where it was.
  state = GameState{};
  state.Racing = true;
  state.ChosenRacer = 3;
  field.ViewX = -1234;
  R(1).X = 0;
  R(4).X = 0;
  R(2).X = 5020 - 20 - 78 - 1;
  R(3).X = 5020 - 30 - 78 - 1;
  R(2).Pace = R(3).Pace = 100;
  const RacerStepResult third = Move(10, 3);  // 5 pixels each
  EXPECT_EQ(state.Winner, 2);
  EXPECT_EQ(R(3).X, 5020 - 30 - 78 - 1);
  EXPECT_FALSE(third.MoveView);  // the chosen racer 3 did not step: the view stays
  EXPECT_EQ(field.ViewX, -1234);
  EXPECT_EQ(state.StandingKeys[3], 0);
}

TEST_F(Racers, OnlyTheChosenRacerMovesTheViewAlsoOnItsCrossingStep) {
  state.Racing = true;
  state.ChosenRacer = 2;
  for (int n = 1; n <= 4; ++n) {
    R(n).Pace = 10 * n;
    R(n).PaceSpan = 1 << 30;
  }
  R(2).X = 1000.25;
  for (int n = 1; n <= 4; ++n) {
    const RacerStepResult shown = RacerStep(state, field, R(n), 100, random, seeds);
    EXPECT_EQ(shown.MoveView, n == 2) << n;
  }
  EXPECT_EQ(R(2).X, 1010.25);
  EXPECT_EQ(field.ViewX, 200.0 - 1010.25);

  R(2).X = 5020 - 20 - 78 - 0.5;
  const RacerStepResult crossing = RacerStep(state, field, R(2), 100, random, seeds);
  EXPECT_EQ(state.Winner, 2);
  EXPECT_TRUE(crossing.MoveView);
  EXPECT_EQ(crossing.ViewX, 200.0 - (5020 - 20 - 78 + 9.5));
}

TEST_F(Racers, AHugeLagDuringTheHoldEndsTheRaceAtOnce) {
  state.Racing = true;
  state.StartHold = true;
  SteadyPace(50);
  Move(5000000);
  EXPECT_EQ(state.Winner, 1);
  EXPECT_FALSE(state.Racing);
  EXPECT_EQ(R(1).X, 1250000.0);  // 50 x 0.005 px a millisecond
  EXPECT_EQ(R(2).X, -10.0);      // held on its mark, did not step on
  Move(16);                      // the hold goes on putting every racer back
  EXPECT_EQ(R(1).X, 0.0);
}

TEST_F(Racers, NotRacingNothingButTheHoldRuns) {
  R(1).X = 321;
  R(1).Pace = 80;
  const RacerStepResult shown = Move(1000);
  EXPECT_EQ(R(1).X, 321);
  EXPECT_EQ(R(1).StepCount, 0);
  EXPECT_FALSE(shown.SetImage);
  EXPECT_FALSE(shown.MoveView);
  EXPECT_EQ(seeds.reads, 0);
}

}  // namespace

}  // namespace brimto
