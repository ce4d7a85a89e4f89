// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The engine's clocks: the steady 75-frames-a-second pacing and the
// millisecond tick.
#pragma once
#include <chrono>
#include <cstdint>

namespace eng {

// Sleeps until the next 1/75 s tick. A frame that starts late (after a stall)
// starts the schedule again from now: frames never run faster to catch up.
class FramePacer {
 public:
  static constexpr std::chrono::nanoseconds kPeriod{13'333'333};

  void Reset() { started_ = false; }
  void Wait();

 private:
  std::chrono::steady_clock::time_point next_{};
  bool started_ = false;
};

// Milliseconds of the steady clock, 32 bits, wrapping.
uint32_t TickCountMs();

}  // namespace eng
