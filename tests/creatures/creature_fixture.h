// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A game on the recording engine with helpers that put creatures, enemies,
// demutators and pick-ups into a hand-made level.
#pragma once
#include "creatures/demutator.h"
#include "creatures/enemy.h"
#include "creatures/morv.h"
#include "gameplay/bonus.h"
#include "gameplay/play_clock.h"
#include "hero/life_pickups.h"
#include "tests/gameplay/game_fixture.h"

class CreatureTest : public GameTest {
 public:
  // The play clock at `frame`: its tick is frame x 40 / 3 ms (75 frames a
  // second), what the animation and enemy timers read.
  static void AtFrame(uint32_t frame) { SetPlayFrames(frame); }

 protected:
  // A creature of `kind` at (x, y), owned by the game.
  TMorv* AddMorv(int kind, Real80 x, Real80 y) {
    TMorv* m = NewMorv(kind);
    game->Morvs.push_back(m);
    m->CreateResources();
    m->X = x;
    m->Y = y;
    m->PlaceSprite();
    return m;
  }

  // An enemy of `kind` standing on platform p at x.
  TEnemy* AddEnemy(int kind, int p, Real80 x) {
    TEnemy* e = NewEnemy(kind);
    game->Enemies.push_back(e);
    e->CreateResources();
    const TPlatform* platform = game->Platforms[static_cast<size_t>(p)];
    e->X = x;
    e->Y = e->HalfHeight + platform->Y + platform->HalfHeight + 0.1;
    e->Platform = p;
    e->PlaceSprite();
    return e;
  }

  // A demutator of `kind` on platform p, `lift` above its centre.
  TDemutator* AddDemutator(int kind, int p, Real80 lift = 2.8) {
    TDemutator* d = NewDemutator(kind);
    game->Demutators.push_back(d);
    d->CreateResources();
    const TPlatform* platform = game->Platforms[static_cast<size_t>(p)];
    d->X = platform->X;
    d->Y = platform->Y + lift;
    d->Platform = p;
    d->PlaceSprite();
    return d;
  }

  // A pick-up of class T at (x, y).
  template <class T>
  T* AddBonus(Real80 x, Real80 y) {
    T* b = new T();
    game->Bonuses.push_back(b);
    b->CreateResources();
    b->X = x;
    b->Y = y;
    b->Update();
    return b;
  }

  // The creature that MakeLevel puts far away so that the level never
  // completes by itself.
  TMorv* FarMorv() { return game->Morvs.front(); }

  // Shown texture of a sprite on the recording engine.
  int Shows(int32_t sprite) { return eng->Sprite(sprite).texture; }
};
