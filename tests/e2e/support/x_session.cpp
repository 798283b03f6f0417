// End-to-end helpers on Xvfb, openbox, xdotool and ImageMagick.
#include "support/x_session.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace brimto {

namespace e2e {

// Returns as soon as the child is forked, so a program that cannot be executed shows up only as
// exit status 127 when the caller reaps the pid. An env entry with '=' sets a variable, one
// without it removes the variable. The changes are made in the child, so the test's own
// environment stays as it is.
pid_t SpawnQuietly(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    for (const auto& kv : env) {
      if (kv.find('=') == std::string::npos)
        unsetenv(kv.c_str());
      else
        putenv(const_cast<char*>(kv.c_str()));
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Keep the helpers' chatter out of the test log.
    if (FILE* devnull = std::fopen("/dev/null", "w")) {
      dup2(fileno(devnull), 1);
      dup2(fileno(devnull), 2);
    }
    execvp(args[0], args.data());
    // _exit, not exit: the child is a copy of the test process and must not run its exit handlers
    // or flush its buffered output a second time.
    _exit(127);
  }
  return pid;
}

namespace {

// Asks with SIGTERM, polls about two seconds (100 times 20 ms), then forces with SIGKILL; either
// way the child is reaped and leaves no zombie. A pid of 0 or below is refused because kill()
// would take it for a whole group of processes.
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

// Makes one shell word of any text. A quote inside closes the quoting, adds an escaped quote and
// opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Reads a binary PPM: the text header, then three bytes for each pixel. A command that failed and
// printed nothing ends here too, since its empty magic is not P6.
Image ParsePpm(const std::string& ppm) {
  Image img;
  std::istringstream in(ppm);
  std::string magic;
  int maxval = 0;
  in >> magic >> img.width >> img.height >> maxval;
  // Exactly one whitespace byte parts the header from the pixels, and >> leaves it unread. Kept,
  // it would shift every channel by one; skipping more could eat pixel bytes that happen to look
  // like blanks.
  in.get();
  if (magic != "P6" || maxval != 255) throw std::runtime_error("unexpected picture format");
  img.rgb.resize(static_cast<std::size_t>(img.width) * img.height * 3);
  in.read(reinterpret_cast<char*>(img.rgb.data()), static_cast<std::streamsize>(img.rgb.size()));
  if (in.gcount() != static_cast<std::streamsize>(img.rgb.size())) throw std::runtime_error("short picture");
  return img;
}

// Collects standard output until the command closes it. Only a failing popen throws; a command
// that fails is reported through status alone, with -1 when it did not exit normally, so a caller
// passing null cannot tell.
std::string ReadCommand(const std::string& command, int* status) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string out;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  const int rc = pclose(pipe);
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

// The value after "key:" on the line of xwininfo's report that holds it.
int XwininfoField(const std::string& report, const std::string& key) {
  const auto at = report.find(key);
  if (at == std::string::npos) return 0;
  // atoi skips the blanks after the key and stops at the first non-digit. A missing field gives 0
  // above, the same as a field that really is 0.
  return std::atoi(report.c_str() + at + key.size());
}

}  // namespace

// Writes the X notation, so a 200x50 area at 10,20 reads 200x50+10+20 in a failure message.
std::ostream& operator<<(std::ostream& out, const Geometry& g) {
  return out << g.width << "x" << g.height << "+" << g.x << "+" << g.y;
}

// The condition is tried before the clock is looked at, so a zero timeout still checks once. The
// last try may come up to one period after the deadline, plus the time the condition itself takes.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                std::chrono::milliseconds period) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(period);
  }
}

// The part may reach beyond the picture: At answers black there, so a crop starting at x = -2 gets
// two black columns on its left. Negative sizes become 0.
Image Image::Crop(const Geometry& part) const {
  Image out;
  out.width = std::max(0, part.width);
  out.height = std::max(0, part.height);
  out.rgb.assign(static_cast<std::size_t>(out.width) * out.height * 3, 0);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const std::uint32_t c = At(part.x + x, part.y + y);
      const std::size_t i = (static_cast<std::size_t>(y) * out.width + x) * 3;
      out.rgb[i] = static_cast<std::uint8_t>(c >> 16);
      out.rgb[i + 1] = static_cast<std::uint8_t>(c >> 8);
      out.rgb[i + 2] = static_cast<std::uint8_t>(c);
    }
  return out;
}

// Averages over channels, not pixels: (10,20,30) against (13,20,24) gives (3+0+6)/3 = 3. Empty
// pictures or unequal sizes give 255, the greatest possible difference, so they cannot pass as a
// match.
double MeanDifference(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height || a.rgb.empty()) return 255.0;
  double sum = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
  return sum / static_cast<double>(a.rgb.size());
}

