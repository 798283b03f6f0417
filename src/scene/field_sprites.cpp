// Building the race field's sprites, and showing the racers as the rules moved them.
#include "scene/field_sprites.h"

#include <string>

namespace brimto {

// The base step runs first and ShowRacer last, so the X that stays on the sprite is the one from
// the rules, whatever the base step left there.
void TMonoSprite::DoMove(int moveCount) {
  TImageSprite::DoMove(moveCount);
  ShowRacer();
}

void TMonoSprite::ShowRacer() {
  X = Rules.X;
  // The image is looked up by its number as a name, and only when that number differs from the
  // last one shown. shownImage_ starts at 0, so the first call with a nonzero number sets Image.
  if (Rules.Image != shownImage_) {
    Image = &ImageList.Items.Find(std::to_string(Rules.Image));
    shownImage_ = Rules.Image;
  }
}

TBackgroundSprite& CreateRoad(TSpriteEngine& root, TDXImageList& imageList) {
  auto* road = new TBackgroundSprite(&root);  // owned by the root
  road->SetMapSize(1, 1);
  road->Image = &imageList.Items.Find("asphalt");
  road->SetZ(-20);
  road->Tile = true;
  return *road;
}

bool BuildField(Game& game, TSpriteEngine& root, TDXImageList& imageList) {
  if (game.State().FieldBuilt) return false;
  // Only the first of these images is read later, for its width. Looking up the rest has an effect
  // only when a name is missing: it fails here, before game.BuildField changes the game.
  TPictureCollectionItem* racerImages[RacerCount];
  for (int n = 1; n <= RacerCount; ++n) racerImages[n - 1] = &imageList.Items.Find(std::to_string(RacerImage(n, 1)));
  TPictureCollectionItem& fin = imageList.Items.Find("fin");
  TPictureCollectionItem& skyline = imageList.Items.Find("background");

  game.BuildField(racerImages[0]->Width());
  const RaceField& field = game.Field();
  for (int n = 1; n <= RacerCount; ++n) {
    // The sprite keeps a reference to this racer, not a copy, so the racer must stay in place for
    // as long as the sprite lives.
    const Racer& rules = field.RacerNo(n);
    auto* racer = new TMonoSprite(&root, rules, imageList);
    // This sets Image, which the width and height below are read from.
    racer->ShowRacer();
    // Y is copied once here; ShowRacer refreshes only X and the image.
    racer->Y = rules.Y;
    racer->SetZ(2);
    racer->Width = racer->Image->Width();
    racer->Height = racer->Image->Height();
  }

  for (const FinishMarker& m : field.Markers) {
    auto* marker = new TFinishSprite(&root);
    marker->Image = &fin;
    marker->X = m.X;
    marker->Y = m.Y;
    marker->SetZ(2);
    marker->Width = marker->Image->Width();
    marker->Height = marker->Image->Height();
    marker->Tile = false;
  }

  for (int i = 1; i <= 3; ++i) {
    auto* layer = new TFonSprite(&root);
    layer->Image = &skyline;
    layer->Width = layer->Image->Width();
    layer->Height = layer->Image->Height();
    // The layers stand edge to edge: for a picture W wide they start at W, 2W and 3W.
    layer->X = i * layer->Image->Width();
    layer->Y = 0;
    layer->SetZ(-2);
    layer->Tile = true;
  }
  return true;
}

void MoveField(Game& game, TDXSpriteEngine& engine, int lagCount) {
  const bool viewMoved = game.StepRacers(lagCount);
  engine.Move(lagCount);
  if (viewMoved) engine.Engine().X = game.Field().ViewX;
}

}  // namespace brimto
