// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The user interface's loop in the page: there is one thread, so the loop
// never waits. Run does the posted work and the due timers once and returns;
// the page's frame calls it through WebUiPass.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>

#include "shell/ui_loop.h"
#include "web_host.h"

namespace {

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

void TUiLoop::AddTimer(TFormTimer* timer) {
  timer->SetWakeUp([this] { WakeUp(); });
  timers_.push_back(timer);
}

void TUiLoop::RemoveTimer(TFormTimer* timer) { std::erase(timers_, timer); }

void TUiLoop::Post(std::function<void()> work) { work_.push_back(std::move(work)); }

void TUiLoop::Quit() { quit_ = true; }

void TUiLoop::WakeUp() { woken_ = true; }

void TUiLoop::Run() {
  // The work posted so far (work posted by it waits for the next pass).
  std::deque<std::function<void()>> work;
  work.swap(work_);
  for (auto& w : work) {
    if (quit_) break;
    if (w) RunReported(w);
  }
  const std::vector<TFormTimer*> timers = timers_;
  for (TFormTimer* t : timers) {
    if (quit_) break;
    RunReported([&] { t->Poll(TFormTimer::Clock::now()); });
  }
  woken_ = false;
}

TUiLoop& UiLoop() {
  static TUiLoop loop;
  return loop;
}

void PostToUi(std::function<void()> work) { UiLoop().Post(std::move(work)); }

void WebUiPass() { UiLoop().Run(); }
