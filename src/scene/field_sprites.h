// The race field's sprites: the road, and the racers, finish markers and skyline that show the core's field.
#pragma once

#include "game/game.h"
#include "game/race_field.h"
#include "toolkit/gfx/dximagelist.h"
#include "toolkit/gfx/sprites.h"

namespace brimto {

// A racer's picture: its step is the image sprite's base step, then it shows its racer as the rules left
// it: the X and the image (looked up when the rules changed it).
class TMonoSprite : public TImageSprite {
 public:
  TMonoSprite(TSprite* parent, const Racer& racer, TDXImageList& imageList)
      : TImageSprite(parent), Rules(racer), ImageList(imageList) {}

  const Racer& Rules;  // the racer this sprite shows

  // The racer's X and image as the rules left them.
  void ShowRacer();

 protected:
  void DoMove(int moveCount) override;

 private:
  TDXImageList& ImageList;
  int shownImage_ = 0;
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

// FormActivate's building steps: the field's rules, then racers 1..4, finish markers 1..4, skyline layers
// 1..3. Returns false and builds nothing when the field is already built; the caller opens the name dialog
// only after a build. A missing image raises the catalogue's lookup error before anything is built.
bool BuildField(Game& game, TSpriteEngine& root, TDXImageList& imageList);

// The move step of a tick: the racers' step of the rules, then the sprites' move pass, in which each racer
// sprite takes its racer's X and image; the view (the root's X) follows when the rules moved it.
void MoveField(Game& game, TDXSpriteEngine& engine, int lagCount);

}  // namespace brimto
