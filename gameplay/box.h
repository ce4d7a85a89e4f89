// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The one collision test of the game.
#pragma once

#include "gameplay/real80.h"

// A rectangle in world units; Bottom <= Top and Left <= Right.
struct Box {
  double Top;
  double Left;
  double Bottom;
  double Right;
};

// The box of an object with centre (x, y) and half sizes (w, h).
inline Box MakeBox(Real80 x, Real80 y, Real80 w, Real80 h) { return Box{y + h, x - w, y - h, x + w}; }

// True when a vertical edge and a horizontal edge of one box both lie within
// the spans of the other (ends included). Two boxes crossed like a plus sign,
// each sticking out of the other, do not overlap.
bool BoxesOverlap(const Box& a, const Box& b);
