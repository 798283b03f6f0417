// The no-display decision (only a window-less video driver nobody asked for means there is no display), and the
// drivers SDL is offered where no Wayland session can be.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/system/window_server.h"

namespace brimto {

namespace {

// The reason is non-empty only when asked is null or empty and chosen is offscreen or dummy.
// Asking for x11 and ending on dummy gives none, and neither does kmsdrm with no display variable
// set, since that driver needs no display server.
TEST(NoDisplayReasonTest, OnlyAWindowLessDriverNobodyAskedForMeansNoDisplay) {
  const struct {
    // Null stands for an unset variable and "" for one set but empty, and both must count as
    // absent: ":99" beside an empty wayland still reads as a display that was named but cannot be
    // opened.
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
  for (const auto& c : cases)
    EXPECT_EQ(NoDisplayReason(c.asked, c.display, c.wayland, c.chosen), c.reason)
        << (c.asked ? c.asked : "(unset)") << " / " << (c.display ? c.display : "(unset)") << " / "
        << (c.wayland ? c.wayland : "(unset)") << " / " << (c.chosen ? c.chosen : "(none)");
}

// The result is the compiled list in its own order, joined by commas, with wayland taken out; an
// empty string leaves the choice to SDL. A list comes back only when asked and all three session
// variables are null or empty.
TEST(VideoDriversToTryTest, WaylandIsLeftOutOnlyWhereNoWaylandSessionCanBe) {
  const std::vector<std::string_view> debian{"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"};
  // Taking wayland out of this list would leave no driver to offer, so the expected result is the
  // empty string even without a session.
  const std::vector<std::string_view> waylandOnly{"wayland"};
  const std::vector<std::string_view> windows{"windows", "offscreen", "dummy"};
  const struct {
    const char *asked, *waylandDisplay, *waylandSocket, *runtimeDir;
    // A reference, so the rows share the vectors above, which must be declared before the table
    // and outlive it.
    const std::vector<std::string_view>& compiled;
    std::string drivers;
  } cases[] = {
      {nullptr, nullptr, nullptr, nullptr, debian, "x11,KMSDRM,offscreen,dummy,evdev"},
      {"", "", "", "", debian, "x11,KMSDRM,offscreen,dummy,evdev"},
      // Any trace of a session: SDL's own choice, Wayland among it.
      {nullptr, "wayland-0", nullptr, nullptr, debian, ""},
      {nullptr, nullptr, "5", nullptr, debian, ""},
      {nullptr, nullptr, nullptr, "/run/user/1000", debian, ""},
      // Asked for by name: SDL does as asked.
      {"wayland", nullptr, nullptr, nullptr, debian, ""},
      {"dummy", nullptr, nullptr, nullptr, debian, ""},
      {nullptr, nullptr, nullptr, nullptr, waylandOnly, ""},
      // No Wayland driver to leave out (Windows): SDL's own order.
      {nullptr, nullptr, nullptr, nullptr, windows, ""},
  };
  // The rows carry no label, so the inputs are printed to tell which one failed.
  for (const auto& c : cases)
    EXPECT_EQ(VideoDriversToTry(c.asked, c.waylandDisplay, c.waylandSocket, c.runtimeDir, c.compiled), c.drivers)
        << (c.asked ? c.asked : "(unset)") << " / " << (c.waylandDisplay ? c.waylandDisplay : "(unset)") << " / "
        << (c.waylandSocket ? c.waylandSocket : "(unset)") << " / " << (c.runtimeDir ? c.runtimeDir : "(unset)");
}

}  // namespace

}  // namespace brimto
