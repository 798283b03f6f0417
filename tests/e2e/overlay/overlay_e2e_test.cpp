// The real program under Xvfb with real pointer input: racer highlights, the stake arrows and the about box.
#include <gtest/gtest.h>

#include "support/running_game.h"

namespace brimto {

namespace {

using namespace std::chrono_literals;
using e2e::PanelLook;
using e2e::RacerPanelLooks;
namespace layout = e2e::layout;

// Three tests each drive a game of their own with pointer and key input and judge it from outside,
// by the pixels of screenshots and the geometry of windows. Start has to come first in a test,
// because it opens the X server and then the game that the later steps click on. Within a test the
// steps build on each other: the chosen racer, the stake and the about box's last place carry over
// from one to the next.
constexpr PanelLook P = PanelLook::Plain;
constexpr PanelLook H = PanelLook::Highlighted;

// A running game past its name dialog that must still run when the test ends.
class OverlayEndToEnd : public e2e::RunningGameTest {
 protected:
  OverlayEndToEnd() { checkStillRunning_ = true; }
  // Callers wrap this in ASSERT_NO_FATAL_FAILURE, since a fatal failure in a helper returns only
  // from that helper and the test would go on without a game.
  void Start(bool windowManager) {
    OpenServer("overlay", kScreenWidth, kScreenHeight, windowManager);
    StartGame();
  }
  // Takes a new screenshot on every call, so a polling lambda sees the current screen. The stake
  // is compared as pixels and never read as a number.
  e2e::Image StakeText() const { return view_.Sample(x_->Screenshot(), layout::kStakeText); }
  void OpenAbout() const { e2e::ClickAt(*x_, view_, layout::About()); }

