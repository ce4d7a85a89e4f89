/*
 * Starts the main form's end-of-game timer, and does nothing while no main form exists.
 */
#include "gameplay/end_of_game.h"

#include "shell/main_form.h"

void SwitchOnEndOfGameTimer() {
  if (MainForm != nullptr) MainForm->Timer6.SetEnabled(true);
}
