// The no-display decision: only a window-less video driver nobody asked for means there is no display.
#include <gtest/gtest.h>

#include <string>

#include "platform/system/display_connection.h"

namespace brimto {

namespace {

// Runs one decision function over combinations of the requested driver, the two display variables
// and the driver finally chosen, where an empty reason means no complaint. Null and "" count alike
// as unset. With offscreen or dummy chosen and no driver requested, one non-empty display variable
// is enough to switch the message from "not set" to "cannot be opened". A requested driver
// silences both, even when x11 was asked for and dummy came up.
TEST(NoDisplayReasonTest, OnlyAWindowLessDriverNobodyAskedForMeansNoDisplay) {
  const struct {
    const char *asked, *display, *wayland, *chosen;
    std::string reason;
  } cases[] = {
      {nullptr, nullptr, nullptr, "offscreen", "no display found (DISPLAY and WAYLAND_DISPLAY are not set)"},
      {"", "", "", "dummy", "no display found (DISPLAY and WAYLAND_DISPLAY are not set)"},
      {nullptr, ":99", nullptr, "offscreen",
       "no display found (the display that DISPLAY or WAYLAND_DISPLAY names cannot be opened)"},
      {nullptr, nullptr, "wayland-0", "dummy",
       "no display found (the display that DISPLAY or WAYLAND_DISPLAY names cannot be opened)"},
      {nullptr, ":99", "", "dummy",
       "no display found (the display that DISPLAY or WAYLAND_DISPLAY names cannot be opened)"},
      {"dummy", nullptr, nullptr, "dummy", ""},
      {"offscreen", nullptr, nullptr, "offscreen", ""},
      {"x11", nullptr, nullptr, "dummy", ""},
      {nullptr, ":0", nullptr, "x11", ""},
      {nullptr, nullptr, "wayland-0", "wayland", ""},
      {nullptr, nullptr, nullptr, "kmsdrm", ""},
      {nullptr, nullptr, nullptr, nullptr, ""},
  };
  // Null pointers are replaced by a label, since streaming a null C string is undefined.
  for (const auto& c : cases)
    EXPECT_EQ(NoDisplayReason(c.asked, c.display, c.wayland, c.chosen), c.reason)
        << (c.asked ? c.asked : "(unset)") << " / " << (c.display ? c.display : "(unset)") << " / "
        << (c.wayland ? c.wayland : "(unset)") << " / " << (c.chosen ? c.chosen : "(none)");
}

}  // namespace

}  // namespace brimto
