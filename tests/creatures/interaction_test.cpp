// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <vector>

#include "tests/creatures/creature_fixture.h"

namespace {

class Interaction : public CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    MakeLevel({{5, -10, -10.3}, {4, 4, -2}});
  }
  Real80 PlatformTop() const { return game->Platforms[1]->Y + game->Platforms[1]->HalfHeight; }
};

// An enemy sunk into the platform: the falling hero's moved box meets the
// enemy and the platform in the same frame, so he kills it and lands.
TEST_F(Interaction, StompAndLandingInTheSameFrame) {
  TEnemy* e = AddEnemy(1, 1, 4.2);
  e->Y = PlatformTop() + 0.3;
  hero->X = 4;
  hero->Y = PlatformTop() + hero->HalfHeight + 0.05;
  hero->FaceAir(1);
  hero->Falling = 1;
  hero->JumpStep = 0;
  game->SetScore(0);
  hero->UpdateHero();
  EXPECT_EQ(e->Dying, 1);
  EXPECT_EQ(game->GetScore(), 50);
  EXPECT_EQ(hero->Falling, 0);
  EXPECT_EQ(hero->JumpStep, 0);
  EXPECT_EQ(hero->Y, PlatformTop() + hero->HalfHeight + 0.05);
  EXPECT_EQ(Shows(hero->Sprite), hero->IdleTextures[hero->IdleFrame]);
}

// A jump onto an enemy from the side: the stomp needs the centres within
// 0.5 and the hero to come down on it; a corpse is no longer stomped.
TEST_F(Interaction, FallingOntoAnEnemyKillsItOnce) {
  TEnemy* e = AddEnemy(3, 1, 4);
  hero->X = 4.1;
  hero->Y = e->Y + e->HalfHeight + hero->HalfHeight + 1.0;
  hero->FaceAir(1);
  hero->Falling = 1;
  hero->JumpStep = 0;
  game->SetScore(0);
  int frames = 0;
  while (hero->Falling && frames < 100) {
    hero->UpdateHero();
    eng->NextFrame();
    ++frames;
  }
  EXPECT_EQ(e->Dying, 1);
  EXPECT_EQ(game->GetScore(), 50);
  // The hero did not bounce: he fell on through the enemy to the platform.
  EXPECT_EQ(hero->Y, PlatformTop() + hero->HalfHeight + 0.05);
}

// Falling out of the level loses every follower: 10 points each while the
// score is at least 10; they leave the chain over the next updates.
TEST_F(Interaction, FallDeathLosesTheFollowers) {
  std::vector<TMorv*> chain;
  for (int kind = 1; kind <= 3; ++kind) {
    TMorv* m = AddMorv(kind, 2.0 * kind, 0);
    m->Following = 1;
    hero->Followers.push_back(m);
    chain.push_back(m);
  }
  game->SetScore(25);
  game->SetLives(3);
  hero->X = 4;
  hero->Y = -14.1;
  hero->FallOutOfLevel();
  EXPECT_EQ(game->GetScore(), 5);
  EXPECT_EQ(game->GetLives(), 2);
  for (const TMorv* m : chain) {
    EXPECT_EQ(m->Removed, 1);
    EXPECT_FALSE(eng->Sprite(m->Sprite).visible);
  }
  hero->DropRemovedFollowers();
  EXPECT_EQ(hero->Followers.size(), 1u);
  hero->DropRemovedFollowers();
  EXPECT_TRUE(hero->Followers.empty());
}

}  // namespace
