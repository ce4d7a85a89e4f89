// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The four demutators: machines with a glass dome that opens in three steps.
#pragma once
#include <cairo.h>

#include <vector>

#include "creatures.h"
#include "picture.h"

namespace art {

// Draws the machine of `kind` with its dome at step 0 closed, 1 half open,
// 2 open, in the 171-pixel picture's coordinates.
void DrawDemutator(cairo_t* cr, Creature kind, int step);

// 12 pictures: for hedgehog, caterpillar, fish and snail, closed / half open / open.
std::vector<Picture> DemutatorPictures();

}  // namespace art
