// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The real used for every position, half size and timer of the level
// objects: an IEEE double in memory, so that play gives the same bits on every
// machine. The saved files keep the 10-byte extended layout of the game's
// first versions (real80_bytes.h); the values are converted there.
#pragma once

using Real80 = double;
