// The race field as the rules see it: the racers, the finish markers and the view offset, and the
// racer's step over them. Nothing here knows how the field is drawn.
#pragma once

#include <array>
#include <cstdint>

#include "game/game_state.h"
#include "game/random.h"
#include "game/tables.h"

namespace brimto {

// One racer's state.
struct Racer {
  std::int32_t Number = 0;
  std::int32_t Pace = 0;
  std::int32_t StepCount = 0;
  std::int32_t PaceSpan = 0;
  std::int32_t Frame = 0;
  std::int32_t FrameAccum = 0;
  double X = 0;  // world pixels; Y never changes
  double Y = 0;
  std::int32_t Width = 0;  // the box width, from the racer's first image
  std::int32_t Image = 0;  // the picture shown, RacerImage(Number, Frame) as the last step that set it
};

struct FinishMarker {
  double X = 0;
  double Y = 0;
};

struct RaceField {
  std::array<Racer, RacerCount> Racers{};  // racer n at index n - 1
  std::array<FinishMarker, RacerCount> Markers{};
  double ViewX = 0;  // the view offset: where the picture puts the field's left edge

  Racer& RacerNo(int n) { return Racers[static_cast<std::size_t>(n - 1)]; }
  const Racer& RacerNo(int n) const { return Racers[static_cast<std::size_t>(n - 1)]; }
};

// The racers' images are named by the number followed by the frame digit: 11..44.
constexpr int RacerImage(int number, int frame) { return 10 * number + frame; }

// The field at its building: racer n on its start mark and lane with frame 1, image RacerImage(n, 1) and
// zero counters, its box as wide as its first image; finish marker n at its place.
void SetUpField(RaceField& field, int racerWidth);

// What the picture needs from one racer step besides the racer's X.
struct RacerStepResult {
  bool SetImage = false;  // the step set the racer's Image to RacerImage(Number, Frame)
  int Image = 0;
  bool MoveView = false;  // the view follows this racer
  double ViewX = 0;
};

// The ranking key: X rounded to nearest, ties to even, plus 10 x number, kept in the 32-bit range.
std::int32_t RankingKey(double x, int number);

// One racer's step for one tick: hold, motion, reseed and pace draw, frames, ranking key, image, finish,
// view, in that order. Game::StepRacers runs it for racers 1 to 4.
RacerStepResult RacerStep(GameState& state, RaceField& field, Racer& racer, int lagCount, RandomGenerator& random,
                          SeedSource& seeds);

}  // namespace brimto
