// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/ui_loop.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>

namespace {

// Runs one timer poll or work item and reports any exception it throws on standard error, so that
// one failure never ends the loop.
template <typename F>
void RunReported(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "MorvWorld: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "MorvWorld: unknown error\n");
  }
}

}  // namespace

// The wake-up hook lets the timer rouse a waiting loop when it changes; the loop keeps only the
// pointer and does not own the timer.
void TUiLoop::AddTimer(TFormTimer* timer) {
  timer->SetWakeUp([this] { WakeUp(); });
  std::lock_guard<std::mutex> lock(mutex_);
  timers_.push_back(timer);
}

void TUiLoop::RemoveTimer(TFormTimer* timer) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase(timers_, timer);
}

void TUiLoop::Post(std::function<void()> work) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    work_.push_back(std::move(work));
  }
  cv_.notify_one();
}

void TUiLoop::Quit() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  cv_.notify_one();
}

void TUiLoop::WakeUp() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    woken_ = true;
  }
  cv_.notify_one();
}

void TUiLoop::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!quit_) {
    // Posted work first, one item at a time, outside the lock.
    while (!work_.empty() && !quit_) {
      std::function<void()> work = std::move(work_.front());
      work_.pop_front();
      lock.unlock();
      if (work) RunReported(work);
      lock.lock();
    }
    if (quit_) break;

    // Then the timers that are due.
    const std::vector<TFormTimer*> timers = timers_;
    lock.unlock();
    for (TFormTimer* t : timers) {
      RunReported([&] { t->Poll(TFormTimer::Clock::now()); });
    }
    // The shortest DueIn of all timers; max means no timer is due and the loop waits only for a
    // notification, zero or less means it polls again at once.
    auto wait = std::chrono::milliseconds::max();
    const auto now = TFormTimer::Clock::now();
    for (TFormTimer* t : timers) wait = std::min(wait, t->DueIn(now));
    lock.lock();

    if (quit_ || !work_.empty()) continue;
    // A wake-up during the poll means a timer changed after its due time was read, so the loop
    // polls again instead of waiting.
    if (woken_) {
      woken_ = false;
      continue;
    }
    const auto ready = [this] { return quit_ || woken_ || !work_.empty(); };
    if (wait == std::chrono::milliseconds::max())
      cv_.wait(lock, ready);
    else if (wait.count() > 0)
      cv_.wait_for(lock, wait, ready);
    woken_ = false;
  }
  // Work that came after the close is dropped; a later Run starts afresh.
  work_.clear();
  quit_ = false;
  woken_ = false;
}

TUiLoop& UiLoop() {
  static TUiLoop loop;
  return loop;
}

void PostToUi(std::function<void()> work) { UiLoop().Post(std::move(work)); }
