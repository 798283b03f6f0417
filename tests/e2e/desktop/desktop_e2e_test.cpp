// The real program on a desktop: the hints a window manager reads, centring on the real frame, a full screen
// that fails without a window manager, keys inside the about box, and message-box titles left whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/game_screen.h"
#include "support/x_session.h"

namespace brimto {

namespace {

using namespace std::chrono_literals;
using e2e::PanelLook;
namespace layout = e2e::layout;

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
constexpr const char* kTitle = "Brimto! v. 1,0";

// What xprop prints after "=" (or after the property's name, for WM_TRANSIENT_FOR's "window id # ...").
std::string Property(const e2e::XServer& x, const std::string& id, const std::string& name) {
  std::string line = x.Run("xprop -id " + id + " " + name + " 2>/dev/null");
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
  const auto eq = line.find(" = ");
  if (eq != std::string::npos) return line.substr(eq + 3);
  const auto hash = line.find("# ");
  if (hash != std::string::npos) return line.substr(hash + 2);
  return line;
}

// The size of the first icon a window offers (_NET_WM_ICON: width and height lead), e.g. "256 x 256";
// empty when it has none.
std::string IconSizes(const e2e::XServer& x, const std::string& id) {
  std::string sizes =
      x.Run("xprop -id " + id + " -len 8 _NET_WM_ICON 2>/dev/null | sed -n 's/.*Icon (\\(.*\\)):.*/\\1/p'");
  while (!sizes.empty() && (sizes.back() == '\n' || sizes.back() == ' ')) sizes.pop_back();
  return sizes;
}

std::string Hex(const std::string& decimalId) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%lx", std::stoul(decimalId));
  return buf;
}

struct Extents {
  int left = 0, right = 0, top = 0, bottom = 0;
};

Extents FrameExtents(const e2e::XServer& x, const std::string& id) {
  Extents e;
  std::sscanf(Property(x, id, "_NET_FRAME_EXTENTS").c_str(), "%d, %d, %d, %d", &e.left, &e.right, &e.top, &e.bottom);
  return e;
}

// The outer frame's corner on the screen, and where the centring rule puts a frame of that outer size.
struct Placement {
  int left = 0, top = 0;
  bool operator==(const Placement&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Placement& p) { return out << p.left << "," << p.top; }

Placement OuterCorner(const e2e::XServer& x, const std::string& id) {
  const e2e::Geometry g = x.WindowGeometry(id);
  const Extents e = FrameExtents(x, id);
  return {g.x - e.left, g.y - e.top};
}

Placement Centred(const e2e::XServer& x, const std::string& id) {
  const e2e::Geometry g = x.WindowGeometry(id);
  const Extents e = FrameExtents(x, id);
  return {std::max(0, (kScreenWidth - (g.width + e.left + e.right)) / 2),
          std::max(0, (kScreenHeight - (g.height + e.top + e.bottom)) / 2)};
}

bool Viewable(const e2e::XServer& x, const std::string& id) {
  return x.Run("xwininfo -id " + id + " 2>/dev/null").find("IsViewable") != std::string::npos;
}

// Columns of the title bar above a client area that hold the title's white letters, between the window icon
// at the left and the buttons at the right: the width from the first such column to the last.
int TitleInkWidth(const e2e::Image& shot, const e2e::Geometry& client, int frameTop) {
  constexpr int kIconRoom = 28, kButtonRoom = 56;
  int first = -1, last = -1;
  for (int col = client.x + kIconRoom; col < client.x + client.width - kButtonRoom; ++col)
    for (int row = client.y - frameTop; row < client.y; ++row) {
      const std::uint32_t c = shot.At(col, row);
      if (((c >> 16) & 0xFF) >= 235 && ((c >> 8) & 0xFF) >= 235 && (c & 0xFF) >= 235) {
        if (first < 0) first = col;
        last = col;
        break;
      }
    }
  return first < 0 ? 0 : last - first + 1;
}

class DesktopEndToEnd : public ::testing::Test {
 protected:
  void Start(bool windowManager, const std::string& record = {}) {
    x_ = std::make_unique<e2e::XServer>(kScreenWidth, kScreenHeight, windowManager);
    home_ = e2e::FreshDataHome("desktop");
    if (!record.empty()) {
      std::filesystem::create_directories(home_ / "qumofiles");
      std::ofstream(home_ / "qumofiles" / "rec.jpg", std::ios::binary) << record;
    }
    game_ = std::make_unique<e2e::GameProcess>(*x_, home_);
  }
  void TearDown() override {
    if (game_) {
      EXPECT_TRUE(game_->Running()) << "the game ended during the test; see " << home_ / "game.log";
    }
    game_.reset();
    x_.reset();
    if (!HasFailure()) std::filesystem::remove_all(home_);
  }
  std::unique_ptr<e2e::XServer> x_;
  std::filesystem::path home_;
  std::unique_ptr<e2e::GameProcess> game_;
  e2e::GameScreen screen_;
};

TEST_F(DesktopEndToEnd, UnderAWindowManagerEveryWindowCarriesItsHintsAndIsCentredOnItsOuterFrame) {
  Start(true);
  const auto dialog = x_->WaitForWindow("Form1");
  ASSERT_TRUE(dialog) << "the name dialog did not appear";
  const auto mainWindow = x_->WaitForWindow(kTitle);
  ASSERT_TRUE(mainWindow);

  // Motif hints: flags (functions, decorations), functions, decorations.
  EXPECT_EQ(Property(*x_, *mainWindow, "WM_CLASS"), "\"brimto\", \"Brimto\"");
  EXPECT_EQ(Property(*x_, *mainWindow, "_MOTIF_WM_HINTS"), "0x3, 0x4, 0xa, 0x0, 0x0") << "move only; title and border";
  EXPECT_EQ(Property(*x_, *mainWindow, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE_NORMAL");
  EXPECT_EQ(Property(*x_, *dialog, "WM_NAME"), "\"Form1\"");
  EXPECT_EQ(Property(*x_, *dialog, "WM_CLASS"), "\"brimto\", \"Brimto\"");
  EXPECT_EQ(Property(*x_, *dialog, "_MOTIF_WM_HINTS"), "0x3, 0x0, 0x0, 0x0, 0x0") << "no decorations, no functions";
  EXPECT_EQ(Property(*x_, *dialog, "WM_TRANSIENT_FOR"), Hex(*mainWindow));
  // Both carry the 256-pixel icon, sharp in docks and Alt+Tab.
  EXPECT_EQ(IconSizes(*x_, *mainWindow), "256 x 256");
  EXPECT_EQ(IconSizes(*x_, *dialog), "256 x 256");

  // The main window has a frame, and the frame's corner is where the rule puts the outer size.
  const Extents frame = FrameExtents(*x_, *mainWindow);
  ASSERT_GT(frame.top, 0) << "no frame: the window manager did not manage the window";
  EXPECT_EQ(OuterCorner(*x_, *mainWindow), Centred(*x_, *mainWindow));
  EXPECT_EQ(OuterCorner(*x_, *mainWindow), (Placement{(kScreenWidth - 640 - frame.left - frame.right) / 2,
                                                      (kScreenHeight - 480 - frame.top - frame.bottom) / 2}));
  EXPECT_EQ(OuterCorner(*x_, *dialog), (Placement{(kScreenWidth - 161) / 2, (kScreenHeight - 70) / 2}));

  // OK re-centres vertically with the same outer height: the frame stays where it is.
  ASSERT_TRUE(e2e::AnswerNameDialog(*x_));
  EXPECT_TRUE(e2e::Eventually([&] { return OuterCorner(*x_, *mainWindow) == Centred(*x_, *mainWindow); }, 2s))
      << "after OK the frame is at " << OuterCorner(*x_, *mainWindow) << ", not " << Centred(*x_, *mainWindow);

  const e2e::FrameView view = e2e::FrameView::Of(x_->WindowGeometry(*mainWindow));
  e2e::ClickAt(*x_, view, layout::About());
  const auto about = x_->WaitForWindow("About", 5s);
  ASSERT_TRUE(about) << "a click on the about panel opened no about box";
  EXPECT_EQ(Property(*x_, *about, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE_DIALOG");
  EXPECT_EQ(Property(*x_, *about, "WM_TRANSIENT_FOR"), Hex(*mainWindow));
  EXPECT_EQ(Property(*x_, *about, "_MOTIF_WM_HINTS"), "0x3, 0x24, 0xa, 0x0, 0x0") << "move and close; title, border";
  EXPECT_EQ(Property(*x_, *about, "WM_CLASS"), "\"brimto\", \"Brimto\"");
  EXPECT_GT(FrameExtents(*x_, *about).top, 0);
  EXPECT_EQ(OuterCorner(*x_, *about), Centred(*x_, *about));

  // Back from full screen the main window is resizable and maximisable.
  x_->Key("Return");
  ASSERT_TRUE(x_->WaitForNoWindow("About", 3s));
  x_->WaitForFocus(*mainWindow);
  x_->Key("alt+Return");
  ASSERT_TRUE(e2e::Eventually([&] { return x_->WindowGeometry(*mainWindow).width == kScreenWidth; }, 5s));
  x_->Key("alt+Return");
  ASSERT_TRUE(e2e::Eventually([&] { return x_->WindowGeometry(*mainWindow).width == 640; }, 5s));
  EXPECT_TRUE(
      e2e::Eventually([&] { return Property(*x_, *mainWindow, "_MOTIF_WM_HINTS") == "0x3, 0x16, 0x4e, 0x0, 0x0"; }, 2s))
      << "move, resize, maximise; title, border, resize handles, maximise button: "
      << Property(*x_, *mainWindow, "_MOTIF_WM_HINTS");
}

TEST_F(DesktopEndToEnd, InsideTheAboutBoxAltEnterDoesNothingAndMinimisingBringsTheGameBack) {
  Start(true);
  const auto mainWindow = e2e::AnswerNameDialog(*x_);
  ASSERT_TRUE(mainWindow);
  const e2e::Geometry windowed = x_->WindowGeometry(*mainWindow);
  e2e::ClickAt(*x_, e2e::FrameView::Of(windowed), layout::About());
  const auto about = x_->WaitForWindow("About", 5s);
  ASSERT_TRUE(about);
  ASSERT_TRUE(x_->WaitForFocus(*about));

  x_->Key("alt+Return ctrl+Return alt+KP_Enter");
  std::this_thread::sleep_for(700ms);
  EXPECT_TRUE(x_->WindowExists("About")) << "Alt+Enter or Ctrl+Enter closed the about box";
  EXPECT_EQ(x_->WindowGeometry(*mainWindow), windowed) << "a key inside the about box switched the main window";

  // A manager that offers minimising anyway: the modal box and the window behind it come back.
  x_->Run("xdotool windowminimize " + *about);
  EXPECT_TRUE(e2e::Eventually([&] { return Viewable(*x_, *about) && Viewable(*x_, *mainWindow); }, 3s))
      << "about box viewable: " << Viewable(*x_, *about) << ", main window viewable: " << Viewable(*x_, *mainWindow);
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(Viewable(*x_, *about) && Viewable(*x_, *mainWindow)) << "a window was minimised again";

  const e2e::Geometry box = x_->WindowGeometry(*about);
  x_->Click(box.x + layout::kAboutOk.x, box.y + layout::kAboutOk.y);
  EXPECT_TRUE(x_->WaitForNoWindow("About", 3s)) << "OK did not close the about box";
}

TEST_F(DesktopEndToEnd, WithoutAWindowManagerAFullScreenThatNeverComesIsAnErrorAndAltEnterBringsTheGameBack) {
  Start(false);
  const auto mainWindow = e2e::AnswerNameDialog(*x_);
  ASSERT_TRUE(mainWindow);
  const e2e::Geometry windowed = x_->WindowGeometry(*mainWindow);
  ASSERT_EQ(windowed.width, 640);

  x_->Key("alt+Return");
  const auto box = x_->WaitForOtherWindow(kTitle, *mainWindow, 3s);
  ASSERT_TRUE(box) << "the failed switch showed no error box";
  const e2e::Geometry down = x_->WindowGeometry(*mainWindow);
  EXPECT_EQ(down.width, 640);
  EXPECT_EQ(down.height, 480);
  x_->WaitForFocus(*box);
  x_->Key("Return");
  ASSERT_TRUE(e2e::Eventually([&] { return x_->Windows(kTitle).size() == 1; }, 3s)) << "Enter left the box open";
  // The display stays down: the game stands still until the next Alt+Enter.
  const e2e::FrameView view = e2e::FrameView::Of(windowed);
  e2e::MoveTo(*x_, view, layout::RacerPanel(2));
  std::this_thread::sleep_for(500ms);
  EXPECT_NE(screen_.RacerPanel(x_->Screenshot(), view, 2), PanelLook::Highlighted) << "the game drew while down";
  EXPECT_EQ(x_->Windows(kTitle).size(), 1u) << "a second error box came without a key";

  x_->WaitForFocus(*mainWindow);
  x_->Key("alt+Return");
  EXPECT_TRUE(e2e::Eventually([&] { return x_->WindowGeometry(*mainWindow) == windowed; }, 3s))
      << "the window is at " << x_->WindowGeometry(*mainWindow) << " instead of " << windowed;
  e2e::MoveTo(*x_, view, layout::kField);
  e2e::MoveTo(*x_, view, layout::RacerPanel(3));
  EXPECT_TRUE(
      e2e::Eventually([&] { return screen_.RacerPanel(x_->Screenshot(), view, 3) == PanelLook::Highlighted; }, 3s))
      << "the game does not run again in its window";
  EXPECT_EQ(x_->Windows(kTitle).size(), 1u);
}

TEST_F(DesktopEndToEnd, AMessageBoxShowsItsWholeTitleInTheWindowManagersTitleBar) {
  // A damaged record file: its error box is the first window, before the name dialog.
  Start(true, "Ann\r\n25x0\r\n");
  const auto box = x_->WaitForWindow(kTitle);
  ASSERT_TRUE(box);
  ASSERT_TRUE(x_->WaitForFocus(*box));
  const int boxFrameTop = FrameExtents(*x_, *box).top;
  ASSERT_GT(boxFrameTop, 0);
  std::this_thread::sleep_for(200ms);
  const int boxTitle = TitleInkWidth(x_->Screenshot(), x_->WindowGeometry(*box), boxFrameTop);
  x_->Key("Return");
  ASSERT_TRUE(x_->WaitForNoWindow(kTitle, 3s) || x_->Windows(kTitle).size() == 1);

  // The same title on the wide main window, active as the box was, is the measure of the whole title.
  const auto mainWindow = e2e::AnswerNameDialog(*x_);
  ASSERT_TRUE(mainWindow);
  std::this_thread::sleep_for(200ms);
  const int mainTitle =
      TitleInkWidth(x_->Screenshot(), x_->WindowGeometry(*mainWindow), FrameExtents(*x_, *mainWindow).top);
  ASSERT_GT(mainTitle, 40) << "no title found on the main window's title bar";
  EXPECT_NEAR(boxTitle, mainTitle, 2) << "the message box's title is cut: its letters span " << boxTitle
                                      << " pixels, the whole title's " << mainTitle;
}

}  // namespace

}  // namespace brimto
