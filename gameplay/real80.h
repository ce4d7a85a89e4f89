// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The extended-precision real used for every position, half size and timer of
// the level objects.
#pragma once

using Real80 = long double;
