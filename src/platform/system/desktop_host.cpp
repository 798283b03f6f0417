// The desktop's host: the thread sleeps, the windowing system needs no turns of ours, synced files last, and
// the keyboard is the desk's own.
#include "platform/system/host.h"

#include <chrono>
#include <thread>

namespace brimto {

void SleepUntilSteady(std::uint64_t deadline) {
  using Steady = std::chrono::steady_clock;
  std::this_thread::sleep_until(Steady::time_point(std::chrono::nanoseconds(deadline)));
}

void GiveHostATurn() {}

void PersistWrittenFiles() {}

void TextBoxTakesKeys(const std::string&, int, int, int, int, int) {}

void TextBoxLeavesKeys() {}

bool HostBacksWindowsInDevicePixels() { return false; }

}  // namespace brimto
