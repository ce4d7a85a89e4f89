// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The end of a game: the two form timers from the last life to the
// game-over picture and on to the high-score check that leads to the name
// entry or back to the main menu.
#pragma once
#include <cstdint>

#include "menus/records.h"

// The best (smallest) place 1..10 whose score is strictly below `score`;
// 0 when the score beats no place.
int32_t FindRecordSlot(int32_t score, const THighScoreTable& table);

// Hides the game-over picture; opens the name entry when the game's score
// beats a place (RecordSlot set), else returns to the main menu with a new
// game. Returns true when the name entry opened. Engine thread.
bool RunHighScoreCheck();

// The last life is gone (play's host, shell/hosts.cpp): switches on the
// timer to the game-over picture, for the screen now shown. Engine thread.
void SwitchOnEndOfGameTimer();

// True once the game's last life is gone.
bool GameIsOver();
// Back to play (state 2) from the pause, the "Exit To Menu?" dialog or a
// restart. A game whose last life is gone takes up its way to the game-over
// picture again: the timer was dropped when play was left. Engine thread.
void ResumePlay();
// Arms the high-score check for the game-over picture now on screen (state
// 23; also after a restart in it). Engine thread.
void ArmHighScoreCheck();

// The handlers of the two timers (user-interface thread). Each hands its
// step to the engine thread, which drops it when the game or the screen it
// was armed for has gone meanwhile.
void GameOverPictureTimerFired();  // 1 s after the last life: state 23
void HighScoreCheckTimerFired();   // 2 s later: the high-score check
