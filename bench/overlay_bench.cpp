// The overlay of one frame on the real catalogue and canvas with a warm text cache, against the raw baseline.
#include <benchmark/benchmark.h>

#include "baseline.h"
#include "scene/field_sprites.h"
#include "scene/image_catalogue.h"
#include "scene/overlay.h"
#include "game/game_state.h"
#include "toolkit/gfx/dxdraw.h"
#include "toolkit/gfx/dximagelist.h"
#include "toolkit/gfx/sprites.h"
#include "toolkit/gfx/text.h"
#include "platform/system/clock.h"
#include "support/game_world.h"

namespace brimto {

namespace {

// The field and overlay as a first run shows them.
struct World : GameWorld {
  World() {
    state.Money = 1000;
    state.RecordName = "Player";
    state.RecordMoney = 1000;
    screen.PointerX = 300;
    screen.PointerY = 200;
  }
  // The tick's ranking and the overlay, as a drawn frame has them.
  void Overlay() {
    game.RankStandings();
    DrawOverlay();
  }
};

World& Shared() {
  static World world;
  return world;
}

// Arg: PanelShift. At 0 every betting panel and text is on the surface; at 200 only the standings list
// is (the rest is clipped away), during a race with a ranking that changes nothing from frame to frame.
void BM_OverlayWarmTextCache(benchmark::State& state) {
  World& w = Shared();
  w.screen.PanelShift = static_cast<int>(state.range(0));
  w.state.Racing = state.range(0) == 200;
  TextRenderer& text = w.draw.Canvas().Renderer();
  w.Overlay();  // warms the cache: this frame's texts are rendered once here
  const auto rendersBefore = text.GlyphRenders();
  TimeAgainstBaseline(state, [&w] { w.Overlay(); });
  // Texts rendered per steady frame: 0 when the cache holds every text of the frame.
  state.counters["renders_per_frame"] =
      benchmark::Counter(static_cast<double>(text.GlyphRenders() - rendersBefore), benchmark::Counter::kAvgIterations);
  w.screen.PanelShift = 0;
  w.state.Racing = false;
}
BENCHMARK(BM_OverlayWarmTextCache)->Arg(0)->Arg(200)->UseManualTime();

// The field's draw pass and the overlay on it: the back surface's part of a frame, without the present.
void BM_FieldAndOverlay(benchmark::State& state) {
  World& w = Shared();
  TextRenderer& text = w.draw.Canvas().Renderer();
  w.Overlay();
  const auto rendersBefore = text.GlyphRenders();
  TimeAgainstBaseline(state, [&w] {
    w.draw.BackSurface()->Fill(0);
    w.engine.Draw();
    w.Overlay();
  });
  state.counters["renders_per_frame"] =
      benchmark::Counter(static_cast<double>(text.GlyphRenders() - rendersBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FieldAndOverlay)->UseManualTime();

}  // namespace

}  // namespace brimto

BENCHMARK_MAIN();
