// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The user-interface thread's loop: it runs work posted from other threads
// and the form's timers, one at a time, until it is told to quit.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "shell/form_timer.h"

class TUiLoop {
 public:
  TUiLoop() = default;
  TUiLoop(const TUiLoop&) = delete;
  TUiLoop& operator=(const TUiLoop&) = delete;

  // Timers are added before the loop runs; the loop polls them in this order.
  void AddTimer(TFormTimer* timer);
  // Before the timer is destroyed, when the loop outlives it.
  void RemoveTimer(TFormTimer* timer);
  // From any thread: `work` runs on the loop's thread, in the order posted.
  void Post(std::function<void()> work);
  // From any thread: the loop ends after the work it is doing now.
  void Quit();

  // Runs on the calling thread until Quit (also when Quit came before Run).
  // An error raised by a timer or by posted work is reported on standard
  // error and the loop goes on. Work still queued at the end is dropped.
  void Run();

 private:
  void WakeUp();

  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> work_;
  std::vector<TFormTimer*> timers_;
  bool quit_ = false;
  bool woken_ = false;
};

// The user-interface thread's loop of this process (the main form runs it).
TUiLoop& UiLoop();

// From any thread: `work` runs on the user-interface thread.
void PostToUi(std::function<void()> work);
