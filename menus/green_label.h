// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The green banner of the front-end screens, a picture animation of sixteen
// frames.
#pragma once
#include <cstdint>

class TGreenLabel {
 public:
  // Sprite at (-3, 9) and the sixteen pictures; shows the first.
  void CreateSprites();
  // Steps to the next picture when more than 70 ms have passed.
  void Animate();

  int32_t Sprite = 0;
  int32_t Frames[17] = {};  // 1..16
  int32_t Frame = 0;
  uint32_t FrameTick = 0;
};
