// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gameplay/indicators.h"

#include <cmath>
#include <string>

#include "gameplay/asset_pack.h"
#include "gameplay/game.h"
#include "gameplay/play_math.h"
#include "gameplay/stage.h"
#include "platform/engine_api.h"
#include "platform/engine_face.h"

namespace {

constexpr Real80 kTwoPi = 6.283185307179586476925;

// Prints one HUD text at height 10.5, scale 0.8, in the menu font; x picks the column, 0 for the
// level and -9 for the score.
void PrintHudLine(const std::string& text, float x) {
  const float at[2] = {x, 10.5f};
  const float scale[2] = {0.8f, 0.8f};
  iPrint(text.c_str(), at, scale, 0.1f, MenuFont);
}

}  // namespace

// Pack entries 0..6 go into Frames[1..7], so Frames[0] stays unused; the glass starts on picture
// 7, the full one.
void TSandclock::CreateSprites() {
  Sprite = face::MakeSprite(MainCamera, {.scale = {1.6f, 1.6f}, .at = face::Point{14.0f, 10.0f}});
  for (int i = 1; i <= 7; ++i) {
    Frames[i] = LoadPackTexture("Data\\Sandclock.dat", static_cast<uint16_t>(i - 1), 1000059 + i);
  }
  Frame = 7;
  iSpriteTextureSwap(Sprite, Frames[7]);
  Phase = 0;
}

void TSandclock::Update() {
  // Share of the level time left, scaled to 0..7: with 20 of 40 left, share is 3.5 and k becomes
  // 4. A level's start gives just under 7 and so picture 7; less than one seventh left gives
  // picture 1.
  const Real80 share = Game->TimeLeft / Game->LevelTime * 7;
  // Truncation towards zero; a share far out of range shows no picture change.
  const int32_t k = (share > -2 && share < 9) ? static_cast<int32_t>(std::trunc(share)) + 1 : 0;
  if (k >= 1 && k <= 7 && k != Frame) {
    iSpriteTextureSwap(Sprite, Frames[Frame]);
    // The warning sounds once, only on the step from picture 3 to 2.
    if (Frame == 3 && k == 2 && SoundOn()) iSoundPlayNow(Game->OutTimeSound, 0);
    Frame = k;
    iSpriteTextureSwap(Sprite, Frames[k]);
  }
  // Pictures 3 to 7 are drawn in plain white with no pulse.
  if (Frame > 2) {
    iSpriteColorSet(Sprite, 1, 1, 1, 1);
    return;
  }
  // Phase climbs 0.1 per call and restarts at 0 past 2π. Green and blue follow its sine while red
  // stays full, so the last two pictures pulse towards red.
  Phase += 0.1;
  if (Phase > kTwoPi) Phase = 0;
  const float s = static_cast<float>(StepSine(Phase));
  iSpriteColorSet(Sprite, 1, s, s, 1);
}

void DrawHud() {
  // The yellow print colour is set back to white afterwards, so later texts print white.
  if (Game->GameOver) return;
  iPrintColorSet(1, 1, 0, 1);
  PrintHudLine("LEVEL" + std::to_string(Game->GetLevel()), 0.0f);
  PrintHudLine("SCORE" + std::to_string(Game->GetScore()), -9.0f);
  iPrintColorSet(1, 1, 1, 1);
}
