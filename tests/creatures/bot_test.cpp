// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/creatures/creature_fixture.h"
#include "tests/creatures/level_bot.h"

namespace {

using Bot = CreatureTest;

// Level 1 of a seeded layout, played through the keys by the scripted
// player: it stomps an enemy, gathers the creatures, leads them into their
// demutators, and the game moves on to level 2.
TEST_F(Bot, PlaysLevelOneToCompletion) {
  StartLevel(1, 20261216);
  const int32_t score0 = game->GetScore();
  bot::LevelBot player(*game, *eng);
  const bool complete = player.PlayLevel(20000);
  const bot::Stats& st = player.stats();
  std::printf("frames %d moves %d stomps %d creatures %d delivered %d lost %d lives lost %d score %d\n",
              st.frames, st.moves, st.stomps, st.creatures, st.delivered, st.lost, st.livesLost,
              game->GetScore());
  ASSERT_TRUE(complete);
  EXPECT_EQ(GameState, gsLevelStart);
  EXPECT_EQ(game->GetLevel(), 1);
  EXPECT_GE(st.stomps, 1);
  EXPECT_GE(st.delivered, 1);
  // Every creature left play: demutated, or eaten on the way.
  EXPECT_EQ(st.delivered + st.lost, st.creatures);
  EXPECT_GE(game->GetScore(), score0 + 100 * st.delivered + 50 * st.stomps - 10 * 20);
  // The next level starts as the front end asks for it.
  game->StartLevel();
  EXPECT_EQ(game->GetLevel(), 2);
}

// The same player walks into an enemy on its first life and runs off the
// start platform on the others: the last life ends the game.
TEST_F(Bot, LosesEveryLifeAndTheGameEnds) {
  StartLevel(1, 20261216);
  bot::LevelBot player(*game, *eng);
  const int32_t score = game->GetScore();
  ASSERT_TRUE(player.LoseAllLives(8000));
  EXPECT_EQ(eng->Sound(hero->ShoutSound).playNowCount, 1);  // caught once
  EXPECT_EQ(eng->Sound(hero->DieSound).playNowCount, 2);    // fell twice
  EXPECT_LE(game->GetScore(), score);
  EXPECT_TRUE(game->GameOver);
  EXPECT_EQ(player.stats().livesLost, 2);
  EXPECT_EQ(game->GetLives(), 1);
  EXPECT_TRUE(MainForm->GameOverPictureTimer.Enabled());
  MainForm->GameOverPictureTimer.SetEnabled(false);
}

}  // namespace
