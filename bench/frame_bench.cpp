// Whole ticks on the real main window (SDL's dummy driver, software renderer), each against the frame floor
// F of the same run (the scaled ones also against the memory floor of their frame's size): a race tick with and
// without the game's recording, idle ticks with a moving and a still pointer, the empty field's tick, the event
// pump, and a frame scaled to 1920 x 1080 against the same frame unscaled.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "app/main_form.h"
#include "app/program.h"
#include "baseline.h"
#include "scene/field_sprites.h"
#include "scene/frame_hash.h"
#include "scene/frame_loop.h"
#include "toolkit/gfx/text.h"
#include "toolkit/ui/application.h"
#include "support/fake_clock.h"
#include "support/scripted_program.h"
#include "targets.h"

namespace brimto {

namespace {

constexpr int kLag = 16;

// The program's main window, shown, with its display up and the field built; the clock is a fake one,
// so the present's pacing advances it instead of sleeping and every frame runs at full speed.
struct Program {
  FakeClock clock;
  GameState state;
  std::filesystem::path dataHome =
      std::filesystem::temp_directory_path() / ("brimto-frame-bench-" + std::to_string(::getpid()));
  std::unique_ptr<TMainForm> main;
  const bool recording;

  explicit Program(bool record = false) : recording(record) {
    std::filesystem::create_directories(dataHome);
    clock.counter = 1;
    TApplication& app = Application();
    app.Initialize();
    app.Title = ApplicationTitle;
    ProgramSeams seams;
    seams.clock = &clock;
    seams.recordPath = dataHome / "qumofiles" / "rec.jpg";
    if (recording) seams.recordGameTo = dataHome / "bench.replay";
    main = std::make_unique<TMainForm>(state, seams);
    app.CreateForm(main.get());
    main->Show();          // initialises the display
    main->FormActivate();  // builds the field; no name dialog is attached
    // The frames are run by hand below, not from the idle passes.
    main->DXTimer.SetEnabled(false);
    main->DXDrawMouseMove({}, 300, 200);
  }
  ~Program() {
    main.reset();
    std::filesystem::remove_all(dataHome);
  }
  void Resize(int width, int height) {
    SDL_SetWindowSize(main->Window(), width, height);
    Application().ProcessMessages();
    Frame();  // the renderer takes its new output surface on the first frame after a resize
  }
  // The pointer moves by a pixel every frame, so each frame differs from the one on the screen and is
  // uploaded and presented in full (an unchanged frame is not sent again).
  void Frame() {
    main->DXDrawMouseMove({}, main->ScreenView().PointerX == 300 ? 301 : 300, 200);
    main->DXTimerTimer(kLag);
  }
  // A race late in a game, as the rules bring it about: racer 1 chosen, the panels slid out of view, and every
  // racer past its longest pace span, so a pace is drawn on each of its steps.
  void StartLateRace() {
    state.Racing = true;
    state.StartHold = false;
    state.ChosenRacer = 1;
    auto late = [this] {
      for (const Racer& r : main->Rules().Field().Racers)
        if (r.StepCount < 210) return false;
      return true;
    };
    while (main->ScreenView().PanelShift < PanelShiftMax || !late()) RaceFrame();
  }
  // One frame of the race; before any racer finishes, the racers go back to their marks in it, held there
  // as after a start.
  void RaceFrame() {
    const RaceField& field = main->Rules().Field();
    state.StartHold = field.RacerNo(1).X > 4000 || field.RacerNo(4).X > 4000;
    Frame();
    state.StartHold = false;
  }
  // The race stopped, the racers on their marks and the panels back.
  void EndRace() {
    state.Racing = false;
    state.StartHold = true;
    Frame();
    state.StartHold = false;
    while (main->ScreenView().PanelShift > 0) Frame();
  }
  std::string RendererName() const {
    SDL_RendererInfo info{};
    SDL_Renderer* renderer = SDL_GetRenderer(main->Window());
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "none";
  }
};

// One program at a time; asking for the other kind (recorded or not) ends the one there is.
Program& Shared(bool recording = false) {
  static std::unique_ptr<Program> program;
  if (!program || program->recording != recording) {
    program.reset();
    program = std::make_unique<Program>(recording);
  }
  return *program;
}

void CountRenders(benchmark::State& state, std::uint64_t before) {
  state.counters["renders_per_frame"] = benchmark::Counter(
      static_cast<double>(TextRenderer::Shared().GlyphRenders() - before), benchmark::Counter::kAvgIterations);
}

// A whole tick between races with the pointer moving: move, clear, field, slide, overlay, present.
// BM_UnchangedIdleTick: the same with nothing changed since the last tick, as between races with a still pointer.
void BM_IdleTickPointerMoving(benchmark::State& state) {
  Program& p = Shared();
  p.Resize(640, 480);
  const auto before = TextRenderer::Shared().GlyphRenders();
  TimeAgainstBaseline(state, [&p] { p.Frame(); });
  CountRenders(state, before);
  state.SetLabel(p.RendererName());
}
BENCHMARK(BM_IdleTickPointerMoving)->UseManualTime();

void BM_UnchangedIdleTick(benchmark::State& state) {
  Program& p = Shared();
  p.Resize(640, 480);
  TimeAgainstBaseline(state, [&p] { p.main->DXTimerTimer(kLag); });
  state.SetLabel(p.RendererName());
}
// The tick is so cheap that the benchmark library would run it (and the floor beside it) for a minute before
// its own time added up; a fixed count gives a steady figure in a second.
BENCHMARK(BM_UnchangedIdleTick)->Iterations(3000)->UseManualTime();

// The main window's frame steps with nothing moved, drawn or overlaid.
class EmptyFieldOps final : public FrameOps {
 public:
  explicit EmptyFieldOps(FrameOps& ops) : ops_(ops) {}
  bool CanDraw() override { return ops_.CanDraw(); }
  void Move(int) override {}
  void Dead() override { ops_.Dead(); }
  bool FrameUnchanged() override { return ops_.FrameUnchanged(); }
  void Clear() override { ops_.Clear(); }
  void Draw() override {}
  void Settle() override { ops_.Settle(); }
  bool MainFormVisible() override { return ops_.MainFormVisible(); }
  void Overlay() override {}
  void HidePointer() override { ops_.HidePointer(); }
  void Present() override { ops_.Present(); }
  void KeepFrame() override { ops_.KeepFrame(); }

