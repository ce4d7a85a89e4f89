// The last life is gone: switches on the main form's timer that leads to the
// game-over picture and then to the high-score check.
#pragma once

void SwitchOnEndOfGameTimer();
