// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The indicators of the playing screen: the sand-glass, a picture animation
// that follows the share of level time left, and the HUD texts.
#pragma once
#include <cstdint>

#include "gameplay/real80.h"

class TSandclock {
 public:
  // Sprite at (14, 10) and the seven pictures; shows the full glass.
  void CreateSprites();
  // Once per frame of normal play: picture by time left, warning sound on the
  // change from 3 to 2, red pulse on the last two pictures.
  void Update();

  int32_t Sprite = 0;
  int32_t Frames[8] = {};  // 1..7: 7 full, 1 empty
  int32_t Frame = 0;
  Real80 Phase = 0;
};

// The HUD texts (level and score) over a level whose game is not over.
void DrawHud();
