// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Morv World: reads the command line, binds the engine, creates the main form
// and runs the user-interface loop until the form is closed.
#include <cstdio>
#include <exception>
#include <string>

#include "gameplay/replay_file.h"
#include "menus/replay_store.h"
#include "platform/engine_binding.h"
#include "platform/engine_tasks.h"
#include "shell/error_box.h"
#include "shell/main_form.h"
#include "shell/quit_page.h"
#include "shell/run_options.h"
#include "shell/watch_screen.h"

int main(int argc, char** argv) {
  RunOptions options;
  const int status = ParseCommandLine(argc, argv, &options, stdout, stderr);
  if (status >= 0) return status;
  // --replay FILE: a file that cannot be watched is refused before a window
  // opens.
  const bool watch = !options.replay.empty();
  TReplay replay;
  if (std::string why; watch && !LoadReplayFile(options.replay, replay, why)) {
    std::fprintf(stderr, "morvworld: %s: %s.\n", options.replay.c_str(), why.c_str());
    return 2;
  }
  SetRunOptions(options);  // before any thread starts: it sets the environment

  BindEngine();
  // The form lives until the process ends; other threads reach it through
  // MainForm for its timers.
  MainForm = new TMainForm();
  try {
    MainForm->FormCreate();
  } catch (const std::exception& e) {
    // Without an engine no window and no frame can ever come: report the
    // error and end, rather than run on with nothing on the screen.
    ShowStartError(e.what());
    return 1;
  }
  // The replay starts before the first frame, once the menus exist.
  if (watch) PostToEngine([&replay] { WatchScreen().Begin(replay, true); });
  MainForm->Run();
  MainForm->ThreeImpact.Stop();
  // The page of the quit opens, or is reported, before the program ends.
  WaitForQuitPage();
  // An engine that ended with an error is reported by the exit status too.
  if (!MainForm->ThreeImpact.LastError().empty()) return 1;
  return watch ? WatchScreen().ExitStatus() : 0;
}
