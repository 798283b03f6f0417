// The program as a player runs it, measured from outside: its own Xvfb, the real executable, real X input.
// Prints each figure beside its target. Usage: outside_measure [startup|cpu|pacing|memory|scaled|all] [races]
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/gfx/frame_log.h"
#include "support/game_screen.h"
#include "support/x_session.h"

namespace brimto {

namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;
namespace layout = e2e::layout;

constexpr char kTitle[] = "Brimto! v. 1,0";
constexpr char kDialogTitle[] = "Form1";

std::filesystem::path g_shim;  // the present-counting shim, beside this program
std::filesystem::path g_bare;  // the bare SDL2 program, beside it too
std::filesystem::path g_floor;  // the full-screen floor program, beside it too

void Report(const char* what, const std::string& figure, const std::string& target, bool holds) {
  std::printf("  %-44s %-30s target %-22s %s\n", what, figure.c_str(), target.c_str(), holds ? "holds" : "MISSED");
  std::fflush(stdout);
}

double Mb(long kb) { return static_cast<double>(kb) / 1024.0; }

std::string Fixed(double v, int digits, const char* unit) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f%s", digits, v, unit);
  return buf;
}

// The real game under the shim, on its own data folder; stopped by its pid when this object goes.
class Game {
 public:
  Game(const e2e::XServer& x, const std::string& name, int timeWarp = 1, std::vector<std::string> args = {},
       const std::filesystem::path& binary = e2e::GameBinary()) {
    home_ = e2e::FreshDataHome("outside-" + name);
    presentLog_ = home_ / "presents.bin";
    frameLog_ = home_ / "frames.bin";
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      setenv("DISPLAY", x.Display().c_str(), 1);
      setenv("XDG_DATA_HOME", home_.c_str(), 1);
      setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);  // the mode it ends in stays with this game
      setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
      setenv("LANG", "C.UTF-8", 1);
      setenv("LD_PRELOAD", g_shim.c_str(), 1);
      setenv("BRIMTO_PRESENT_LOG", presentLog_.c_str(), 1);
      setenv("BRIMTO_FRAME_LOG", frameLog_.c_str(), 1);
      setenv("BRIMTO_TIME_WARP", std::to_string(timeWarp).c_str(), 1);
      unsetenv("SDL_VIDEODRIVER");
      if (FILE* f = std::fopen((home_ / "game.log").c_str(), "w")) {
        dup2(fileno(f), 1);
        dup2(fileno(f), 2);
      }
      const std::string bin = binary.string();
      std::vector<char*> argv{const_cast<char*>(bin.c_str())};
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(bin.c_str(), argv.data());
      _exit(127);
    }
  }
  ~Game() {
    if (pid_ > 0 && !Ended()) {
      kill(pid_, SIGTERM);
      for (int i = 0; i < 100 && !Ended(); ++i) std::this_thread::sleep_for(20ms);
      if (!Ended()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
      }
    }
    std::filesystem::remove_all(home_);
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  pid_t Pid() const { return pid_; }
  bool Ended() {
    if (ended_) return true;
    ended_ = waitpid(pid_, nullptr, WNOHANG) == pid_;
    return ended_;
  }
  // utime + stime in seconds.
  double CpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');  // the command name may hold spaces
    std::istringstream fields(stat.substr(close + 2));
    std::string f;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
      if (i == 14) utime = std::stoull(f);
      if (i == 15) stime = std::stoull(f);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  // A field of /proc/PID/status in kB (VmRSS, VmHWM).
  long StatusKb(const std::string& key) const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(in, line);)
      if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
    return -1;
  }
  // Present times (steady clock, ns) logged so far: when each call returned (the shim also logs when it
  // was asked for).
  std::vector<std::uint64_t> Presents() const {
    std::ifstream in(presentLog_, std::ios::binary);
    std::vector<std::uint64_t> out;
    std::uint64_t t[2] = {};
    while (in.read(reinterpret_cast<char*>(t), sizeof t)) out.push_back(t[1]);
    return out;
  }
  // The program's own frame statistics: every frame shown, whether it was sent or was already on the screen.
  std::vector<FrameLogRecord> Frames() const { return ReadFrameLog(frameLog_.string()); }
  const std::filesystem::path& Home() const { return home_; }

 private:
  std::filesystem::path home_, presentLog_, frameLog_;
  pid_t pid_ = -1;
  bool ended_ = false;
};

