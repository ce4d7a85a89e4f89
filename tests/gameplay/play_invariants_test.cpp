// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Long runs of play with changing keys: whatever happens (falls, catches,
// deliveries, new levels), the hero keeps the rules of his model.
#include <algorithm>
#include <cstdio>
#include <random>

#include "tests/gameplay/game_fixture.h"

namespace {

using PlayInvariants = GameTest;

TEST_F(PlayInvariants, HeroKeepsHisRulesThroughLongPlay) {
  // Mostly onwards to the right, jumping often.
  const int keySets[][3] = {{0, 0, 0},
                            {KEY_RIGHT, 0, 0},
                            {KEY_RIGHT, 0, 0},
                            {KEY_RIGHT, KEY_UP, 0},
                            {KEY_RIGHT, KEY_UP, 0},
                            {KEY_RIGHT, KEY_UP, 0},
                            {KEY_LEFT, 0, 0},
                            {KEY_LEFT, KEY_UP, 0},
                            {KEY_UP, 0, 0},
                            {KEY_DOWN, 0, 0},
                            {KEY_RIGHT, KEY_LEFT, 0}};
  // What the runs went through, so that the test shows it covered them.
  int livesLost = 0;
  // These counters are checked once all the runs end, to show that the runs covered jumps,
  // scrolling and followers.
  int jumpFrames = 0;
  int scrolledFrames = 0;
  size_t mostFollowers = 0;
  // Six runs cycle through the levels by seed % 3 + 1: seed 1 plays level 2, seed 2 plays level 3
  // and seed 3 plays level 1.
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    StartLevel(static_cast<int>(seed % 3) + 1, seed);
    // The key stream is seeded by the run's seed, so every run repeats exactly.
    std::mt19937 keysRandom(seed);
    for (int frame = 0; frame < 4000; ++frame) {
      // Every 15 frames a new key set replaces the old one. Releasing everything first keeps keys
      // from earlier sets from lingering.
      if (frame % 15 == 0) {
        eng->ReleaseAllKeys();
        const auto& keys = keySets[keysRandom() % std::size(keySets)];
        for (int k : keys) {
          // Up is pressed, which gives a click in this frame as well as holding it. The other keys
          // are only held, and 0 entries are skipped.
          if (k == KEY_UP) {
            eng->PressKey(k);
          } else if (k != 0) {
            eng->HoldKey(k);
          }
        }
      }
      // In the level-start state the test starts the level itself and moves the game on to
      // playing.
      if (GameState == gsLevelStart) {
        game->StartLevel();
        GameState = gsPlaying;
      }
      // Game over ends this seed's run; the next seed goes on.
      if (game->GameOver) break;
      const int32_t lives = game->GetLives();
      Frame();
      // A lost life is counted, and lives go back to 3 so play continues and the 1..3 bounds below
      // keep holding.
      if (game->GetLives() < lives) {
        ++livesLost;
        game->SetLives(3);  // play on
      }
      jumpFrames += hero->Jumping ? 1 : 0;
      scrolledFrames += hero->ScrollPos > 0 ? 1 : 0;
      mostFollowers = std::max(mostFollowers, hero->Followers.size());

      // Jumping and falling never hold together, and a running hero is in neither state.
      ASSERT_FALSE(hero->Jumping && hero->Falling) << "frame " << frame;
      if (hero->Running) {
        ASSERT_FALSE(hero->Jumping || hero->Falling) << "frame " << frame;
      }
      // The engine's sprite must show the texture the hero model says it shows.
      ASSERT_EQ(eng->Sprite(hero->Sprite).texture, hero->ShownTexture()) << "frame " << frame;
      ASSERT_GE(hero->ScrollPos, 0);
      ASSERT_LE(hero->ScrollPos, hero->ScrollMax);
      // The hero stays within ±16.03 horizontally, with a small tolerance for rounding.
      ASSERT_GE(hero->X, -16.03 - 1e-9) << "frame " << frame;
      ASSERT_LE(hero->X, 16.03 + 1e-9) << "frame " << frame;
      ASSERT_GE(game->GetLives(), 1);
      ASSERT_LE(game->GetLives(), 3);
      ASSERT_GE(game->GetScore(), 0);
      // Standing or running, the hero's feet are on a platform top.
      if (!hero->Jumping && !hero->Falling && !game->Arriving && !game->ScrollingBack && !hero->Delivering &&
          eng->Sprite(hero->Sprite).visible) {
        bool onTop = false;
        for (const TPlatform* p : game->Platforms) {
          // The gap runs from the hero's bottom edge to a platform's top edge. At least one
          // platform must give a gap between 0.05 and 0.1.
          const double gap = (hero->Y - hero->HalfHeight - (p->Y + p->HalfHeight));
          if (gap >= 0.05 - 1e-9 && gap <= 0.1 + 1e-9) onTop = true;
        }
        ASSERT_TRUE(onTop) << "frame " << frame;
      }
    }
  }
  // Prints the coverage of all runs, so a run's output shows what the play went through.
  std::printf("lives lost %d, jumping frames %d, scrolled frames %d, most followers %zu\n", livesLost,
              jumpFrames, scrolledFrames, mostFollowers);
  // Each counter must be nonzero, proving the runs lost lives, jumped, scrolled and gathered
  // followers.
  EXPECT_GT(livesLost, 0);
  EXPECT_GT(jumpFrames, 0);
  EXPECT_GT(scrolledFrames, 0);
  EXPECT_GT(mostFollowers, 0u);
}

}  // namespace