// ImageMagick decodes the file, and -depth 8 gives the maxval of 255 that ParsePpm insists on. The
// exit status is checked first because the tool's own message is thrown away.
Image LoadPicture(const std::filesystem::path& path) {
  int status = 1;
  const std::string ppm = ReadCommand("convert " + Quote(path.string()) + " -depth 8 ppm:- 2>/dev/null", &status);
  if (status != 0) throw std::runtime_error("cannot read picture " + path.string());
  return ParsePpm(ppm);
}

FrameView FrameView::Of(const Geometry& client) {
  // The largest rectangle of the frame's aspect that fits, centred; the same integer rule the game uses.
  FrameView v;
  // Comparing the cross products tells which side limits the size without dividing. For a 640x480
  // frame in a 1024x600 client, 1024*480 = 491520 exceeds 600*640 = 384000, so the height limits:
  // the view is 800x600, 112 pixels in from the left.
  const long long byWidth = static_cast<long long>(client.width) * kFrameHeight;
  const long long byHeight = static_cast<long long>(client.height) * kFrameWidth;
  if (byWidth <= byHeight) {
    v.width = client.width;
    v.height = static_cast<int>(byWidth / kFrameWidth);
  } else {
    v.height = client.height;
    v.width = static_cast<int>(byHeight / kFrameHeight);
  }
  v.x = client.x + (client.width - v.width) / 2;
  v.y = client.y + (client.height - v.height) / 2;
  return v;
}

// Maps the middle of a frame pixel, hence 2*fx+1 over twice the frame width. For a 640 wide frame,
// fx = 10 lands on 10 when the view is 640 wide and on 21 when it is 1280 wide, inside the pixel's
// enlarged block and not on its edge.
int FrameView::ScreenX(int fx) const { return x + static_cast<int>((2LL * fx + 1) * width / (2 * kFrameWidth)); }

int FrameView::ScreenY(int fy) const { return y + static_cast<int>((2LL * fy + 1) * height / (2 * kFrameHeight)); }

// Takes one screen pixel for each frame pixel, so the result has framePart's size however large
// the window is, and MeanDifference can compare it with a crop of the original picture.
Image FrameView::Sample(const Image& screen, const Geometry& framePart) const {
  Image out;
  out.width = framePart.width;
  out.height = framePart.height;
  out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  for (int row = 0; row < out.height; ++row)
    for (int col = 0; col < out.width; ++col) {
      const std::uint32_t c = screen.At(ScreenX(framePart.x + col), ScreenY(framePart.y + row));
      const std::size_t i = (static_cast<std::size_t>(row) * out.width + col) * 3;
      out.rgb[i] = static_cast<std::uint8_t>(c >> 16);
      out.rgb[i + 1] = static_cast<std::uint8_t>(c >> 8);
      out.rgb[i + 2] = static_cast<std::uint8_t>(c);
    }
  return out;
}

// Packs a pixel as 0xRRGGBB, so (1,2,3) is 0x010203. Outside the picture it answers black, which
// Crop and Sample rely on instead of checking bounds themselves.
std::uint32_t Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
  return (static_cast<std::uint32_t>(rgb[i]) << 16) | (static_cast<std::uint32_t>(rgb[i + 1]) << 8) | rgb[i + 2];
}

