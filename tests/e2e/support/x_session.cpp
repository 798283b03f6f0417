// End-to-end helpers on Xvfb, openbox, xdotool and ImageMagick.
#include "support/x_session.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e {
namespace {

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    for (const auto& kv : env) putenv(const_cast<char*>(kv.c_str()));
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Keep the helpers' chatter out of the test log.
    if (FILE* devnull = std::fopen("/dev/null", "w")) {
      dup2(fileno(devnull), 1);
      dup2(fileno(devnull), 2);
    }
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

std::uint32_t Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
  return (static_cast<std::uint32_t>(rgb[i]) << 16) | (static_cast<std::uint32_t>(rgb[i + 1]) << 8) | rgb[i + 2];
}

XServer::XServer(int width, int height, bool windowManager) {
  // A display number nobody uses: pick from the process id, skip taken ones.
  for (int n = 100 + getpid() % 400;; ++n) {
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
        !std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
      display_ = ":" + std::to_string(n);
      break;
    }
  }
  xvfb_ = Spawn({"Xvfb", display_, "-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24",
                 "-nolisten", "tcp"},
                {});
  const std::string socket = "/tmp/.X11-unix/X" + display_.substr(1);
  for (int i = 0; i < 200 && !std::filesystem::exists(socket); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  if (!std::filesystem::exists(socket)) throw std::runtime_error("Xvfb did not start on " + display_);
  int status = 1;
  for (int i = 0; i < 100; ++i) {
    Run("xdpyinfo >/dev/null 2>&1", &status);
    if (status == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  if (windowManager) {
    wm_ = Spawn({"openbox", "--sm-disable"}, {"DISPLAY=" + display_});
    // openbox owns the screen's window-manager selection once it is ready.
    for (int i = 0; i < 200; ++i) {
      if (Run("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }
}

XServer::~XServer() {
  Stop(wm_);
  Stop(xvfb_);
}

std::string XServer::Run(const std::string& command, int* status) const {
  const std::string full = "DISPLAY=" + display_ + " " + command;
  FILE* pipe = popen(full.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string out;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  const int rc = pclose(pipe);
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

std::optional<std::string> XServer::WaitForWindow(const std::string& title, std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  do {
    std::istringstream ids(Run("xdotool search --onlyvisible --name " + Quote("^" + title + "$") + " 2>/dev/null"));
    std::string id;
    if (ids >> id) return id;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

bool XServer::WindowExists(const std::string& title) const {
  return !Run("xdotool search --onlyvisible --name " + Quote("^" + title + "$") + " 2>/dev/null").empty();
}

Geometry XServer::WindowGeometry(const std::string& id) const {
  Geometry g;
  std::istringstream in(Run("xdotool getwindowgeometry --shell " + id));
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const int value = std::atoi(line.c_str() + eq + 1);
    if (key == "X") g.x = value;
    if (key == "Y") g.y = value;
    if (key == "WIDTH") g.width = value;
    if (key == "HEIGHT") g.height = value;
  }
  return g;
}

std::string XServer::WindowName(const std::string& id) const {
  std::string name = Run("xdotool getwindowname " + id);
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
  return name;
}

void XServer::MoveMouse(int x, int y) const {
  Run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
}

void XServer::Click(int x, int y, int button) const {
  MoveMouse(x, y);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Run("xdotool click " + std::to_string(button));
}

void XServer::Key(const std::string& keys) const { Run("xdotool key --delay 40 " + keys); }

void XServer::Type(const std::string& utf8) const { Run("xdotool type --delay 60 " + Quote(utf8)); }

Image XServer::Screenshot() const {
  const std::string ppm = Run("import -window root ppm:- 2>/dev/null");
  Image img;
  std::istringstream in(ppm);
  std::string magic;
  int maxval = 0;
  in >> magic >> img.width >> img.height >> maxval;
  in.get();
  if (magic != "P6" || maxval != 255) throw std::runtime_error("unexpected screenshot format");
  img.rgb.resize(static_cast<std::size_t>(img.width) * img.height * 3);
  in.read(reinterpret_cast<char*>(img.rgb.data()), static_cast<std::streamsize>(img.rgb.size()));
  return img;
}

GameProcess::GameProcess(const XServer& x, const std::filesystem::path& dataHome) {
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    setenv("DISPLAY", x.Display().c_str(), 1);
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("SDL_VIDEODRIVER");
    // The game's own output goes beside its record file, where a failing test can point to it.
    const std::string log = (dataHome / "game.log").string();
    if (FILE* f = std::fopen(log.c_str(), "w")) {
      dup2(fileno(f), 1);
      dup2(fileno(f), 2);
    }
    const std::string bin = GameBinary().string();
    execl(bin.c_str(), bin.c_str(), static_cast<char*>(nullptr));
    std::perror(bin.c_str());
    _exit(127);
  }
}

GameProcess::~GameProcess() {
  if (!status_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::optional<int> GameProcess::WaitForExit(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!status_) {
    int st = 0;
    if (waitpid(pid_, &st, WNOHANG) == pid_) {
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      break;
    }
    if (std::chrono::steady_clock::now() >= end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status_;
}

bool GameProcess::Running() { return !WaitForExit(std::chrono::milliseconds(0)); }

std::filesystem::path GameBinary() {
  const char* dir = std::getenv("BRIMTO_BINARY_DIR");
  return std::filesystem::path(dir ? dir : "build") / "brimto";
}

std::filesystem::path FreshDataHome(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("brimto-e2e-" + name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace e2e
