// The soak: whole races played headless back to back (1,000 by default, BRIMTO_SOAK_RACES for more), every
// tick moved, drawn and overlaid as in the game, each finish settled and a new best written to a real
// record file. Reports the time per race and the resident memory at the start and the end of the run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "scene/frame_loop.h"
#include "game/settlement.h"
#include "input/pointer_controls.h"
#include "storage/record_file.h"
#include "support/game_world.h"

namespace brimto {

namespace {

long ResidentKiB() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

struct Soak final : FrameOps, SettlementActions, ShellCommands {
  Soak() {
    char pattern[] = "/tmp/brimto-soak-XXXXXX";
    folder = mkdtemp(pattern);
    record = folder / "rec.jpg";
    world.state.Money = 1000;
    world.game.SetPlayerName("Soak");
  }
  ~Soak() override { std::filesystem::remove_all(folder); }

  // One race from the press on START to its settlement; returns its ticks.
  int Race(int number) {
    GameState& s = world.state;
    s.ChosenRacer = 1 + number % 4;
    PressPanels(world.game, *this, ClientSize{640, 480}, 320, 455);
    int ticks = 0;
    do {
      Tick();
      ++ticks;
    } while (s.Racing || s.FinishPending);
    // The panels slide back before the next press, as between the player's races.
    while (world.screen.PanelShift > 0) {
      Tick();
      ++ticks;
    }
    return ticks;
  }

  // One tick of kLag milliseconds; the reseeds read a performance counter that moves on as a real one would.
  void Tick() {
    world.seeds.counter += kCounterPerTick;
    world.seeds.ms += kLag;
    RunFrameTick(world.game, world.screen, *this, kLag);
  }
  static constexpr int kLag = 16;
  static constexpr std::uint64_t kCounterPerTick = 16'000'037;

  // The tick's steps on the window-less world.
  bool CanDraw() override { return true; }
  void Move(int lag) override { world.Move(lag); }
  void Dead() override { world.engine.Dead(); }
  void Clear() override { world.Back().Fill(0); }
  void Draw() override { world.engine.Draw(); }
  void Settle() override { world.game.SettleRace(*this); }
  bool MainFormVisible() override { return true; }
  void Overlay() override { world.DrawOverlay(); }
  void HidePointer() override {}
  void Present() override {}

  // The settlement's actions: no boxes; a lost game starts the next one, as a player would.
  void ShowMessage(const AnsiString&) override {}
  void CloseMainWindow() override { world.state.Money = 1000; }
  void WriteRecord(const AnsiString& name, std::int32_t money) override { RecordFile(record).Write(name, money); }
  void ShowAbout() override {}
  void SwitchDisplayMode() override {}

  GameWorld world;
  std::filesystem::path folder, record;
};

void BM_SoakRaces(benchmark::State& state) {
  Soak soak;
  soak.Race(0);  // the first race fills the caches
  const long start = ResidentKiB();
  long ticks = 0;
  int number = 1;
  for (auto _ : state) ticks += soak.Race(number++);
  const long end = ResidentKiB();
  state.counters["rss_start_kib"] = static_cast<double>(start);
  state.counters["rss_end_kib"] = static_cast<double>(end);
  state.counters["rss_growth_kib"] = static_cast<double>(end - start);
  state.counters["ticks_per_race"] = static_cast<double>(ticks) / static_cast<double>(state.iterations());
}

const int kRaces = [] {
  const char* value = std::getenv("BRIMTO_SOAK_RACES");
  return value && *value ? std::atoi(value) : 1000;
}();
BENCHMARK(BM_SoakRaces)->Iterations(kRaces)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brimto

BENCHMARK_MAIN();
