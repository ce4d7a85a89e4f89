// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The seams of play: what a level, a lost life or a lost game leaves behind
// for the next level or game, and which outcome wins when two meet.
#include <algorithm>
#include <string>

#include "gameplay/snapshot.h"
#include "tests/snapshot/snapshot_fixture.h"

namespace {

class LevelSeams : public SnapshotTest {
 protected:
  // Frames of play until the level asks for the next start, as the frame
  // dispatch does, then the start itself.
  void PlayIntoNextLevel() {
    for (int i = 0; i < 2000 && GameState != gsLevelStart; ++i) Frame();
    ASSERT_EQ(GameState, gsLevelStart);
    game->StartLevel();
    GameState = gsPlaying;
  }

  // From standing after the arrival: one press of Up, then the height the
  // jet lifts the hero to before he falls again.
  double JumpHeight() {
    FinishArrival();
    for (int i = 0; i < 5; ++i) Frame();
    const Real80 y0 = hero->Y;
    Real80 top = y0;
    eng->PressKey(KEY_UP);
    Frame();
    eng->ReleaseKey(KEY_UP);
    for (int i = 0; i < 400 && (hero->Jumping || hero->Falling); ++i) {
      top = std::max(top, hero->Y);
      Frame();
    }
    return (top - y0);
  }

