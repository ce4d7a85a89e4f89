// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The front end's own engine objects: the title screen behind the menus (the
// three backdrops and the green banner), the game's own mouse cursor and the
// click of a highlight change. Made once at start by ThreeImpactInit
// (shell/startup_resources.cpp) and kept for the life of the process.
#pragma once
#include <cstdint>

class TGreenLabel;

extern int32_t CursorSprite;        // the game's own mouse cursor
extern int32_t MenuChangeSound;     // click played when a highlighted item changes
extern int32_t BackdropSprites[3];  // the title screen's backdrops
extern TGreenLabel* GreenLabel;     // the banner of the front-end screens

// The title screen behind the menus: the three backdrops and the green banner.
void ShowTitleBackdrops();
void HideTitleBackdrops();
