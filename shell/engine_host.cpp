// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/engine_host.h"

#include <chrono>
#include <exception>
#include <stdexcept>
#include <utility>

#include "menus/records.h"
#include "platform/engine_api.h"
#include "platform/engine_binding.h"
#include "platform/engine_tasks.h"

std::array<int32_t, 6> EngineSettingsRecord(uint8_t display, bool skip_settings_panel) {
  return {0, 0, 800 * 600 * 32, 0, display != 1 ? -1 : 0, skip_settings_panel ? -1 : 0};
}

T3ImpactThread::T3ImpactThread(void* window, bool skip_settings_panel, Handler init_call, Handler run_call,
                               Handler exit_call, ErrorHandler error_call)
    : window_(window),
      skip_panel_(skip_settings_panel),
      init_call_(std::move(init_call)),
      run_call_(std::move(run_call)),
      exit_call_(std::move(exit_call)),
      error_call_(std::move(error_call)) {}

T3ImpactThread::~T3ImpactThread() {
  Terminate();
  WaitFor();
}

void T3ImpactThread::Resume() {
  if (!thread_.joinable()) thread_ = std::thread([this] { Execute(); });
}

void T3ImpactThread::WaitFor() {
  if (thread_.joinable()) {
    if (thread_.get_id() == std::this_thread::get_id())
      throw std::logic_error("the engine host cannot wait for itself");
    thread_.join();
  }
}

std::string T3ImpactThread::Error() const {
  std::lock_guard<std::mutex> lock(error_mutex_);
  return error_;
}

void T3ImpactThread::Loop() {
  const std::array<int32_t, 6> record = EngineSettingsRecord(Settings.Display, skip_panel_);
  // An engine that cannot open its display ends the host at once. On Linux
  // no window is left behind, so this is reported like any other error.
  if (i3ImpactSettings(record.data()) == 0) throw std::runtime_error(kEngineNoDisplayMessage);
  // The engine's own window comes up active: there is no separate form
  // window to send an activate message to.
  while (i3ImpactIsRendering() != 0 && !terminated_) {
    // The engine reads its window's events inside i3ImpactMain. While it is
    // inactive (minimised) the pass only waits a little, as the original
    // waited for the next window message, and asks again.
    if (i3ImpactIsActive() == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    if (i3ImpactIsReady() == 0) {
      std::this_thread::yield();
      continue;
    }
    i3ImpactMain();
    if (i3ImpactIsExecuting() != 0 && i3ImpactIsInitializing() != 0) {
      i3ImpactInitBegin();
      if (init_call_) init_call_();
      i3ImpactInitEnd();
      if (i3ImpactErrorFlag() != 0) throw std::runtime_error("Problem with running game dll init procedure");
    }
    if (i3ImpactIsRendering() == 0) break;
    if (i3ImpactIsSkippingRunPhase() == 0) {
      // Work handed over by other threads runs before this frame's own work.
      RunEngineTasks();
      i3ImpactRunBegin();
      if (run_call_) run_call_();
      if (i3ImpactErrorFlag() != 0) throw std::runtime_error("Problem with running game dll run procedure");
      i3ImpactRunEnd();
    }
    if (i3ImpactIsSkippingRenderPhase() == 0) i3ImpactRender();
  }
}

void T3ImpactThread::Execute() {
  std::string error;
  i3ImpactOpen(window_, 0);
  try {
    Loop();
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "unknown error in the engine host";
  }
  // The exit sequence runs whether the loop ended normally or by an error.
  i3ImpactExitBegin();
  try {
    if (exit_call_) exit_call_();
  } catch (const std::exception& e) {
    if (error.empty()) error = e.what();
  } catch (...) {
    if (error.empty()) error = "unknown error in the engine host";
  }
  i3ImpactExitEnd();
  i3ImpactClose();
  // Work that never reached a frame refers to engine objects that are gone.
  ClearEngineTasks();
  {
    std::lock_guard<std::mutex> lock(error_mutex_);
    error_ = error;
  }
  terminated_ = true;
  finished_ = true;
  if (!error.empty() && error_call_) error_call_(error);
}

void TThreeImpact::Start(void* window) {
  if (!EngineLoaded()) throw std::runtime_error(kEngineMissingMessage);
  Stop();
  auto thread = std::make_unique<T3ImpactThread>(window, SkipSettingsPanel, OnInit, OnRun, OnExit, OnError);
  T3ImpactThread* t = thread.get();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    thread_ = std::move(thread);
  }
  t->Resume();
}

void TThreeImpact::Stop() {
  std::unique_ptr<T3ImpactThread> thread;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    thread = std::move(thread_);
  }
  if (!thread) return;
  if (!thread->Terminated()) thread->Terminate();
  thread->WaitFor();
  std::lock_guard<std::mutex> lock(mutex_);
  last_error_ = thread->Error();
}

bool TThreeImpact::Running() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return thread_ != nullptr && !thread_->Finished();
}

std::string TThreeImpact::LastError() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (thread_ != nullptr && thread_->Finished()) return thread_->Error();
  return last_error_;
}