  // At the first frame of a level nothing of the last one is left.
  void ExpectFreshLevel() {
    EXPECT_TRUE(game->Arriving);
    EXPECT_FALSE(game->ScrollingBack);
    EXPECT_FALSE(game->LevelComplete);
    EXPECT_FALSE(game->TimeOver);
    EXPECT_FALSE(game->GameOver);
    EXPECT_FALSE(game->WalkingOut);
    EXPECT_LE(game->HitTime, 0);
    EXPECT_LT(game->SnowTime, 0);
    EXPECT_EQ(hero->Delivering, 0);
    EXPECT_EQ(hero->Running, 0);
    EXPECT_EQ(hero->Jumping, 0);
    EXPECT_EQ(hero->Falling, 0);
    EXPECT_EQ(hero->JumpStep, 0);
    EXPECT_EQ(hero->ScrollPos, 0);
    EXPECT_TRUE(hero->Followers.empty());
  }
};

// The hero lands beside a demutator with no key held, so the delivery starts
// standing, and the last creature it takes completes the level in that frame:
// the delivery must end with the level, not run on into the next one with a
// demutator index the next level does not have.
TEST_F(LevelSeams, DeliveryThatEmptiesTheLevelEndsWithIt) {
  MakeLevel({{5, -10, -10.3}, {4, 4, -2}, {4, 16, -2}});
  FarMorv()->Removed = 1;
  // Machines far away come first, so the one used has a high index.
  for (int i = 0; i < 12; ++i) AddDemutator(1, 1)->X = 500;
  AddDemutator(4, 2);
  StandOn(2, 15);
  AddMorv(4, 15.5, -0.717);
  for (int i = 0; i < 500 && !game->LevelComplete; ++i) Frame();
  ASSERT_TRUE(game->LevelComplete);
  ASSERT_EQ(hero->Delivering, 1);  // the delivery never reached its closing frame
  ASSERT_EQ(hero->DemutatorIndex, 12);

  RandSeed(7);
  PlayIntoNextLevel();
  ASSERT_LT(game->Demutators.size(), 13u);
  ExpectFreshLevel();
  FinishArrival();
  for (int i = 0; i < 30; ++i) Frame();
  for (const TDemutator* d : game->Demutators) EXPECT_EQ(d->Closing, 0);
}

// Whatever ended the last level or game, the first jump of the next rises as
// high as any other.
TEST_F(LevelSeams, FirstJumpAfterAnEndRisesAsHighAsAnyOther) {
  StartLevel(1, 3);
  const double normal = JumpHeight();
  ASSERT_GT(normal, 4.0);
  ASSERT_LT(normal, 7.0);

  struct Case {
    const char* what;
    Real80 fallFrom;     // a fatal fall from this height, or
    bool timeOutRising;  // a time-out in the middle of a jump (two lives)
  };
  const Case cases[] = {
      {"game lost by a fall from y 8", 8, false},
      {"game lost by a fall from y -12", -12, false},
      {"time-out while rising", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeLevel({{5, -10, -10.3}});
    if (c.timeOutRising) {
      game->SetLives(2);
      StandOn(0, -10);
      eng->PressKey(KEY_UP);
      Frame();
      eng->ReleaseKey(KEY_UP);
      for (int i = 0; i < 30; ++i) Frame();
      ASSERT_TRUE(hero->Jumping);
      game->TimeLeft = 0;
      RandSeed(3);
      PlayIntoNextLevel();
    } else {
      game->SetLives(1);
      hero->X = 5;
      hero->Y = c.fallFrom;
      hero->Falling = 1;
      for (int i = 0; i < 2000 && !game->GameOver; ++i) Frame();
      ASSERT_TRUE(game->GameOver);
      StartLevel(1, 3);
    }
    ExpectFreshLevel();
    EXPECT_NEAR(JumpHeight(), normal, 1e-9);
  }
}

// The fatal fall loses the last followers, which were the level's last
// creatures: the game is over, and only its jingle sounds, then or later.
TEST_F(LevelSeams, GameLostWithTheLastCreaturesSoundsOneJingle) {
  MakeLevel({{5, -10, -10.3}});
  game->SetLives(1);
  TMorv* last = FarMorv();
  last->Following = 1;
  hero->Followers.push_back(last);
  hero->X = 5;
  hero->Y = -12;
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_TRUE(game->GameOver);
  EXPECT_FALSE(game->LevelComplete);
  EXPECT_EQ(eng->Sound(game->GameOverSound).playNowCount, 1);
  EXPECT_EQ(eng->Sound(game->LevelCompleteSound).playNowCount, 0);
}

// The frame drawn right after a level start shows every block in its place.
TEST_F(LevelSeams, BlocksStandInPlaceOnTheFirstFrame) {
  StartLevel(2, 11);
  ASSERT_GT(game->Platforms.size(), 3u);
  for (size_t i = 0; i < game->Platforms.size(); ++i) {
    SCOPED_TRACE("platform " + std::to_string(i));
    const TPlatform* p = game->Platforms[i];
    const size_t n = p->Blocks.size();
    for (size_t k = 0; k < n; ++k) {
      const auto& block = eng->Sprite(p->Blocks[k]);
      const double expected = static_cast<double>(p->X) - static_cast<double>(n) / 2 * 1.76 + 0.88 +
                              1.76 * static_cast<double>(k);
      EXPECT_NEAR(block.x, expected, 1e-4);
      EXPECT_NEAR(block.y, static_cast<double>(p->Y), 1e-4);
    }
  }
}

// A self-restart in the middle of a level keeps the UFO where it stood, on
// the back layer behind the platforms.
TEST_F(LevelSeams, UfoKeepsItsPlaceAndLayerAcrossARestore) {
  StartLevel(1, 5);
  FinishArrival();
  eng->HoldKey(KEY_RIGHT);
  for (int i = 0; i < 120; ++i) Frame();
  eng->ReleaseKey(KEY_RIGHT);
  Frame();
  ASSERT_GT(hero->ScrollPos, 0);
  const auto before = eng->Sprite(game->UfoSprite);
  ASSERT_EQ(before.priority, 2);
  Save();

  TGame* r = RestoreIntoNewGame();
  const auto after = eng->Sprite(r->UfoSprite);
  EXPECT_NEAR(after.x, before.x, 1e-3);
  EXPECT_NEAR(after.y, before.y, 1e-3);
  EXPECT_EQ(after.priority, 2);
}

}  // namespace
