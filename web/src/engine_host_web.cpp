// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The engine host in the page: no thread of its own. Resume opens the engine
// and its display; then the page's frame calls WebEngineHostPass, which does
// what one turn of the native host's loop does. The end (iExit, an error)
// runs the same exit sequence.
#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

#include "menus/records.h"
#include "platform/engine_api.h"
#include "platform/engine_binding.h"
#include "platform/engine_tasks.h"
#include "shell/engine_host.h"
#include "web_host.h"

namespace {

// The pass of the host that runs, empty when none.
std::function<bool(bool)> g_pass;

}  // namespace

std::array<int32_t, 6> EngineSettingsRecord(uint8_t display, bool skip_settings_panel) {
  return {0, 0, 800 * 600 * 32, 0, display != 1 ? -1 : 0, skip_settings_panel ? -1 : 0};
}

bool WebEngineHostPass(bool render) { return g_pass ? g_pass(render) : false; }

T3ImpactThread::T3ImpactThread(void* window, bool skip_settings_panel, Handler init_call, Handler run_call,
                               Handler exit_call, ErrorHandler error_call)
    : window_(window),
      skip_panel_(skip_settings_panel),
      init_call_(std::move(init_call)),
      run_call_(std::move(run_call)),
      exit_call_(std::move(exit_call)),
      error_call_(std::move(error_call)) {}

T3ImpactThread::~T3ImpactThread() {
  // A host dropped while it runs ends with its exit sequence.
  if (!finished_) {
    terminated_ = true;
    Execute();
  }
}

void T3ImpactThread::Resume() {
  if (g_pass) return;
  i3ImpactOpen(window_, 0);
  // The page is the window: the engine always opens it as a window, and the
  // page puts it into full screen itself.
  const std::array<int32_t, 6> record = EngineSettingsRecord(1, skip_panel_);
  if (i3ImpactSettings(record.data()) == 0) {
    {
      std::lock_guard<std::mutex> lock(error_mutex_);
      error_ = kEngineNoDisplayMessage;
    }
    terminated_ = true;
    Execute();
    return;
  }
  g_pass = [this](bool render) {
    if (finished_) return false;
    try {
      Loop();
      if (render && !terminated_ && i3ImpactIsRendering() != 0 && i3ImpactIsSkippingRenderPhase() == 0)
        i3ImpactRender();
    } catch (const std::exception& e) {
      std::lock_guard<std::mutex> lock(error_mutex_);
      error_ = e.what();
      terminated_ = true;
    } catch (...) {
      std::lock_guard<std::mutex> lock(error_mutex_);
      error_ = "unknown error in the engine host";
      terminated_ = true;
    }
    if (terminated_ || i3ImpactIsRendering() == 0) Execute();
    return !finished_;
  };
}

void T3ImpactThread::WaitFor() {}

std::string T3ImpactThread::Error() const {
  std::lock_guard<std::mutex> lock(error_mutex_);
  return error_;
}

// One turn of the host's loop, without drawing (the caller draws the last
// turn of a page frame only).
void T3ImpactThread::Loop() {
  if (terminated_ || i3ImpactIsRendering() == 0) return;
  if (i3ImpactIsActive() == 0 || i3ImpactIsReady() == 0) return;
  i3ImpactMain();
  if (i3ImpactIsExecuting() != 0 && i3ImpactIsInitializing() != 0) {
    i3ImpactInitBegin();
    if (init_call_) init_call_();
    i3ImpactInitEnd();
    if (i3ImpactErrorFlag() != 0) throw std::runtime_error("Problem with running game dll init procedure");
  }
  if (i3ImpactIsRendering() == 0) return;
  if (i3ImpactIsSkippingRunPhase() == 0) {
    RunEngineTasks();
    i3ImpactRunBegin();
    if (run_call_) run_call_();
    if (i3ImpactErrorFlag() != 0) throw std::runtime_error("Problem with running game dll run procedure");
    i3ImpactRunEnd();
  }
}

// The exit sequence, once.
void T3ImpactThread::Execute() {
  if (finished_) return;
  finished_ = true;
  terminated_ = true;
  std::string error = Error();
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
  ClearEngineTasks();
  {
    std::lock_guard<std::mutex> lock(error_mutex_);
    error_ = error;
  }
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
  // The exit sequence runs in the last pass of a host that still runs.
  if (!thread->Finished()) {
    thread->Terminate();
    WebEngineHostPass(false);
  }
  g_pass = nullptr;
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
