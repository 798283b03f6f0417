// The main window's ticks on the dummy driver: a frame drawn from what the screen's frame was drawn from
// is not drawn or sent again, and any change, or a screen that lost its frame, draws it anew.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/main_form.h"
#include "app/program.h"
#include "game/tables.h"
#include "toolkit/gfx/frame_log.h"
#include "toolkit/ui/application.h"
#include "support/fake_clock.h"
#include "support/game_watch.h"

namespace brimto {

namespace {

class MainWindowTicks : public ::testing::Test {
 protected:
  FakeClock clock;
  GameState state;
  std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("brimto-unchanged-" + std::to_string(::getpid()));
  std::unique_ptr<TMainForm> main;

  void SetUp() override {
    std::filesystem::create_directories(home);
    clock.counter = 1;
    Application().Initialize();
    ProgramSeams seams;
    seams.clock = &clock;
    seams.recordPath = home / "qumofiles" / "rec.jpg";
    watch.onFrameDrawn = [this] { ++drawn; };
    seams.watch = &watch;
    main = std::make_unique<TMainForm>(state, seams);
    main->Show();
    main->FormActivate();
    // Ticks run by hand: no idle pass runs here, so the frame timer never fires by itself.
    main->DXDrawMouseMove({}, 300, 200);
    // The first overlay ranks the standings, which changes what the second frame is drawn from.
    Tick();
    Tick();
  }
  void TearDown() override {
    main.reset();
    std::filesystem::remove_all(home);
  }
  void Tick() { main->DXTimerTimer(16); }
  const Surface& Back() const { return *main->DXDraw.BackSurface(); }
  std::vector<std::uint8_t> Pixels() {
    const auto* p = static_cast<const std::uint8_t*>(Back().Pixels());
    return {p, p + static_cast<std::size_t>(Back().Pitch()) * Back().Height()};
  }
  // The window uncovered, as the window system tells it: the screen lost its frame.
  void Expose() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = main->WindowId();
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&e);
    Application().ProcessMessages();
  }
  GameWatch watch;
  int drawn = 0;  // frames the ticks cleared and drew anew
};

TEST_F(MainWindowTicks, AnUnchangedFrameIsNeitherDrawnNorSent) {
  const std::vector<std::uint8_t> shown = Pixels();
  const std::uint64_t presents = main->DXDraw.PresentCount();
  const int drawnBefore = drawn;
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(drawn, drawnBefore) << "an unchanged tick cleared and drew the frame";
  EXPECT_EQ(main->DXDraw.PresentCount(), presents);
  // What it would have drawn is what the screen shows: a redraw gives the same pixels.
  Expose();
  Tick();
  EXPECT_EQ(drawn, drawnBefore + 1) << "a screen that lost its frame gets it drawn anew";
  EXPECT_EQ(Pixels(), shown);
  EXPECT_EQ(main->DXDraw.PresentCount(), presents + 1);
}

TEST_F(MainWindowTicks, AnyChangeDrawsTheFrameAgain) {
  struct Case {
    const char* what;
    std::function<void(TMainForm&, GameState&)> change;
  } cases[] = {
      {"pointer", [](TMainForm& m, GameState&) { m.DXDrawMouseMove({}, m.ScreenView().PointerX + 1, 200); }},
      {"hover", [](TMainForm& m, GameState&) { m.DXDrawMouseMove({}, m.Client().Width - 100, PanelRowTop(2) + 25); }},
      // The race under way: the tick's move steps the racers and the panels start to slide out.
      {"racing", [](TMainForm&, GameState& s) { s.Racing = true; }},
  };
  for (const Case& c : cases) {
    Tick();
    c.change(*main, state);
    const std::uint64_t presents = main->DXDraw.PresentCount();
    const int drawnBefore = drawn;
    Tick();
    EXPECT_EQ(drawn, drawnBefore + 1) << c.what;
    EXPECT_EQ(main->DXDraw.PresentCount(), presents + 1) << c.what;
  }
}

// With BRIMTO_FRAME_LOG set, every frame shown is logged at its pacing-clock time with how it was shown.
class FrameStatistics : public MainWindowTicks {
 protected:
  std::filesystem::path log = std::filesystem::temp_directory_path() / ("brimto-frames-" + std::to_string(::getpid()));
  void SetUp() override {
#ifdef _WIN32
    _putenv_s("BRIMTO_FRAME_LOG", log.string().c_str());
    MainWindowTicks::SetUp();
    _putenv_s("BRIMTO_FRAME_LOG", "");
#else
    ::setenv("BRIMTO_FRAME_LOG", log.c_str(), 1);
    MainWindowTicks::SetUp();
    ::unsetenv("BRIMTO_FRAME_LOG");
#endif
  }
  void TearDown() override {
    MainWindowTicks::TearDown();
    std::filesystem::remove(log);
  }
  std::vector<FrameLogRecord> Records() { return ReadFrameLog(log.string()); }
};

TEST_F(FrameStatistics, EveryFrameShownIsLoggedWithHowItReachedTheScreen) {
  const std::size_t before = Records().size();
  ASSERT_GE(before, 2u) << "the set-up's two ticks were not logged";
  main->DXDrawMouseMove({}, main->ScreenView().PointerX + 1, 200);
  Tick();  // drawn anew and sent
  Tick();  // nothing changed: not drawn
  // Drawn anew with the same pixels (the start hold's count is in what a frame is drawn from, yet no frame
  // shows it): not sent.
  state.HoldTicks += 1;
  Tick();
  const std::vector<FrameLogRecord> r = Records();
  ASSERT_EQ(r.size(), before + 3);
  EXPECT_EQ(r[before].shown, static_cast<std::uint32_t>(FrameShown::Presented));
  EXPECT_EQ(r[before + 1].shown, static_cast<std::uint32_t>(FrameShown::SameSources));
  EXPECT_EQ(r[before + 2].shown, static_cast<std::uint32_t>(FrameShown::SamePixels));
  // The times are the pacing clock's, one refresh period apart as the pacer sleeps between them.
  for (std::size_t i = before; i + 1 < r.size(); ++i) {
    EXPECT_GT(r[i + 1].nanoseconds, r[i].nanoseconds);
    EXPECT_NEAR(static_cast<double>(r[i + 1].nanoseconds - r[i].nanoseconds), 16666666.0, 1.0) << i;
  }
}

TEST(FrameLog, AFileThatCannotBeWrittenLeavesTheLogClosed) {
  FrameLog log;
  EXPECT_FALSE(log.Open("/nonexistent-folder/frames.bin"));
  EXPECT_FALSE(log.IsOpen());
  log.Add(1, FrameShown::Presented);  // nothing to write to: no crash, nothing else happens
  EXPECT_FALSE(log.IsOpen());
}

}  // namespace

}  // namespace brimto
