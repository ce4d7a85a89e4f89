// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fake_engine.h"

#include <algorithm>
#include <mutex>

#include "platform/engine_api.h"
#include "platform/engine_binding.h"

namespace fake_engine {

std::atomic<int> frame_limit{0};
std::atomic<int> settings_result{1};
std::atomic<int> error_flag{0};

namespace {

std::mutex g_mutex;
std::vector<std::string> g_log;
// Holds the six values of the last record passed to Settings, guarded by g_mutex together with
// g_log.
std::array<int32_t, 6> g_record{};
// The life-cycle flags and the frame count are atomics, so they are read and written without
// taking g_mutex.
std::atomic<bool> g_rendering{false};
std::atomic<bool> g_initializing{false};
std::atomic<int> g_rendered{0};

int IsRendering() { return g_rendering ? 1 : 0; }
int One() { return 1; }
int Zero() { return 0; }
int IsInitializing() { return g_initializing ? 1 : 0; }
int ErrorFlag() { return error_flag; }

// Each open starts a fresh run: rendering and initializing are set, and the frame count restarts,
// so frame_limit counts from this open.
void Open(void*, int) {
  g_rendering = true;
  g_initializing = true;
  g_rendered = 0;
  Log("open");
}

int Settings(const int32_t* record) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Exactly six values are read from the caller's pointer, so the caller must supply at least
    // six.
    std::copy(record, record + 6, g_record.begin());
  }
  // Log runs after the lock scope ends because Log takes g_mutex itself, and locking a std::mutex
  // that is already held is undefined.
  Log("settings");
  return settings_result;
}

void Main() { Log("main"); }
void InitBegin() { Log("initBegin"); }
void InitEnd() {
  // IsInitializing reports 0 from this point until the next Open.
  g_initializing = false;
  Log("initEnd");
}
void RunBegin() { Log("runBegin"); }
void RunEnd() { Log("runEnd"); }
void Render() {
  Log("render");
  const int limit = frame_limit;
  // With frame_limit 3, the third Render brings g_rendered to 3 and clears g_rendering. With 0 the
  // count does not advance, and only Close or Exit stop rendering.
  if (limit > 0 && ++g_rendered >= limit) g_rendering = false;
}
void ExitBegin() { Log("exitBegin"); }
void ExitEnd() { Log("exitEnd"); }
void Close() {
  g_rendering = false;
  Log("close");
}
void Exit() {
  g_rendering = false;
  Log("iExit");
}

// Puts the settings back to their declared defaults and empties the log and the record. The
// life-cycle flags are left alone because Open resets them.
void ResetState() {
  frame_limit = 0;
  settings_result = 1;
  error_flag = 0;
  std::lock_guard<std::mutex> lock(g_mutex);
  g_log.clear();
  g_record = {};
}

// Apart from rendering, initializing and the error flag, the status queries give fixed answers:
// active, ready and executing are 1, and both skipping phases are 0. Every field not set here
// stays null.
EngineTable LifeCycleTable() {
  EngineTable t{};
  t.i3ImpactIsRendering = IsRendering;
  t.i3ImpactIsActive = One;
  t.i3ImpactIsReady = One;
  t.i3ImpactIsExecuting = One;
  t.i3ImpactIsInitializing = IsInitializing;
  t.i3ImpactIsSkippingRunPhase = Zero;
  t.i3ImpactIsSkippingRenderPhase = Zero;
  t.i3ImpactErrorFlag = ErrorFlag;
  t.i3ImpactOpen = Open;
  t.i3ImpactSettings = Settings;
  t.i3ImpactMain = Main;
  t.i3ImpactInitBegin = InitBegin;
  t.i3ImpactInitEnd = InitEnd;
  t.i3ImpactRunBegin = RunBegin;
  t.i3ImpactRunEnd = RunEnd;
  t.i3ImpactRender = Render;
  t.i3ImpactExitBegin = ExitBegin;
  t.i3ImpactExitEnd = ExitEnd;
  t.i3ImpactClose = Close;
  t.iExit = Exit;
  return t;
}

}  // namespace

void Install() {
  ResetEngineBinding();
  ResetState();
  const EngineTable t = LifeCycleTable();
  LibInit(&t);
  SetEngineLoaded(true);
}

void InstallLifeCycleOver() {
  ResetState();
  const EngineTable t = LifeCycleTable();
// Each use copies one table entry into the global function pointer of the same name, and the
// binding's other pointers stay as they are.
#define LIFE_CYCLE(name) ::name = t.name;
  LIFE_CYCLE(i3ImpactIsRendering)
  LIFE_CYCLE(i3ImpactIsActive)
  LIFE_CYCLE(i3ImpactIsReady)
  LIFE_CYCLE(i3ImpactIsExecuting)
  LIFE_CYCLE(i3ImpactIsInitializing)
  LIFE_CYCLE(i3ImpactIsSkippingRunPhase)
  LIFE_CYCLE(i3ImpactIsSkippingRenderPhase)
  LIFE_CYCLE(i3ImpactErrorFlag)
  LIFE_CYCLE(i3ImpactOpen)
  LIFE_CYCLE(i3ImpactSettings)
  LIFE_CYCLE(i3ImpactMain)
  LIFE_CYCLE(i3ImpactInitBegin)
  LIFE_CYCLE(i3ImpactInitEnd)
  LIFE_CYCLE(i3ImpactRunBegin)
  LIFE_CYCLE(i3ImpactRunEnd)
  LIFE_CYCLE(i3ImpactRender)
  LIFE_CYCLE(i3ImpactExitBegin)
  LIFE_CYCLE(i3ImpactExitEnd)
  LIFE_CYCLE(i3ImpactClose)
  LIFE_CYCLE(iExit)
#undef LIFE_CYCLE
  SetEngineLoaded(true);
}

void Log(const std::string& entry) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_log.push_back(entry);
}

std::vector<std::string> LogCopy() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_log;
}

int Count(const std::string& entry) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return static_cast<int>(std::count(g_log.begin(), g_log.end(), entry));
}

std::array<int32_t, 6> LastSettingsRecord() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_record;
}

}  // namespace fake_engine
