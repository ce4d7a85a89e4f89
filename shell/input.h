// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Keyboard and mouse dispatch: run at the start of every frame, they act on
// the screen that GameState selects. The helpers the screens use (keys
// clicked, typing, key names, modifiers, WorldPoint) are in menus/menu_input.h.
#pragma once
#include <atomic>
#include <cstdint>

#include "menus/menu_input.h"

void KeyboardHandler();
void MouseMoveHandler();
void MouseClickHandler();

// The modifiers the boss key needs (the settings).
uint8_t BossKeyModifiers();

// The cursor's position in world units and the one seen on the previous
// frame.
extern WorldPoint HoverPosition;
extern WorldPoint PreviousHoverPosition;
// Puts both positions back to (0, 0) (a new engine, or a test).
void ResetInputState();
