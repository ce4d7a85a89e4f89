// The end of a game: the high-score check that leads to the name entry or
// back to the main menu (run by Timer7 and by "Exit To Menu?" YES).
#pragma once
#include <cstdint>

#include "shell/records.h"

// The best (smallest) place 1..10 whose score is strictly below `score`;
// 0 when the score beats no place.
int32_t FindRecordSlot(int32_t score, const THighScoreTable& table);

// Hides the game-over picture; opens the name entry when the game's score
// beats a place (RecordSlot set), else returns to the main menu with a new
// game. Returns true when the name entry opened. Engine thread.
bool RunHighScoreCheck();
