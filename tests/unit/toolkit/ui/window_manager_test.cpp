// The window-manager hints each design gives: functions, decorations and window type.
#include <gtest/gtest.h>

#include "toolkit/ui/window_manager.h"

namespace brimto {

namespace {

// Every icon bit at once, so a row using it shows which icons the border style or modality filters
// out.
constexpr unsigned kAllIcons = biSystemMenu | biMinimize | biMaximize;
// The decorations shared by the rows that have a border; the borderless rows expect 0 instead.
constexpr std::uint32_t kFrame = kMwmDecorBorder | kMwmDecorTitle;

// For a Single border with all icons, going modal removes minimise from both masks but keeps move,
// close and maximise. A Sizeable border brings resize and maximise even with icons at 0.
TEST(WindowHints, FollowTheBorderStyleAndIconsAndAModalWindowIsNeverMinimisable) {
  struct Case {
    const char* what;
    TBorderStyle style;
    unsigned icons;
    bool modal;
    // Functions, decorations, then the dialog flag, which follows the Dialog border style and not
    // modality: the modal name dialog expects false.
    WindowHints want;
  };
  // Without a border the decorations are 0, yet the functions still depend on modality: move and
  // resize when non-modal, none when modal.
  const Case cases[] = {
      {"main window at start", TBorderStyle::Single, 0, false, {kMwmFuncMove, kFrame, false}},
      {"main window back from full screen",
       TBorderStyle::Sizeable,
       0,
       false,
       {kMwmFuncMove | kMwmFuncResize | kMwmFuncMaximize, kFrame | kMwmDecorResizeHandle | kMwmDecorMaximize, false}},
      {"main window in full screen", TBorderStyle::None, 0, false, {kMwmFuncMove | kMwmFuncResize, 0, false}},
      {"name dialog", TBorderStyle::None, kAllIcons, true, {0, 0, false}},
      {"about box and message boxes",
       TBorderStyle::Dialog,
       kAllIcons,
       true,
       {kMwmFuncMove | kMwmFuncClose, kFrame, true}},
      {"a dialog frame ignores the icons",
       TBorderStyle::Dialog,
       0,
       false,
       {kMwmFuncMove | kMwmFuncClose, kFrame, true}},
      {"a single frame with every icon",
       TBorderStyle::Single,
       kAllIcons,
       false,
       {kMwmFuncMove | kMwmFuncClose | kMwmFuncMinimize | kMwmFuncMaximize,
        kFrame | kMwmDecorMenu | kMwmDecorMinimize | kMwmDecorMaximize, false}},
      {"the same shown modally",
       TBorderStyle::Single,
       kAllIcons,
       true,
       {kMwmFuncMove | kMwmFuncClose | kMwmFuncMaximize, kFrame | kMwmDecorMenu | kMwmDecorMaximize, false}},
      {"a sizeable frame with the minimise icon only",
       TBorderStyle::Sizeable,
       biMinimize,
       false,
       {kMwmFuncMove | kMwmFuncResize | kMwmFuncMaximize | kMwmFuncMinimize,
        kFrame | kMwmDecorResizeHandle | kMwmDecorMaximize | kMwmDecorMinimize, false}},
  };
  for (const Case& c : cases) {
    const WindowHints got = HintsFor(c.style, c.icons, c.modal);
    // Checked field by field without stopping, so one run reports each wrong mask with its row's
    // name.
    EXPECT_EQ(got.Functions, c.want.Functions) << c.what;
    EXPECT_EQ(got.Decorations, c.want.Decorations) << c.what;
    EXPECT_EQ(got.Dialog, c.want.Dialog) << c.what;
  }
}

}  // namespace

}  // namespace brimto
