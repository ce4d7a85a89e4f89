// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// SDL scancodes to the DirectInput scan codes that the game uses.
#pragma once
#include <SDL.h>

namespace eng {

// 0 for keys the game has no code for.
int DirectInputCode(SDL_Scancode scancode);

}  // namespace eng
