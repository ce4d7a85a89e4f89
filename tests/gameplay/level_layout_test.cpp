// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Level layouts built from a seeded generator.
#include <cmath>
#include <set>

#include "creatures/demutator.h"
#include "creatures/enemy.h"
#include "gameplay/bonus.h"
#include "tests/gameplay/game_fixture.h"

namespace {

// What the layout rules give for the random platforms of a level, drawn
// from the generator in the order the rules fix (the fixed platforms draw
// one number each, inside their set-up).
struct ExpectedPlatform {
  size_t blocks;
  int kind;
  Real80 x;
  Real80 y;
  bool moving;
  int range;
  int column;
};

std::vector<ExpectedPlatform> ExpectedRandomPlatforms(int level, uint32_t seed) {
  RandSeed(seed);
  for (int i = 0; i < 3; ++i) Random(3);
  std::vector<ExpectedPlatform> out;
  const int columns = level % 3 == 2 ? 2 : 4;
  for (int column = 0; column < columns; ++column) {
    Real80 cy = column % 2 == 0 ? -14 : -18;
    for (;;) {
      cy += 7 + static_cast<Real80>(Random(150)) / 100;
      if (cy > 9) {
        if (cy >= 10) break;
        continue;
      }
      ExpectedPlatform p{};
      p.blocks = static_cast<size_t>(Random(2) + 3);
      p.kind = Random(4) + 1;
      Random(3);
      const int sign = 1 - 2 * Random(2);
      p.x = 12 * column + static_cast<Real80>(sign * Random(100)) / 100;
      p.y = cy;
      p.moving = Random(10) == 1;
      p.range = Random(30) + 10;
      p.column = column;
      out.push_back(p);
    }
  }
  return out;
}

bool Near(Real80 a, Real80 b, double tolerance = 1e-9) { return std::fabs((a - b)) <= tolerance; }

class LevelLayout : public GameTest {
 protected:
  // Index of the random platform (3 and up) an object stands on: its height
  // is its half height above the platform's top plus 0.1, and it lies
  // within `reach` of the platform's centre. -1 when there is none.
  int PlatformUnder(Real80 x, Real80 y, Real80 halfHeight, double reach) const {
    for (size_t p = 3; p < game->Platforms.size(); ++p) {
      const TPlatform* platform = game->Platforms[p];
      if (Near(y, halfHeight + platform->Y + platform->HalfHeight + 0.1, 1e-6) &&
          std::fabs((x - platform->X)) <= reach + 1e-9) {
        return static_cast<int>(p);
      }
    }
    return -1;
  }

  void CheckLevel(int level, uint32_t seed) {
    SCOPED_TRACE(testing::Message() << "level " << level << " seed " << seed);
    const std::vector<ExpectedPlatform> expected = ExpectedRandomPlatforms(level, seed);
    StartLevel(level, seed);
    ASSERT_EQ(game->GetLevel(), level);

    // The fixed start platforms, and the hero on the first.
    ASSERT_EQ(game->Platforms.size(), expected.size() + 3);
    const struct {
      size_t blocks;
      Real80 x, y;
    } fixed[3] = {{5, -10, -10.3}, {4, -16, -5.3}, {3, -11, 0}};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(game->Platforms[i]->Blocks.size(), fixed[i].blocks);
      EXPECT_EQ(game->Platforms[i]->X, fixed[i].x);
      EXPECT_EQ(game->Platforms[i]->Y, fixed[i].y);
      EXPECT_FALSE(game->Platforms[i]->Moving);
    }
    EXPECT_EQ(hero->X, -10);
    EXPECT_TRUE(Near(hero->Y, -10.3 + 0.75 + 16.0 / 15 + 0.1));

    // The random platforms, column by column.
    std::set<int> columns;
    for (size_t i = 0; i < expected.size(); ++i) {
      const TPlatform* p = game->Platforms[i + 3];
      const ExpectedPlatform& e = expected[i];
      EXPECT_EQ(p->Blocks.size(), e.blocks) << "platform " << i + 3;
      EXPECT_EQ(p->HalfWidth, static_cast<Real80>(e.blocks));
      EXPECT_EQ(eng->Sprite(p->Blocks[0]).texture, game->BlockTextures[e.kind]);
      EXPECT_TRUE(Near(p->X, e.x)) << "platform " << i + 3;
      EXPECT_TRUE(Near(p->Y, e.y)) << "platform " << i + 3;
      EXPECT_EQ(p->Moving, e.moving);
      EXPECT_EQ(p->Range, e.range);
      EXPECT_LE(p->Y, 9);
      EXPECT_LT(std::fabs(static_cast<double>(p->X) - 12.0 * e.column), 1.0);
      columns.insert(e.column);
    }
    EXPECT_EQ(columns.size(), level % 3 == 2 ? 2u : 4u);

