// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What the hero does to pick-ups and enemies: collecting one pick-up a
// frame, and killing an enemy by landing on it.
#include <cmath>

#include "creatures/enemy.h"
#include "gameplay/bonus.h"
#include "gameplay/game.h"
#include "hero/hero.h"
#include "hero/life_pickups.h"
#include "platform/engine_api.h"

namespace {

// A stomp needs the enemy's centre this close to the hero's, horizontally.
constexpr Real80 kStompReach = 0.5;

template <class T>
bool Is(const TBonus* b) {
  return dynamic_cast<const T*>(b) != nullptr;
}

// Applies the effect of a pick-up by its class.
void ApplyPickup(const TBonus* b) {
  TGame& game = *Game;
  if (Is<TScore100Plus>(b)) game.SetScore(game.GetScore() + 100);
  if (Is<TScore50Plus>(b)) game.SetScore(game.GetScore() + 50);
  if (Is<TScore10Plus>(b)) game.SetScore(game.GetScore() + 10);
  // Below 10 the negative result is ignored and the score stays.
  if (Is<TScore10Minus>(b)) game.SetScore(game.GetScore() - 10);
  if (Is<TCrystal1>(b) || Is<TCrystal2>(b) || Is<TCrystal3>(b)) game.SetScore(game.GetScore() + 5);
  if (Is<TSnow>(b)) game.SnowTime = 5.0;
  if (Is<TLifePlus>(b) && game.GetLives() < 3) {
    game.SetLives(game.GetLives() + 1);
    game.ShowLifeIcons();
  }
  if (Is<TClock>(b)) game.ClockTime = 5.0;
}

}  // namespace

void THero::CollectPickups() {
  const Box hero = GetBox();
  for (TBonus* b : Game->Bonuses) {
    if (b->Taken) continue;
    if (!BoxesOverlap(hero, MakeBox(b->X, b->Y, b->HalfWidth, b->HalfHeight))) continue;
    ApplyPickup(b);
    if (b->Sound != 0 && SoundOn()) iSoundPlay(b->Sound, 0);
    b->Taken = true;
    b->SparkTime = 1.0;
    iSpriteHide(b->Sprite);
    return;
  }
}

void THero::StompEnemies(Real80 v) {
  const Box feet = GetBox(0, -v);
  for (TEnemy* e : Game->Enemies) {
    if (e->Dead || e->Dying) continue;
    if (!(std::fabs(e->X - X) < kStompReach)) continue;
    if (!BoxesOverlap(feet, MakeBox(e->X, e->Y, e->HalfWidth, e->HalfHeight))) continue;
    e->Dying = 1;
    if (SoundOn()) iSoundPlayNow(e->DieSound, 0);
    e->BurstTime = 0.5;
    // An enemy killed while eating finishes its meal first; Eating stays.
    e->ActionFrame = 1;
    e->ShowTexture(e->DieTexture(1));
    Game->SetScore(Game->GetScore() + 50);
    return;
  }
}
