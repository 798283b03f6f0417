// End-to-end helpers: a private Xvfb server (optionally with a window manager), the real game process,
// real X input through xdotool, and screenshots.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brimto {

namespace e2e {

// Starts a helper program with its output kept out of the test log. Each entry of env is NAME=VALUE to set, or a
// bare NAME to remove from the helper's environment.
pid_t SpawnQuietly(const std::vector<std::string>& argv, const std::vector<std::string>& env);

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Geometry& other) const = default;
};
std::ostream& operator<<(std::ostream& out, const Geometry& g);

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;           // 3 bytes a pixel, rows top to bottom
  std::uint32_t At(int x, int y) const;    // 0xRRGGBB
  Image Crop(const Geometry& part) const;  // parts outside the image read as black
  bool operator==(const Image& other) const = default;
};

// Mean absolute difference per colour channel (0..255) of two images of one size; 255 when the sizes differ.
double MeanDifference(const Image& a, const Image& b);
// A picture file read through ImageMagick, e.g. one of the game's BMP assets.
Image LoadPicture(const std::filesystem::path& path);

// Where the game's 640x480 frame shows on the screen inside a window's client area: scaled to fit with its
// aspect kept and centred, as the game presents it in a window and in full screen.
struct FrameView {
  static constexpr int kFrameWidth = 640, kFrameHeight = 480;
  int x = 0, y = 0, width = kFrameWidth, height = kFrameHeight;  // the frame's rectangle on the screen

  static FrameView Of(const Geometry& client);
  // The screen pixel that shows frame pixel (fx, fy), taken at the pixel's centre.
  int ScreenX(int fx) const;
  int ScreenY(int fy) const;
  // A part of the frame as the screenshot shows it, one sample per frame pixel.
  Image Sample(const Image& screen, const Geometry& framePart) const;
};

// Polls until the condition holds; false when the timeout passes first.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                std::chrono::milliseconds period = std::chrono::milliseconds(50));

class XServer {
 public:
  // dotsPerInch: the screen's density as the server reports it (0: the server's default).
  XServer(int width = 1024, int height = 768, bool windowManager = false, int dotsPerInch = 0);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& Display() const { return display_; }
  // The X server's process, whose processor time is the windows' other half.
  pid_t ServerPid() const { return xvfb_; }
  // Ends the X server at once (SIGKILL), as a crashed or closed desktop session would.
  void Kill();
  // The window manager's frame around a client window: its top-level ancestor (the window itself without one).
  std::string FrameOf(const std::string& id) const;
  // Runs a shell command with this server's DISPLAY; returns its standard output.
  std::string Run(const std::string& command, int* status = nullptr) const;

  // Windows by exact title; nullopt when none appears in time.
  std::optional<std::string> WaitForWindow(const std::string& title,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  bool WindowExists(const std::string& title) const;
  // Every visible window with that exact title (the message boxes share the main window's title).
  std::vector<std::string> Windows(const std::string& title) const;
  // A visible window with that title other than `except`; nullopt when none appears in time.
  std::optional<std::string> WaitForOtherWindow(const std::string& title, const std::string& except,
                                                std::chrono::milliseconds timeout) const;
  // True once no visible window has that title.
  bool WaitForNoWindow(const std::string& title, std::chrono::milliseconds timeout) const;
  // True once the window has the keyboard focus, so keys typed now reach it.
  bool WaitForFocus(const std::string& id, std::chrono::milliseconds timeout = std::chrono::seconds(3)) const;
  // The client area on the screen (absolute position, also under a window manager's frame).
  Geometry WindowGeometry(const std::string& id) const;
  void MoveWindow(const std::string& id, int x, int y) const;
  // Height of the title bar and top border a window manager put above the client (0 without one).
  int FrameTop(const std::string& id) const;
  std::string WindowName(const std::string& id) const;

  void MoveMouse(int x, int y) const;
  void Click(int x, int y, int button = 1) const;
  // Press the left button at one point, move in a few steps, release at the other.
  void Drag(int fromX, int fromY, int toX, int toY) const;
  void Key(const std::string& keys) const;  // xdotool key names, e.g. "Return", "alt+Return"
  // Types text with real key events. Characters beyond ASCII get keys of their own first (see MapCharacters).
  void Type(const std::string& utf8) const;
  // Gives every character of the text that has no key yet a spare key code of its own, for good. xdotool would
  // otherwise bind a scratch key code for each such character and take it back at once, and a client that
  // reads the key event after that has lost the character.
  void MapCharacters(const std::string& utf8) const;
  Image Screenshot() const;

 private:
  std::string display_;
  pid_t xvfb_ = -1;
  pid_t wm_ = -1;
};

// Environment changes for a game process: a value sets the variable, nullopt removes it.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// The real program, build/brimto; and the tests' build of it, build/brimto_seamed, for the tests that need a
// seam in the program (a controller plugged in through BRIMTO_TEST_PAD).
std::filesystem::path GameBinary();
std::filesystem::path SeamedGameBinary();

class GameProcess {
 public:
  // The game's standard output and error go to game.log in dataHome; env adds variables to its environment,
  // args are its command line; `program` runs in its place.
  GameProcess(const XServer& x, const std::filesystem::path& dataHome,
              const std::vector<std::pair<std::string, std::string>>& env = {},
              const std::vector<std::string>& args = {}, const std::filesystem::path& program = GameBinary());
  // The same with variables also removed (a nullopt value), and `x` null for a game started with no DISPLAY.
  GameProcess(const XServer* x, const std::filesystem::path& dataHome, const Environment& environment,
              const std::vector<std::string>& args = {}, const std::filesystem::path& program = GameBinary());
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

// Answers the name dialog: types the name when one is given (the default is selected, so it is replaced), then
// Tab and Return press OK. Returns the main window's id once the dialog has gone and the focus is back on it
// (or a few seconds have passed).
std::optional<std::string> AnswerNameDialog(const XServer& x, const std::string& typedName = {});

std::filesystem::path SourceDir();
std::filesystem::path FreshDataHome(const std::string& name);
std::string ReadFileBytes(const std::filesystem::path& path);

}  // namespace e2e

}  // namespace brimto
