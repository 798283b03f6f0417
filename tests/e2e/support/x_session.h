// End-to-end helpers: a private Xvfb server (optionally with a window manager), the real game process,
// real X input through xdotool, and screenshots.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, rows top to bottom
  std::uint32_t At(int x, int y) const;  // 0xRRGGBB
};

class XServer {
 public:
  XServer(int width = 1024, int height = 768, bool windowManager = false);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& Display() const { return display_; }
  // Runs a shell command with this server's DISPLAY; returns its standard output.
  std::string Run(const std::string& command, int* status = nullptr) const;

  // Windows by exact title; nullopt when none appears in time.
  std::optional<std::string> WaitForWindow(const std::string& title,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  bool WindowExists(const std::string& title) const;
  Geometry WindowGeometry(const std::string& id) const;
  std::string WindowName(const std::string& id) const;

  void MoveMouse(int x, int y) const;
  void Click(int x, int y, int button = 1) const;
  void Key(const std::string& keys) const;  // xdotool key names, e.g. "Return", "alt+Return"
  void Type(const std::string& utf8) const;
  Image Screenshot() const;

 private:
  std::string display_;
  pid_t xvfb_ = -1;
  pid_t wm_ = -1;
};

class GameProcess {
 public:
  GameProcess(const XServer& x, const std::filesystem::path& dataHome);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // The exit status once the process has ended within the timeout; nullopt while it still runs.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  bool Running();
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

std::filesystem::path GameBinary();
std::filesystem::path FreshDataHome(const std::string& name);
std::string ReadFileBytes(const std::filesystem::path& path);

}  // namespace e2e
