// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menus/green_label.h"

#include "gameplay/asset_pack.h"
#include "gameplay/stage.h"
#include "platform/engine_api.h"
#include "platform/engine_face.h"

namespace {
constexpr uint32_t kBannerStepMs = 70;
}  // namespace

void TGreenLabel::CreateSprites() {
  Sprite = face::MakeSprite(MainCamera, {.scale = {25.6f, 3.2f}, .at = face::Point{-3.0f, 9.0f}});
  for (int i = 1; i <= 16; ++i) {
    Frames[i] = LoadPackTexture("data\\GreenLabel.dat", static_cast<uint16_t>(i - 1), 1000029 + i);
  }
  Frame = 1;
  iSpriteTextureSwap(Sprite, Frames[1]);
}

void TGreenLabel::Animate() {
  const uint32_t now = GetTickCount();
  // Unsigned subtraction survives a wrap of the tick count; with FrameTick 1000 the frame steps at
  // 1071, not 1070. Because FrameTick starts at 0, the first call steps at once unless the tick
  // count is still 70 or less.
  if (now - FrameTick <= kBannerStepMs) return;
  FrameTick = now;
  iSpriteTextureSwap(Sprite, Frames[Frame]);
  // Frame 16 is followed by frame 1; index 0 is never used.
  Frame = Frame >= 16 ? 1 : Frame + 1;
  iSpriteTextureSwap(Sprite, Frames[Frame]);
}
