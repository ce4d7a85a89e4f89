// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "creatures/enemy.h"

#include <cmath>
#include <numbers>

#include "creatures/morv.h"
#include "gameplay/game.h"
#include "gameplay/level_platform.h"
#include "gameplay/play_clock.h"
#include "gameplay/play_math.h"
#include "gameplay/stage.h"
#include "hero/hero.h"
#include "platform/engine_api.h"
#include "platform/engine_face.h"

namespace {

// Kind, first blob, first texture id, facings, walking textures per facing,
// walking frames cycled, eating textures, eating frames shown, dying
// textures, scale, drawing offset, direction at creation.
constexpr TEnemyLayout kEnemy1{1, 72, 1000500, 2, 7, 6, 3, 2, 3, 32.0f / 15, -0.45, 1};
constexpr TEnemyLayout kEnemy2{2, 92, 1000600, 1, 6, 6, 5, 4, 4, 32.0f / 15, 0.2, 0};
constexpr TEnemyLayout kEnemy3{3, 107, 1000700, 2, 4, 4, 3, 2, 3, 32.0f / 15, 0.2, 1};
constexpr TEnemyLayout kEnemy4{4, 121, 1000800, 2, 4, 4, 3, 2, 3, 64.0f / 15, 0.0, 1};

bool StepDue(uint32_t now, uint32_t last) { return now - last > TEnemy::kFrameMs; }

}  // namespace

TEnemy1::TEnemy1() : TEnemy(kEnemy1) {}
TEnemy2::TEnemy2() : TEnemy(kEnemy2) {}
TEnemy3::TEnemy3() : TEnemy(kEnemy3) {}
TEnemy4::TEnemy4() : TEnemy(kEnemy4) {}

TEnemy* NewEnemy(int kind) {
  switch (kind) {
    case 1: return new TEnemy1;
    case 2: return new TEnemy2;
    case 3: return new TEnemy3;
    case 4: return new TEnemy4;
    default: return nullptr;
  }
}

TEnemy::~TEnemy() {
  for (int d = 0; d < Layout.Facings; ++d)
    for (int f = 1; f <= Layout.WalkTexturesPerFacing; ++f) iTextureDestroy(WalkTextures[d][f]);
  for (int f = 1; f <= Layout.EatTextures; ++f) iTextureDestroy(EatTextures[f]);
  for (int f = 1; f <= Layout.DieTextures; ++f) iTextureDestroy(DieTextures[f]);
  iSpriteDestroy(Sprite);
  iSoundDestroy(EatingSound);
  iSoundDestroy(DieSound);
  iParticleEmitterDestroy(BurstEmitter);
  iParticleDestroy(BurstParticles);
}

void TEnemy::CreateResources() {
  BurstTime = -1.0;

  // The grey puff of a stomp.
  const face::ParticlePoint at(X, Y);
  const face::ParticleEffect burst = face::MakeParticles({.colourFrom = {0.3f, 0.3f, 0.3f},
                                                          .colourTo = {1, 1, 1},
                                                          .scaleFrom = {2, 2},
                                                          .scaleTo = {3, 3},
                                                          .start = {at.at[0], at.at[1], 0}});
  BurstParticles = burst.system;
  BurstEmitter = burst.emitter;

  Sprite = face::MakeSprite(MainCamera, {.scale = {Layout.Scale, Layout.Scale}, .layer = face::Layer::Level});

  // Walking images first (facing by facing), then eating, then dying; image
  // k becomes texture id base + k - 1.
  int k = 0;
  auto make = [&]() {
    ++k;
    const AssetBlob& blob = Game->Blobs[Layout.FirstBlob + k - 1];
    return iTextureCreateFromMemory(blob.Data.data(), blob.Size, Layout.FirstTextureId + k - 1);
  };
  for (int d = 0; d < Layout.Facings; ++d)
    for (int f = 1; f <= Layout.WalkTexturesPerFacing; ++f) WalkTextures[d][f] = make();
  for (int f = 1; f <= Layout.EatTextures; ++f) EatTextures[f] = make();
  for (int f = 1; f <= Layout.DieTextures; ++f) DieTextures[f] = make();

  ActionFrame = 1;
  WalkFrame = 1;
  Direction = Layout.StartDirection;
  Shown = WalkTexture(Direction, 1);
  iSpriteTextureSwap(Sprite, Shown);

  Dead = 0;
  Eating = 0;
  Dying = 0;
  HalfHeight = 0.4;
  HalfWidth = 8.0 / 15;

  EatingSound = iSoundCreate("sound\\eating.wav", 0);
  DieSound = iSoundCreate("sound\\enemy_die.wav", 0);
}

int32_t TEnemy::WalkTexture(int direction, int frame) const {
  return WalkTextures[Layout.Facings == 1 ? 0 : direction][frame];
}

