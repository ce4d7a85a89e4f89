// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The four close timers of the main form (100 ms after the engine was told
// to stop): quit, or close and start the program again.
#include <spawn.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "shell/main_form.h"
#include "shell/restart.h"
#include "shell/run_options.h"

extern char** environ;

bool StartProgramAgain() {
  const std::vector<std::string> args = RestartCommandLine();
  const std::string& program = args.front();
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    std::fprintf(stderr, "MorvWorld: cannot start %s again: %s\n", program.c_str(), std::strerror(rc));
    return false;
  }
  return true;
}

// The form closes first; the new process is started once the engine host has
// finished (see TMainForm::Run), so that it never meets the old window.
void CloseAndStartAgainTimerFired() { MainForm->CloseAndStartAgain(); }
void QuitTimerFired() { MainForm->Close(); }