std::uint64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000u + static_cast<std::uint64_t>(ts.tv_nsec);
}

// CPU share of one core over a span of wall time.
double CpuShare(const Game& game, std::chrono::seconds span) {
  const double c0 = game.CpuSeconds();
  const auto t0 = Steady::now();
  std::this_thread::sleep_for(span);
  const double c1 = game.CpuSeconds();
  const double wall = std::chrono::duration<double>(Steady::now() - t0).count();
  return (c1 - c0) / wall;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

// Exec to the name dialog's map, from a MapNotify on the root window.
void MeasureStartup(const e2e::XServer& x, int runs) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    ::Display* d = XOpenDisplay(x.Display().c_str());
    if (!d) throw std::runtime_error("cannot open " + x.Display());
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
    const auto t0 = Steady::now();
    Game game(x, "startup");
    std::optional<double> mapped;
    while (!mapped && Steady::now() - t0 < 10s) {
      if (!XPending(d)) {
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(d), &fds);
        timeval tv{0, 10000};
        select(ConnectionNumber(d) + 1, &fds, nullptr, nullptr, &tv);
        continue;
      }
      XEvent ev;
      XNextEvent(d, &ev);
      if (ev.type != MapNotify) continue;
      const auto t = Steady::now();
      char* name = nullptr;
      if (XFetchName(d, ev.xmap.window, &name) && name) {
        if (std::strcmp(name, kDialogTitle) == 0) mapped = std::chrono::duration<double, std::milli>(t - t0).count();
        XFree(name);
      }
    }
    XCloseDisplay(d);
    if (mapped) times.push_back(*mapped);
  }
  const double median = Median(times);
  Report("exec -> name dialog mapped (median)", Fixed(median, 1, " ms") + " of " + std::to_string(times.size()),
         "<= 50 ms", !times.empty() && median <= 50);
}

// Presses OK in the name dialog, again if the keys went astray; the main window's id once it has gone.
std::optional<std::string> PassNameDialog(const e2e::XServer& x) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const auto dialog = x.WaitForWindow(kDialogTitle);
    if (!dialog) return std::nullopt;
    x.WaitForFocus(*dialog);
    x.Key("Tab Return");
    if (x.WaitForNoWindow(kDialogTitle, 3s)) {
      const auto mainWindow = x.WaitForWindow(kTitle);
      if (mainWindow) x.WaitForFocus(*mainWindow);
      return mainWindow;
    }
  }
  return std::nullopt;
}

std::optional<std::string> WaitForFocusedDialog(const e2e::XServer& x) {
  const auto dialog = x.WaitForWindow(kDialogTitle);
  if (dialog) x.WaitForFocus(*dialog);
  return dialog;
}

// Closes the settlement's message boxes; false when none came in time.
bool CloseMessageBoxes(const e2e::XServer& x, const std::string& mainWindow, std::chrono::milliseconds timeout) {
  bool any = false;
  while (const auto box = x.WaitForOtherWindow(kTitle, mainWindow, any ? 1500ms : timeout)) {
    any = true;
    x.WaitForFocus(*box, 2s);
    x.Key("Return");
    e2e::Eventually(
        [&] {
          for (const auto& id : x.Windows(kTitle))
            if (id == *box) return false;
          return true;
        },
        3s, 10ms);
  }
  return any;
}