XServer::XServer(int width, int height, bool windowManager, int dotsPerInch) {
  // The server picks a display number nobody holds and writes it to the pipe once it is ready, so two
  // servers started at once can never take the same one.
  int ready[2];
  // Both ends survive fork and exec under the same numbers, which is why the write end can be
  // handed to Xvfb as plain text after -displayfd.
  if (pipe(ready) != 0) throw std::runtime_error("pipe failed");
  // -noreset: what a test puts on the server (resources, key maps) stays when its last client goes.
  std::vector<std::string> argv{"Xvfb",      "-displayfd", std::to_string(ready[1]),
                                "-screen",   "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
                                "-nolisten", "tcp",        "-noreset"};
  if (dotsPerInch > 0) argv.insert(argv.end(), {"-dpi", std::to_string(dotsPerInch)});
  xvfb_ = SpawnQuietly(argv, {});
  // With the parent's write end closed, an Xvfb that dies early ends the pipe and the read loop
  // below at once; left open, the loop would sit out its poll timeout.
  close(ready[1]);
  std::string number;
  // Reads byte by byte up to the newline; the ten seconds apply to each wait, not to the whole
  // number.
  pollfd wait{ready[0], POLLIN, 0};
  char c = 0;
  while (number.find('\n') == std::string::npos && poll(&wait, 1, 10000) > 0 && read(ready[0], &c, 1) == 1) number += c;
  close(ready[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
    // A constructor that throws gets no destructor call, so the server has to be stopped here.
    Stop(xvfb_);
    xvfb_ = -1;
    throw std::runtime_error("Xvfb did not tell its display number");
  }
  // Must be set before the first Run, which puts it in front of the command.
  display_ = ":" + number;
  int status = 1;
  for (int i = 0; i < 100; ++i) {
    Run("xdpyinfo >/dev/null 2>&1", &status);
    if (status == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  if (windowManager) {
    wm_ = SpawnQuietly({"openbox", "--sm-disable"}, {"DISPLAY=" + display_});
    // openbox owns the screen's window-manager selection once it is ready.
    for (int i = 0; i < 200; ++i) {
      // Until the property is there, xprop's answer holds no "window id". Going on earlier could
      // let a test map its window before anything manages it.
      if (Run("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }
}

// Ends the server without warning, as a crash would. Resetting the pid keeps the destructor from
// signalling a number that may by then belong to another process.
void XServer::Kill() {
  if (xvfb_ <= 0) return;
  kill(xvfb_, SIGKILL);
  waitpid(xvfb_, nullptr, 0);
  xvfb_ = -1;
}

// Climbs from parent to parent until the next one is the root: the result is the manager's frame,
// or the window itself when nothing reparented it. After a climb the id is in xwininfo's
// hexadecimal form, so it does not compare as text with xdotool's decimal ids.
std::string XServer::FrameOf(const std::string& id) const {
  std::string window = id;
  for (int depth = 0; depth < 8; ++depth) {
    const std::string report = Run("xwininfo -children -id " + window + " 2>/dev/null");
    const auto root = report.find("Root window id: ");
    const auto parent = report.find("Parent window id: ");
    if (root == std::string::npos || parent == std::string::npos) break;
    // 16 and 18 are the lengths of the two labels; >> then takes the id alone and leaves the
    // window's name behind it.
    std::istringstream rootIn(report.substr(root + 16)), parentIn(report.substr(parent + 18));
    std::string rootId, parentId;
    rootIn >> rootId;
    parentIn >> parentId;
    if (parentId == rootId) break;
    window = parentId;
  }
  return window;
}

// The window manager goes first, as it is a client of the server.
XServer::~XServer() {
  Stop(wm_);
  Stop(xvfb_);
}

// The prefix sets DISPLAY for the first simple command only; one after a pipe or semicolon would
// see the test's own display. The text goes through the shell, so callers quote what needs it.
std::string XServer::Run(const std::string& command, int* status) const {
  return ReadCommand("DISPLAY=" + display_ + " " + command, status);
}

// xdotool takes the title as a regular expression; ^ and $ make it cover the whole name, and a dot
// in it matches any character. The search runs at least once, and the first id listed wins.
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

bool XServer::WindowExists(const std::string& title) const { return !Windows(title).empty(); }

std::vector<std::string> XServer::Windows(const std::string& title) const {
  std::istringstream in(Run("xdotool search --onlyvisible --name " + Quote("^" + title + "$") + " 2>/dev/null"));
  std::vector<std::string> ids;
  for (std::string id; in >> id;) ids.push_back(id);
  return ids;
}

// Needed where several windows share a title, as the game's message boxes do with its main window:
// the id in except is passed over. If several others match, the last one listed is returned.
std::optional<std::string> XServer::WaitForOtherWindow(const std::string& title, const std::string& except,
                                                       std::chrono::milliseconds timeout) const {
  std::optional<std::string> found;
  Eventually(
      [&] {
        for (const auto& id : Windows(title))
          if (id != except) found = id;
        return found.has_value();
      },
      timeout);
  return found;
}

bool XServer::WaitForNoWindow(const std::string& title, std::chrono::milliseconds timeout) const {
  return Eventually([&] { return !WindowExists(title); }, timeout);
}

// The ids are compared as text, so id must be in the decimal form xdotool prints, as WaitForWindow
// and Windows return it.
bool XServer::WaitForFocus(const std::string& id, std::chrono::milliseconds timeout) const {
  return Eventually(
      [&] {
        std::string focus = Run("xdotool getwindowfocus 2>/dev/null");
        while (!focus.empty() && (focus.back() == '\n' || focus.back() == '\r')) focus.pop_back();
        return focus == id;
      },
      timeout);
}

Geometry XServer::WindowGeometry(const std::string& id) const {
  // xwininfo's absolute corner is the client's; xdotool adds a reparenting manager's frame offset once more.
  const std::string report = Run("xwininfo -id " + id + " 2>/dev/null");
  // For a window that is gone the report is empty, and the result is 0x0 at 0,0.
  Geometry g;
  g.x = XwininfoField(report, "Absolute upper-left X:");
  g.y = XwininfoField(report, "Absolute upper-left Y:");
  g.width = XwininfoField(report, "Width:");
  g.height = XwininfoField(report, "Height:");
  return g;
}

int XServer::FrameTop(const std::string& id) const {
  // _NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom
  const std::string line = Run("xprop -id " + id + " _NET_FRAME_EXTENTS 2>/dev/null");
  const auto eq = line.find('=');
  if (eq == std::string::npos) return 0;
  int left = 0, right = 0, top = 0;
  // For "= 1, 1, 22, 5" this gives 22. Without the property, as when no manager runs, the answer
  // is 0: no title bar above the client.
  if (std::sscanf(line.c_str() + eq + 1, " %d , %d , %d", &left, &right, &top) != 3) return 0;
  return top;
}

void XServer::MoveWindow(const std::string& id, int x, int y) const {
  Run("xdotool windowmove " + id + " " + std::to_string(x) + " " + std::to_string(y));
}

std::string XServer::WindowName(const std::string& id) const {
  std::string name = Run("xdotool getwindowname " + id);
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
  return name;
}

void XServer::MoveMouse(int x, int y) const { Run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y)); }

void XServer::Click(int x, int y, int button) const {
  MoveMouse(x, y);
  // Gives the window under the pointer time to take in the motion before the button goes down.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Run("xdotool click " + std::to_string(button));
}

void XServer::Drag(int fromX, int fromY, int toX, int toY) const {
  MoveMouse(fromX, fromY);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Run("xdotool mousedown 1");
  constexpr int kSteps = 5;
  // Moves in steps so that the window sees motion while the button is held. Multiplying before
  // dividing makes the last step land exactly: from 100 to 213 it goes 122, 145, 167, 190, 213.
  for (int i = 1; i <= kSteps; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    MoveMouse(fromX + (toX - fromX) * i / kSteps, fromY + (toY - fromY) * i / kSteps);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Run("xdotool mouseup 1");
}

// Takes xdotool key names parted by blanks and leaves them unquoted, so "Tab Return" is two key
// presses.
void XServer::Key(const std::string& keys) const { Run("xdotool key --delay 40 " + keys); }

void XServer::Type(const std::string& utf8) const {
  MapCharacters(utf8);
  Run("xdotool type --delay 60 " + Quote(utf8));
}

// Gives each non-ASCII character that no key produces a spare keycode on the server. The mapping
// is not undone, so a character typed again is found present and uses up no second code.
void XServer::MapCharacters(const std::string& utf8) const {
  std::vector<KeySym> wanted;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // The mask strips the length bits from the lead byte, and each following byte adds six bits.
    // For é (C3 A9): C3 & 1F = 3, then 3 << 6 | 29 = E9, which becomes keysym 10000E9.
    unsigned long cp = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
    i += static_cast<std::size_t>(length);
    if (cp >= 0x80) wanted.push_back(static_cast<KeySym>(0x1000000 + cp));  // X's keysym for a Unicode character
  }
  if (wanted.empty()) return;
  ::Display* d = XOpenDisplay(display_.c_str());
  if (!d) throw std::runtime_error("cannot open display " + display_);
  int minCode = 0, maxCode = 0, perCode = 0;
  XDisplayKeycodes(d, &minCode, &maxCode);
  KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
  // The map is one flat array with perCode entries for each keycode: with minCode 8 and perCode 7,
  // code 10 at index 1 is entry 15. It returns a reference, so the writes below change this local
  // copy.
  const auto symAt = [&](int code, int index) -> KeySym& {
    return map[static_cast<std::size_t>((code - minCode) * perCode + index)];
  };
  for (const KeySym sym : wanted) {
    bool present = false;
    for (int code = minCode; code <= maxCode && !present; ++code)
      for (int index = 0; index < perCode && !present; ++index) present = symAt(code, index) == sym;
    if (present) continue;
    for (int code = maxCode; code >= minCode; --code) {  // spare codes sit at the top of the range
      bool empty = true;
      for (int index = 0; index < perCode; ++index) empty = empty && symAt(code, index) == NoSymbol;
      if (!empty) continue;
      // Writing to the local copy marks the code as taken for the next character. The same symbol
      // goes in the plain and the shifted place, so Shift makes no difference.
      symAt(code, 0) = sym;
      symAt(code, 1) = sym;
      XChangeKeyboardMapping(d, code, perCode, &symAt(code, 0), 1);
      break;
    }
  }
  // Waits until the server has worked through the changes; xdotool is a client of its own and must
  // find them when it types.
  XSync(d, False);
  XFree(map);
  XCloseDisplay(d);
}

// Captures the whole screen, not one window, and throws from ParsePpm when import delivers
// nothing, for instance once the server has been killed.
Image XServer::Screenshot() const { return ParsePpm(Run("import -window root -depth 8 ppm:- 2>/dev/null")); }

namespace {
// Each value is present in the result, so these entries can only set variables; removing one takes
// the constructor with an Environment.
Environment SetOnly(const std::vector<std::pair<std::string, std::string>>& env) {
  Environment out;
  for (const auto& [name, value] : env) out.emplace_back(name, value);
  return out;
}
}  // namespace

GameProcess::GameProcess(const XServer& x, const std::filesystem::path& dataHome,
                         const std::vector<std::pair<std::string, std::string>>& env,
                         const std::vector<std::string>& args, const std::filesystem::path& program)
    : GameProcess(&x, dataHome, SetOnly(env), args, program) {}

GameProcess::GameProcess(const XServer* x, const std::filesystem::path& dataHome, const Environment& environment,
                         const std::vector<std::string>& args, const std::filesystem::path& program) {
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    if (x)
      setenv("DISPLAY", x->Display().c_str(), 1);
    else
      unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    // The settings the game keeps between runs stay in the test's own folder too.
    setenv("XDG_CONFIG_HOME", (dataHome / "config").c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("SDL_VIDEODRIVER");
    // Comes after the fixed settings so that the caller has the last word: the Wayland environment
    // puts back the SDL_VIDEODRIVER and WAYLAND_DISPLAY removed above.
    for (const auto& [name, value] : environment) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    // The game's own output goes beside its record file, where a failing test can point to it.
    const std::string log = (dataHome / "game.log").string();
    if (FILE* f = std::fopen(log.c_str(), "w")) {
      dup2(fileno(f), 1);
      dup2(fileno(f), 2);
    }
    const std::string bin = program.string();
    std::vector<char*> argv{const_cast<char*>(bin.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    // Reached only when exec failed. The message lands in game.log if that could be opened, and
    // WaitForExit reports 127.
    std::perror(bin.c_str());
    _exit(127);
  }
}

// A known status means the child was already reaped and its pid may have been given to another
// process, so it is signalled only while the status is missing.
GameProcess::~GameProcess() {
  if (!status_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

// A child can be reaped only once, so the result is kept in status_ and later calls answer from
// it. A signal gives 128 plus its number, as in a shell: SIGSEGV (11) gives 139. Empty means still
// running.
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

// Returns the main window's id, or nothing when either window fails to appear or the dialog does
// not close. An empty typedName leaves the name the dialog offers; Tab then moves on to OK and
// Return presses it.
std::optional<std::string> AnswerNameDialog(const XServer& x, const std::string& typedName) {
  const auto dialog = x.WaitForWindow("Form1");
  if (!dialog) return std::nullopt;
  const auto mainWindow = x.WaitForWindow("Brimto! v. 1,0");
  if (!mainWindow) return std::nullopt;
  // Keys sent before the dialog has the focus would go elsewhere; if it never gets it, OK stays unpressed
  // and the caller learns so.
  x.WaitForFocus(*dialog);
  if (!typedName.empty()) x.Type(typedName);
  x.Key("Tab Return");
  if (!x.WaitForNoWindow("Form1", std::chrono::seconds(5))) return std::nullopt;
  x.WaitForFocus(*mainWindow);
  return mainWindow;
}

// The build passes its folders in the test environment; the compiled-in ones serve when it does not.
namespace {
std::filesystem::path BinaryDir() {
  const char* dir = std::getenv("BRIMTO_BINARY_DIR");
  // A variable that is set but empty counts as not set.
  return dir && *dir ? dir : BRIMTO_E2E_BINARY_DIR;
}
}  // namespace

std::filesystem::path GameBinary() { return BinaryDir() / "brimto"; }
std::filesystem::path SeamedGameBinary() { return BinaryDir() / "brimto_seamed"; }

std::filesystem::path SourceDir() {
  const char* dir = std::getenv("BRIMTO_SOURCE_DIR");
  return std::filesystem::path(dir && *dir ? dir : BRIMTO_E2E_SOURCE_DIR);
}

// The process id keeps test processes running side by side apart. Whatever an earlier use of the
// same path left is deleted first, so a test does not start with old records.
std::filesystem::path FreshDataHome(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("brimto-e2e-" + name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace e2e

}  // namespace brimto
