// Quitting and the self-restarts. Quitting stops the engine and closes the
// form 100 ms later; the restarts that save the game and start the program
// again are not built yet: each reaches RequestRestart, which does nothing.
#include "shell/restart.h"

#include "platform/browser.h"
#include "shell/main_form.h"

void RequestRestart(RestartKind /*kind*/) {
  // The restart sequence starts here (record, snapshot, engine stop, relaunch): not built yet.
}

void SwitchDisplayMode() { RequestRestart(RestartKind::NewDisplayMode); }

void QuitGame() {
  ThreeImpactExit();  // the engine host leaves its loop
  OpenPlayUrl();
  MainForm->Timer3.SetEnabled(true);
}
