// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hero/life_pickups.h"

#include "gameplay/game.h"
#include "gameplay/play_clock.h"
#include "gameplay/stage.h"
#include "platform/engine_api.h"
#include "platform/engine_face.h"
#include "platform/random.h"

namespace {

// Sprite of a still pick-up that shows one of the game's shared textures.
int32_t MakeStillSprite(int32_t texture) {
  // The texture comes from the game's set, so the pick-up's destructor leaves it in place; the 1.6
  // scale matches the snowflake's sprite.
  return face::MakeSprite(MainCamera, texture,
                          {.scale = {1.6f, 1.6f}, .layer = face::Layer::Level, .by = face::TextureBy::Set});
}

void PlaceAt(int32_t sprite, Real80 x, Real80 y) {
  // The engine takes float coordinates, so the Real80 position is narrowed here on every update.
  const float at[2] = {static_cast<float>(x), static_cast<float>(y)};
  iSpriteLocationSet(sprite, at);
}

}  // namespace

// The shared textures belong to the game and stay.
TLifePlus::~TLifePlus() {
  iSoundDestroy(Sound);
  iSpriteDestroy(Sprite);
}

void TLifePlus::CreateResources() {
  // Taken is reset here, so each call leaves the pick-up not yet collected.
  Sprite = MakeStillSprite(Game->LifePlusTexture);
  HalfHeight = 0.4;
  HalfWidth = 0.4;
  Taken = false;
  Sound = iSoundCreate("sound\\drinking.wav", 0);
}

void TLifePlus::Update() { PlaceAt(Sprite, X, Y); }

TClock::~TClock() {
  iSoundDestroy(Sound);
  iSpriteDestroy(Sprite);
}

void TClock::CreateResources() {
  Sprite = MakeStillSprite(Game->ClockTexture);
  HalfHeight = 0.4;
  HalfWidth = 0.4;
  Taken = false;
  Sound = iSoundCreate("sound\\money.wav", 0);
}

void TClock::Update() { PlaceAt(Sprite, X, Y); }

TSnow::~TSnow() {
  iSoundDestroy(Sound);
  iSpriteDestroy(Sprite);
  // Index 0 is never filled, so only the five textures made in CreateResources are destroyed.
  for (int i = 1; i <= 5; ++i) iTextureDestroy(SnowTextures[i]);
}

void TSnow::CreateResources() {
  for (int i = 1; i <= 5; ++i) {
    // For i from 1 to 5 this reads blobs 9 to 13 of the game's assets.
    const AssetBlob& blob = Game->Blobs[8 + i];
    SnowTextures[i] = iTextureCreateFromMemory(blob.Data.data(), blob.Size, 1001239 + i);
  }
  // A random first frame, so that the flakes do not turn in step.
  SnowFrame = static_cast<uint8_t>(Random(3) + 1);
  Sprite = face::MakeSprite(MainCamera, SnowTextures[SnowFrame],
                            {.scale = {1.6f, 1.6f}, .layer = face::Layer::Level});
  HalfHeight = 0.4;
  HalfWidth = 0.4;
  Taken = false;
  Sound = iSoundCreate("sound\\allstop.wav", 0);
}

void TSnow::Update() {
  PlaceAt(Sprite, X, Y);
  const uint32_t now = PlayTick();
  // Unsigned subtraction keeps the gap right across a wrap of the tick count; the frame steps only
  // when more than 250 ms have passed, so a gap of exactly 250 does not step.
  if (now - SnowTick > kFrameMs) {
    SnowTick = now;
    iSpriteTextureSwap(Sprite, SnowTextures[SnowFrame]);
    // Frame 5 is followed by frame 1, so the sprite cycles through 1..5 and never uses index 0.
    SnowFrame = static_cast<uint8_t>(SnowFrame == 5 ? 1 : SnowFrame + 1);
    iSpriteTextureSwap(Sprite, SnowTextures[SnowFrame]);
  }
}