void TEnemy::ShowTexture(int32_t texture) {
  iSpriteTextureSwap(Sprite, Shown);
  iSpriteTextureSwap(Sprite, texture);
  Shown = texture;
}

void TEnemy::PlaceSprite() {
  const float at[2] = {static_cast<float>(X), static_cast<float>(Y + Layout.DrawOffsetY)};
  iSpriteLocationSet(Sprite, at);
}

void TEnemy::Turn(uint8_t direction) {
  Direction = direction;
  WalkFrame = 1;
  ShowTexture(WalkTexture(direction, 1));
}

void TEnemy::Walk() {
  const TPlatform* p = Game->Platforms[static_cast<size_t>(Platform)];
  if (Direction == 1) {
    if (X < p->X + p->HalfWidth - kEdgeMargin)
      X += kSpeed;
    else
      Turn(0);
  } else {
    if (X > p->X - p->HalfWidth + kEdgeMargin)
      X -= kSpeed;
    else
      Turn(1);
  }
}

void TEnemy2::Walk() {
  // One row of walking pictures serves both ways: a turn only flips.
  const TPlatform* p = Game->Platforms[static_cast<size_t>(Platform)];
  if (Direction == 1) {
    if (X < p->X + p->HalfWidth - kEdgeMargin)
      X += kSpeed;
    else
      Direction = 0;
  } else {
    if (X > p->X - p->HalfWidth + kEdgeMargin)
      X -= kSpeed;
    else
      Direction = 1;
  }
  Y = p->Y + p->HalfHeight + HalfHeight + 0.1 + 0.5 * std::fabs(StepSine(HopPhase));
  HopPhase += 0.1;
  if (HopPhase > 2 * std::numbers::pi_v<Real80>) HopPhase = 0;
}

void TEnemy2::BeginDyingFrame() {
  const TPlatform* p = Game->Platforms[static_cast<size_t>(Platform)];
  Y = p->Y + p->HalfHeight + HalfHeight + 0.1;
}

void TEnemy::Update() {
  if (Dead) return;
  const uint32_t now = PlayTick();

  if (!Eating && !Dying) {
    Walk();

    if (StepDue(now, WalkTick)) {
      WalkTick = now;
      if (++WalkFrame > Layout.WalkFramesCycled) WalkFrame = 1;
      ShowTexture(WalkTexture(Direction, WalkFrame));
    }

    const Box mine = MakeBox(X, Y, HalfWidth, HalfHeight);
    for (TMorv* m : Game->Morvs) {
      if (m->Removed) continue;
      if (!BoxesOverlap(mine, MakeBox(m->X, m->Y, m->HalfWidth, m->HalfHeight))) continue;
      m->Removed = 1;
      iSpriteHide(m->Sprite);
      ShowTexture(EatTextures[1]);
      ActionFrame = 1;
      Eating = 1;
      Game->SetScore(Game->GetScore() - 10);
      return;
    }

    // The hero is safe in the air, while he arrives, while the level scrolls
    // back after a lost life, and once the game is over.
    const THero* hero = Game->Hero;
    if (Game->Arriving || Game->ScrollingBack || Game->GameOver) return;
    if (hero->Falling || hero->Jumping) return;
    if (BoxesOverlap(mine, MakeBox(hero->X, hero->Y, hero->HalfWidth, hero->HalfHeight))) CatchHero();
    return;
  }

  if (Eating) {
    if (SoundOn()) iSoundPlay(EatingSound, 0);
    if (StepDue(now, ActionTick)) {
      ActionTick = now;
      ++ActionFrame;
      if (ActionFrame <= Layout.EatFramesShown) {
        ShowTexture(EatTextures[ActionFrame]);
      } else {
        // Walking resumes next frame from the walking frame it had.
        ActionFrame = 1;
        ShowTexture(WalkTexture(Direction, 1));
        Eating = 0;
      }
    }
    return;
  }

  // Dying.
  BeginDyingFrame();
  if (BurstTime > 0) {
    BurstTime -= 0.013;
    face::EmitAt(BurstEmitter, X, Y);
  }
  if (StepDue(now, ActionTick)) {
    ActionTick = now;
    ++ActionFrame;
    if (ActionFrame < Layout.DieTextures) {
      ShowTexture(DieTextures[ActionFrame]);
    } else {
      // The last dying picture stays on the corpse.
      Dead = 1;
      Dying = 0;
      ShowTexture(DieTextures[ActionFrame]);
    }
  }
}

void TEnemy::CatchHero() {
  Game->Hero->Caught();
  // With the last life the game is over and the enemy walks on; otherwise it
  // eats the hero.
  if (Game->GameOver) return;
  ShowTexture(EatTextures[1]);
  ActionFrame = 1;
  Eating = 1;
}
