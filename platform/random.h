// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The game's random generator. Play draws from it only, in a fixed order, so
// a game is a function of the generator's state at its start: a seeded
// generator gives the same levels every time, and a replay stores that state.
#pragma once
#include <cstdint>

// A whole number 0..n-1 (0 when n <= 0).
int Random(int n);
// Seeds the generator from the clock (program start, outside play).
void Randomize();
// Seeds the generator with a fixed value (a replay, a restored game, tests).
void RandSeed(uint32_t seed);
// The generator's whole state: RandSeed(RandomState()) continues the same
// sequence.
uint32_t RandomState();
