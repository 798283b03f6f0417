// The key commands and what the display-mode switch leaves behind.
#include <gtest/gtest.h>

#include <stdexcept>

#include "input/keyboard.h"
#include "platform/gfx/dxdraw.h"

namespace {

// Counts what the keys asked of the windows.
struct CountingShell final : ShellCommands {
  int abouts = 0, closes = 0, switches = 0;
  void ShowAbout() override { ++abouts; }
  void CloseMainWindow() override { ++closes; }
  void SwitchDisplayMode() override { ++switches; }
};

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
    CountingShell shell;
    RunKeyCommands(c.key, c.shift, shell);
    EXPECT_EQ(shell.closes, c.closes) << c.key << " shift " << c.shift;
    EXPECT_EQ(shell.switches, c.switches) << c.key << " shift " << c.shift;
    EXPECT_EQ(shell.abouts, 0);
  }
}

// A window and its display as the switch sees them. Every setting must change while the display is down,
// since the full-screen option takes effect only when the display comes up.
struct FakeWindow final : DisplayModeTarget {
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

  void FinalizeDisplay() override { displayUp = false; }
  bool FullScreenOption() override { return fullScreenOption; }
  void StorePlacement() override { stored = placement; }
  void RestorePlacement() override { placement = stored; }
  void SetCursor(int c) override { cursor = c; }
  void SetBorderStyle(TBorderStyle b) override {
    changesWhileUp += displayUp;
    border = b;
  }
  void SetFullScreenOption(bool on) override {
    changesWhileUp += displayUp;
    fullScreenOption = on;
  }
  void InitializeDisplay() override {
    if (failInitialize) throw std::runtime_error("Cannot set the display mode");
    displayUp = true;
    upInFullScreen = fullScreenOption;
    if (upInFullScreen) placement = {0, 0, 1280, 720};  // the screen
  }
};

TEST(DisplayModeSwitch, GoesToFullScreenAndBackToTheSameWindow) {
  FakeWindow w;
  const FakeWindow::Placement windowed = w.placement;
  SwitchDisplayMode(w);
  EXPECT_TRUE(w.displayUp);
  EXPECT_TRUE(w.upInFullScreen);
  EXPECT_EQ(w.border, bsNone);
  EXPECT_EQ(w.cursor, crNone);
  EXPECT_EQ(w.stored, windowed);

  SwitchDisplayMode(w);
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
  EXPECT_THROW(SwitchDisplayMode(w), std::runtime_error);
  EXPECT_FALSE(w.displayUp);
  EXPECT_TRUE(w.fullScreenOption);
  w.failInitialize = false;
  SwitchDisplayMode(w);
  EXPECT_TRUE(w.displayUp);
  EXPECT_FALSE(w.upInFullScreen);
  EXPECT_EQ(w.placement, windowed);
  EXPECT_EQ(w.border, bsSizeable);
}

}  // namespace
