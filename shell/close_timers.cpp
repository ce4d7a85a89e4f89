// The four close timers of the main form (100 ms after the engine was told
// to stop): quit, or close and start the program again.
#include <spawn.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/paths.h"
#include "shell/main_form.h"
#include "shell/restart.h"

extern char** environ;

bool StartProgramAgain() {
  const std::string program = ProgramDir() + "/MorvWorld";
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    std::fprintf(stderr, "MorvWorld: cannot start %s again: %s\n", program.c_str(),
                 std::strerror(rc));
    return false;
  }
  return true;
}

// The form closes first; the new process is started once the engine host has
// finished (see TMainForm::Run), so that it never meets the old window.
void Timer1Timer() { MainForm->CloseAndStartAgain(); }
void Timer2Timer() { MainForm->CloseAndStartAgain(); }
void Timer3Timer() { MainForm->Close(); }
void Timer4Timer() { MainForm->CloseAndStartAgain(); }
