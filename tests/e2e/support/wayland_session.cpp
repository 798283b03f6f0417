// weston on its X11 backend for the Wayland end-to-end tests: started, found on the X screen, stopped.
#include "support/wayland_session.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace brimto {

namespace e2e {
namespace {

using namespace std::chrono_literals;

pid_t SpawnWeston(const std::vector<std::string>& argv, const std::string& display,
                  const std::filesystem::path& runtime) {
  // weston writes its own log file (--log); its chatter stays out of the test's log.
  return SpawnQuietly(
      argv, {"DISPLAY=" + display, "XDG_RUNTIME_DIR=" + runtime.string(), "WAYLAND_DISPLAY", "WAYLAND_SOCKET"});
}

}  // namespace

WaylandCompositor::WaylandCompositor(const XServer& x, int width, int height) : x_(x) {
  // The runtime folder must be the user's own and closed to others (mode 0700), as a session's is.
  std::string pattern = (std::filesystem::temp_directory_path() / "brimto-e2e-wayland-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a runtime folder");
  runtime_ = pattern;
  chmod(runtime_.c_str(), 0700);
  socket_ = "brimto-e2e-" + std::to_string(getpid());
  // No panel (its clock would change the screen under a test) and no idle blanking.
  {
    std::ofstream ini(runtime_ / "weston.ini");
    ini << "[core]\nidle-time=0\n\n[shell]\npanel-position=none\nlocking=false\n";
  }
  weston_ =
      SpawnWeston({"weston", "--backend=x11-backend.so", "--use-pixman", "--socket=" + socket_,
                   "--width=" + std::to_string(width), "--height=" + std::to_string(height),
                   "--config=" + (runtime_ / "weston.ini").string(), "--log=" + (runtime_ / "weston.log").string()},
                  x.Display(), runtime_);
  const auto ready = Eventually(
      [&] {
        if (!std::filesystem::exists(runtime_ / socket_)) return false;
        std::istringstream ids(x_.Run("xdotool search --class '^Weston Compositor$' 2>/dev/null"));
        std::string id;
        if (!(ids >> id)) return false;
        output_ = x_.WindowGeometry(id);
        return output_.width == width && output_.height == height;
      },
      10s);
  if (!ready) {
    const std::string log = e2e::ReadFileBytes(runtime_ / "weston.log");
    Stop();
    throw std::runtime_error("weston did not come up:\n" + log);
  }
  // X keys go to weston's window wherever the pointer is.
  x_.Run("xdotool search --class '^Weston Compositor$' windowfocus 2>/dev/null");
  // The shell draws its background once its own client runs: wait until the output holds still.
  ParkPointer();
  Image last = Screenshot();
  Eventually(
      [&] {
        const Image now = Screenshot();
        const bool still = now == last && std::any_of(now.rgb.begin(), now.rgb.end(), [](auto c) { return c != 0; });
        last = now;
        return still;
      },
      10s, 200ms);
}

WaylandCompositor::~WaylandCompositor() { Stop(); }

void WaylandCompositor::Stop() {
  if (weston_ > 0) {
    kill(weston_, SIGTERM);
    bool ended = false;
    for (int i = 0; i < 100 && !ended; ++i) {
      ended = waitpid(weston_, nullptr, WNOHANG) == weston_;
      if (!ended) std::this_thread::sleep_for(20ms);
    }
    if (!ended) {
      kill(weston_, SIGKILL);
      waitpid(weston_, nullptr, 0);
    }
    weston_ = -1;
  }
  std::error_code ignored;
  if (!runtime_.empty()) std::filesystem::remove_all(runtime_, ignored);
  runtime_.clear();
}

Environment WaylandCompositor::GameEnvironment() const {
  // No libdecor plugin, whatever the machine has installed: the window's size and look stay the same everywhere.
  const std::filesystem::path noPlugins = runtime_ / "libdecor-plugins";
  std::filesystem::create_directories(noPlugins);
  return {{"SDL_VIDEODRIVER", "wayland"},
          {"WAYLAND_DISPLAY", socket_},
          {"XDG_RUNTIME_DIR", runtime_.string()},
          {"LIBDECOR_PLUGIN_DIR", noPlugins.string()}};
}

Image WaylandCompositor::Screenshot() const { return x_.Screenshot().Crop(output_); }

void WaylandCompositor::ParkPointer() const {
  // weston keeps its pointer, and draws it, where the X pointer last was inside its window: at the corner,
  // the same in every screenshot, where no window of the game comes.
  x_.MoveMouse(output_.x + 1, output_.y + 1);
  std::this_thread::sleep_for(30ms);
  x_.MoveMouse(output_.x + output_.width + 20, output_.y + output_.height + 20);
}

void WaylandCompositor::MoveMouse(int x, int y) const {
  ParkPointer();
  std::this_thread::sleep_for(30ms);
  x_.MoveMouse(x, y);
}

void WaylandCompositor::Click(int x, int y) const {
  MoveMouse(x, y);
  std::this_thread::sleep_for(50ms);
  x_.Run("xdotool click 1");
}

void WaylandCompositor::MoveTo(const FrameView& view, Point framePoint) const {
  MoveMouse(view.ScreenX(framePoint.x), view.ScreenY(framePoint.y));
}

void WaylandCompositor::ClickAt(const FrameView& view, Point framePoint) const {
  Click(view.ScreenX(framePoint.x), view.ScreenY(framePoint.y));
}

Geometry DifferingArea(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height)
    return {0, 0, std::max(a.width, b.width), std::max(a.height, b.height)};
  int left = a.width, right = -1, top = a.height, bottom = -1;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.At(x, y) != b.At(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace e2e

}  // namespace brimto
