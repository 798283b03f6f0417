// A monkey: seeded random pointer and key input against the real program under Xvfb and openbox. It fails on a
// crash, a sanitizer report, a hang (the event loop does not answer a ping for 5 s) or resident memory growing
// by more than a tenth after the first 10 s. BRIMTO_MONKEY_SECONDS sets the run's length, BRIMTO_MONKEY_SEED
// replays one.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "support/game_screen.h"
#include "support/x_session.h"

namespace brimto {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr char kTitle[] = "Brimto! v. 1,0";
constexpr auto kHang = 5s;
constexpr auto kWarmUp = 10s;
constexpr auto kSwitchSettles = 2s;
constexpr double kGrowthAllowed = 1.10;
// The text cache (bounded at 512 rendered texts) fills with new stake, money and record numbers over the
// first minutes, and the sanitizer build keeps bookkeeping per block: a small process may grow by this much
// without a leak. Growth beyond both bounds fails.
constexpr long kGrowthFloorKiB = 12 * 1024;

long EnvOr(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

long ResidentKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// Asks a window's event loop for an answer (the window manager's ping, which SDL answers from its event
// pump). True when the answer comes within the timeout.
class Pinger {
 public:
  explicit Pinger(const std::string& display) : d_(XOpenDisplay(display.c_str())) {
    if (!d_) throw std::runtime_error("cannot open " + display);
    // The game's window may close between a check and a ping (a game over): the refused request then
    // just goes unanswered instead of ending this program through Xlib's default handler.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XSelectInput(d_, DefaultRootWindow(d_), SubstructureNotifyMask);
    protocols_ = XInternAtom(d_, "WM_PROTOCOLS", False);
    ping_ = XInternAtom(d_, "_NET_WM_PING", False);
  }
  ~Pinger() { XCloseDisplay(d_); }
  Pinger(const Pinger&) = delete;
  Pinger& operator=(const Pinger&) = delete;

  bool Answers(Window window, std::chrono::milliseconds timeout) {
    const long stamp = ++serial_;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = protocols_;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(ping_);
    e.xclient.data.l[1] = stamp;
    e.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(d_, window, False, NoEventMask, &e);
    XFlush(d_);
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
      while (XPending(d_)) {
        XEvent reply;
        XNextEvent(d_, &reply);
        if (reply.type == ClientMessage && static_cast<Atom>(reply.xclient.data.l[0]) == ping_ &&
            reply.xclient.data.l[1] == stamp)
          return true;
      }
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

 private:
  Display* d_;
  Atom protocols_ = 0, ping_ = 0;
  long serial_ = 1000;
};

Window WindowNumber(const std::string& id) { return static_cast<Window>(std::strtoul(id.c_str(), nullptr, 0)); }

// The head of a shell loop over the game's windows (all, or the visible ones only), each in turn as $w; the
// body and "done" follow. (xdotool's search takes the first word after its options as the name to look for:
// nothing may follow the pid.)
std::string ForEachGameWindow(pid_t pid, bool visibleOnly = false) {
  return std::string("for w in $(xdotool search ") + (visibleOnly ? "--onlyvisible " : "") + "--pid " +
         std::to_string(pid) + " 2>/dev/null); do ";
}

// The game's windows the window manager holds, mapped or not (iconified, rolled up, on another desktop).
std::string ManagedWindows(pid_t pid) {
  return ForEachGameWindow(pid) + "xprop -id $w WM_STATE 2>/dev/null | grep -q 'window state' && echo $w; done";
}

// A click that missed the game (the geometry the monkey aims with lags behind a mode switch) can reach the
// window manager's title bar and menus, which iconify a window, roll it up or send it to another desktop. The
// window manager's activation brings each back where keys reach it.
void BringBackWindows(const e2e::XServer& x, pid_t pid) {
  x.Run("for w in $(" + ManagedWindows(pid) + "); do timeout 5 xdotool windowactivate $w 2>/dev/null; done");
  std::this_thread::sleep_for(300ms);
}

// Every window of the game with its map state and the window manager's view of it, for a failure's message.
std::string DescribeWindows(const e2e::XServer& x, pid_t pid) {
  return x.Run("xprop -root _NET_CURRENT_DESKTOP; " + ForEachGameWindow(pid) +
               "echo \"$w $(xwininfo -id $w 2>/dev/null | grep 'Map State')" +
               " $(xprop -id $w WM_NAME WM_STATE _NET_WM_STATE _NET_WM_DESKTOP 2>/dev/null | tr '\\n' ' ')\"; done");
}

class Monkey {
 public:
  Monkey(const e2e::XServer& x, unsigned seed) : x_(x), random_(seed) {}

  // One random action on the game's window (or across its edge).
  std::string Act(const e2e::Geometry& window) {
    const int kind = Pick(0, 99);
    const auto inside = [&] {
      return std::pair{window.x + Pick(0, std::max(1, window.width - 1)),
                       window.y + Pick(0, std::max(1, window.height - 1))};
    };
    const auto anywhere = [&] { return std::pair{Pick(0, 1023), Pick(0, 767)}; };
    if (kind < 25) {
      const auto [px, py] = Pick(0, 4) == 0 ? anywhere() : inside();
      x_.MoveMouse(px, py);
      return "move " + std::to_string(px) + "," + std::to_string(py);
    }
    if (kind < 55) {
      // The panels, the start and the arrows are where the action is: aim there half of the time.
      auto [px, py] = inside();
      if (Pick(0, 1) == 0) {
        const e2e::FrameView view = e2e::FrameView::Of(window);
        const e2e::Point targets[] = {e2e::layout::RacerPanel(Pick(1, 4)), e2e::layout::Start(), e2e::layout::StakeUp(),
                                      e2e::layout::StakeDown(), e2e::layout::About()};
        const e2e::Point t = targets[Pick(0, 4)];
        px = view.ScreenX(t.x);
        py = view.ScreenY(t.y);
      }
      const int button = Pick(0, 5) == 0 ? Pick(2, 3) : 1;
      x_.MoveMouse(px, py);
      x_.Run("xdotool click " + std::string(Pick(0, 6) == 0 ? "--repeat 2 --delay 40 " : "") + std::to_string(button));
      return "click " + std::to_string(button) + " at " + std::to_string(px) + "," + std::to_string(py);
    }
    if (kind < 62) {
      const auto [fx, fy] = inside();
      const auto [tx, ty] = anywhere();
      x_.Drag(fx, fy, tx, ty);
      return "drag";
    }
    // Keys, alone or in storms, the betting keys among them; Esc is kept for the end.
    static const char* const keys[] = {"Return", "Tab",    "shift+Tab",   "space",   "alt+Return", "BackSpace",
                                       "Delete", "Left",   "Right",       "Home",    "End",        "a",
                                       "Z",      "1",      "ctrl+Return", "alt+Tab", "F1",         "Up",
                                       "Down",   "ctrl+v", "3",           "KP_4",    "KP_Add",     "minus"};
    std::string storm;
    const int count = Pick(0, 3) == 0 ? Pick(5, 25) : 1;
    for (int i = 0; i < count; ++i) storm += std::string(" ") + keys[Pick(0, static_cast<int>(std::size(keys)) - 1)];
    // Alt+Enter switches the display mode: not more than one in a storm, so the screen is not flipped endlessly.
    x_.Run("xdotool key --delay " + std::to_string(Pick(0, 1) ? 5 : 40) + storm);
    return "keys" + storm;
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  const e2e::XServer& x_;
  std::mt19937 random_;
};

std::string SanitizerReport(const std::string& log) {
  for (const char* mark : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer"}) {
    const auto at = log.find(mark);
    if (at != std::string::npos) return log.substr(at > 200 ? at - 200 : 0, 2000);
  }
  return "";
}

TEST(MonkeyEndToEnd, RandomInputNeverCrashesHangsOrGrowsTheGame) {
  const auto seconds = std::chrono::seconds(EnvOr("BRIMTO_MONKEY_SECONDS", 60));
  const auto seed =
      static_cast<unsigned>(EnvOr("BRIMTO_MONKEY_SEED", static_cast<long>(std::random_device{}() & 0x7fffffff)));
  std::printf("monkey seed %u for %lld s (BRIMTO_MONKEY_SEED=%u replays it)\n", seed,
              static_cast<long long>(seconds.count()), seed);
  std::fflush(stdout);
  SCOPED_TRACE("monkey seed " + std::to_string(seed));

  e2e::XServer x(1024, 768, true);
  Pinger pinger(x.Display());
  Monkey monkey(x, seed);
  const auto home = e2e::FreshDataHome("monkey");
  // The address checker holds freed blocks back (256 MB of them by default) before reusing them, which reads
  // as growth; a small hold-back keeps the memory check about the game's own memory.
  const e2e::Environment sanitizers{{"ASAN_OPTIONS", "detect_leaks=1:halt_on_error=1:quarantine_size_mb=8"},
                                    {"UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1"}};

  const auto end = Clock::now() + seconds;
  int games = 0, actions = 0;
  long firstResident = 0, peakResident = 0;
  std::string lastAction = "start";
  while (Clock::now() < end) {
    // A game over ends the program by itself; the monkey then starts the next game on the same record file.
    ++games;
    e2e::GameProcess game(&x, home, sanitizers);
    const auto started = Clock::now();
    const auto main = x.WaitForWindow(kTitle, 20s);
    ASSERT_TRUE(main) << "game " << games << " showed no window; log: " << e2e::ReadFileBytes(home / "game.log");
    const Window mainWindow = WindowNumber(*main);
    long baseline = 0;
    auto measureFrom = started + kWarmUp;
    auto window = x.WindowGeometry(*main);
    while (Clock::now() < end && game.Running()) {
      lastAction = monkey.Act(window);
      ++actions;
      // A display-mode switch gives the display buffers of the new size, and frees the old ones into the
      // address checker's hold-back: memory is measured anew once the switch is done, also where a second
      // switch came back to the first size before the monkey looked.
      if (lastAction.find("alt+Return") != std::string::npos) {
        baseline = 0;
        measureFrom = std::max(measureFrom, Clock::now() + kSwitchSettles);
      }
      if (actions % 8 == 0) {
        const auto now = x.WindowGeometry(*main);
        if (now.width != window.width || now.height != window.height) baseline = 0;
        window = now;
      }
      // The event loop answers also behind the dialogs; a hang anywhere shows here.
      if (actions % 4 == 0 && game.Running()) {
        ASSERT_TRUE(pinger.Answers(mainWindow, kHang) || !game.Running())
            << "the game did not answer for " << kHang.count() << " s after: " << lastAction;
      }
      const long resident = ResidentKiB(game.Pid());
      if (resident > 0 && Clock::now() >= measureFrom) {
        if (baseline == 0) baseline = resident;
        if (firstResident == 0) firstResident = resident;
        peakResident = std::max(peakResident, resident);
        ASSERT_LE(static_cast<double>(resident), std::max(static_cast<double>(baseline) * kGrowthAllowed,
                                                          static_cast<double>(baseline + kGrowthFloorKiB)))
            << "resident memory grew from " << baseline << " KiB to " << resident << " KiB";
      }
    }
    std::optional<int> status;
    if (game.Running()) {
      // Esc only at the end: it closes whatever is open, then the game. Keys go to the focused window, and
      // the monkey may have left the focus outside the game (a click on the desktop, a drag): give it back
      // to a window of the game first; the game hands keys to its innermost modal window itself.
      // Without a window manager (its root menu can end it) activation is refused: the focus is then set.
      const std::string visibleWindows = ForEachGameWindow(game.Pid(), true);
      const auto focusGame = [&] {
        x.Run("{ " + visibleWindows + "timeout 5 xdotool windowactivate --sync $w && exit 0; done; " + visibleWindows +
              "timeout 5 xdotool windowfocus --sync $w && exit 0; done; } 2>/dev/null");
      };
      BringBackWindows(x, game.Pid());
      for (int i = 0; i < 6 && !status; ++i) {
        focusGame();
        x.Key("Escape");
        status = game.WaitForExit(1s);
      }
      // The name dialog does not close on Esc: answer it, then leave. Its focus may be on the edit box or on
      // OK, so Tab lands on OK within two tries.
      for (int i = 0; i < 2 && !status; ++i) {
        focusGame();
        x.Key("Tab Return");
        x.Key("Escape");
        status = game.WaitForExit(5s);
      }
      if (!status) lastAction += "; the game's windows: " + DescribeWindows(x, game.Pid());
    } else {
      status = game.WaitForExit(0s);
    }
    const std::string log = e2e::ReadFileBytes(home / "game.log");
    ASSERT_EQ(SanitizerReport(log), "") << "after: " << lastAction;
    ASSERT_TRUE(status) << "the game did not end on Esc after: " << lastAction;
    ASSERT_EQ(*status, 0) << "game " << games << " ended with status " << *status << " after: " << lastAction
                          << "; log: " << log;
  }
  std::printf("monkey: %d actions over %d games; resident memory %ld KiB when first measured, at most %ld KiB\n",
              actions, games, firstResident, peakResident);
  std::filesystem::remove_all(home);
}

}  // namespace

}  // namespace brimto
