// Building the race field: the road at creation, racers, finish markers and skyline at first activation.
#pragma once

#include "game/game_state.h"
#include "game/random.h"
#include "platform/dximagelist.h"
#include "platform/sprites.h"

// The last step of FormCreate: the road, a 1 x 1 map of "asphalt" tiled over the surface at depth -20.
TBackgroundSprite& CreateRoad(TSpriteEngine& root, TDXImageList& imageList);

// FormActivate's building steps: racers 1..4, finish markers 1..4, skyline layers 1..3, then FieldBuilt.
// Returns false and builds nothing when the field is already built; the caller opens the name dialog
// only after a build. A missing image raises the catalogue's lookup error.
class Clock;
bool BuildField(GameState& state, TSpriteEngine& root, TDXImageList& imageList, RandomGenerator& random,
                Clock& seedClock);
