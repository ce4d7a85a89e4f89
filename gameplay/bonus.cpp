// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gameplay/bonus.h"

#include "gameplay/game.h"
#include "gameplay/play_clock.h"
#include "gameplay/stage.h"
#include "platform/engine_api.h"
#include "platform/engine_face.h"
#include "platform/random.h"

void TBonus::CreateSparks(int particles, const float scale_from[2], const float scale_to[2]) {
  // A negative SparkTime keeps EmitSparks idle, so a new pick-up shows no sparks until it is
  // taken.
  SparkTime = -1.0;

  // Short grey-to-white sparks around the pick-up.
  face::ParticleRecipe sparks{
      .count = particles, .colourFrom = {0.3f, 0.3f, 0.3f}, .colourTo = {1, 1, 1}, .lifeTime = 0.1f};
  // The pick-up's world position is converted to particle space, and its two components become the
  // start of the spark system.
  const face::ParticlePoint at(X, Y);
  for (int i = 0; i < 2; ++i) {
    sparks.scaleFrom[i] = scale_from[i];
    sparks.scaleTo[i] = scale_to[i];
    sparks.start[i] = at.at[i];
  }
  // The system and its emitter are kept so that each destructor can free both.
  const face::ParticleEffect effect = face::MakeParticles(sparks);
  SparkParticles = effect.system;
  SparkEmitter = effect.emitter;
}

void TBonus::EmitSparks(float px, float py) {
  // If SparkTime is set to 1.0 and falls by 0.013 per frame, this emits for about 77 frames and
  // then stops.
  if (SparkTime <= 0) return;
  SparkTime -= 0.013;
  const float at[3] = {px, py, 0};
  iParticleEmitterLocationSet(SparkEmitter, at);
  iParticleEmitterEmit(SparkEmitter, 10, 1);
}

void TBonus::PlaceAtXY() const {
  // Real80 positions are narrowed to float for the engine call.
  const float at[2] = {static_cast<float>(X), static_cast<float>(Y)};
  iSpriteLocationSet(Sprite, at);
}

// The coins.

TScoreBonus::~TScoreBonus() {
  iSoundDestroy(Sound);
  iSpriteDestroy(Sprite);
  iParticleEmitterDestroy(SparkEmitter);
  iParticleDestroy(SparkParticles);
}

void TScoreBonus::CreateResources() {
  const float from[2] = {2, 4};
  const float to[2] = {3, 6};
  CreateSparks(100, from, to);

  // TextureIndex 1..4 picks one of the four coin textures that the game made.
  Sprite = face::MakeSprite(MainCamera, Game->ScoreTextures[TextureIndex],
                            {.scale = {1.6f, 1.6f}, .layer = face::Layer::Level, .by = face::TextureBy::Set});

  HalfHeight = 0.4;
  HalfWidth = 0.4;
  Taken = false;

  Sound = iSoundCreate("sound\\money.wav", 0);
}

void TScoreBonus::Update() {
  PlaceAtXY();
  EmitSparks(face::ToParticle(X), face::ToParticle(Y));
}

// The crystals.

TCrystal::~TCrystal() {
  iSpriteDestroy(Sprite);
  // Frames 1..Frames are destroyed; slot 0 of CrystalTextures is never filled.
  for (int i = 1; i <= Frames; ++i) iTextureDestroy(CrystalTextures[i]);
  iParticleEmitterDestroy(SparkEmitter);
  iParticleDestroy(SparkParticles);
}

void TCrystal::CreateResources() {
  const float from[2] = {1, 2};
  const float to[2] = {1.5f, 3};
  CreateSparks(SparkCount, from, to);

  for (int i = 1; i <= Frames; ++i) {
    // Each crystal reads its own run of blobs; for example, TCrystal2 (FirstBlob 4, two frames)
    // uses Blobs 4 and 5 under ids 1001220 and 1001221.
    const AssetBlob& blob = Game->Blobs[FirstBlob + i - 1];
    CrystalTextures[i] = iTextureCreateFromMemory(blob.Data.data(), blob.Size, FirstId + i - 1);
  }

  // A random first frame, so that the crystals do not sparkle in step.
  CrystalFrame = static_cast<uint8_t>(Random(Frames) + 1);
  Sprite = face::MakeSprite(MainCamera, CrystalTextures[CrystalFrame],
                            {.scale = {16.0f / 15, 16.0f / 15}, .layer = face::Layer::Level});

  HalfHeight = 4.0 / 15;
  HalfWidth = 4.0 / 15;
  Taken = false;
}

void TCrystal::Update() {
  PlaceAtXY();
  const uint32_t now = PlayTick();
  // Unsigned subtraction keeps the 250 ms test right even when the tick count wraps.
  if (now - CrystalTick > kFrameMs) {
    CrystalTick = now;
    iSpriteTextureSwap(Sprite, CrystalTextures[CrystalFrame]);
    CrystalFrame = static_cast<uint8_t>(CrystalFrame + 1);
    // The frame runs 1, 2, ..., Frames and then back to 1, so with three frames it goes 1→2→3→1.
    if (CrystalFrame > Frames) CrystalFrame = 1;
    iSpriteTextureSwap(Sprite, CrystalTextures[CrystalFrame]);
  }
  // The location is divided by SparkDiv, which is 1.0 for every crystal except TCrystal3 (1.5).
  EmitSparks(static_cast<float>(X * face::kParticleScale / SparkDiv),
             static_cast<float>(Y * face::kParticleScale / SparkDiv));
}
