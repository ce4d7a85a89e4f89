// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cstring>

#include "tests/gameplay/game_fixture.h"

namespace {

using Counters = GameTest;

TEST_F(Counters, SetAndGetRoundTripAnyValue) {
  // Level and lives are checked for every value, including -1 and INT32_MAX; the score only for
  // non-negative ones, because SetScore ignores negative values.
  const int32_t values[] = {0, 1, 99999, -1, INT32_MAX};
  for (int32_t v : values) {
    game->SetLevel(v);
    game->SetLives(v);
    EXPECT_EQ(game->GetLevel(), v);
    EXPECT_EQ(game->GetLives(), v);
    if (v >= 0) {
      game->SetScore(v);
      EXPECT_EQ(game->GetScore(), v);
    }
  }
}

TEST_F(Counters, NegativeScoreIsIgnored) {
  game->SetScore(5);
  game->SetScore(-3);
  EXPECT_EQ(game->GetScore(), 5);
  // A subtraction below zero leaves the score unchanged.
  game->SetScore(game->GetScore() - 10);
  EXPECT_EQ(game->GetScore(), 5);
}

TEST_F(Counters, PlainValuesAreNotInTheObject) {
  // A distinctive bit pattern: if any of the three counters were kept as a plain int32 inside
  // TGame, the byte scan below would find it.
  const int32_t score = 0x13572468;
  game->SetScore(score);
  game->SetLevel(score);
  game->SetLives(score);
  const auto* bytes = reinterpret_cast<const unsigned char*>(game);
  bool found = false;
  // Tries every byte offset, including unaligned ones, where four bytes still fit inside
  // sizeof(TGame).
  for (size_t i = 0; i + sizeof(score) <= sizeof(TGame); ++i) {
    if (std::memcmp(bytes + i, &score, sizeof(score)) == 0) found = true;
  }
  EXPECT_FALSE(found);
}

TEST_F(Counters, NewGameEmptiesTheLevelAndResetsCounters) {
  StartLevel(1, 7);
  game->SetScore(450);
  game->SetLives(1);
  // A real level is built first, so the empty lists after NewGame show that it clears them rather
  // than finding them empty already.
  ASSERT_FALSE(game->Platforms.empty());
  ASSERT_FALSE(game->Bonuses.empty());
  game->NewGame();
  EXPECT_EQ(game->GetScore(), 0);
  EXPECT_EQ(game->GetLives(), 3);
  EXPECT_EQ(game->GetLevel(), 0);
  EXPECT_TRUE(game->Platforms.empty());
  EXPECT_TRUE(game->Demutators.empty());
  EXPECT_TRUE(game->Morvs.empty());
  EXPECT_TRUE(game->Enemies.empty());
  EXPECT_TRUE(game->Bonuses.empty());
  EXPECT_TRUE(hero->Followers.empty());
  EXPECT_EQ(hero->ScrollPos, 0);
}

TEST_F(Counters, ClearLevelDestroysBlockSpritesAndResetsTheHero) {
  StartLevel(1, 7);
  // The block's sprite id is read before ClearLevel; the hero is set running so that the reset to
  // idle frame 1 can be seen.
  const int32_t block = game->Platforms[0]->Blocks[0];
  hero->StartRunning(1);
  game->ClearLevel();
  EXPECT_TRUE(eng->Sprite(block).destroyed);
  EXPECT_FALSE(hero->Running);
  EXPECT_EQ(hero->IdleFrame, 1);
  EXPECT_EQ(eng->Sprite(hero->Sprite).texture, hero->IdleTextures[1]);
  EXPECT_FALSE(eng->Sprite(hero->Sprite).visible);
}

}  // namespace
