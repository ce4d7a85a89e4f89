// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The pick-ups that give the hero something other than points: an extra
// life, a clock that stops the level time, and a snowflake that freezes the
// enemies. Their effects are applied by the hero when he collects them.
#pragma once
#include <cstdint>

#include "gameplay/bonus.h"

// Still picture from a texture the game owns; no sparks.
class TLifePlus : public TBonus {
 public:
  ~TLifePlus() override;
  void CreateResources() override;
  void Update() override;
};

class TClock : public TBonus {
 public:
  ~TClock() override;
  void CreateResources() override;
  void Update() override;
};

// A turning snowflake: five pictures owned by the pick-up, one step per more
// than 250 ms.
class TSnow : public TBonus {
 public:
  static constexpr uint32_t kFrameMs = 250;

  ~TSnow() override;
  void CreateResources() override;
  void Update() override;

  int32_t SnowTextures[6] = {};  // 1..5
  uint8_t SnowFrame = 0;
  uint32_t SnowTick = 0;
};
