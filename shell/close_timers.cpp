// The four close timers of the main form (100 ms after the engine was told
// to stop): quit, or close and start the program again.
#include <spawn.h>

#include <cstdio>
#include <string>

#include "platform/paths.h"
#include "shell/main_form.h"

extern char** environ;

namespace {

// Starts the program's own executable again, with no arguments and no shell.
// The new process reads the restart record that was written before.
void StartProgramAgain() {
  const std::string program = ProgramDir() + "/MorvWorld";
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
    std::fprintf(stderr, "MorvWorld: cannot start %s again\n", program.c_str());
}

void CloseAndStartAgain() {
  MainForm->Close();
  StartProgramAgain();
}

}  // namespace

void Timer1Timer() { CloseAndStartAgain(); }
void Timer2Timer() { CloseAndStartAgain(); }
void Timer3Timer() { MainForm->Close(); }
void Timer4Timer() { CloseAndStartAgain(); }
