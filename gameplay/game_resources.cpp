// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The engine objects of the playing screen, made once per process, and the
// switching of the game's sprites on and off as a whole.
#include "creatures/demutator.h"
#include "creatures/enemy.h"
#include "creatures/morv.h"
#include "gameplay/asset_pack.h"
#include "gameplay/bonus.h"
#include "gameplay/game.h"
#include "gameplay/indicators.h"
#include "gameplay/level_platform.h"
#include "gameplay/stage.h"
#include "hero/hero.h"
#include "platform/engine_api.h"
#include "platform/engine_face.h"

namespace {

// The art blobs kept in memory, in the order they are read: a run of
// entries of one pack for each user.
struct BlobGroup {
  const char* pack;
  int firstEntry;
  int count;
};

constexpr BlobGroup kBlobGroups[] = {
    {"data\\Crystal1.dat", 0, 3},      // 1..3     crystal 1
    {"data\\Crystal2.dat", 0, 2},      // 4..5     crystal 2
    {"data\\Crystal3.dat", 0, 3},      // 6..8     crystal 3
    {"data\\Snow.dat", 0, 5},          // 9..13    snowflake
    {"data\\hedgehog.dat", 0, 6},      // 14..19   hedgehog
    {"data\\Demutators.dat", 0, 3},    // 20..22   hedgehog demutator
    {"data\\caterpillar.dat", 0, 16},  // 23..38   caterpillar
    {"data\\Demutators.dat", 3, 3},    // 39..41   caterpillar demutator
    {"data\\fish.dat", 0, 12},         // 42..53   fish
    {"data\\Demutators.dat", 6, 3},    // 54..56   fish demutator
    {"data\\snail.dat", 0, 12},        // 57..68   snail
    {"data\\Demutators.dat", 9, 3},    // 69..71   snail demutator
    {"data\\Enemy1.dat", 0, 20},       // 72..91
    {"data\\Enemy2.dat", 0, 15},       // 92..106
    {"data\\Enemy3.dat", 0, 14},       // 107..120
    {"data\\Enemy4.dat", 0, 14},       // 121..134
};

}  // namespace

void TGame::CreateGameResources(bool show_loading) {
  UfoGravity[0] = 0;
  UfoGravity[1] = 3;
  UfoGravity[2] = 8;
  // The UFO's orange exhaust and the grey smoke of a hit.
  const face::ParticleEffect ufo = face::MakeParticles({.gravity = {0, 3, 8},
                                                        .colourFrom = {1, 0.5f, 0},
                                                        .colourTo = {1, 0, 0},
                                                        .scaleFrom = {1, 2},
                                                        .scaleTo = {2, 4}});
  UfoParticles = ufo.system;
  UfoEmitter = ufo.emitter;
  const face::ParticleEffect hit = face::MakeParticles({.gravity = {0, 3, 8},
                                                        .colourFrom = {0.2f, 0.2f, 0.2f},
                                                        .colourTo = {1, 1, 1},
                                                        .scaleFrom = {2, 2},
                                                        .scaleTo = {4, 4}});
  HitParticles = hit.system;
  HitEmitter = hit.emitter;

  LevelCompleteSound = iSoundCreate("sound\\level_complete.wav", 0);
  GameOverSound = iSoundCreate("sound\\game_over.wav", 0);
  UfoSound = iSoundCreate("sound\\UFO.wav", 0);
  OutTimeSound = iSoundCreate("sound\\out_time.wav", 0);

  // The loading picture stays up while the rest loads.
  if (show_loading) {
    iSpriteShow(LoadingSprite);
    iSpriteRender(LoadingSprite, -1);
  }

  SetLevel(0);
  SetScore(0);
  SetLives(3);

  for (int e = 0; e <= 2; ++e) {
    Backgrounds[e + 1] = face::MakeSprite(
        MainCamera,
        [e] { return LoadPackTexture("data\\GameBack.dat", static_cast<uint16_t>(e), 1000022 + e); },
        {.scale = {51.2f, 25.6f}, .layer = face::Layer::Level});
  }

  for (int i = 1; i <= 4; ++i) {
    BlockTextures[i] = LoadPackTexture("data\\Blocks.dat", static_cast<uint16_t>(i - 1), 1001099 + i);
  }
  for (int i = 1; i <= 4; ++i) {
    ScoreTextures[i] = LoadPackTexture("data\\Scores.dat", static_cast<uint16_t>(i - 1), 1001199 + i);
  }
  LifePlusTexture = iTextureCreate("data\\life_plus.png");
  ClockTexture = iTextureCreate("data\\clock.png");

  Hero = new THero();
  Hero->CreateHeroResources();
  Sandclock = new TSandclock();
  Sandclock->CreateSprites();

  int blob = 1;
  for (const BlobGroup& group : kBlobGroups) {
    for (int i = 0; i < group.count; ++i) ReadPackBlob(Blobs[blob++], group.firstEntry + i, group.pack);
  }
  // Every picture of the level objects is decoded here, behind the loading
  // picture, and kept for the process: the engine shares a texture made from
  // the same bytes, so a level start makes its objects' textures at once.
  for (int b = 1; b < blob; ++b) iTextureCreateFromMemory(Blobs[b].Data.data(), Blobs[b].Size, 0);

  const int32_t frame = LoadPackTexture("data\\Interface.dat", 0, 1000008);
  InterfaceSprite = face::MakeSprite(MainCamera, frame, {.scale = {25.6f, 25.6f}});

  SplashSprite =
      face::MakeSprite(MainCamera, [] { return iTextureCreate("data\\splash.png"); }, {.scale = {20, 15}});
  iSpriteColorSet(SplashSprite, 1, 1, 1, 0.5f);

  const float iconX[4] = {0, -11, -12.5f, -14};
  for (int i = 1; i <= 3; ++i) {
    const int32_t icon = LoadPackTexture("data\\Interface.dat", 1, 1000009);
    LifeIcons[i] =
        face::MakeSprite(MainCamera, icon, {.scale = {1.6f, 1.6f}, .at = face::Point{iconX[i], 10.5f}});
  }

  UfoSprite =
      face::MakeSprite(MainCamera, [] { return iTextureCreate("data\\UFO.png"); }, {.scale = {6.4f, 6.4f}});

  TimeOver = false;
  LevelComplete = false;
  ResourcesCreated = true;
  // The game stays in the game-over phase until a level starts.
  GameOver = true;
}

