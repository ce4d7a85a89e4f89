// A timer of the main form: when enabled, its handler runs on the
// user-interface thread every `interval` milliseconds until it is disabled.
// Enabling a timer (from any thread) restarts its interval.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

class TFormTimer {
 public:
  TFormTimer(uint32_t interval_ms, std::function<void()> on_timer)
      : interval_ms_(interval_ms), on_timer_(std::move(on_timer)) {}

  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  uint32_t Interval() const { return interval_ms_; }

  // Called by the user-interface loop: runs the handler when the interval has
  // passed since the timer was enabled or last fired.
  void Poll(std::chrono::steady_clock::time_point now);
  // Time left until the timer is due (zero when due, max when disabled).
  std::chrono::milliseconds DueIn(std::chrono::steady_clock::time_point now) const;

 private:
  const uint32_t interval_ms_;
  std::function<void()> on_timer_;
  std::atomic<bool> enabled_{false};
  std::atomic<int64_t> start_ns_{0};  // steady clock when the interval began
};
