// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Morv World: reads the command line, binds the engine, creates the main form
// and runs the user-interface loop until the form is closed.
#include <cstdio>
#include <exception>

#include "platform/engine_binding.h"
#include "shell/error_box.h"
#include "shell/main_form.h"
#include "shell/run_options.h"

int main(int argc, char** argv) {
  RunOptions options;
  const int status = ParseCommandLine(argc, argv, &options, stdout, stderr);
  if (status >= 0) return status;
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
  MainForm->Run();
  MainForm->ThreeImpact.Stop();
  // An engine that ended with an error is reported by the exit status too.
  return MainForm->ThreeImpact.LastError().empty() ? 0 : 1;
}
