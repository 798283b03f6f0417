// The bounded wait for a lock another program may hold: tries that never block, in short steps, on the clock seam.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace brimto {

class Clock;

// What one try at a lock found.
enum class LockTry {
  Taken,
  Busy,         // another program holds it
  Unavailable,  // no lock to be had here (a file system without locks): going on without one, as before
};

// How a lock is waited for. A backup tool or a stopped copy of the game may hold the folder for good: the
// wait ends after `boundMs`, and the caller goes on without the lock, as a single copy would.
struct LockWait {
  Clock* clock = nullptr;  // null: the machine's clock
  // Passes about `ms` between two tries (the running game keeps its loop turning here); null: the clock's sleep.
  std::function<void(std::uint32_t ms)> pause;
  std::uint32_t boundMs = 2000;
  std::uint32_t stepMs = 20;
  // Kept between waits: whether the line on standard error has been said, and when the last wait gave up
  // (a second lock right after, as at start-up, adds no second wait).
  bool told = false;
  std::optional<std::uint32_t> gaveUpAt;
};

// Tries `attempt` until it answers other than Busy or the bound has passed; the last answer.
LockTry TryWithin(const std::function<LockTry()>& attempt, LockWait& wait);

// Says once for this wait, on standard error, that the folder is used without its lock.
void TellGoingOnUnlocked(const std::filesystem::path& folder, LockWait& wait);

}  // namespace brimto
