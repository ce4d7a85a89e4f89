// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The eight help pages, 400 x 280 each: the goal, the keys, the creatures and
// their demutators, the enemies and the stomp, the pick-ups (two pages),
// lives and time, and the scores.
#pragma once
#include <vector>

#include "picture.h"

namespace art {

// Page n (1..8).
std::vector<Picture> HelpPage(int n);

}  // namespace art
