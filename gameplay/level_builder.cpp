// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Lays out one level from its number: three fixed start platforms, columns
// of random platforms, up to eight demutators, the pick-ups, the creatures
// and the enemies. The random draws come in a fixed order, so a seeded
// generator always gives the same level.
#include "creatures/demutator.h"
#include "creatures/enemy.h"
#include "creatures/morv.h"
#include "gameplay/bonus.h"
#include "gameplay/game.h"
#include "gameplay/level_platform.h"
#include "hero/hero.h"
#include "hero/life_pickups.h"
#include "platform/random.h"

namespace {

constexpr int kMaxDemutators = 8;

struct FixedPlatform {
  uint8_t blocks;
  Real80 x;
  Real80 y;
};

constexpr FixedPlatform kFixedPlatforms[3] = {
    {5, -10.0, -10.3},
    {4, -16.0, -5.3},
    {3, -11.0, 0.0},
};

// The pick-up class of a draw of Random(17).
TBonus* NewPickup(int t) {
  switch (t) {
    case 0: return new TScore100Plus();
    case 1: return new TScore50Plus();
    case 2:
    case 3: return new TScore10Plus();
    case 4:
    case 5: return new TScore10Minus();
    case 6:
    case 7:
    case 8: return new TCrystal1();
    case 9:
    case 10: return new TCrystal2();
    case 11:
    case 12: return new TCrystal3();
    case 13:
    case 14: return new TSnow();
    case 15: return new TLifePlus();
    default: return new TClock();
  }
}

// A random sign, +1 or -1.
int RandomSign() { return 1 - 2 * Random(2); }

// Height at which an object of half height h stands on platform p.
Real80 StandingY(Real80 h, const TPlatform* p) { return h + p->Y + p->HalfHeight + 0.1; }

}  // namespace

void TGame::BuildLevel() {
  // The fixed start platforms; the hero starts on the first.
  for (int i = 0; i < 3; ++i) {
    const FixedPlatform& fixed = kFixedPlatforms[i];
    auto* p = new TPlatform();
    Platforms.push_back(p);
    p->Setup(4, true, fixed.blocks);
    p->X = fixed.x;
    p->Y = fixed.y;
    p->MoveAndPlace();
    if (i == 0) {
      Hero->Y = p->Y + p->HalfHeight + Hero->HalfHeight + 0.1;
      Hero->X = -10.0;
      Hero->PlaceHero();
    }
  }

  // Columns of random platforms, 12 apart, alternating low and high starts.
  const Real80 limit = GetLevel() % 3 == 2 ? 20 : 40;
  Real80 cx = 0;
  int toggle = 1;
  while (cx < limit) {
    Real80 cy = toggle * 4 - 18;
    while (cy < 10) {
      cy = cy + 7 + static_cast<Real80>(Random(150)) / 100;
      if (cy > 9) continue;
      auto* p = new TPlatform();
      Platforms.push_back(p);
      const int count = Random(2) + 3;
      const int kind = Random(4) + 1;
      p->Setup(static_cast<uint8_t>(kind), true, static_cast<uint8_t>(count));
      const int sign = RandomSign();
      p->X = cx + static_cast<Real80>(sign * Random(100)) / 100;
      p->Y = cy;
      if (Random(10) == 1) p->Moving = true;
      p->Range = Random(30) + 10;
      p->Place();
    }
    cx += 12;
    toggle = 1 - toggle;
  }

  // Demutators on the highest-numbered standing platforms (never platform 0).
  int demutatorPlatform[kMaxDemutators + 1] = {};
  int counter = 1;
  for (int p = static_cast<int>(Platforms.size()) - 1; p >= 1; --p) {
    const TPlatform* platform = Platforms[static_cast<size_t>(p)];
    if (platform->Moving || counter > kMaxDemutators) continue;
    const int kind = (counter - 1) % 4 + 1;
    TDemutator* d = NewDemutator(kind);
    Demutators.push_back(d);
    d->CreateResources();
    d->X = platform->X;
    d->Y = platform->Y + (kind == 2 ? 3.8 : 2.8);
    d->PlaceSprite();
    d->Platform = p;
    demutatorPlatform[counter] = p;
    ++counter;
  }

  // One to three pick-ups on every standing random platform.
  for (int p = 3; p < static_cast<int>(Platforms.size()); ++p) {
    const TPlatform* platform = Platforms[static_cast<size_t>(p)];
    if (platform->Moving) continue;
    const int n = Random(3) + 1;
    const int blocks = static_cast<int>(platform->Blocks.size());
    for (int i = 0; i < n; ++i) {
      TBonus* b = NewPickup(Random(17));
      Bonuses.push_back(b);
      b->CreateResources();
      const int sign = RandomSign();
      const int a = Random(blocks);
      const int c = Random(30);
      b->X = platform->X + static_cast<Real80>(sign * a * c) / 10;
      b->Y = StandingY(b->HalfHeight, platform);
      b->Update();
    }
  }

  // One creature (two chances in three) or one enemy on each of them.
  for (int p = 3; p < static_cast<int>(Platforms.size()); ++p) {
    const TPlatform* platform = Platforms[static_cast<size_t>(p)];
    if (platform->Moving) continue;
    const int half = static_cast<int>(platform->Blocks.size()) / 2;
    const int r = Random(3);
    if (r == 0 || r == 2) {
      int k = Random(4);
      // Not the kind of the demutator standing on the same platform.
      if (p == demutatorPlatform[k + 1] || p == demutatorPlatform[k + 5]) k = k == 3 ? 2 : k + 1;
      TMorv* m = NewMorv(k + 1);
      Morvs.push_back(m);
      m->CreateResources();
      m->Y = StandingY(m->HalfHeight, platform);
      const int sign = RandomSign();
      const int a = Random(half);
      const int c = Random(20);
      m->X = platform->X + static_cast<Real80>(sign * a * c) / 10;
      m->PlaceSprite();
    } else {
      TEnemy* e = NewEnemy(Random(4) + 1);
      Enemies.push_back(e);
      e->CreateResources();
      const int sign = RandomSign();
      const int a = Random(half);
      const int c = Random(50);
      e->X = platform->X + static_cast<Real80>(sign * a * c) / 10;
      e->Y = StandingY(e->HalfHeight, platform);
      e->PlaceSprite();
      e->Platform = p;
    }
  }
}
