// The race field's sprite classes: the racer, the finish marker and the skyline layer.
#pragma once

#include <cstdint>

#include "game/game_state.h"
#include "game/random.h"
#include "platform/dximagelist.h"
#include "platform/sprites.h"

class Clock;

// A racer. It keeps the game state, the catalogue, the shared generator and the clock that reseeds it
// at hand for its own step.
class TMonoSprite : public TImageSprite {
 public:
  TMonoSprite(TSprite* parent, GameState& state, TDXImageList& imageList, RandomGenerator& random, Clock& seedClock)
      : TImageSprite(parent), State(state), ImageList(imageList), Random(random), SeedClock(seedClock) {}

  std::int32_t Number = 0;
  std::int32_t Pace = 0;
  std::int32_t StepCount = 0;
  std::int32_t PaceSpan = 0;
  std::int32_t Frame = 0;
  std::int32_t FrameAccum = 0;

 protected:
  // The racer's step; it begins with the image sprite's base step.
  void DoMove(int moveCount) override;

  GameState& State;
  TDXImageList& ImageList;
  RandomGenerator& Random;
  Clock& SeedClock;
};

// A finish marker: its step is the image sprite's base step.
class TFinishSprite : public TImageSprite {
 public:
  using TImageSprite::TImageSprite;
};

// A skyline layer: its step is the image sprite's base step.
class TFonSprite : public TImageSprite {
 public:
  using TImageSprite::TImageSprite;
};