void StartRace(const e2e::XServer& x, const e2e::FrameView& view) {
  e2e::ClickAt(x, view, layout::RacerPanel(1));
  e2e::ClickAt(x, view, layout::Start());
  e2e::MoveTo(x, view, layout::kField);
}

// The intervals in milliseconds between successive times, sorted.
std::vector<double> SortedIntervals(const std::vector<std::uint64_t>& times) {
  std::vector<double> intervals;
  for (std::size_t i = 1; i < times.size(); ++i)
    intervals.push_back(static_cast<double>(times[i] - times[i - 1]) / 1e6);
  std::sort(intervals.begin(), intervals.end());
  return intervals;
}

double Percentile(const std::vector<double>& sorted, std::size_t percent) {
  return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, sorted.size() * percent / 100)];
}

void ReportIntervals(const std::vector<double>& intervals) {
  if (intervals.empty()) return;
  std::printf("    (intervals: median %.2f ms, 90%% %.2f ms, 95%% %.2f ms, longest %.2f ms, %zu of them)\n",
              Percentile(intervals, 50), Percentile(intervals, 90), Percentile(intervals, 95), intervals.back(),
              intervals.size());
}

// The pacing target is judged on the frames the program shows: a frame pixel for pixel like the one on the
// screen is not sent again, so in a slow stretch of a race the presents alone run below 60 a second.
void ReportPacing(const std::vector<FrameLogRecord>& frames, const std::vector<std::uint64_t>& presents,
                  std::uint64_t from, std::uint64_t to) {
  const double seconds = static_cast<double>(to - from) / 1e9;
  std::vector<std::uint64_t> frameTimes;
  int kinds[3] = {};
  for (const FrameLogRecord& f : frames) {
    if (f.nanoseconds < from || f.nanoseconds > to) continue;
    frameTimes.push_back(f.nanoseconds);
    if (f.shown < 3) ++kinds[f.shown];
  }
  const auto intervals = SortedIntervals(frameTimes);
  const double perSecond = static_cast<double>(frameTimes.size()) / seconds;
  const double p99 = Percentile(intervals, 99);
  std::printf("  frames shown in a race (the program's own frame statistics):\n");
  Report("  frames a second", Fixed(perSecond, 2, "/s"), "59.5 .. 60.5 /s", perSecond >= 59.5 && perSecond <= 60.5);
  Report("  99th percentile frame interval", Fixed(p99, 2, " ms"), "<= 17.5 ms", p99 > 0 && p99 <= 17.5);
  ReportIntervals(intervals);
  std::printf("    (%d sent, %d like the frame on the screen, %d not drawn)\n",
              kinds[static_cast<int>(FrameShown::Presented)], kinds[static_cast<int>(FrameShown::SamePixels)],
              kinds[static_cast<int>(FrameShown::SameSources)]);

  std::vector<std::uint64_t> presentTimes;
  for (const auto t : presents)
    if (t >= from && t <= to) presentTimes.push_back(t);
  const auto presentIntervals = SortedIntervals(presentTimes);
  std::printf("  presents the X server has taken (counted by the preloaded shim, no target):\n");
  std::printf("    %.2f a second, 99th percentile interval %.2f ms\n",
              static_cast<double>(presentTimes.size()) / seconds, Percentile(presentIntervals, 99));
  ReportIntervals(presentIntervals);
}

