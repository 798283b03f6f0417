// The key commands and what the display-mode switch leaves behind.
#include <gtest/gtest.h>

#include <stdexcept>

#include "input/keyboard.h"
#include "platform/gfx/dxdraw.h"

namespace {

TEST(FormKeyDown, EscClosesWithAnyModifiersAndAltEnterSwitchesOncePerPress) {
  struct Case {
    std::uint16_t key;
    unsigned shift;
    int closes, switches;
  };
  const Case cases[] = {
      {VK_ESCAPE, 0, 1, 0},
      {VK_ESCAPE, ssAlt | ssCtrl | ssShift, 1, 0},
      {VK_RETURN, 0, 0, 0},
      {VK_RETURN, ssShift | ssCtrl, 0, 0},
      {VK_RETURN, ssAlt, 0, 1},
      {VK_RETURN, ssAlt | ssShift, 0, 1},
      {VK_RETURN, ssAlt | ssCtrl, 0, 1},
      {VK_RETURN, ssAlt | ssRepeat, 0, 0},
      {VK_RETURN, ssAlt | ssCtrl | ssRepeat, 0, 0},
      {VK_ESCAPE, ssRepeat, 1, 0},
      {VK_SPACE, ssAlt, 0, 0},
      {'A', 0, 0, 0},
  };
  for (const Case& c : cases) {
    int closes = 0, switches = 0;
    FormKeyDown(c.key, c.shift, {[&] { ++closes; }, [&] { ++switches; }});
    EXPECT_EQ(closes, c.closes) << c.key << " shift " << c.shift;
    EXPECT_EQ(switches, c.switches) << c.key << " shift " << c.shift;
  }
}

// A window and its display as the switch sees them. Every setting must change while the display is down,
// since the full-screen option takes effect only when the display comes up.
struct FakeWindow {
  struct Placement {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Placement&) const = default;
  };
  bool displayUp = true;
  bool fullScreenOption = false;
  bool upInFullScreen = false;  // the mode the display last came up in
  TBorderStyle border = bsSingle;
  int cursor = crDefault;
  Placement placement{100, 50, 646, 505};
  Placement stored{};
  int changesWhileUp = 0;
  bool failInitialize = false;

  DisplayModeTarget Target() {
    DisplayModeTarget t;
    t.FinalizeDisplay = [this] { displayUp = false; };
    t.FullScreenOption = [this] { return fullScreenOption; };
    t.StorePlacement = [this] { stored = placement; };
    t.RestorePlacement = [this] { placement = stored; };
    t.SetCursor = [this](int c) { cursor = c; };
    t.SetBorderStyle = [this](TBorderStyle b) {
      changesWhileUp += displayUp;
      border = b;
    };
    t.SetFullScreenOption = [this](bool on) {
      changesWhileUp += displayUp;
      fullScreenOption = on;
    };
    t.InitializeDisplay = [this] {
      if (failInitialize) throw std::runtime_error("Cannot set the display mode");
      displayUp = true;
      upInFullScreen = fullScreenOption;
      if (upInFullScreen) placement = {0, 0, 1280, 720};  // the screen
    };
    return t;
  }
};

TEST(DisplayModeSwitch, GoesToFullScreenAndBackToTheSameWindow) {
  FakeWindow w;
  const FakeWindow::Placement windowed = w.placement;
  SwitchDisplayMode(w.Target());
  EXPECT_TRUE(w.displayUp);
  EXPECT_TRUE(w.upInFullScreen);
  EXPECT_EQ(w.border, bsNone);
  EXPECT_EQ(w.cursor, crNone);
  EXPECT_EQ(w.stored, windowed);

  SwitchDisplayMode(w.Target());
  EXPECT_TRUE(w.displayUp);
  EXPECT_FALSE(w.upInFullScreen);
  EXPECT_EQ(w.border, bsSizeable);  // resizable after full screen
  EXPECT_EQ(w.cursor, crDefault);
  EXPECT_EQ(w.placement, windowed);
  EXPECT_EQ(w.changesWhileUp, 0) << "the mode's settings changed while the display was up";
}

TEST(DisplayModeSwitch, AFailedInitialisationKeepsTheNewOptionSoTheNextSwitchGoesBack) {
  FakeWindow w;
  const FakeWindow::Placement windowed = w.placement;
  w.failInitialize = true;
  EXPECT_THROW(SwitchDisplayMode(w.Target()), std::runtime_error);
  EXPECT_FALSE(w.displayUp);
  EXPECT_TRUE(w.fullScreenOption);
  w.failInitialize = false;
  SwitchDisplayMode(w.Target());
  EXPECT_TRUE(w.displayUp);
  EXPECT_FALSE(w.upInFullScreen);
  EXPECT_EQ(w.placement, windowed);
  EXPECT_EQ(w.border, bsSizeable);
}

}  // namespace
