// The frame timer: ticks from the application's idle processing with the milliseconds since the last tick.
#pragma once

#include <cstdint>
#include <functional>

namespace brimto {

class Clock;
class TApplication;

class TDXTimer {
 public:
  TDXTimer(TApplication& app, Clock& clock);
  ~TDXTimer();
  TDXTimer(const TDXTimer&) = delete;
  TDXTimer& operator=(const TDXTimer&) = delete;

  std::uint32_t Interval = 0;

  std::function<void(int lagCount)> OnTimer;
  std::function<void()> OnActivate;
  std::function<void()> OnDeactivate;

  bool Enabled() const { return enabled_; }
  // Starting records the clock as the previous tick time, so the first tick counts from the start.
  void SetEnabled(bool enabled);

  // One idle pass: computes LagCount and calls OnTimer unless the interval has not passed.
  void DoIdle();
  // Application activation and deactivation reach the timer's events.
  void AppActivated();
  void AppDeactivated();

 private:
  TApplication& app_;
  Clock& clock_;
  bool enabled_ = false;
  int idleId_ = 0;
  std::uint32_t previous_ = 0;
};

}  // namespace brimto
