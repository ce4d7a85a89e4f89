// Two small picture animations: the sand-glass of the playing screen, which
// follows the share of level time left, and the green banner of the front end.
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
