// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The game's two songs: "1" for the menus, "2" for play.
#pragma once
#include "xm_writer.h"

XmModule MakeMenuSong();
XmModule MakePlaySong();
