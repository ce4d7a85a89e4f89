// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// An engine with no window and no sound for the headless replayer: every
// function of the table does nothing and answers 0 (no object, no key held).
// Play reads nothing back from the engine that changes the game, so a game
// played on it is the game played in the window.
#pragma once

// Hands the null table to the game (LibInit).
void InstallNullEngine();