 private:
  FrameOps& ops_;
};

// The tick's own cost with an empty field: can-draw test, clear, slide and present, nothing drawn.
void BM_EmptyFieldTick(benchmark::State& state) {
  Program& p = Shared();
  p.Resize(640, 480);
  EmptyFieldOps empty(p.main->Ops());
  ScreenState screen = p.main->ScreenView();
  // The black frame never changes: mark the screen stale so every tick uploads and presents it.
  TimeAgainstBaseline(state, [&p, &empty, &screen] {
    p.main->DXDraw.InvalidateOutput();
    RunFrameTick(p.main->Rules(), screen, empty, kLag);
  });
  state.SetLabel(p.RendererName());
}
BENCHMARK(BM_EmptyFieldTick)->UseManualTime();

// Sending one changed frame (widen, then present), through a texture and the renderer's copy (0) or
// straight into the window's surface (1). Under Xvfb (SDL_VIDEODRIVER=x11) this is what decides the path.
void BM_PresentChangedFrame(benchmark::State& state) {
  Program& p = Shared();
  p.Resize(640, 480);
  TDXDraw& draw = p.main->DXDraw;
  draw.PresentStraightToWindow = state.range(0) != 0;
  std::uint32_t pixel = 0;
  TimeAgainstBaseline(state, [&] {
    draw.BackSurface()->SetPixel(320, 240, ++pixel & 0xFFFF);
    draw.Flip();
  });
  draw.PresentStraightToWindow = true;
  state.SetLabel(std::string(state.range(0) ? "window surface, " : "texture + copy, ") + p.RendererName());
}
BENCHMARK(BM_PresentChangedFrame)->Arg(0)->Arg(1)->UseManualTime();

// One pass of the message loop. Arg: pointer moves queued before the pass (0: the queue is empty and
// the pass idles). The only idle handler is an empty one, so the pass costs the pump itself, not a tick.
void BM_EventPumpPass(benchmark::State& state) {
  Program& p = Shared();
  TApplication& app = Application();
  const int idle = app.AddIdleHandler([] {});
  const int queued = static_cast<int>(state.range(0));
  TimeAgainstBaseline(state, [&] {
    for (int i = 0; i < queued; ++i) ScriptedProgram::PushMove(*p.main, 100 + i, 200);
    app.HandleMessage();
  });
  app.RemoveIdleHandler(idle);
  state.counters["events_per_pass"] = queued;
}
BENCHMARK(BM_EventPumpPass)->Arg(0)->Arg(4)->UseManualTime();

// A whole tick of a running race: racers step (with a pace draw on every step, as late in a game), the
// view follows racer 1, field, standings overlay, present. Racers go back to their marks before any finishes.
// With Arg(1) the game is recorded as BRIMTO_RECORD would: the tick, four reseeds and the frame's hash.
void BM_RaceTick(benchmark::State& state) {
  Program& p = Shared(state.range(0) != 0);
  p.Resize(640, 480);
  p.StartLateRace();
  TSpriteEngine& root = p.main->DXSpriteEngine.Engine();
  double viewMoves = 0;
  const auto rendersBefore = TextRenderer::Shared().GlyphRenders();
  TimeAgainstBaseline(state, [&] {
    const double view = root.X;
    p.RaceFrame();
    viewMoves += view != root.X ? 1 : 0;
  });
  // The view follows racer 1: the share of ticks that scrolled it (1 when it moves on every tick).
  state.counters["view_moved"] = benchmark::Counter(viewMoves, benchmark::Counter::kAvgIterations);
  // Texts rendered anew per tick (the standings change only when the order does; the cache serves the rest).
  CountRenders(state, rendersBefore);
  p.EndRace();
  state.SetLabel(p.RendererName() + (p.recording ? ", recorded" : ""));
}
BENCHMARK(BM_RaceTick)->Arg(0)->Arg(1)->Arg(0)->UseManualTime();

// A race tick in each of the window sizes players use (targets.h lists them): the frame scaled as the
// display scales it (whole factors, sharp bilinear), against the frame floor F and the memory floor of the
// fitted frame's size, both of the same run.
void BM_RaceTickAtScale(benchmark::State& state) {
  const ScaleMode& mode = kScaleModes[static_cast<std::size_t>(state.range(0))];
  Program& p = Shared();
  p.Resize(mode.width, mode.height);
  p.StartLateRace();
  const FrameFit fit = p.main->DXDraw.CurrentFit();
  TimeAgainstFloors(state, fit.W, fit.H, [&] { p.RaceFrame(); });
  p.EndRace();
  state.SetLabel(std::string(mode.name) + ": " + std::to_string(mode.width) + "x" + std::to_string(mode.height) +
                 ", frame " + std::to_string(fit.W) + "x" + std::to_string(fit.H) + ", " + p.RendererName());
  p.Resize(640, 480);
}
BENCHMARK(BM_RaceTickAtScale)->DenseRange(0, static_cast<int>(std::size(kScaleModes)) - 1)->UseManualTime();

// What the recording adds to each tick besides a few short lines: the hash of the 640 x 480 frame.
void BM_FrameHash(benchmark::State& state) {
  Program& p = Shared();
  Surface& back = *p.main->DXDraw.BackSurface();
  TimeAgainstBaseline(state, [&] { benchmark::DoNotOptimize(FrameHash(back)); });
}
BENCHMARK(BM_FrameHash)->UseManualTime();

// The idle frame in a 1920 x 1080 window (the frame scaled to 1440 x 1080, letterboxed) against the same
// frame in the 640 x 480 window, in alternating batches of one run.
void BM_IdleFrameScaledTo1920x1080(benchmark::State& state) {
  using Steady = std::chrono::steady_clock;
  constexpr int kBatch = 8;
  Program& p = Shared();
  double scaledSeconds = 0, unscaledSeconds = 0;
  auto batch = [&p](int width, int height) {
    p.Resize(width, height);
    const auto t0 = Steady::now();
    for (int i = 0; i < kBatch; ++i) p.Frame();
    return std::chrono::duration<double>(Steady::now() - t0).count() / kBatch;
  };
  for (auto _ : state) {
    const double scaled = batch(1920, 1080);
    unscaledSeconds += batch(640, 480);
    scaledSeconds += scaled;
    state.SetIterationTime(scaled);
  }
  state.counters["ratio_to_unscaled"] = unscaledSeconds > 0 ? scaledSeconds / unscaledSeconds : 0;
  const FrameFit fit = [&p] {
    p.Resize(1920, 1080);
    const FrameFit f = p.main->DXDraw.CurrentFit();
    p.Resize(640, 480);
    return f;
  }();
  state.SetLabel(p.RendererName() + ", frame at " + std::to_string(fit.X) + "," + std::to_string(fit.Y) + " " +
                 std::to_string(fit.W) + "x" + std::to_string(fit.H));
}
BENCHMARK(BM_IdleFrameScaledTo1920x1080)->UseManualTime();

}  // namespace

}  // namespace brimto

using namespace brimto;

int main(int argc, char** argv) {
  std::vector<BenchTarget> targets{{"BM_RaceTick", "ratio_to_F", 2.0, "race tick (Racing, moving view)"},
                                   {"BM_UnchangedIdleTick", "ratio_to_F", 0.05, "unchanged idle tick"}};
  for (std::size_t i = 0; i < std::size(kScaleModes); ++i)
    targets.push_back({"BM_RaceTickAtScale/" + std::to_string(i), kScaleModes[i].counter, kScaleModes[i].limit,
                       std::string("race tick, ") + kScaleModes[i].name});
  return RunBenchmarksWithTargets(argc, argv, std::move(targets));
}
