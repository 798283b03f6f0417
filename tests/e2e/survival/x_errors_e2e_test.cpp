// The display connection's handlers on a real X server: a failed request is reported once and the program
// goes on; a focus request is never sent to a window that cannot take it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdlib>

#include "platform/system/window_server.h"
#include "support/x_session.h"

namespace brimto {

namespace {

class XErrorsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    x_ = std::make_unique<e2e::XServer>(640, 480);
    setenv("DISPLAY", x_->Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_NO_THROW(WatchDisplayConnection());
    window_ = SDL_CreateWindow("probe", 10, 10, 100, 80, SDL_WINDOW_SHOWN);
    ASSERT_NE(window_, nullptr);
    SDL_VERSION(&info_.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window_, &info_));
  }
  void TearDown() override {
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }

  std::unique_ptr<e2e::XServer> x_;
  SDL_Window* window_ = nullptr;
  SDL_SysWMinfo info_{};
};

TEST_F(XErrorsEndToEnd, AFailedRequestIsReportedOnceAndTheProgramGoesOn) {
  Display* d = info_.info.x11.display;
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) {
    XSetInputFocus(d, 0x7ffffff, RevertToNone, CurrentTime);  // no such window
    XSync(d, False);
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("brimto: the X server refused a request (BadWindow"), std::string::npos) << said;
  EXPECT_NE(said.find("X_SetInputFocus"), std::string::npos) << said;
  // Still connected and answering.
  SDL_SetWindowTitle(window_, "still here");
  XSync(d, False);
}

TEST_F(XErrorsEndToEnd, AWindowWhoseParentIsHiddenIsRaisedNotFocused) {
  Display* d = info_.info.x11.display;
  // Put the window into a parent of our own and hide that, as a window manager hides a frame.
  const Window parent = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 200, 200, 0, 0, 0);
  XReparentWindow(d, info_.info.x11.window, parent, 0, 0);
  XMapWindow(d, info_.info.x11.window);
  XSync(d, False);
  XWindowAttributes a;
  XGetWindowAttributes(d, info_.info.x11.window, &a);
  ASSERT_EQ(a.map_state, IsUnviewable);

  testing::internal::CaptureStderr();
  FocusWindow(window_);
  XSync(d, False);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a focus request for an unviewable window failed";

  // Once it shows, it takes the focus.
  XMapWindow(d, parent);
  XSync(d, False);
  SDL_Delay(100);
  FocusWindow(window_);
  XSync(d, False);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  EXPECT_EQ(focus, info_.info.x11.window);
}

}  // namespace

}  // namespace brimto
