// The browser as the program's host: each wait returns to the page's event loop (emscripten_sleep, which
// ASYNCIFY turns into an unwind and a resume), since the canvas is shown and input arrives only there; and
// written files are saved from the page's memory to the browser's store (IDBFS, mounted by the page's
// start-up script, dist/web/pre.js).
#include "platform/system/host.h"

#include <emscripten.h>

#include <chrono>

namespace brimto {

namespace {
// Whether the program has waited since the last pass of a waiting loop.
bool waited = false;
}  // namespace

// Saves every mounted store's files and waits for the browser to take them; a failure is written to the
// console and play goes on (the files in memory stay as they are).
// The body is JavaScript, which clang-format would break (an arrow it writes "= >" is none).
// clang-format off
EM_ASYNC_JS(void, SaveStores, (), {
  await new Promise(function(resolve) {
    FS.syncfs(false, function(error) {
      if (error) err("brimto: the record could not be saved in the browser: " + error);
      resolve();
    });
  });
});
// clang-format on

void SleepUntilSteady(std::uint64_t deadline) {
  const auto now = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
  // The page's timers count whole milliseconds: round up, so the deadline is not missed by a fraction.
  const std::uint64_t ms = deadline > now ? (deadline - now + 999999) / 1000000 : 0;
  emscripten_sleep(static_cast<unsigned>(ms));
  waited = true;
}

void GiveHostATurn() {
  // A pass that waited has given the page its turn already; a pass that did not (a late frame, a queue
  // of events) must not keep the page from drawing and taking input.
  if (!waited) emscripten_sleep(0);
  waited = false;
}

void PersistWrittenFiles() {
  SaveStores();
  // Resumed from the store's promise, the program must not end before one more wait of the page's own kind:
  // a main that returns straight after such a resume never reaches its exit, and the page never hears of the
  // end (the settings are saved last thing before it).
  emscripten_sleep(0);
}

}  // namespace brimto
