// The frame timer's pacing rules.
#include "toolkit/ui/dxtimer.h"

#include <algorithm>

#include "platform/system/clock.h"
#include "toolkit/ui/application.h"

namespace brimto {

TDXTimer::TDXTimer(TApplication& app, Clock& clock) : app_(app), clock_(clock) {}

TDXTimer::~TDXTimer() { SetEnabled(false); }

void TDXTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled) {
    previous_ = clock_.Milliseconds();
    idleId_ = app_.AddIdleHandler([this] { DoIdle(); });
  } else {
    app_.RemoveIdleHandler(idleId_);
    idleId_ = 0;
  }
}

void TDXTimer::DoIdle() {
  // Once the main window has closed no further tick runs, not even inside an error box that still waits.
  if (!enabled_ || app_.Terminated()) return;
  const std::uint32_t now = clock_.Milliseconds();
  const std::uint32_t elapsed = now - previous_;  // unsigned: the clock's wrap gives the right difference
  if (elapsed < Interval) return;
  previous_ = now;
  const std::uint32_t lag = elapsed / std::max<std::uint32_t>(Interval, 1);
  // Read as a signed number, anything below 1 becomes 1.
  const auto signedLag = static_cast<std::int32_t>(lag);
  const int lagCount = signedLag < 1 ? 1 : signedLag;
  if (OnTimer) OnTimer(lagCount);
}

void TDXTimer::AppActivated() {
  if (OnActivate) OnActivate();
}

void TDXTimer::AppDeactivated() {
  if (OnDeactivate) OnDeactivate();
}

}  // namespace brimto
