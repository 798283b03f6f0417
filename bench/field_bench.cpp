// The race field's move and draw passes, with the draw pass reported against the frame floor F of the same run.
#include <benchmark/benchmark.h>

#include "baseline.h"
#include "scene/field_sprites.h"
#include "scene/image_catalogue.h"
#include "game/game_state.h"
#include "toolkit/gfx/dxdraw.h"
#include "toolkit/gfx/dximagelist.h"
#include "toolkit/gfx/sprites.h"
#include "platform/system/clock.h"
#include "support/game_world.h"

namespace brimto {

namespace {

using World = GameWorld;

World& Shared() {
  static World world;
  return world;
}

// The frame floor F on its own: clear, copy and widen one frame.
void BM_FrameFloor(benchmark::State& state) {
  Baseline baseline;
  for (auto _ : state) baseline.Run();
}
BENCHMARK(BM_FrameFloor);

void BM_FieldMovePass(benchmark::State& state) {
  World& world = Shared();
  for (auto _ : state) {
    world.engine.Move(16);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FieldMovePass);

// The draw pass at a view offset; each iteration also times the baseline, so the ratio comes from one run.
void BM_FieldDrawPass(benchmark::State& state) {
  World& world = Shared();
  world.engine.Engine().X = static_cast<double>(state.range(0));
  TimeAgainstBaseline(state, [&world] { world.engine.Draw(); });
  state.counters["sprites_drawn"] = world.engine.Engine().DrawCount();
  world.engine.Engine().X = 0;
}
BENCHMARK(BM_FieldDrawPass)->Arg(0)->Arg(-4800)->UseManualTime();

}  // namespace

// One racer's step in a running race, late in a game: a reseed and a pace draw on every step; then the
// racer's sprite shows it.
void BM_RacerStep(benchmark::State& state) {
  World& world = Shared();
  TSprite& racer = *world.Root().Items(1);
  Racer& rules = world.field.RacerNo(1);
  rules.StepCount = 1000;
  world.state.Racing = true;
  world.state.ChosenRacer = 1;
  for (auto _ : state) {
    RacerStep(world.state, world.field, rules, 16, world.random, world.seeds);
    racer.Move(16);
    if (rules.X > 4000) rules.X = 0;
    benchmark::ClobberMemory();
  }
  world.state.Racing = false;
  rules.X = 0;
  racer.Move(16);
  world.Root().X = 0;
}
BENCHMARK(BM_RacerStep);

}  // namespace brimto

BENCHMARK_MAIN();
