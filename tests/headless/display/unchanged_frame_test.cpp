// The main window's ticks on the dummy driver: a frame drawn from what the screen's frame was drawn from
// is not drawn or sent again, and any change, or a screen that lost its frame, draws it anew.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/main_form.h"
#include "app/program.h"
#include "platform/application.h"
#include "support/fake_clock.h"

namespace {

class MainWindowTicks : public ::testing::Test {
 protected:
  FakeClock clock;
  GameState state;
  std::filesystem::path home = std::filesystem::temp_directory_path() / ("brimto-unchanged-" + std::to_string(::getpid()));
  std::unique_ptr<TMainForm> main;

  void SetUp() override {
    std::filesystem::create_directories(home);
    clock.counter = 1;
    Application().Initialize();
    ProgramSeams seams;
    seams.clock = &clock;
    seams.recordPath = home / "qumofiles" / "rec.jpg";
    main = std::make_unique<TMainForm>(state, seams);
    main->Show();
    main->FormActivate();
    main->DXTimer.SetEnabled(false);  // ticks run by hand
    state.PointerX = 300;
    state.PointerY = 200;
    // The first overlay ranks the standings, which changes what the second frame is drawn from.
    Tick();
    Tick();
  }
  void TearDown() override {
    main.reset();
    std::filesystem::remove_all(home);
  }
  void Tick() { main->DXTimerTimer(16); }
  Surface& Back() { return *main->DXDraw.BackSurface(); }
  std::vector<std::uint8_t> Pixels() {
    const auto* p = static_cast<const std::uint8_t*>(Back().Pixels());
    return {p, p + static_cast<std::size_t>(Back().Pitch()) * Back().Height()};
  }
  // A mark on the back surface that only a redraw removes.
  static constexpr int kX = 5, kY = 470;
  void Mark() { Back().SetPixel(kX, kY, 0x1234); }
  bool Marked() { return Back().GetPixel(kX, kY) == 0x1234u; }
};

TEST_F(MainWindowTicks, AnUnchangedFrameIsNeitherDrawnNorSent) {
  const std::vector<std::uint8_t> drawn = Pixels();
  const std::uint64_t presents = main->DXDraw.PresentCount();
  Mark();
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_TRUE(Marked()) << "an unchanged tick cleared and drew the frame";
  EXPECT_EQ(main->DXDraw.PresentCount(), presents);
  // What it would have drawn is what the screen shows: a redraw gives the same pixels.
  main->DXDraw.InvalidateOutput();
  Tick();
  EXPECT_FALSE(Marked()) << "a screen that lost its frame gets it drawn anew";
  EXPECT_EQ(Pixels(), drawn);
  EXPECT_EQ(main->DXDraw.PresentCount(), presents + 1);
}

TEST_F(MainWindowTicks, AnyChangeDrawsTheFrameAgain) {
  struct Case {
    const char* what;
    std::function<void(TMainForm&, GameState&)> change;
  } cases[] = {
      {"pointer", [](TMainForm&, GameState& s) { s.PointerX += 1; }},
      {"hover", [](TMainForm&, GameState& s) { s.HoverCode = 2; }},
      {"view", [](TMainForm& m, GameState&) { m.DXSpriteEngine.Engine().X -= 1; }},
      {"racer", [](TMainForm& m, GameState&) { m.Field.RacerNo(2).X += 1; }},
  };
  for (const Case& c : cases) {
    Tick();
    Mark();
    c.change(*main, state);
    const std::uint64_t presents = main->DXDraw.PresentCount();
    Tick();
    EXPECT_FALSE(Marked()) << c.what;
    EXPECT_EQ(main->DXDraw.PresentCount(), presents + 1) << c.what;
  }
}

}  // namespace
