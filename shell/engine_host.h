// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The engine host: a thread of its own that opens the engine with the
// program's display settings, drives it frame by frame and calls the form's
// three handlers: OnInit once, OnRun every frame, OnExit at the end.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// The six values handed to i3ImpactSettings.
std::array<int32_t, 6> EngineSettingsRecord(uint8_t display, bool skip_settings_panel);

// The message of the error that Start raises when no engine is loaded.
inline constexpr const char* kEngineMissingMessage = "The 3Impact DLL was not loaded or could not be found.";

// The error that ends the host when the engine refuses its settings record
// (it could not open its display).
inline constexpr const char* kEngineNoDisplayMessage = "The engine could not open its display.";

class T3ImpactThread {
 public:
  using Handler = std::function<void()>;
  using ErrorHandler = std::function<void(const std::string&)>;

  T3ImpactThread(void* window, bool skip_settings_panel, Handler init_call, Handler run_call,
                 Handler exit_call, ErrorHandler error_call);
  // Tells the thread to terminate and waits for it to finish.
  ~T3ImpactThread();
  T3ImpactThread(const T3ImpactThread&) = delete;
  T3ImpactThread& operator=(const T3ImpactThread&) = delete;

  void Resume();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  // True once the exit sequence has run.
  bool Finished() const { return finished_; }
  // Blocks until the thread has finished (at once when it never ran).
  void WaitFor();
  // The error that ended the thread's loop, empty when none.
  std::string Error() const;
  std::thread::id Id() const { return thread_.get_id(); }

 private:
  void Execute();
  void Loop();

  void* const window_;
  const bool skip_panel_;
  const Handler init_call_, run_call_, exit_call_;
  const ErrorHandler error_call_;
  std::atomic<bool> terminated_{false};
  std::atomic<bool> finished_{false};
  mutable std::mutex error_mutex_;
  std::string error_;
  std::thread thread_;
};

class TThreeImpact {
 public:
  TThreeImpact() = default;
  ~TThreeImpact() { Stop(); }
  TThreeImpact(const TThreeImpact&) = delete;
  TThreeImpact& operator=(const TThreeImpact&) = delete;

  // The form's handlers, called on the host thread. Set them before Start.
  std::function<void()> OnInit;
  std::function<void()> OnRun;
  std::function<void()> OnExit;
  // Called on the host thread after the exit sequence, when an error ended
  // the loop (an engine error flag, an error raised by a handler, or an
  // engine that could not open its display).
  std::function<void(const std::string&)> OnError;
  bool SkipSettingsPanel = true;

  // Stops a running host, then opens the engine on `window` (null: the
  // engine makes its own window) in a new host thread. Raises
  // std::runtime_error(kEngineMissingMessage) when no engine is loaded.
  void Start(void* window);
  // Ends the host thread, if any, and waits for it. Not from the host thread.
  void Stop();
  // True while a host thread exists and has not finished its loop.
  bool Running() const;
  // The error that ended the last host thread, empty when none.
  std::string LastError() const;

 private:
  mutable std::mutex mutex_;
  std::unique_ptr<T3ImpactThread> thread_;
  std::string last_error_;
};
