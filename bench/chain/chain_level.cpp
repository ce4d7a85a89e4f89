// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/chain/chain_level.h"

#include "creatures/demutator.h"
#include "creatures/enemy.h"
#include "creatures/morv.h"
#include "gameplay/game.h"
#include "gameplay/level_platform.h"
#include "hero/hero.h"
#include "platform/engine_api.h"

namespace chain {

namespace {
// p indexes Game->Platforms as it stands, counting any entry already there.
const TPlatform& PlatformAt(int p) { return *Game->Platforms[static_cast<size_t>(p)]; }
}  // namespace

void MakeLevel(std::initializer_list<PlatformPlace> platforms) {
  TGame& game = *Game;
  // NewGame and SetLevel run before anything is added, so the objects below come after whatever
  // they set up.
  game.NewGame();
  game.SetLevel(1);
  for (const PlatformPlace& place : platforms) {
    auto* p = new TPlatform();
    game.Platforms.push_back(p);
    p->Setup(1, true, static_cast<uint8_t>(place.blocks));
    p->X = place.x;
    p->Y = place.y;
    // X and Y are set before MoveAndPlace so that it places the platform at the given spot.
    p->MoveAndPlace();
  }
  TMorv* far = NewMorv(1);
  game.Morvs.push_back(far);
  far->CreateResources();
  far->X = 500;
  far->Y = 500;
  far->PlaceSprite();
  game.Hero->ScrollMax = 800;
  game.GameOver = false;
  game.Arriving = false;
  game.WalkingOut = false;
  game.UfoCountdown = 0;
  game.ScrollingBack = false;
  game.TimeOver = false;
  game.LevelComplete = false;
  game.TimeLeft = 70;
  game.LevelTime = 70.1;
  game.SnowTime = -1;
  game.TimeOverTimer = -1;
  game.LevelCompleteTimer = -1;
  game.HitTime = -1;
}

TMorv* AddMorv(int kind, int p, Real80 x) {
  TMorv* m = NewMorv(kind);
  Game->Morvs.push_back(m);
  m->CreateResources();
  const TPlatform& platform = PlatformAt(p);
  m->X = x;
  // Platform centre plus both half heights puts the creature's bottom 0.1 above the platform top;
  // on the wide platform (Y -6, top -5.25) that is -5.15.
  m->Y = platform.Y + platform.HalfHeight + m->HalfHeight + 0.1;
  m->PlaceSprite();
  return m;
}

TEnemy* AddEnemy(int kind, int p, Real80 x) {
  TEnemy* e = NewEnemy(kind);
  Game->Enemies.push_back(e);
  e->CreateResources();
  const TPlatform& platform = PlatformAt(p);
  e->X = x;
  e->Y = e->HalfHeight + platform.Y + platform.HalfHeight + 0.1;
  // Unlike a creature, an enemy records the index of its platform.
  e->Platform = p;
  e->PlaceSprite();
  return e;
}

TDemutator* AddDemutator(int kind, int p, Real80 lift) {
  TDemutator* d = NewDemutator(kind);
  Game->Demutators.push_back(d);
  d->CreateResources();
  const TPlatform& platform = PlatformAt(p);
  // Centred horizontally on the platform; lift is measured from the platform centre, not its top.
  d->X = platform.X;
  d->Y = platform.Y + lift;
  d->Platform = p;
  d->PlaceSprite();
  return d;
}

void StandOn(int p, Real80 x) {
  const TPlatform& platform = PlatformAt(p);
  THero& hero = *Game->Hero;
  hero.X = x;
  // The hero's gap above the platform top is 0.05, half that of the creatures.
  hero.Y = platform.Y + platform.HalfHeight + hero.HalfHeight + 0.05;
  hero.PlaceHero();
}

void ShowLevel() {
  Game->ShowGameSprites();
  Game->ResetHeroPriority();
  // The UFO has left once the hero walked out.
  iSpriteHide(Game->UfoSprite);
}

void LayOutChain(int count) {
  // Platform 0 is the low one at the left, 1 the wide one the hero and creatures use, 2 the step
  // at its right end.
  MakeLevel({{5, -10, -10.3}, {9, 0, -6}, {4, 13, -2}});
  StandOn(1, -8);
  // Creatures stand 1.1 apart from x -6, so ten reach x 3.9; kinds run 1, 2, 3, 4, 1 and so on.
  for (int i = 0; i < count; ++i) AddMorv(1 + i % 4, 1, -6.0 + 1.1 * i);
}

}  // namespace chain
