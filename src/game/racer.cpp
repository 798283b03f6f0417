// The racer's step: start hold, motion, pace draws, running frames, ranking key, finish and view.
#include <algorithm>
#include <cmath>

#include "game/extended.h"
#include "game/race_field.h"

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
    r.X = RacerStartX(n);
    r.Y = RacerLaneY(n);
    r.Width = racerWidth;
  }
  for (int n = 1; n <= RacerCount; ++n) field.Markers[static_cast<std::size_t>(n - 1)] = {
      static_cast<double>(FinishMarkerX(n)), static_cast<double>(FinishMarkerY(n))};
}

// X rounded half to even (the default rounding mode) plus the racer's bias, kept inside the 32-bit range.
std::int32_t RankingKey(double x, int number) {
  const double key = std::nearbyint(x) + RankingBias(number);
  return static_cast<std::int32_t>(std::clamp(key, -2147483648.0, 2147483647.0));
}

RacerStepResult RacerStep(GameState& state, RaceField& field, Racer& r, int lagCount, RandomGenerator& random,
                          SeedSource& seeds) {
  RacerStepResult result;
  // 2. Held on the start mark, racing or not.
  if (state.StartHold) r.X = RacerStartX(r.Number);
  // 3.
  if (!state.Racing) return result;
  // 4. Left to right in extended precision, with the pace from before this step's draw.
  const Extended step = Extended::FromInt(r.Pace) * Extended::Tenth() * Extended::Twentieth() * Extended::FromInt(lagCount);
  r.X = (Extended::FromDouble(r.X) + step).ToDouble();
  // 5.
  ++r.StepCount;
  // 6. Reseeded on every racing step.
  random.Randomize(seeds);
  // 7.
  if (r.StepCount >= r.PaceSpan) {
    r.Pace = random.Random(100) + 1;
    r.PaceSpan = random.Random(100) + 110;
  }
  // 8.
  r.FrameAccum += r.Pace / 10;
  if (r.FrameAccum >= FrameAdvanceAt) {
    r.FrameAccum = 0;
    ++r.Frame;
    if (r.Frame >= FrameCount + 1) r.Frame = 1;
  }
  // 9.
  state.StandingKeys[static_cast<std::size_t>(r.Number)] = RankingKey(r.X, r.Number);
  // 10. The box stays as it is.
  if (!state.StartHold) {
    result.SetImage = true;
    result.Image = RacerImage(r.Number, r.Frame);
  }
  // 11. Exact comparison against the integer limit.
  const int limit = FinishLimit(r.Number, r.Width);
  if (r.X >= limit) {
    state.Winner = r.Number;
    state.Racing = false;
    state.FinishPending = true;
  }
  // 12. The chosen racer keeps its left edge at screen X 200.
  if (r.Number == state.ChosenRacer) {
    field.ViewX = (-Extended::FromDouble(r.X) + Extended::FromInt(ViewLeft)).ToDouble();
    result.MoveView = true;
    result.ViewX = field.ViewX;
  }
  return result;
}
