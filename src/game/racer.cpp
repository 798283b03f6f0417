// The racer's step: start hold, motion, pace draws, running frames, ranking key, finish and view.
#include <algorithm>
#include <cmath>

#include "game/extended.h"
#include "game/race_field.h"

namespace brimto {

// The motion is defined in extended precision (a 64-bit mantissa, rounding to nearest): Extended, the
// same bits on every target.

namespace {
constexpr int FrameAdvanceAt = 18;
constexpr int FrameCount = 4;
constexpr int ViewLeft = 200;
}  // namespace

void SetUpField(RaceField& field, int racerWidth) {
  for (int n = 1; n <= RacerCount; ++n) {
    Racer& r = field.RacerNo(n);
    r.StepCount = 0;
    r.PaceSpan = 0;
    r.Pace = 0;
    r.Frame = 1;
    r.FrameAccum = 0;
    r.Number = n;
    r.Image = RacerImage(n, 1);
    r.X = RacerStartX(n);
    r.Y = RacerLaneY(n);
    r.Width = racerWidth;
  }
  for (int n = 1; n <= RacerCount; ++n)
    field.Markers[static_cast<std::size_t>(n - 1)] = {static_cast<double>(FinishMarkerX(n)),
                                                      static_cast<double>(FinishMarkerY(n))};
}

// X rounded half to even (the default rounding mode) plus the racer's bias, kept inside the 32-bit range.
std::int32_t RankingKey(double x, int number) {
  const double key = std::nearbyint(x) + RankingBias(number);
  return static_cast<std::int32_t>(std::clamp(key, -2147483648.0, 2147483647.0));
}

RacerStepResult RacerStep(GameState& state, RaceField& field, Racer& r, int lagCount, RandomGenerator& random,
                          SeedSource& seeds) {
  RacerStepResult result;
  // Held on the start mark, racing or not.
  if (state.StartHold) r.X = RacerStartX(r.Number);
  // Only a running race moves a racer; after a crossing in this tick the racers after it stand still.
  if (!state.Racing) return result;
  // The move: left to right in extended precision, with the pace from before this step's draw.
  const Extended step =
      Extended::FromInt(r.Pace) * Extended::Tenth() * Extended::Twentieth() * Extended::FromInt(lagCount);
  r.X = (Extended::FromDouble(r.X) + step).ToDouble();
  ++r.StepCount;
  // Reseeded on every racing step, whether or not the pace is drawn.
  random.Randomize(seeds);
  // A new pace and span once the step count reaches the span; the count is never reset.
  if (r.StepCount >= r.PaceSpan) {
    r.Pace = random.Random(100) + 1;
    r.PaceSpan = random.Random(100) + 110;
  }
  // The running figure's frame, from the pace after its draw.
  r.FrameAccum += r.Pace / 10;
  if (r.FrameAccum >= FrameAdvanceAt) {
    r.FrameAccum = 0;
    ++r.Frame;
    if (r.Frame >= FrameCount + 1) r.Frame = 1;
  }
  // The ranking key, current after every racing step.
  state.StandingKeys[static_cast<std::size_t>(r.Number)] = RankingKey(r.X, r.Number);
  // The frame's image, shown only once the hold is over; the box stays as it is.
  if (!state.StartHold) {
    r.Image = RacerImage(r.Number, r.Frame);
    result.SetImage = true;
    result.Image = RacerImage(r.Number, r.Frame);
  }
  // The finish: an exact comparison against the integer limit.
  const int limit = FinishLimit(r.Number, r.Width);
  if (r.X >= limit) {
    state.Winner = r.Number;
    state.Racing = false;
    state.FinishPending = true;
  }
  // The view: the chosen racer keeps its left edge at screen X 200.
  if (r.Number == state.ChosenRacer) {
    field.ViewX = (-Extended::FromDouble(r.X) + Extended::FromInt(ViewLeft)).ToDouble();
    result.MoveView = true;
    result.ViewX = field.ViewX;
  }
  return result;
}

}  // namespace brimto
