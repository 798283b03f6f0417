// The window-manager hints each design gives: functions, decorations and window type.
#include <gtest/gtest.h>

#include "platform/ui/window_manager.h"

namespace {

// The full set of icons shows which styles disregard them: the bsNone and bsDialog rows expect no
// minimise or maximise bits despite it.
constexpr unsigned kAllIcons = biSystemMenu | biMinimize | biMaximize;
constexpr std::uint32_t kFrame = kMwmDecorBorder | kMwmDecorTitle;

// A bsSizeable frame can resize and maximise even with no icons, while bsSingle gains maximise
// only through them. Being modal takes away just the minimise function and decoration: the
// bsSingle row with every icon keeps move, close, maximise and the menu.
TEST(WindowHints, FollowTheBorderStyleAndIconsAndAModalWindowIsNeverMinimisable) {
  struct Case {
    const char* what;
    TBorderStyle style;
    unsigned icons;
    bool modal;
    // Filled in the order functions, decorations, dialog; only the bsDialog rows expect the last
    // to be true.
    WindowHints want;
  };
  const Case cases[] = {
      {"main window at start", bsSingle, 0, false, {kMwmFuncMove, kFrame, false}},
      {"main window back from full screen", bsSizeable, 0, false,
       {kMwmFuncMove | kMwmFuncResize | kMwmFuncMaximize, kFrame | kMwmDecorResizeHandle | kMwmDecorMaximize, false}},
      {"main window in full screen", bsNone, 0, false, {kMwmFuncMove | kMwmFuncResize, 0, false}},
      {"name dialog", bsNone, kAllIcons, true, {0, 0, false}},
      {"about box and message boxes", bsDialog, kAllIcons, true, {kMwmFuncMove | kMwmFuncClose, kFrame, true}},
      {"a dialog frame ignores the icons", bsDialog, 0, false, {kMwmFuncMove | kMwmFuncClose, kFrame, true}},
      {"a single frame with every icon", bsSingle, kAllIcons, false,
       {kMwmFuncMove | kMwmFuncClose | kMwmFuncMinimize | kMwmFuncMaximize,
        kFrame | kMwmDecorMenu | kMwmDecorMinimize | kMwmDecorMaximize, false}},
      {"the same shown modally", bsSingle, kAllIcons, true,
       {kMwmFuncMove | kMwmFuncClose | kMwmFuncMaximize, kFrame | kMwmDecorMenu | kMwmDecorMaximize, false}},
      {"a sizeable frame with the minimise icon only", bsSizeable, biMinimize, false,
       {kMwmFuncMove | kMwmFuncResize | kMwmFuncMaximize | kMwmFuncMinimize,
        kFrame | kMwmDecorResizeHandle | kMwmDecorMaximize | kMwmDecorMinimize, false}},
  };
  for (const Case& c : cases) {
    const WindowHints got = HintsFor(c.style, c.icons, c.modal);
    // Compared field by field, so a failure shows which hint differs, with the row's label beside
    // it.
    EXPECT_EQ(got.Functions, c.want.Functions) << c.what;
    EXPECT_EQ(got.Decorations, c.want.Decorations) << c.what;
    EXPECT_EQ(got.Dialog, c.want.Dialog) << c.what;
  }
}

}  // namespace