// Name dialog, betting screen and race of one game: CPU shares, memory at rest, pacing in the race.
void MeasureRunningGame(const e2e::XServer& x, bool cpu, bool pacing) {
  Game game(x, "running");
  if (!WaitForFocusedDialog(x)) throw std::runtime_error("no name dialog; see " + (game.Home() / "game.log").string());
  std::this_thread::sleep_for(1s);
  if (cpu) {
    const double share = CpuShare(game, 10s);
    Report("CPU, name dialog open (10 s)", Fixed(share * 100, 2, " % of a core"), "<= 1 %", share <= 0.01);
  }
  const auto mainWindow = PassNameDialog(x);
  if (!mainWindow) throw std::runtime_error("the name dialog did not close");
  const auto view = e2e::FrameView::Of(x.WindowGeometry(*mainWindow));
  e2e::MoveTo(x, view, layout::kField);
  std::this_thread::sleep_for(1500ms);
  if (cpu) {
    const double share = CpuShare(game, 10s);
    Report("CPU, betting screen at rest (10 s)", Fixed(share * 100, 2, " % of a core"), "<= 1 %", share <= 0.01);
  }
  const long rss = game.StatusKb("VmRSS"), hwm = game.StatusKb("VmHWM");
  Report("resident memory at the betting screen", Fixed(Mb(rss), 1, " MB") + " (peak " + Fixed(Mb(hwm), 1, " MB)"),
         "<= 30 MB", rss > 0 && rss <= 30 * 1024);
  StartRace(x, view);
  std::this_thread::sleep_for(1s);
  const std::uint64_t from = NowNs();
  const double share = CpuShare(game, 10s);
  const std::uint64_t to = NowNs();
  if (cpu) Report("CPU, race running (10 s)", Fixed(share * 100, 2, " % of a core"), "<= 4 %", share <= 0.04);
  if (pacing) {
    ReportPacing(game.Frames(), game.Presents(), from, to);
  }
}

// Whole races with the game's millisecond clock sped up; resident memory at the betting screen after each.
void MeasureRaces(const e2e::XServer& x, int races) {
  int run = 0, processes = 0;
  long firstRss = -1, lastRss = -1, peak = 0;
  long worstGrowth = 0;
  while (run < races) {
    Game game(x, "races-" + std::to_string(processes++), 40);
    const auto mainWindow = PassNameDialog(x);
    if (!mainWindow) throw std::runtime_error("the name dialog did not close");
    const auto view = e2e::FrameView::Of(x.WindowGeometry(*mainWindow));
    long processFirst = -1;
    while (run < races && !game.Ended()) {
      StartRace(x, view);
      if (!CloseMessageBoxes(x, *mainWindow, 60s)) throw std::runtime_error("a race did not end");
      ++run;
      std::this_thread::sleep_for(900ms);  // the panels slide back
      if (game.Ended()) break;             // the money ran out: the next game goes on counting
      const long rss = game.StatusKb("VmRSS");
      peak = std::max(peak, game.StatusKb("VmHWM"));
      if (processFirst < 0) processFirst = rss;
      if (firstRss < 0) firstRss = rss;
      lastRss = rss;
      worstGrowth = std::max(worstGrowth, rss - processFirst);
    }
  }
  Report(("resident memory over " + std::to_string(races) + " races").c_str(),
         Fixed(Mb(firstRss), 1, " -> ") + Fixed(Mb(lastRss), 1, " MB") + ", peak " + Fixed(Mb(peak), 1, " MB"),
         "<= 30 MB, no growth", peak <= 30 * 1024 && worstGrowth <= 256);
  std::printf("  (%d game%s; largest growth within one game after its first race: %ld kB)\n", processes,
              processes == 1 ? "" : "s", worstGrowth);
}

// Processor time of a process in seconds, to the nanosecond (the scheduler's own count).
double RunSecondsOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  unsigned long long ns = 0;
  in >> ns;
  return static_cast<double>(ns) / 1e9;
}

// A program's share of a core and the X server's in the same spans: each the median of its own samples, and
// the median of the samples' sums.
struct Shares {
  double game = 0, server = 0, sum = 0;
};

