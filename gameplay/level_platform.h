// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// One platform of a level: a row of square blocks that everything stands on.
// About one platform in ten slides left and right.
#pragma once
#include <cstdint>
#include <vector>

#include "gameplay/box.h"
#include "gameplay/real80.h"

class TPlatform {
 public:
  TPlatform() = default;
  // Destroys the block sprites.
  ~TPlatform();
  TPlatform(const TPlatform&) = delete;
  TPlatform& operator=(const TPlatform&) = delete;

  // A platform of block kind 1..4 at (0, -4): Random(3) + 3 blocks, or
  // `count` when `useCount` is set (the Random(3) is drawn either way).
  void Setup(uint8_t kind, bool useCount, uint8_t count);
  // Moves a sliding platform one frame and puts every block at its place.
  void MoveAndPlace();
  // Puts every block at its place without moving the platform.
  void Place();

  // The collision box (1.0 of half width per block).
  Box GetBox() const { return MakeBox(X, Y, HalfWidth, HalfHeight); }

  Real80 X = 0;
  Real80 Y = 0;
  Real80 HalfHeight = 0;
  Real80 HalfWidth = 0;
  std::vector<int32_t> Blocks;  // block sprites, left to right, owned
  bool Moving = false;
  bool MovingRight = false;
  int32_t Range = 0;   // turns when |Offset| exceeds it
  int32_t Offset = 0;  // signed frame count from the middle
};
