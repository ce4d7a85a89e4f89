// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The four mutated creatures: hedgehog, caterpillar, fish and snail.
#pragma once
#include <cairo.h>

#include <vector>

#include "draw.h"
#include "picture.h"

namespace art {

enum class Creature { Hedgehog, Caterpillar, Fish, Snail };

// The creature's main colour, shared with its demutator.
Rgb CreatureColour(Creature kind);

// Draws one frame in the 85-pixel creature picture's coordinates, standing on
// kCreatureGround; `right` faces it to the right.
void DrawCreature(cairo_t* cr, Creature kind, bool moving, int frame, bool right);

// The pack of one kind in the order the game reads it: for each facing
// (left, then right; the hedgehog has one) the resting frames, then the moving ones.
std::vector<Picture> CreaturePictures(Creature kind);

}  // namespace art
