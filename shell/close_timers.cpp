// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The four close timers of the main form (100 ms after the engine was told
// to stop): quit, or close and start the program again in the same process.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "shell/main_form.h"
#include "shell/restart.h"
#include "shell/run_options.h"

bool ExecProgram(const std::vector<std::string>& command) {
  if (command.empty()) return false;
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // What this image still holds in its buffers goes out before it is
  // replaced; the standard streams themselves stay with the process.
  std::fflush(nullptr);
  // Every other descriptor of this image (files, sockets, the display
  // connection) closes with it, so the new image starts as clean as a new
  // process; they stay open when the exec fails.
  close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  // The new image starts with no signal blocked, as from a launcher.
  sigset_t none;
  sigemptyset(&none);
  sigset_t old;
  pthread_sigmask(SIG_SETMASK, &none, &old);
  execv(command.front().c_str(), argv.data());
  const int error = errno;
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  std::fprintf(stderr, "MorvWorld: cannot start %s again: %s\n", command.front().c_str(),
               std::strerror(error));
  return false;
}

bool StartProgramAgain() { return ExecProgram(RestartCommandLine()); }

// The form closes first; the new process is started once the engine host has
// finished (see TMainForm::Run), so that it never meets the old window.
void CloseAndStartAgainTimerFired() { MainForm->CloseAndStartAgain(); }
void QuitTimerFired() { MainForm->Close(); }
