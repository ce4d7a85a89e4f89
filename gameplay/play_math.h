// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The few curves play needs, computed with + - * / and sqrt only (each exact
// IEEE arithmetic), so that they give the same bits on every machine and in
// every build: no library sine, arctangent or hypot, whose last bits differ
// between C libraries.
#pragma once
#include "gameplay/real80.h"

// sin(phase) for a phase that steps by 0.1 from 0 (the enemy hop, the
// sand-glass blink): the value at the nearest step k/10, k = 0..63, from a
// table. Phases outside 0..6.3 take the nearest end of the table.
Real80 StepSine(Real80 phase);

// |cos a| and |sin a| of the direction a of the vector (dx, dy): |dx| / r and
// |dy| / r with r its length (both parts first divided by the larger, so that
// any length works); (0, 1) when dx is 0.
void DirectionParts(Real80 dx, Real80 dy, Real80& cos_a, Real80& sin_a);

// sqrt(dx^2 + dy^2).
Real80 Distance(Real80 dx, Real80 dy);
