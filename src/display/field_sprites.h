// The race field's sprites: the road, and the racers, finish markers and skyline that show the core's field.
#pragma once

#include "game/game_state.h"
#include "game/race_field.h"
#include "game/random.h"
#include "platform/gfx/dximagelist.h"
#include "platform/gfx/sprites.h"

// A racer's picture. Its step runs the racer's step of the rules and shows the result: the X, the image,
// and the view offset as the root's X.
class TMonoSprite : public TImageSprite {
 public:
  TMonoSprite(TSprite* parent, GameState& state, RaceField& field, Racer& racer, TDXImageList& imageList,
              RandomGenerator& random, SeedSource& seeds)
      : TImageSprite(parent),
        Rules(racer),
        State(state),
        Field(field),
        ImageList(imageList),
        Random(random),
        Seeds(seeds) {}

  Racer& Rules;  // the racer this sprite shows

 protected:
  // The image sprite's base step, then the racer's step.
  void DoMove(int moveCount) override;

  GameState& State;
  RaceField& Field;

 private:
  TDXImageList& ImageList;
  RandomGenerator& Random;
  SeedSource& Seeds;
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

// The last step of FormCreate: the road, a 1 x 1 map of "asphalt" tiled over the surface at depth -20.
TBackgroundSprite& CreateRoad(TSpriteEngine& root, TDXImageList& imageList);

// FormActivate's building steps: racers 1..4, finish markers 1..4, skyline layers 1..3, then FieldBuilt.
// Returns false and builds nothing when the field is already built; the caller opens the name dialog
// only after a build. A missing image raises the catalogue's lookup error.
bool BuildField(GameState& state, RaceField& field, TSpriteEngine& root, TDXImageList& imageList,
                RandomGenerator& random, SeedSource& seeds);
