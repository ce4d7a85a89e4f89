// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The engine objects that play and the front end share: the one camera, the
// font of every text, the loading and the game-over pictures. Made once at
// start by ThreeImpactInit (shell/startup_resources.cpp) and kept for the
// life of the process.
#pragma once
#include <cstdint>

// The one camera and its location (the game scrolls it; ClearLevel puts it
// back to (0, 0, -10), applied by the next iCameraLocationSet).
extern int32_t MainCamera;
extern float CameraLocation[3];

extern int32_t MenuFont;        // the font of every text on screen
extern int32_t LoadingSprite;   // full-screen loading picture
extern int32_t GameOverSprite;  // "game over" picture

// Makes the one camera at (0, 0, -10) with the game's field of view.
void MakeMainCamera();
