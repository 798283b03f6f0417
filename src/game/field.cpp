// Building the race field.
#include "game/field.h"

#include <string>

#include "game/sprites.h"
#include "game/tables.h"

// Fills the sprite engine with the race scene: one function lays the road, the other adds racers,
// finish markers and skyline under the same root. The second builds only while the shared
// FieldBuilt flag is clear, then sets it. Depths part the layers: road -20, skyline -2, racers and
// markers 2.
TBackgroundSprite& CreateRoad(TSpriteEngine& root, TDXImageList& imageList) {
  auto* road = new TBackgroundSprite(&root);  // owned by the root
  road->SetMapSize(1, 1);
  road->Image = &imageList.Items.Find("asphalt");
  road->SetZ(-20);
  road->Tile = true;
  return *road;
}

bool BuildField(GameState& state, TSpriteEngine& root, TDXImageList& imageList, RandomGenerator& random,
                Clock& seedClock) {
  if (state.FieldBuilt) return false;

  for (int n = 1; n <= RacerCount; ++n) {
    auto* racer = new TMonoSprite(&root, state, imageList, random, seedClock);
    racer->StepCount = 0;
    racer->PaceSpan = 0;
    racer->Pace = 0;
    racer->Frame = 1;
    racer->FrameAccum = 0;
    racer->Number = n;
    // The number followed by frame digit 1, so racer 3 starts on "31"; set before Width and
    // Height, which are read from it.
    racer->Image = &imageList.Items.Find(std::to_string(n) + "1");
    racer->X = RacerStartX(n);
    racer->Y = RacerLaneY(n);
    racer->SetZ(2);
    racer->Width = racer->Image->Width();
    racer->Height = racer->Image->Height();
  }

  for (int n = 1; n <= RacerCount; ++n) {
    auto* marker = new TFinishSprite(&root);
    marker->Image = &imageList.Items.Find("fin");
    marker->X = FinishMarkerX(n);
    marker->Y = FinishMarkerY(n);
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
    // The layers stand side by side, starting one width in: a 640-wide picture gives 640, 1280 and
    // 1920.
    layer->X = i * layer->Image->Width();
    layer->Y = 0;
    layer->SetZ(-2);
    layer->Tile = true;
  }

  state.FieldBuilt = true;
  return true;
}