// `samples` samples of 2 seconds of the program's and the server's processor time.
Shares MedianShares(pid_t program, pid_t server, int samples) {
  std::vector<double> games, servers, sums;
  for (int i = 0; i < samples; ++i) {
    const double g0 = RunSecondsOf(program), s0 = RunSecondsOf(server);
    const auto t0 = Steady::now();
    std::this_thread::sleep_for(2s);
    const double g1 = RunSecondsOf(program), s1 = RunSecondsOf(server);
    const double wall = std::chrono::duration<double>(Steady::now() - t0).count();
    games.push_back((g1 - g0) / wall);
    servers.push_back((s1 - s0) / wall);
    sums.push_back((g1 - g0 + s1 - s0) / wall);
  }
  return {Median(games), Median(servers), Median(sums)};
}

// The figures of one mode in the table of the scaled races.
struct ModeShares {
  std::string what;
  Shares shares;
};

std::string Ratio(double of, double to) { return to > 0 ? Fixed(of / to, 2, " x") : "-"; }

// A race's share of a core in each mode players use on a 1920 x 1080 screen, the X server's counted beside the
// game's: the 640 x 480 window, full screen (2.25 times, sharp bilinear), full screen with whole factors (2 times,
// bars), and the window at twice its size (--scale 2). Beside them the yardsticks of the same run: the bare SDL2
// program in a 640 x 480 window, and the floor of a full-screen game (a ready frame of the fitted size copied into
// the full-screen window's surface and the whole window shown) at 1440 x 1080 and 1280 x 960. Each figure is the
// median of `samples` 2-second samples, the race's taken within one race; the targets are on the sums.
void MeasureScaledRaces(int samples) {
  e2e::XServer x(1920, 1080, true);
  const pid_t server = x.ServerPid();
  auto yardstick = [&](const char* what, const std::filesystem::path& binary, std::vector<std::string> args) {
    Game program(x, "yardstick", 1, std::move(args), binary);
    std::this_thread::sleep_for(1500ms);
    if (program.Ended()) throw std::runtime_error(std::string(what) + " ended at once");
    return ModeShares{what, MedianShares(program.Pid(), server, samples)};
  };
  const ModeShares bare = yardstick("bare SDL2 program 640x480", g_bare, {});
  const ModeShares floor1440 = yardstick("floor, full screen 1440x1080", g_floor, {"1440", "1080"});
  const ModeShares floor960 = yardstick("floor, full screen 1280x960", g_floor, {"1280", "960"});
  struct Mode {
    const char* what;
    std::vector<std::string> args;
    bool fullScreen;
    const ModeShares* floor;  // the floor of its frame's size, or none
  };
  const Mode modes[] = {
      {"window 640x480", {"--window"}, false, nullptr},
      {"full screen 1920x1080 (2.25x, sharp)", {"--window"}, true, &floor1440},
      {"full screen 1920x1080 --integer-scale (2x)", {"--window", "--integer-scale"}, true, &floor960},
      {"--scale 2 window 1280x960", {"--window", "--scale", "2"}, false, nullptr},
  };
  std::vector<ModeShares> races;
  for (const Mode& mode : modes) {
    Game game(x, "scaled", 1, mode.args);
    const auto mainWindow = PassNameDialog(x);
    if (!mainWindow)
      throw std::runtime_error("the name dialog did not close; see " + (game.Home() / "game.log").string());
    if (mode.fullScreen) {
      x.Key("alt+Return");
      const bool whole = e2e::Eventually(
          [&] {
            const e2e::Geometry g = x.WindowGeometry(*mainWindow);
            return g.width == 1920 && g.height == 1080;
          },
          5s, 50ms);
      if (!whole) throw std::runtime_error(std::string("no full screen for ") + mode.what);
      std::this_thread::sleep_for(500ms);
    }
    const e2e::Geometry client = x.WindowGeometry(*mainWindow);
    e2e::FrameView view = e2e::FrameView::Of(client);
    if (std::find(mode.args.begin(), mode.args.end(), "--integer-scale") != mode.args.end()) {
      // Whole factors only: the frame at n times its size, centred between bars.
      const int n = std::max(1, std::min(client.width / view.kFrameWidth, client.height / view.kFrameHeight));
      view.width = view.kFrameWidth * n;
      view.height = view.kFrameHeight * n;
      view.x = client.x + (client.width - view.width) / 2;
      view.y = client.y + (client.height - view.height) / 2;
    }
    e2e::MoveTo(x, view, layout::kField);
    std::this_thread::sleep_for(500ms);
    StartRace(x, view);
    std::this_thread::sleep_for(1s);
    races.push_back({mode.what, MedianShares(game.Pid(), server, samples)});
  }

  const double window = races[0].shares.sum;
  std::printf("  %% of a core (median of %d samples of 2 s) on a 1920x1080 screen under openbox, the game's and the X\n"
              "  server's; the ratios are of the sums:\n",
              samples);
  std::printf("    %-44s %7s %8s %7s %10s %8s %8s\n", "", "game", "server", "sum", "x window", "x bare", "x floor");
  auto row = [&](const ModeShares& m, const ModeShares* floor) {
    std::printf("    %-44s %6.2f%% %7.2f%% %6.2f%% %10s %8s %8s\n", m.what.c_str(), m.shares.game * 100,
                m.shares.server * 100, m.shares.sum * 100, Ratio(m.shares.sum, window).c_str(),
                Ratio(m.shares.sum, bare.shares.sum).c_str(), floor ? Ratio(m.shares.sum, floor->shares.sum).c_str() : "-");
  };
  for (const ModeShares* m : {&bare, &floor1440, &floor960}) row(*m, nullptr);
  for (std::size_t i = 0; i < races.size(); ++i) row(races[i], modes[i].floor);
  std::fflush(stdout);

  // Each target: a race's sum at most `limit` times a yardstick's sum.
  auto target = [](const std::string& what, const ModeShares& m, const ModeShares& of, const char* yard, double limit) {
    const double ratio = of.shares.sum > 0 ? m.shares.sum / of.shares.sum : 0;
    Report(what.c_str(), Fixed(ratio, 2, " x ") + yard, "<= " + Fixed(limit, 1, " x"), of.shares.sum > 0 && ratio <= limit);
  };
  const ModeShares windowRace = races[0];
  target("window race against the bare program", races[0], bare, "bare", 1.2);
  target("full screen sharp against the window", races[1], windowRace, "window", 2.8);
  target("full screen sharp against its floor", races[1], floor1440, "floor", 1.3);
  target("--integer-scale against the window", races[2], windowRace, "window", 1.8);
  target("--integer-scale against its floor", races[2], floor960, "floor", 1.2);
  target("--scale 2 against the window", races[3], windowRace, "window", 1.6);
}

}  // namespace

}  // namespace brimto

using namespace brimto;

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "all";
  const int races = argc > 2 ? std::atoi(argv[2]) : 100;
  g_shim = std::filesystem::canonical("/proc/self/exe").parent_path() / "libbrimto_present_shim.so";
  g_bare = g_shim.parent_path() / "brimto_bare_frame";
  g_floor = g_shim.parent_path() / "brimto_floor_frame";
  for (const auto& needed : {g_shim, g_bare, g_floor})
    if (!std::filesystem::exists(needed)) {
      std::fprintf(stderr, "missing %s\n", needed.c_str());
      return 2;
    }
  try {
    e2e::XServer x(1024, 768);
    std::printf("== outside measurements of %s on Xvfb %s\n", e2e::GameBinary().c_str(), x.Display().c_str());
    if (what == "startup" || what == "all") MeasureStartup(x, 10);
    if (what == "cpu" || what == "pacing" || what == "all") MeasureRunningGame(x, what != "pacing", what != "cpu");
    if (what == "memory" || what == "all") MeasureRaces(x, races);
    if (what == "scaled" || what == "all") MeasureScaledRaces(5);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "outside_measure: %s\n", e.what());
    return 1;
  }
  return 0;
}