  static constexpr int kScreenWidth = 1024, kScreenHeight = 768;
};

TEST_F(OverlayEndToEnd, HoverHighlightsAPanelAClickChoosesARacerAndTheArrowsChangeTheStake) {
  ASSERT_NO_FATAL_FAILURE(Start(false));
  RacerPanelLooks seen{};

  // With the pointer off the panels, any highlight seen later comes from a hover or a choice made
  // by this test.
  e2e::MoveTo(*x_, view_, layout::kField);
  ASSERT_TRUE(PanelsBecome({P, P, P, P}, seen)) << e2e::ToString(seen);
  const e2e::Image stake50 = StakeText();

  // The arrows do nothing before a racer is chosen.
  e2e::ClickAt(*x_, view_, layout::StakeUp());
  // Unchanged text proves something only on a frame drawn after the click; an earlier one would
  // match in any case.
  ASSERT_TRUE(e2e::AwaitNextFrame(*x_, view_));
  EXPECT_EQ(StakeText(), stake50) << "the stake-up arrow acted with no racer chosen";

  e2e::MoveTo(*x_, view_, layout::RacerPanel(2));
  // Panels are numbered from 1 and the looks are listed in that order, so panel 2 is the second
  // entry.
  EXPECT_TRUE(PanelsBecome({P, H, P, P}, seen)) << "hovering racer panel 2: " << e2e::ToString(seen);

  // The chosen panel stays highlighted once the pointer has left it, while the hover highlight goes.
  e2e::ClickAt(*x_, view_, layout::RacerPanel(3));
  e2e::MoveTo(*x_, view_, layout::kField);
  EXPECT_TRUE(PanelsBecome({P, P, H, P}, seen)) << "after choosing racer 3 and leaving: " << e2e::ToString(seen);

  e2e::ClickAt(*x_, view_, layout::StakeUp());
  e2e::Image raised;
  // The change is awaited before the down click, because a screen still showing the first text
  // would satisfy the next check at once.
  EXPECT_TRUE(e2e::Eventually(
      [&] {
        raised = StakeText();
        return raised != stake50;
      },
      3s))
      << "the stake-up arrow did not change the stake shown";
  e2e::ClickAt(*x_, view_, layout::StakeDown());
  EXPECT_TRUE(e2e::Eventually([&] { return StakeText() == stake50; }, 3s))
      << "the stake-down arrow did not bring back the first stake's text";

  // Pressing a racer panel while another is chosen moves the choice.
  e2e::ClickAt(*x_, view_, layout::RacerPanel(1));
  e2e::MoveTo(*x_, view_, layout::kField);
  EXPECT_TRUE(PanelsBecome({H, P, P, P}, seen)) << "after choosing racer 1: " << e2e::ToString(seen);
}

TEST_F(OverlayEndToEnd, AboutBoxOpensCentredClosesWithOkAndEnterAndReopensWhereItWasMoved) {
  ASSERT_NO_FATAL_FAILURE(Start(false));
  OpenAbout();
  auto about = x_->WaitForWindow("About", 5s);
  ASSERT_TRUE(about) << "a click on the about panel opened no about box";
  // Integer division rounds down: (1024 - 298) / 2 = 363 and (768 - 213) / 2 = 277.
  const e2e::Geometry centred{(kScreenWidth - 298) / 2, (kScreenHeight - 213) / 2, 298, 213};
  EXPECT_EQ(x_->WindowGeometry(*about), centred);

  x_->Click(centred.x + layout::kAboutOk.x, centred.y + layout::kAboutOk.y);
  EXPECT_TRUE(x_->WaitForNoWindow("About", 3s)) << "OK did not close the about box";

  OpenAbout();
  about = x_->WaitForWindow("About", 5s);
  ASSERT_TRUE(about) << "the about box did not open a second time";
  // The key goes to the window that has the focus, so Return must wait until the box has it.
  x_->WaitForFocus(*about);
  x_->Key("Return");
  EXPECT_TRUE(x_->WaitForNoWindow("About", 3s)) << "Enter did not close the about box";

  OpenAbout();
  about = x_->WaitForWindow("About", 5s);
  ASSERT_TRUE(about);
  // Far from the centred 363, 277, so a box that reopens in the centre cannot match.
  const e2e::Geometry moved{40, 50, 298, 213};
  x_->MoveWindow(*about, moved.x, moved.y);
  // The next click is computed from the new place and would miss a box that has not arrived there
  // yet.
  ASSERT_TRUE(e2e::Eventually([&] { return x_->WindowGeometry(*about) == moved; }, 3s));
  // Its OK button went with it.
  x_->Click(moved.x + layout::kAboutOk.x, moved.y + layout::kAboutOk.y);
  EXPECT_TRUE(x_->WaitForNoWindow("About", 3s)) << "OK at the moved place did not close the about box";

  OpenAbout();
  about = x_->WaitForWindow("About", 5s);
  ASSERT_TRUE(about);
  EXPECT_EQ(x_->WindowGeometry(*about), moved) << "the about box did not reopen where it was moved";
  x_->WaitForFocus(*about);
  x_->Key("Return");
  EXPECT_TRUE(x_->WaitForNoWindow("About", 3s));
}

// Here the move is a real pointer drag on the title bar, which needs a window manager, instead of
// a direct MoveWindow request.
TEST_F(OverlayEndToEnd, AboutBoxDraggedByItsTitleBarUnderAWindowManagerReopensThere) {
  ASSERT_NO_FATAL_FAILURE(Start(true));
  OpenAbout();
  auto about = x_->WaitForWindow("About", 5s);
  ASSERT_TRUE(about) << "a click on the about panel opened no about box";
  // The starting place is read, not assumed, and the expected one is derived from it.
  const e2e::Geometry before = x_->WindowGeometry(*about);
  const int titleBar = x_->FrameTop(*about);
  ASSERT_GT(titleBar, 4) << "the window manager gave the about box no title bar";

  constexpr int dx = -150, dy = -90;
  // Half the title bar's height above the window's top edge lies inside the bar: with a bar of 20,
  // the grab is 10 above.
  const int grabX = before.x + 60, grabY = before.y - titleBar / 2;
  x_->Drag(grabX, grabY, grabX + dx, grabY + dy);
  // The box must shift by exactly the pointer's travel and keep its size: from 363, 277 it would
  // land at 213, 187.
  const e2e::Geometry dragged{before.x + dx, before.y + dy, before.width, before.height};
  EXPECT_TRUE(e2e::Eventually([&] { return x_->WindowGeometry(*about) == dragged; }, 3s))
      << "dragging the title bar left the about box at " << x_->WindowGeometry(*about);
  x_->Click(dragged.x + layout::kAboutOk.x, dragged.y + layout::kAboutOk.y);
  // Fatal, because a box still open would be found by the next wait and pass for a reopened one.
  ASSERT_TRUE(x_->WaitForNoWindow("About", 3s)) << "OK at the dragged place did not close the about box";

  OpenAbout();
  about = x_->WaitForWindow("About", 5s);
  ASSERT_TRUE(about) << "the about box did not open again";
  EXPECT_EQ(x_->WindowGeometry(*about), dragged) << "the about box did not reopen where it was dragged";
  x_->WaitForFocus(*about);
  x_->Key("Return");
  EXPECT_TRUE(x_->WaitForNoWindow("About", 3s)) << "Enter did not close the reopened about box";
}

}  // namespace

}  // namespace brimto
