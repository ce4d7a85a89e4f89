// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hero/hero.h"

#include "gameplay/asset_pack.h"
#include "gameplay/game.h"
#include "gameplay/level_platform.h"
#include "gameplay/stage.h"
#include "platform/engine_api.h"
#include "platform/engine_face.h"

int32_t KeyCodeUp = 200;
int32_t KeyCodeLeft = 203;
int32_t KeyCodeRight = 205;
int32_t KeyCodeDown = 208;

namespace {
constexpr const char* kCosmonautPack = "data\\Cosmonaut.dat";
constexpr int32_t kCosmonautTextureId = 1001000;

// Pack entry n becomes texture id 1001000 + n, so entry 12 gets id 1001012 and no two entries
// share an id; the entry is narrowed to 16 bits for the loader.
int32_t CosmonautTexture(int entry) {
  return LoadPackTexture(kCosmonautPack, static_cast<uint16_t>(entry), kCosmonautTextureId + entry);
}
}  // namespace

void THero::CreateHeroResources() {
  // The jet's orange-to-red exhaust.
  JetGravity[0] = 0;
  JetGravity[1] = 3;
  JetGravity[2] = 8;
  const face::ParticleEffect jet = face::MakeParticles({.gravity = {0, 3, 8},
                                                        .colourFrom = {1, 0.5f, 0},
                                                        .colourTo = {1, 0, 0},
                                                        .scaleFrom = {1, 2},
                                                        .scaleTo = {1.5f, 3}});
  JetParticles = jet.system;
  JetEmitter = jet.emitter;

  StepSound = iSoundCreate("sound\\step.wav", 0);
  JumpSound = iSoundCreate("sound\\hero_jump.wav", 0);
  ShoutSound = iSoundCreate("sound\\shout.wav", 0);
  DieSound = iSoundCreate("sound\\die.wav", 0);

  // Both axes scale by 32/15, twice HalfHeight, so the picture is as tall as the hero's box.
  Sprite = face::MakeSprite(MainCamera, {.scale = {32.0f / 15.0f, 32.0f / 15.0f}});

  // Slot 0 of each array stays unused: idle frames take pack entries 0..3, running frames 4..7
  // facing left and 8..11 facing right (d 1, f 1 gives 8), spare frames 12..14.
  for (int i = 1; i <= 4; ++i) IdleTextures[i] = CosmonautTexture(i - 1);
  for (int d = 0; d <= 1; ++d) {
    for (int f = 1; f <= 4; ++f) RunTextures[d][f] = CosmonautTexture(4 * d + f + 3);
  }
  for (int i = 1; i <= 3; ++i) SpareTextures[i] = CosmonautTexture(i + 11);

  IdleFrame = 1;
  Running = 0;
  Falling = 0;
  Jumping = 0;
  Delivering = 0;
  RunFrame = 1;
  // With every flag clear the look rule names IdleTextures[1], so this first swap makes the sprite
  // agree with it.
  iSpriteTextureSwap(Sprite, IdleTextures[1]);

  X = -10;
  Y = -8;
  HalfHeight = 16.0 / 15.0;
  HalfWidth = 8.0 / 15.0;
  PlaceHero();
}

void THero::PlaceHero() {
  const float at[2] = {static_cast<float>(X), static_cast<float>(Y)};
  iSpriteLocationSet(Sprite, at);
}

Box THero::GetBox(Real80 dx, Real80 dy) const {
  // Fields in the order top, left, bottom, right; at the start (-10, -8) the box spans x
  // -10.53..-9.47 and y -9.07..-6.93.
  return Box{Y + HalfHeight + dy, X - HalfWidth + dx, Y - HalfHeight + dy, X + HalfWidth + dx};
}

int32_t THero::ShownTexture() const {
  if (Running || Jumping || Falling) return RunTextures[Direction][RunFrame];
  return IdleTextures[IdleFrame];
}

void THero::SwapTexture(int32_t from, int32_t to) const {
  iSpriteTextureSwap(Sprite, from);
  iSpriteTextureSwap(Sprite, to);
}

void THero::StartRunning(uint8_t direction) {
  if (!Running && !Jumping && !Falling) {
    iSpriteTextureSwap(Sprite, IdleTextures[IdleFrame]);
    iSpriteTextureReset(Sprite);
    RunFrame = 1;
    Direction = direction;
    iSpriteTextureSwap(Sprite, RunTextures[direction][1]);
    Running = 1;
    return;
  }
  // Already running that way: nothing changes, so the running frame keeps cycling.
  if (direction == Direction) return;
  const int32_t left = RunTextures[Direction][RunFrame];
  RunFrame = 1;
  Direction = direction;
  SwapTexture(left, RunTextures[direction][1]);
}

void THero::FaceAir(uint8_t direction) {
  const int32_t left = ShownTexture();
  // Only Running is cleared; when a standstill turns into a jump, UpdateHero sets Jumping right
  // after, so the running picture shown here matches the look rule.
  if (Running || Jumping || Falling) Running = 0;
  RunFrame = 1;
  Direction = direction;
  SwapTexture(left, RunTextures[direction][1]);
}

void THero::StopRunning() {
  const int32_t left = RunTextures[Direction][RunFrame];
  IdleFrame = 1;
  Running = 0;
  SwapTexture(left, IdleTextures[1]);
}

void THero::ResetForLevel() {
  // The look follows the flags: leave what is shown for standing frame 1.
  const int32_t shown = ShownTexture();
  ResetLevelState();
  RunFrame = 1;
  IdleFrame = 1;
  SwapTexture(shown, IdleTextures[1]);
  iSpriteHide(Sprite);
}

void THero::BackToStart() {
  iSpriteHide(Sprite);
  if (!Game->Platforms.empty()) {
    const TPlatform* first = Game->Platforms[0];
    // He is put 0.1 above the top of platform 0; with no platforms Y is left as it was.
    Y = first->Y + first->HalfHeight + HalfHeight + 0.1;
  }
  X = -10;
  PlaceHero();
}

void THero::Caught() {
  if (SoundOn()) iSoundPlayNow(ShoutSound, 0);
  Game->LoseLife(TLossCause::Enemy);
}

bool THero::HitsPlatform(Real80 dx, Real80 dy) const {
  const Box moved = GetBox(dx, dy);
  for (const TPlatform* p : Game->Platforms) {
    // The first overlapping platform decides; callers test the moved box before taking the step.
    if (BoxesOverlap(moved, p->GetBox())) return true;
  }
  return false;
}
