// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gameplay/level_platform.h"

#include "gameplay/game.h"
#include "gameplay/stage.h"
#include "platform/engine_api.h"
#include "platform/engine_face.h"
#include "platform/random.h"

namespace {
// Blocks are drawn 1.76 apart; a row of n blocks is centred on X.
Real80 FirstBlockX(Real80 x, size_t blocks) { return x - (static_cast<Real80>(blocks) / 2) * 44 / 25 + 0.88; }
}  // namespace

// The platform owns its block sprites, which is why copying is deleted: a copy would destroy them
// twice.
TPlatform::~TPlatform() {
  for (int32_t block : Blocks) iSpriteDestroy(block);
}

// Random(3) is drawn even when count is used, so the level builder's sequence of random draws
// stays the same.
void TPlatform::Setup(uint8_t kind, bool useCount, uint8_t count) {
  int n = Random(3) + 3;
  if (useCount) n = count;
  X = 0;
  Y = -4.0;
  HalfHeight = 0.75;
  // The half width is one unit per block: 5 blocks give 5.
  HalfWidth = static_cast<Real80>(n) * 25 / 25;
  // For 5 blocks at X 0, the first sits at 0 - 4.4 + 0.88 = -3.52, and the row runs -3.52, -1.76,
  // 0, 1.76, 3.52.
  Real80 bx = FirstBlockX(X, static_cast<size_t>(n));
  Blocks.clear();
  for (int i = 0; i < n; ++i) {
    Blocks.push_back(face::MakeSprite(MainCamera, Game->BlockTextures[kind],
                                      {.scale = {1.6f, 1.6f},
                                       .at = face::Point{static_cast<float>(bx), static_cast<float>(Y)},
                                       .layer = face::Layer::Level,
                                       .by = face::TextureBy::Set}));
    bx += 1.76;
  }
  Moving = false;
  MovingRight = true;
  Range = 20;
  Offset = 0;
}

void TPlatform::MoveAndPlace() {
  if (Moving) {
    // With Range 20 a platform moving right counts Offset up to 21, turns, and counts down to -21.
    // It shifts 0.06 a frame, about 2.5 units each way.
    Offset += MovingRight ? 1 : -1;
    if (Offset > Range || -Offset > Range) MovingRight = !MovingRight;
    X += MovingRight ? 0.06 : -0.06;
  }
  Place();
}

// Blocks are laid out again from X each call, so they stay centred and 1.76 apart at the current
// Y.
void TPlatform::Place() {
  Real80 bx = FirstBlockX(X, Blocks.size());
  for (int32_t block : Blocks) {
    const float at[2] = {static_cast<float>(bx), static_cast<float>(Y)};
    iSpriteLocationSet(block, at);
    bx += 1.76;
  }
}
