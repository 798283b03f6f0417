// The windowing system chosen by SDL's video driver, and which of them keep the dialogs inside the main window.
#include "platform/system/window_system.h"

#include <gtest/gtest.h>

#include <string>

namespace brimto {

namespace {

struct DriverCase {
  const char* driver;
  bool windowsInside;  // the dialogs and boxes drawn inside the main window's surface
  bool leavesFullScreenItself;
};

// Wayland places every window itself and gives the keyboard back to none, the browser has one canvas: both keep
// the dialogs inside the main window. X11 and Windows place their own windows, as every other driver does.
const DriverCase kDrivers[] = {
    {"x11", false, false},       {"windows", false, false}, {"wayland", true, false}, {"emscripten", true, true},
    {"offscreen", false, false}, {"dummy", false, false},   {nullptr, false, false},
};

TEST(WindowSystemForDriver, KeepsTheDialogsInsideTheMainWindowWhereTheSystemCannotPlaceThem) {
  for (const DriverCase& c : kDrivers) {
    SCOPED_TRACE(c.driver ? c.driver : "(none)");
    WindowSystem& system = WindowSystemForDriver(c.driver);
    EXPECT_EQ(SystemKeepsWindowsInOneSurface(system), c.windowsInside);
    EXPECT_EQ(system.LeavesFullScreenItself(), c.leavesFullScreenItself);
  }
}

TEST(WindowSystemForDriver, WaylandPlacesNoWindowButHasMoreThanOneSurface) {
  // Its windows are still SDL windows of their own (the main one): only the placing is the compositor's.
  WindowSystem& wayland = WindowSystemForDriver("wayland");
  EXPECT_FALSE(wayland.PlacesWindows());
  EXPECT_FALSE(wayland.HasOneSurface());
  EXPECT_FALSE(wayland.ShowsWindowSurfaces());
  EXPECT_TRUE(WindowSystemForDriver("x11").PlacesWindows());
}

}  // namespace

}  // namespace brimto
