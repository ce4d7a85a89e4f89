// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The highest score a file may hold (the high-score table, a saved game). The
// largest award is 100 points, so from here a game would need more than ten
// million awards to pass the 32-bit limit.
#pragma once
#include <cstdint>

inline constexpr int32_t kScoreCap = 1'000'000'000;
