// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What the engine shares with other threads: flags that any thread may set
// or read (the exit request, window requests, the clock), and the window
// events waiting for the game. Everything else belongs to the host thread.
#pragma once
#include <atomic>
#include <cstdint>

#include "display.h"

namespace eng {

struct SharedState {
  std::atomic<int> configure_flags{0};
  std::atomic<bool> exit_requested{false};
  std::atomic<bool> minimize_requested{false};
  std::atomic<bool> restore_requested{false};
  std::atomic<bool> minimized{false};
  std::atomic<int64_t> open_time_ns{0};
  WindowEventQueue events;
};

SharedState& Shared();

}  // namespace eng
