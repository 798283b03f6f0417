// The racer's step: start hold, motion, pace draws, running frames, ranking key, finish and view.
#include "game/sprites.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "game/tables.h"

// The motion is defined in extended precision: a 64-bit mantissa, rounding to nearest.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the racer's motion needs long double with a 64-bit mantissa (x87 extended precision)");

namespace {
constexpr int FrameAdvanceAt = 18;
constexpr int FrameCount = 4;
constexpr int ViewLeft = 200;

// X rounded half to even (the default rounding mode) plus the racer's bias, kept inside the 32-bit range.
std::int32_t RankingKey(double x, int number) {
  const double key = std::nearbyint(x) + RankingBias(number);
  return static_cast<std::int32_t>(std::clamp(key, -2147483648.0, 2147483647.0));
}
}  // namespace

void TMonoSprite::DoMove(int moveCount) {
  // 1. The image sprite's base step.
  TImageSprite::DoMove(moveCount);
  // 2. Held on the start mark, racing or not.
  if (State.StartHold) X = RacerStartX(Number);
  // 3.
  if (!State.Racing) return;
  // 4. Left to right in extended precision, with the pace from before this step's draw.
  const long double step = static_cast<long double>(Pace) * 0.1L * 0.05L * static_cast<long double>(moveCount);
  X = static_cast<double>(static_cast<long double>(X) + step);
  // 5.
  ++StepCount;
  // 6. Reseeded on every racing step.
  Random.Randomize(SeedClock);
  // 7.
  if (StepCount >= PaceSpan) {
    Pace = Random.Random(100) + 1;
    PaceSpan = Random.Random(100) + 110;
  }
  // 8.
  FrameAccum += Pace / 10;
  if (FrameAccum >= FrameAdvanceAt) {
    FrameAccum = 0;
    ++Frame;
    if (Frame >= FrameCount + 1) Frame = 1;
  }
  // 9.
  State.StandingKeys[static_cast<std::size_t>(Number)] = RankingKey(X, Number);
  // 10. Looked up on every step, the box stays as it is.
  if (!State.StartHold) Image = &ImageList.Items.Find(std::to_string(Number) + std::to_string(Frame));
  // 11. Exact comparison against the integer limit.
  const int limit = FinishLimit(Number, Width);
  if (X >= limit) {
    State.Winner = Number;
    State.Racing = false;
    State.FinishPending = true;
  }
  // 12. The chosen racer keeps its left edge at screen X 200.
  if (Number == State.ChosenRacer && Engine())
    Engine()->X = static_cast<double>(-static_cast<long double>(X) + ViewLeft);
}
