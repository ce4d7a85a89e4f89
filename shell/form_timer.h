// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A timer of the main form: when enabled, its handler runs on the
// user-interface thread every `interval` milliseconds until it is disabled.
// Enabling a disabled timer (from any thread) starts its interval; enabling
// one that already runs changes nothing, as with the form timers of the
// original design.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

class TFormTimer {
 public:
  using Clock = std::chrono::steady_clock;

  TFormTimer(uint32_t interval_ms, std::function<void()> on_timer)
      : interval_ms_(interval_ms), on_timer_(std::move(on_timer)) {}
  TFormTimer(const TFormTimer&) = delete;
  TFormTimer& operator=(const TFormTimer&) = delete;

  void SetEnabled(bool enabled) { SetEnabled(enabled, Clock::now()); }
  void SetEnabled(bool enabled, Clock::time_point now);
  bool Enabled() const { return enabled_; }
  uint32_t Interval() const { return interval_ms_; }

  // Called by the user-interface loop: runs the handler when the interval has
  // passed since the timer was enabled or last fired. Returns true when it ran.
  bool Poll(Clock::time_point now);
  // Time left until the timer is due (zero when due, max when disabled).
  std::chrono::milliseconds DueIn(Clock::time_point now) const;

  // Called after the timer was switched on, so that a loop waiting for the
  // nearest due time looks again. Set once, before other threads use the timer.
  void SetWakeUp(std::function<void()> wake_up) { wake_up_ = std::move(wake_up); }

 private:
  const uint32_t interval_ms_;
  std::function<void()> on_timer_;
  std::function<void()> wake_up_;
  std::atomic<bool> enabled_{false};
  std::atomic<int64_t> start_ns_{0};  // steady clock when the interval began
};
