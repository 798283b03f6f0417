// Building the race field's sprites, and the racer sprite's step.
#include "display/field_sprites.h"

#include <string>

// Builds the sprites that show the race field and carries each racer's step from the rules to its
// picture. BuildField lets SetUpField fill the field first, then copies positions from it into new
// sprites under the root. From then on TMonoSprite::DoMove runs RacerStep, which changes the
// shared Racer, and copies the outcome to the sprite and the engine's X.
void TMonoSprite::DoMove(int moveCount) {
  // 1. The image sprite's base step.
  TImageSprite::DoMove(moveCount);
  const RacerStepResult shown = RacerStep(State, Field, Rules, moveCount, Random, Seeds);
  X = Rules.X;
  // Looked up on every such step; the box stays as it is.
  if (shown.SetImage) Image = &ImageList.Items.Find(std::to_string(shown.Image));
  if (shown.MoveView && Engine()) Engine()->X = shown.ViewX;
}

TBackgroundSprite& CreateRoad(TSpriteEngine& root, TDXImageList& imageList) {
  auto* road = new TBackgroundSprite(&root);  // owned by the root
  road->SetMapSize(1, 1);
  road->Image = &imageList.Items.Find("asphalt");
  road->SetZ(-20);
  road->Tile = true;
  return *road;
}

bool BuildField(GameState& state, RaceField& field, TSpriteEngine& root, TDXImageList& imageList,
                RandomGenerator& random, SeedSource& seeds) {
  if (state.FieldBuilt) return false;

  // Must come before the loops, which read the racers' and markers' positions. The width of racer
  // 1's first image, number 11, stands for all four here.
  SetUpField(field, imageList.Items.Find(std::to_string(RacerImage(1, 1))).Width());
  for (int n = 1; n <= RacerCount; ++n) {
    Racer& rules = field.RacerNo(n);
    auto* racer = new TMonoSprite(&root, state, field, rules, imageList, random, seeds);
    racer->Image = &imageList.Items.Find(std::to_string(RacerImage(n, 1)));
    racer->X = rules.X;
    racer->Y = rules.Y;
    racer->SetZ(2);
    racer->Width = racer->Image->Width();
    racer->Height = racer->Image->Height();
    // Each racer's own first image replaces the common width given to SetUpField.
    rules.Width = racer->Width;
  }

  for (const FinishMarker& m : field.Markers) {
    auto* marker = new TFinishSprite(&root);
    marker->Image = &imageList.Items.Find("fin");
    marker->X = m.X;
    marker->Y = m.Y;
    marker->SetZ(2);
    marker->Width = marker->Image->Width();
    marker->Height = marker->Image->Height();
    marker->Tile = false;
  }

  for (int i = 1; i <= 3; ++i) {
    auto* layer = new TFonSprite(&root);
    layer->Image = &imageList.Items.Find("background");
    layer->Width = layer->Image->Width();
    layer->Height = layer->Image->Height();
    // Layers stand edge to edge from one image width on: with a 640-pixel image, at 640, 1280 and
    // 1920.
    layer->X = i * layer->Image->Width();
    layer->Y = 0;
    layer->SetZ(-2);
    layer->Tile = true;
  }

  // Set last, so a lookup that throws leaves the field marked as not built.
  state.FieldBuilt = true;
  return true;
}
