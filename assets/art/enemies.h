// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The four enemies: walking frames by facing, eating and dying frames.
#pragma once
#include <cairo.h>

#include <vector>

#include "picture.h"

namespace art {

enum class EnemyAction { Walk, Eat, Die };

// Draws enemy `kind` (1..4) in its own picture's coordinates (85 pixels, 171
// for enemy 4); `right` matters for walking frames only.
void DrawEnemy(cairo_t* cr, int kind, EnemyAction action, int frame, bool right);

// The pack of enemy `kind` in the order the game reads it: walking frames
// (left facing, then right facing, where the enemy has two), eating, dying.
std::vector<Picture> EnemyPictures(int kind);

}  // namespace art
