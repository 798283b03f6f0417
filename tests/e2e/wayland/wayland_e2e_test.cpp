// The real program on native Wayland: weston inside the test's Xvfb, the game on SDL's Wayland driver with no
// X display, driven by X input that weston passes on: the dialogs and boxes drawn inside the game's own surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "support/game_screen.h"
#include "support/wayland_session.h"
#include "support/x_session.h"

namespace brimto {

namespace {

using namespace std::chrono_literals;
namespace layout = e2e::layout;

// The name dialog's and the main window's client sizes at window scale 1.
constexpr int kDialogWidth = 161, kDialogHeight = 70;
constexpr int kMainWidth = 640, kMainHeight = 480;

constexpr e2e::PanelLook P = e2e::PanelLook::Plain, H = e2e::PanelLook::Highlighted;

bool Holds(const e2e::Geometry& outer, const e2e::Geometry& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// The game's own arrow stands at the main window's top-left (the pointer never comes to the game here) while
// no box is in front of it, and is not drawn while one is: what changed, leaving out its place.
e2e::Geometry ChangedBesideTheArrow(const e2e::Image& a, e2e::Image b, const e2e::Geometry& main) {
  constexpr int kArrowWidth = 20, kArrowHeight = 31;
  for (int y = main.y; y < std::min(main.y + kArrowHeight, b.height); ++y)
    for (int x = main.x; x < std::min(main.x + kArrowWidth, b.width); ++x)
      for (int c = 0; c < 3; ++c) {
        const std::size_t i = (static_cast<std::size_t>(y) * b.width + x) * 3 + c;
        if (i < a.rgb.size() && i < b.rgb.size()) b.rgb[i] = a.rgb[i];
      }
  return e2e::DifferingArea(a, b);
}

// Centred as the game centres a window (half the room left on each side, rounded down), inside the area.
bool CentredIn(const e2e::Geometry& box, const e2e::Geometry& area) {
  return Holds(area, box) && box.x - area.x == (area.width - box.width) / 2 &&
         box.y - area.y == (area.height - box.height) / 2;
}

// The box drawn inside the game's surface that takes the input, found by its title bar (a run of the active
// title's dark blue as wide as the box less its border; the game's own pictures hold no such run): its outer
// area, the three-pixel frame around the title bar and down the left edge's grey to the black bottom row.
std::optional<e2e::Geometry> ActiveBox(const e2e::Image& shot) {
  constexpr std::uint32_t kTitle = 0x000080, kFace = 0xC0C0C0, kDarkShadow = 0x000000;
  constexpr int kBorder = 3, kTitleHeight = 18, kShortest = 60;
  for (int y = kBorder; y < shot.height; ++y)
    for (int x = kBorder; x < shot.width;) {
      int run = 0;
      while (x + run < shot.width && shot.At(x + run, y) == kTitle) ++run;
      if (run < kShortest) {
        x += run + 1;
        continue;
      }
      bool bar = true;  // the whole title bar's height, its left column dark blue
      for (int dy = 0; dy < kTitleHeight && bar; ++dy) bar = y + dy < shot.height && shot.At(x, y + dy) == kTitle;
      if (!bar) {
        x += run;
        continue;
      }
      const int left = x - kBorder, top = y - kBorder;
      int bottom = y + kTitleHeight;
      while (bottom < shot.height && shot.At(left, bottom) == kFace) ++bottom;
      if (bottom >= shot.height || shot.At(left, bottom) != kDarkShadow) return std::nullopt;
      return e2e::Geometry{left, top, run + 2 * kBorder, bottom - top + 1};
    }
  return std::nullopt;
}

// A picture beside the game's log, for a failing test to point to.
void SavePicture(const e2e::Image& image, const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << image.width << " " << image.height << "\n255\n";
  out.write(reinterpret_cast<const char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
}

class WaylandEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    x_ = std::make_unique<e2e::XServer>(1280, 1024);
    // An output a little larger than the main window: weston places the window at random within it, so the
    // whole window is always on the output, and in full screen the frame is scaled (by 35/32) with bars.
    compositor_ = std::make_unique<e2e::WaylandCompositor>(*x_, 700, 560);
    home_ = e2e::FreshDataHome("wayland");
  }
  void TearDown() override {
    game_.reset();
    compositor_.reset();
    x_.reset();
    if (!HasFailure()) std::filesystem::remove_all(home_);
  }
  std::filesystem::path RecordFile() const { return home_ / "qumofiles" / "rec.jpg"; }
  std::string Log() const { return e2e::ReadFileBytes(home_ / "game.log"); }

  // The output once it has held still for a moment (the game draws only what changed).
  e2e::Image StillOutput() const {
    e2e::Image last = compositor_->Screenshot();
    e2e::Eventually(
        [&] {
          const e2e::Image now = compositor_->Screenshot();
          const bool still = now == last;
          last = now;
          return still;
        },
        5s, 150ms);
    return last;
  }

  // The whole X screen once the output has held still.
  e2e::Image StillOutputOnScreen() const {
    StillOutput();
    return x_->Screenshot();
  }

  // What the game took of the processor over a few seconds, printed and kept as a property of the test.
  void ReportProcessorAtRest(const std::string& where) {
    const auto ticks = [&] {
      std::ifstream stat("/proc/" + std::to_string(game_->Pid()) + "/stat");
      std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
      std::istringstream fields(text.substr(text.rfind(')') + 2));
      std::string field;
      long long user = 0, system = 0;
      for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stoll(field);
        if (i == 15) system = std::stoll(field);
      }
      return user + system;
    };
    std::this_thread::sleep_for(1s);
    const long long before = ticks();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(4s);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double percent =
        100.0 * static_cast<double>(ticks() - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
    std::string name = "cpu_at_rest_percent_" + where;
    std::replace(name.begin(), name.end(), ' ', '_');
    RecordProperty(name, std::to_string(percent));
    std::printf("processor at rest %s on Wayland: %.2f%% of a core\n", where.c_str(), percent);
  }

  std::unique_ptr<e2e::XServer> x_;
  std::unique_ptr<e2e::WaylandCompositor> compositor_;
  std::filesystem::path home_;
  std::unique_ptr<e2e::GameProcess> game_;
};

TEST_F(WaylandEndToEnd, ThePlayerPlaysByKeysAloneWithEveryBoxCentredInsideTheGame) {
  const e2e::Image bare = compositor_->Screenshot();
  game_ = std::make_unique<e2e::GameProcess>(nullptr, home_, compositor_->GameEnvironment());

  // The main window with the name dialog inside it, then nothing more: the dialog waits for its answer.
  ASSERT_TRUE(e2e::Eventually([&] { return e2e::DifferingArea(bare, compositor_->Screenshot()).width > 0; }, 15s))
      << "no window appeared on the compositor; see " << home_ / "game.log";
  const e2e::Image withDialog = StillOutput();
  ASSERT_TRUE(game_->Running()) << Log();
  SavePicture(withDialog, home_ / "with-dialog.ppm");
  const e2e::Geometry main = e2e::DifferingArea(bare, withDialog);
  ASSERT_EQ(main.width, kMainWidth) << "one window, the main one, at its design size: " << main;
  ASSERT_EQ(main.height, kMainHeight) << main;

  // The name goes from the X server through weston to the dialog with no click: only the dialog's edit changes.
  x_->Type("Tester");
  const e2e::Image typed = StillOutput();
  const e2e::Geometry edit = e2e::DifferingArea(withDialog, typed);
  ASSERT_GT(edit.width, 0) << "the typed name did not show";

  x_->Key("Return");
  ASSERT_TRUE(e2e::Eventually([&] { return !(compositor_->Screenshot() == typed); }, 5s)) << "OK was not pressed";
  const e2e::Image afterDialog = StillOutput();
  SavePicture(afterDialog, home_ / "after-dialog.ppm");
  // Where the dialog was: its own size, centred on the main window, holding the edit that showed the name.
  const e2e::Geometry dialog = ChangedBesideTheArrow(typed, afterDialog, main);
  EXPECT_EQ(dialog, (e2e::Geometry{main.x + (kMainWidth - kDialogWidth) / 2, main.y + (kMainHeight - kDialogHeight) / 2,
                                   kDialogWidth, kDialogHeight}))
      << "the name dialog is not centred on the main window at " << main;
  EXPECT_TRUE(Holds(dialog, edit)) << "the typed text at " << edit << " is outside the dialog at " << dialog;
  EXPECT_EQ(e2e::DifferingArea(bare, afterDialog), main) << "something of the game shows outside its window";

  e2e::Geometry onScreen = main;
  onScreen.x += compositor_->Output().x;
  onScreen.y += compositor_->Output().y;
  const e2e::FrameView window = e2e::FrameView::Of(onScreen);
  const e2e::GameScreen screen;
  const e2e::RacerPanelLooks chosen{P, H, P, P};
  e2e::RacerPanelLooks seen{};

  // The keyboard stayed with the game: 2 chooses a racer and Up raises the stake at once, with no click.
  x_->Key("2");
  EXPECT_TRUE(e2e::Eventually(
      [&] {
        seen = screen.RacerPanels(x_->Screenshot(), window);
        return seen == chosen;
      },
      5s))
      << "2 after the name dialog did not choose racer 2: " << e2e::ToString(seen);
  const e2e::Image stake = window.Sample(x_->Screenshot(), layout::kStakeText);
  x_->Key("Up");
  EXPECT_TRUE(e2e::Eventually([&] { return window.Sample(x_->Screenshot(), layout::kStakeText) != stake; }, 5s))
      << "Up did not raise the stake";

  // F1's box: centred on the main window, modal (2 and 3 reach the game only after it), and once it is gone
  // the game shows as it was and takes the keys again.
  const e2e::Image beforeAbout = StillOutput();
  x_->Key("F1");
  ASSERT_TRUE(e2e::Eventually([&] { return !(compositor_->Screenshot() == beforeAbout); }, 5s)) << "F1 opened nothing";
  const e2e::Image withAbout = StillOutput();
  SavePicture(withAbout, home_ / "with-about.ppm");
  const std::optional<e2e::Geometry> about = ActiveBox(withAbout);
  ASSERT_TRUE(about) << "no box with an active title bar";
  EXPECT_EQ(*about, ChangedBesideTheArrow(beforeAbout, withAbout, main)) << "the box is all that changed";
  EXPECT_TRUE(CentredIn(*about, main)) << "the box at " << *about << " is not centred on the main window at " << main;
  x_->Key("3");
  x_->Key("Escape");
  ASSERT_TRUE(e2e::Eventually([&] { return compositor_->Screenshot() == beforeAbout; }, 5s))
      << "Esc did not close the box, or a key reached the game behind it";
  x_->Key("4");
  EXPECT_TRUE(e2e::Eventually(
      [&] {
        seen = screen.RacerPanels(x_->Screenshot(), window);
        return seen == e2e::RacerPanelLooks{P, P, P, H};
      },
      5s))
      << "4 after the box did not choose racer 4: " << e2e::ToString(seen);

  // At rest in the window, for the notes (not asserted: speed belongs to the benchmarks).
  compositor_->ParkPointer();
  StillOutput();
  ReportProcessorAtRest("in a window");

  // Full screen by keys: the frame fills the output, and a box shows inside it, centred on it, with nothing of
  // the compositor over the game.
  x_->Key("alt+Return");
  const e2e::Geometry output = compositor_->Output();
  const e2e::FrameView whole = e2e::FrameView::Of(output);
  EXPECT_TRUE(e2e::Eventually(
      [&] {
        seen = screen.RacerPanels(x_->Screenshot(), whole);
        return seen == e2e::RacerPanelLooks{P, P, P, H};
      },
      5s))
      << "the frame does not fill the output after Alt+Enter: " << e2e::ToString(seen);
  ASSERT_TRUE(game_->Running()) << "ended with status " << game_->WaitForExit(0ms).value_or(-1) << ": " << Log();
  StillOutput();
  ReportProcessorAtRest("in full screen");

  // F1's box again: centred on the full-screen surface now, not where it was in the window.
  const e2e::Geometry outputArea{0, 0, output.width, output.height};
  const e2e::Image beforeFullAbout = StillOutput();
  x_->Key("F1");
  std::optional<e2e::Geometry> fullAbout;
  ASSERT_TRUE(e2e::Eventually([&] { return (fullAbout = ActiveBox(compositor_->Screenshot())).has_value(); }, 5s))
      << "F1 opened no box in full screen";
  fullAbout = ActiveBox(StillOutput());
  ASSERT_TRUE(fullAbout);
  EXPECT_TRUE(CentredIn(*fullAbout, outputArea)) << "the box at " << *fullAbout << " is not centred on the output";
  x_->Key("Escape");
  ASSERT_TRUE(e2e::Eventually([&] { return compositor_->Screenshot() == beforeFullAbout; }, 5s))
      << "Esc did not close the box in full screen";

  // A race from the keyboard (Enter presses START): the panels slide away, and its end brings the winner's box.
  x_->Key("Return");
  EXPECT_TRUE(
      e2e::Eventually([&] { return screen.RacerPanel(x_->Screenshot(), whole, 4) == e2e::PanelLook::Neither; }, 5s))
      << "the race did not start";
  std::optional<e2e::Geometry> box;
  ASSERT_TRUE(e2e::Eventually([&] { return (box = ActiveBox(compositor_->Screenshot())).has_value(); }, 60s, 200ms))
      << "no box came after the race";
  const e2e::Image withBox = StillOutput();
  SavePicture(withBox, home_ / "full-screen-box.ppm");
  box = ActiveBox(withBox);
  ASSERT_TRUE(box);
  EXPECT_TRUE(CentredIn(*box, outputArea)) << "the box at " << *box << " is not centred on the output";
  // Nothing of the compositor over the game: above and below the scaled frame only the game's black bars (but
  // for weston's pointer, parked in the output's corner).
  constexpr int kPointerCorner = 32;
  bool barsBlack = whole.y > output.y;
  for (int y = 0; y < output.height; ++y) {
    if (y + output.y >= whole.y && y + output.y < whole.y + whole.height) continue;
    for (int x = y < kPointerCorner ? kPointerCorner : 0; x < output.width; ++x)
      barsBlack = barsBlack && withBox.At(x, y) == 0;
  }
  EXPECT_TRUE(barsBlack) << "something other than the game's bars shows around the frame at " << whole.x << ","
                         << whole.y << " " << whole.width << "x" << whole.height;

  // Every box by Enter, then Esc ends the game.
  for (int i = 0; i < 3 && ActiveBox(StillOutput()); ++i) x_->Key("Return");
  EXPECT_FALSE(ActiveBox(StillOutput())) << "Enter did not close the boxes";
  x_->Key("Escape");
  const auto status = game_->WaitForExit(5s);
  ASSERT_TRUE(status) << "Esc did not end the game";
  EXPECT_EQ(*status, 0) << Log();
}

// A box that comes before the game's first frame (a damaged record, read as the main window is made) shows
// inside the main window too, centred on it over black, and the game starts after it by keys alone.
TEST_F(WaylandEndToEnd, ABoxBeforeTheFirstFrameShowsCentredInsideTheMainWindow) {
  std::filesystem::create_directories(RecordFile().parent_path());
  std::ofstream(RecordFile(), std::ios::binary) << "Ann\r\n12x4\r\n";
  const e2e::Image bare = compositor_->Screenshot();
  game_ = std::make_unique<e2e::GameProcess>(nullptr, home_, compositor_->GameEnvironment());
  std::optional<e2e::Geometry> box;
  const bool came = e2e::Eventually([&] { return (box = ActiveBox(compositor_->Screenshot())).has_value(); }, 15s);
  SavePicture(compositor_->Screenshot(), home_ / "early-box.ppm");
  ASSERT_TRUE(came) << "no box came; see " << home_ / "early-box.ppm";
  const e2e::Image withBox = StillOutput();
  box = ActiveBox(withBox);
  ASSERT_TRUE(box);
  const e2e::Geometry main = e2e::DifferingArea(bare, withBox);
  EXPECT_EQ(main.width, kMainWidth) << main;
  EXPECT_EQ(main.height, kMainHeight) << main;
  EXPECT_TRUE(CentredIn(*box, main)) << "the box at " << *box << " is not centred on the main window at " << main;
  EXPECT_EQ(withBox.At(main.x, main.y), 0u) << "the main window shows black behind the box";

  // Enter closes the box; the name dialog follows inside the main window (a window made anew for the display,
  // which the compositor places again), and Enter answers it.
  x_->Key("Return");
  ASSERT_TRUE(e2e::Eventually([&] { return !ActiveBox(compositor_->Screenshot()); }, 5s)) << "Enter left the box";
  const e2e::Image withDialog = StillOutput();
  const e2e::Geometry shown = e2e::DifferingArea(bare, withDialog);
  EXPECT_EQ(shown.width, kMainWidth) << "the name dialog is not inside the main window: " << shown;
  EXPECT_EQ(shown.height, kMainHeight) << shown;
  x_->Key("Return");
  ASSERT_TRUE(e2e::Eventually([&] { return !(compositor_->Screenshot() == withDialog); }, 5s))
      << "Enter did not answer the name dialog";
  StillOutput();
  EXPECT_EQ(Log(), "brimto: " + RecordFile().string() + ": Invalid numeric input\n");
  x_->Key("Escape");
  const auto status = game_->WaitForExit(5s);
  ASSERT_TRUE(status) << "Esc did not end the game";
  EXPECT_EQ(*status, 0) << Log();
}

// A renderer that cannot be made (SDL told to refuse the one Wayland's window surfaces need, as the game itself
// did) ends start-up with status 1 and one line of ours, and no box that would need the same display.
TEST_F(WaylandEndToEnd, ADisplayThatCannotComeUpEndsTheProgramWithStatusOneAndOneLine) {
  e2e::Environment environment = compositor_->GameEnvironment();
  environment.emplace_back("SDL_FRAMEBUFFER_ACCELERATION", "0");
  const e2e::Image bare = compositor_->Screenshot();
  game_ = std::make_unique<e2e::GameProcess>(nullptr, home_, environment);
  const auto status = game_->WaitForExit(15s);
  ASSERT_TRUE(status) << "the program still runs; see " << home_ / "game.log";
  EXPECT_EQ(*status, 1);
  std::istringstream lines(Log());
  std::vector<std::string> said;
  for (std::string line; std::getline(lines, line);) said.push_back(line);
  ASSERT_EQ(said.size(), 1u) << Log();
  EXPECT_EQ(said[0].rfind("brimto: Cannot initialize the display: ", 0), 0u) << said[0];
  EXPECT_EQ(e2e::DifferingArea(bare, compositor_->Screenshot()).width, 0) << "a window was left on the output";
}

// With an X display there too, SDL keeps X11: the main window is an X window with the game's title.
TEST_F(WaylandEndToEnd, WithDisplaySetTheGameStaysOnX11) {
  e2e::Environment environment{{"WAYLAND_DISPLAY", compositor_->Socket()},
                               {"XDG_RUNTIME_DIR", compositor_->RuntimeDir().string()}};
  game_ = std::make_unique<e2e::GameProcess>(x_.get(), home_, environment);
  EXPECT_TRUE(x_->WaitForWindow("Form1")) << Log();
  EXPECT_TRUE(x_->WaitForWindow("Brimto! v. 1,0")) << Log();
}

}  // namespace

}  // namespace brimto
