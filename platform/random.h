// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The one program-wide random generator. Level construction draws from it in
// a fixed order, so a seeded generator gives the same level every time.
#pragma once
#include <cstdint>

// A whole number 0..n-1 (0 when n <= 0).
int Random(int n);
// Seeds the generator from the clock (program start).
void Randomize();
// Seeds the generator with a fixed value (tests).
void RandSeed(uint32_t seed);
