// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menus/game_state.h"

TGameStateCell GameState;
std::atomic<uint8_t> InMenus{1};
std::atomic<uint8_t> RestorePending{0};
