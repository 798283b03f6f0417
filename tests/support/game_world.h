// The main window's components without a window: the display is a back surface only, and the catalogue,
// the sprite engine and the whole race field are built on it, as start-up and the first activation do.
#pragma once

#include "scene/field_sprites.h"
#include "scene/image_catalogue.h"
#include "scene/overlay.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/race_field.h"
#include "game/random.h"
#include "game/screen_state.h"
#include "toolkit/gfx/dxdraw.h"
#include "toolkit/gfx/dximagelist.h"
#include "toolkit/gfx/sprites.h"
#include "support/fixed_seeds.h"

namespace brimto {

struct GameWorld {
  enum Road { WithRoad, WithoutRoad };

  // `language` ("en") takes the pictures painted for it where there are some.
  explicit GameWorld(Road withRoad = WithRoad, std::string_view language = {}) {
    LoadImageCatalogue(images, language);
    AdoptColorTable(images, draw);
    if (withRoad == WithRoad) road = &CreateRoad(Root(), images);
    BuildField(game, Root(), images);
    draw.Initialize();
  }

  TSpriteEngine& Root() { return engine.Engine(); }
  // A tick's move step: the racers' step of the rules, then the sprites' move pass.
  void Move(int lagCount) { MoveField(game, engine, lagCount); }
  Surface& Back() { return *draw.BackSurface(); }
  void DrawOverlay() {
    SurfaceOverlaySink sink(images, Back(), draw.Canvas());
    brimto::DrawOverlay(state, screen, ClientSize{640, 480}, sink);
  }
  // The back surface's part of a tick: clear, field, and when asked the ranking and the overlay.
  void DrawFrame(bool withOverlay = false) {
    Back().Fill(0);
    engine.Draw();
    if (!withOverlay) return;
    game.RankStandings();
    DrawOverlay();
  }

  FixedSeeds seeds;
  TDXDraw draw;
  TDXImageList images{draw};
  TDXSpriteEngine engine{draw};
  GameState state;
  ScreenState screen;
  RaceField field;
  RandomGenerator random;
  Game game{state, field, random, seeds};
  TBackgroundSprite* road = nullptr;
};

}  // namespace brimto
