// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/form_timer.h"

namespace {

int64_t Ns(TFormTimer::Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

}  // namespace

void TFormTimer::SetEnabled(bool enabled, Clock::time_point now) {
  if (!enabled) {
    enabled_ = false;
    return;
  }
  if (enabled_) return;
  start_ns_ = Ns(now);
  enabled_ = true;
  if (wake_up_) wake_up_();
}

bool TFormTimer::Poll(Clock::time_point now) {
  if (!enabled_) return false;
  const int64_t interval_ns = static_cast<int64_t>(interval_ms_) * 1000000;
  const int64_t start = start_ns_;
  const int64_t t = Ns(now);
  if (t - start < interval_ns) return false;
  // The next interval begins now when the loop fell behind: a late timer
  // fires once, never in a burst.
  const int64_t next = start + interval_ns;
  start_ns_ = t - next >= interval_ns ? t : next;
  if (on_timer_) on_timer_();
  return true;
}

std::chrono::milliseconds TFormTimer::DueIn(Clock::time_point now) const {
  if (!enabled_) return std::chrono::milliseconds::max();
  const int64_t left_ns = start_ns_ + static_cast<int64_t>(interval_ms_) * 1000000 - Ns(now);
  if (left_ns <= 0) return std::chrono::milliseconds(0);
  // Rounded up, so that a loop waiting this long finds the timer due.
  return std::chrono::milliseconds((left_ns + 999999) / 1000000);
}