void TGame::ShowGameSprites() {
  switch (GetLevel() % 3) {
    case 1: iSpriteShow(Backgrounds[1]); break;
    case 2: iSpriteShow(Backgrounds[2]); break;
    case 0: iSpriteShow(Backgrounds[3]); break;
    default: break;
  }
  for (const TPlatform* p : Platforms) {
    for (int32_t block : p->Blocks) iSpriteShow(block);
  }
  for (const TMorv* m : Morvs) {
    if (!m->Removed) iSpriteShow(m->Sprite);
  }
  for (const TEnemy* e : Enemies) {
    if (!e->Dead) iSpriteShow(e->Sprite);
  }
  for (const TBonus* b : Bonuses) {
    if (!b->Taken) iSpriteShow(b->Sprite);
  }
  for (const TDemutator* d : Demutators) iSpriteShow(d->Sprite);
  if (UfoCountdown == 0) iSpriteShow(Hero->Sprite);
  iSpriteShow(InterfaceSprite);
  iSpriteShow(UfoSprite);
  iSpriteShow(Sandclock->Sprite);
  ShowLifeIcons();
}

void TGame::HideGameSprites() {
  for (int i = 1; i <= 3; ++i) iSpriteHide(Backgrounds[i]);
  for (const TPlatform* p : Platforms) {
    for (int32_t block : p->Blocks) iSpriteHide(block);
  }
  for (const TMorv* m : Morvs) iSpriteHide(m->Sprite);
  for (const TEnemy* e : Enemies) iSpriteHide(e->Sprite);
  for (const TDemutator* d : Demutators) iSpriteHide(d->Sprite);
  for (const TBonus* b : Bonuses) iSpriteHide(b->Sprite);
  if (Hero != nullptr) iSpriteHide(Hero->Sprite);
  iSpriteHide(InterfaceSprite);
  if (Sandclock != nullptr) iSpriteHide(Sandclock->Sprite);
  for (int i = 1; i <= 3; ++i) iSpriteHide(LifeIcons[i]);
  iSpriteHide(UfoSprite);
  iSpriteHide(SplashSprite);
}

void TGame::ResetHeroPriority() { face::Sprite(Hero->Sprite).SetLayer(face::Layer::Middle); }

void TGame::SendHeroBehind() { face::Sprite(Hero->Sprite).SetLayer(face::Layer::Level); }