    // Demutators: on the highest-numbered standing platforms, never on 0,
    // kinds in turn hedgehog, caterpillar, fish, snail, twice.
    std::vector<int> demutatorPlatforms;
    for (int p = static_cast<int>(game->Platforms.size()) - 1; p >= 1; --p) {
      if (!game->Platforms[static_cast<size_t>(p)]->Moving && demutatorPlatforms.size() < 8)
        demutatorPlatforms.push_back(p);
    }
    ASSERT_EQ(game->Demutators.size(), demutatorPlatforms.size());
    for (size_t i = 0; i < game->Demutators.size(); ++i) {
      const TDemutator* d = game->Demutators[i];
      const TPlatform* p = game->Platforms[static_cast<size_t>(demutatorPlatforms[i])];
      EXPECT_EQ(d->Platform, demutatorPlatforms[i]);
      EXPECT_EQ(d->Kind(), static_cast<int>(i % 4) + 1);
      EXPECT_EQ(d->X, p->X);
      EXPECT_TRUE(Near(d->Y, p->Y + (d->Kind() == 2 ? 3.8 : 2.8)));
    }

    // One creature or one enemy on every standing random platform, none on
    // a sliding one; a creature never of the kind of its platform's demutator.
    std::vector<int> carried(game->Platforms.size(), 0);
    for (const TMorv* m : game->Morvs) {
      const int p = PlatformUnder(m->X, m->Y, m->HalfHeight, 1.9);
      ASSERT_GE(p, 3);
      ++carried[static_cast<size_t>(p)];
      for (const TDemutator* d : game->Demutators) {
        if (d->Platform == p) {
          EXPECT_NE(d->Kind(), m->Kind()) << "platform " << p;
        }
      }
    }
    for (const TEnemy* e : game->Enemies) {
      ASSERT_GE(e->Platform, 3);
      EXPECT_EQ(PlatformUnder(e->X, e->Y, e->HalfHeight, 4.9), e->Platform);
      ++carried[static_cast<size_t>(e->Platform)];
    }
    size_t standing = 0;
    for (size_t p = 3; p < game->Platforms.size(); ++p) {
      const bool moving = game->Platforms[p]->Moving;
      standing += moving ? 0 : 1;
      EXPECT_EQ(carried[p], moving ? 0 : 1) << "platform " << p;
    }

    // One to three pick-ups on every standing random platform.
    std::vector<int> pickups(game->Platforms.size(), 0);
    for (const TBonus* b : game->Bonuses) {
      // At most (blocks - 1) x 29 / 10 from the centre: 8.7 on four blocks.
      const int p = PlatformUnder(b->X, b->Y, b->HalfHeight, 8.7);
      ASSERT_GE(p, 3);
      ++pickups[static_cast<size_t>(p)];
    }
    for (size_t p = 3; p < game->Platforms.size(); ++p) {
      if (game->Platforms[p]->Moving) {
        EXPECT_EQ(pickups[p], 0);
      } else {
        EXPECT_GE(pickups[p], 1);
        EXPECT_LE(pickups[p], 3);
      }
    }
    EXPECT_GT(standing, 0u);
  }
};

TEST_F(LevelLayout, LevelOneHasFourColumns) { CheckLevel(1, 1234); }
TEST_F(LevelLayout, LevelTwoHasTwoColumns) { CheckLevel(2, 1234); }
TEST_F(LevelLayout, LevelThreeHasFourColumns) { CheckLevel(3, 1234); }

TEST_F(LevelLayout, ManySeedsKeepTheRules) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    CheckLevel(static_cast<int>(seed % 3) + 1, seed * 7919);
    if (HasFatalFailure()) return;
  }
}

TEST_F(LevelLayout, SameSeedGivesTheSameLevel) {
  StartLevel(1, 99);
  std::vector<Real80> first;
  for (const TMorv* m : game->Morvs) first.push_back(m->X);
  for (const TBonus* b : game->Bonuses) first.push_back(b->X);
  StartLevel(1, 99);
  std::vector<Real80> second;
  for (const TMorv* m : game->Morvs) second.push_back(m->X);
  for (const TBonus* b : game->Bonuses) second.push_back(b->X);
  EXPECT_EQ(first, second);
}

TEST_F(LevelLayout, FewStandingPlatformsPutDemutatorsOnTheFixedOnes) {
  // A two-column level has five to seven random platforms, so fewer than
  // eight platforms from 1 up often stand; the fixed platforms 1 and 2 then
  // carry demutators too.
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    StartLevel(2, seed);
    size_t standingFromOne = 0;
    for (size_t p = 1; p < game->Platforms.size(); ++p)
      standingFromOne += game->Platforms[p]->Moving ? 0u : 1u;
    if (standingFromOne >= 8) continue;
    ASSERT_EQ(game->Demutators.size(), standingFromOne);
    EXPECT_EQ(game->Demutators.back()->Platform, 1);
    return;
  }
  GTEST_SKIP() << "no seed gave fewer than eight standing platforms";
}

}  // namespace
