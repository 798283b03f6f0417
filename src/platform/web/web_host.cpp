// The browser as the program's host: each wait returns to the page's event loop (emscripten_sleep, which
// ASYNCIFY turns into an unwind and a resume), since the canvas is shown and input arrives only there; written
// files are saved from the page's memory to the browser's store (IDBFS, mounted by the page's start-up script,
// dist/web/pre.js); and what the page asks between two turns (the canvas fitted anew, a name typed on a phone's
// keyboard into the page's own text box) becomes the program's events at the next turn.
#include "platform/system/host.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

namespace brimto {

namespace {
// Whether the program has waited since the last pass of a waiting loop.
bool waited = false;
// The canvas's window in window pixels: the frame's size, which the page fits to the screen (it passes
// --scale 1). The canvas's own pixels are the screen's, as many as the page's fit gives it.
constexpr int kCanvasWidth = 640, kCanvasHeight = 480;

// The body is JavaScript, which clang-format would break (an arrow it writes "= >" is none).
// clang-format off

// Saves every mounted store's files and waits for the browser to take them; a failure is written to the
// console and play goes on (the files in memory stay as they are).
EM_ASYNC_JS(void, SaveStores, (), {
  await new Promise(function(resolve) {
    FS.syncfs(false, function(error) {
      if (error) err("brimto: the record could not be saved in the browser: " + error);
      resolve();
    });
  });
});

// The page's oldest request, as a line of UTF-8 into `buffer`: "F" (the canvas was fitted anew), "T" and a
// text (the text box's whole text, typed in the page), "E" (Enter in the page's text box), "A" (the page's
// full-screen button, as Alt+Enter). 0 when none waits.
EM_JS(int, TakePageRequest, (char* buffer, int size), {
  const queue = Module["brimtoRequests"];
  if (!queue || queue.length == 0) return 0;
  stringToUTF8(queue.shift(), buffer, size);
  return 1;
});

EM_JS(void, TellPageTextBox, (const char* text, int maxLength, int left, int top, int width, int height), {
  if (Module["brimtoTextBox"]) Module["brimtoTextBox"](text ? UTF8ToString(text) : null, maxLength, left, top, width, height);
});
// clang-format on

SDL_Window* CanvasWindow() { return SDL_GetKeyboardFocus(); }

void PushKey(SDL_Window* window, SDL_Keycode sym, SDL_Scancode code, Uint16 mod) {
  for (const Uint32 type : {Uint32{SDL_KEYDOWN}, Uint32{SDL_KEYUP}}) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = SDL_GetWindowID(window);
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = code;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
  }
}

// The box's whole text becomes the page's: everything selected (Ctrl+A), then replaced by the text, as
// typed (the box keeps its own rules), or removed when the page's box is empty.
void ReplaceBoxText(SDL_Window* window, const std::string& text) {
  PushKey(window, SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL);
  if (text.empty()) {
    PushKey(window, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE);
    return;
  }
  // An event carries up to 31 bytes: the text goes in pieces cut between characters.
  constexpr std::size_t kPiece = sizeof(SDL_TextInputEvent{}.text) - 1;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = std::min(text.size(), at + kPiece);
    while (end < text.size() && end > at && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(window);
    std::memcpy(event.text.text, text.data() + at, end - at);
    SDL_PushEvent(&event);
    at = end;
  }
}

void TakePageRequests() {
  SDL_Window* window = CanvasWindow();
  if (!window) return;  // they wait for the window
  char buffer[256];
  while (TakePageRequest(buffer, sizeof buffer)) {
    const std::string request(buffer);
    if (request == "F") {
      // SDL reads the canvas's pixels per window pixel anew when the window's size is set, and the renderer
      // and the display follow a size change. Out of full screen the window is the frame's size again (the
      // browser's full screen leaves it at the page's size of the canvas).
      if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) SDL_SetWindowSize(window, kCanvasWidth, kCanvasHeight);
      SDL_Event event{};
      event.type = SDL_WINDOWEVENT;
      event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
      event.window.windowID = SDL_GetWindowID(window);
      SDL_GetWindowSize(window, &event.window.data1, &event.window.data2);
      SDL_PushEvent(&event);
    } else if (request[0] == 'T') {
      ReplaceBoxText(window, request.substr(1));
    } else if (request == "E") {
      PushKey(window, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE);
    } else if (request == "A") {
      PushKey(window, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    }
  }
}
}  // namespace

void SleepUntilSteady(std::uint64_t deadline) {
  const auto now = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
  // The page's timers count whole milliseconds: round up, so the deadline is not missed by a fraction.
  const std::uint64_t ms = deadline > now ? (deadline - now + 999999) / 1000000 : 0;
  emscripten_sleep(static_cast<unsigned>(ms));
  waited = true;
  TakePageRequests();
}

void GiveHostATurn() {
  // A pass that waited has given the page its turn already; a pass that did not (a late frame, a queue
  // of events) must not keep the page from drawing and taking input.
  if (!waited) {
    emscripten_sleep(0);
    TakePageRequests();
  }
  waited = false;
}

void PersistWrittenFiles() {
  SaveStores();
  // Resumed from the store's promise, the program must not end before one more wait of the page's own kind:
  // a main that returns straight after such a resume never reaches its exit, and the page never hears of the
  // end (the settings are saved last thing before it).
  emscripten_sleep(0);
}

void TextBoxTakesKeys(const std::string& utf8Text, int maxLength, int left, int top, int width, int height) {
  TellPageTextBox(utf8Text.c_str(), maxLength, left, top, width, height);
}

void TextBoxLeavesKeys() { TellPageTextBox(nullptr, 0, 0, 0, 0, 0); }

bool HostBacksWindowsInDevicePixels() { return true; }

}  // namespace brimto
