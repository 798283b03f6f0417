// The real program under Xvfb: the windows, a name typed with real X key events, OK, the main window's place.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "support/x_session.h"

namespace brimto {

namespace {

using namespace std::chrono_literals;

TEST(ShellEndToEnd, TypedCyrillicNameAndOkLeaveTheMainWindowCentredAndTitled) {
  e2e::XServer x(1024, 768);
  const auto home = e2e::FreshDataHome("shell");
  e2e::GameProcess game(x, home);

  const auto dialog = x.WaitForWindow("Form1");
  ASSERT_TRUE(dialog) << "the name dialog did not appear";
  const auto mainWindow = x.WaitForWindow("Brimto! v. 1,0");
  ASSERT_TRUE(mainWindow) << "the main window did not appear with the application's title";

  const e2e::Geometry d = x.WindowGeometry(*dialog);
  EXPECT_EQ(d.width, 161);
  EXPECT_EQ(d.height, 70);
  EXPECT_EQ(d.x, (1024 - 161) / 2);
  EXPECT_EQ(d.y, (768 - 70) / 2);
  const e2e::Geometry m = x.WindowGeometry(*mainWindow);
  EXPECT_EQ(m.width, 640);
  EXPECT_EQ(m.height, 480);
  EXPECT_EQ(m.x, (1024 - 640) / 2);

  // The whole default name is selected: typing replaces it.
  x.Type("Аня");
  std::this_thread::sleep_for(200ms);
  x.Click(d.x + 80 + 37, d.y + 40 + 12);  // OK
  for (int i = 0; i < 100 && x.WindowExists("Form1"); ++i) std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(x.WindowExists("Form1")) << "OK did not close the name dialog";

  const e2e::Geometry after = x.WindowGeometry(*mainWindow);
  EXPECT_EQ(after.y, (768 - 480) / 2);
  EXPECT_EQ(after.x, m.x);
  EXPECT_EQ(x.WindowName(*mainWindow), "Brimto! v. 1,0");
  EXPECT_TRUE(game.Running());

  // The record file was created with its default contents.
  EXPECT_EQ(e2e::ReadFileBytes(home / "qumofiles" / "rec.jpg"), "Player\r\n1000\r\n");
  std::filesystem::remove_all(home);
}

// BRIMTO_ONE_SURFACE=1 plays the browser's windows on the desktop: the dialogs have no X window of their own,
// they are drawn inside the main window and take real X input there; the about box moves by its title bar.
TEST(ShellEndToEnd, WithOneSurfaceTheDialogsAreDrawnInsideTheMainWindowAndTakeRealInput) {
  e2e::XServer x(1024, 768);
  const auto home = e2e::FreshDataHome("one-surface");
  e2e::GameProcess game(x, home, {{"BRIMTO_ONE_SURFACE", "1"}});
  const auto mainWindow = x.WaitForWindow("Brimto! v. 1,0");
  ASSERT_TRUE(mainWindow);
  const e2e::Geometry m = x.WindowGeometry(*mainWindow);
  const auto at = [&](int fx, int fy) { return x.Screenshot().At(m.x + fx, m.y + fy); };
  constexpr std::uint32_t kFace = 0xC0C0C0, kTitle = 0x000080;
  // The name dialog (161 x 70, no frame) centred in the 640 x 480 client area: its face left of OK.
  ASSERT_TRUE(e2e::Eventually([&] { return at(239 + 20, 205 + 50) == kFace; }, 10s)) << "no name dialog inside";
  EXPECT_FALSE(x.WindowExists("Form1")) << "the name dialog has a window of its own";

  ASSERT_TRUE(x.WaitForFocus(*mainWindow));
  x.Type("Аня");
  std::this_thread::sleep_for(200ms);
  x.Click(m.x + 239 + 80 + 37, m.y + 205 + 40 + 12);  // OK
  EXPECT_TRUE(e2e::Eventually([&] { return at(239 + 20, 205 + 50) != kFace; }, 5s)) << "OK did not close it";

  // The about box: 298 x 213 inside our frame (3 around, a title bar of 18), centred: its corner at 168, 121.
  x.Click(m.x + 615, m.y + 25);
  ASSERT_TRUE(e2e::Eventually([&] { return at(168 + 50, 121 + 10) == kTitle; }, 5s)) << "no about box title bar";
  EXPECT_EQ(x.Windows("About").size(), 0u);
  x.Drag(m.x + 168 + 50, m.y + 121 + 10, m.x + 68 + 50, m.y + 161 + 10);
  EXPECT_TRUE(e2e::Eventually([&] { return at(68 + 50, 161 + 10) == kTitle && at(168 + 150, 121 + 10) != kTitle; }, 5s))
      << "the about box did not follow its title bar";
  x.Key("Escape");
  EXPECT_TRUE(e2e::Eventually([&] { return at(68 + 50, 161 + 10) != kTitle; }, 5s)) << "Esc did not close it";
  EXPECT_TRUE(game.Running()) << "Esc in the about box is not the game's Esc";
  std::filesystem::remove_all(home);
}

}  // namespace

// Where no render node leads to a GPU, the display goes straight to the software renderer: no GL driver
// (a software rasteriser, tens of megabytes) is loaded only to be thrown away.
TEST(ShellEndToEnd, WithoutAGpuNoGlDriverIsLoaded) {
  std::error_code error;
  for (std::filesystem::directory_iterator it("/dev/dri", error), end; !error && it != end; it.increment(error))
    if (it->path().filename().string().rfind("renderD", 0) == 0) GTEST_SKIP() << "this machine has a GPU";
  e2e::XServer x(1024, 768);
  const auto home = e2e::FreshDataHome("shell-gl");
  e2e::GameProcess game(x, home);
  ASSERT_TRUE(x.WaitForWindow("Form1")) << "the name dialog did not appear";
  const std::string maps = e2e::ReadFileBytes("/proc/" + std::to_string(game.Pid()) + "/maps");
  ASSERT_FALSE(maps.empty());
  for (const char* library : {"libGLX", "libGL.so", "libEGL", "libLLVM", "swrast", "_dri.so"})
    EXPECT_EQ(maps.find(library), std::string::npos) << library << " is loaded";
}

}  // namespace brimto
