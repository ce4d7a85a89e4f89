// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The table from state number to screen: the menus' screens and the shell's
// screens of a game in progress (play_screens.h).
#pragma once
#include <cstdint>

#include "menus/screen.h"

// The screen of a state number; nullptr for a number that is no state (or
// before the menus exist).
TScreen* ScreenOf(uint8_t state);
