// The full-screen switch's fault seam, in the tests' builds only: a test's hook runs at each switch before the
// system's call, with the mode asked for; what it throws is the switch's failure, as the system's refusal is.
#pragma once

#include <functional>
#include <utility>

namespace brimto {

struct WindowModeFaults {
  std::function<void(bool fullScreen)> beforeSwitch;
};
WindowModeFaults& WindowModeFaultSeam();

// A hook for the life of this object; the one before it is back afterwards.
class ScopedWindowModeHook {
 public:
  explicit ScopedWindowModeHook(std::function<void(bool fullScreen)> hook)
      : before_(std::exchange(WindowModeFaultSeam().beforeSwitch, std::move(hook))) {}
  ~ScopedWindowModeHook() { WindowModeFaultSeam().beforeSwitch = std::move(before_); }
  ScopedWindowModeHook(const ScopedWindowModeHook&) = delete;
  ScopedWindowModeHook& operator=(const ScopedWindowModeHook&) = delete;
  // The hook that was set before this one, for a hook that also runs it.
  const std::function<void(bool fullScreen)>& Before() const { return before_; }

 private:
  std::function<void(bool fullScreen)> before_;
};

}  // namespace brimto
