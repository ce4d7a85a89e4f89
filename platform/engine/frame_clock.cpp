// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "frame_clock.h"

#include <thread>

namespace eng {

void FramePacer::Wait() {
  const auto now = std::chrono::steady_clock::now();
  if (!started_ || now >= next_) {
    started_ = true;
    next_ = now + kPeriod;
    return;
  }
#if !defined(__EMSCRIPTEN__)
  // In the browser the page's main loop paces the frames (requestAnimationFrame,
  // with a few passes at most to catch up), and a sleep on the page's thread
  // spins: each catch-up pass would spin a whole period.
  std::this_thread::sleep_until(next_);
#endif
  next_ += kPeriod;
}

uint32_t TickCountMs() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<uint32_t>(static_cast<uint64_t>(ms.count()));
}

}  // namespace eng
