// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cmath>

#include "tests/creatures/creature_fixture.h"

namespace {

// Platform 1 (x 0..8 around 4) is where the hero stands; platform 2 (x 12..20
// around 16) carries the demutators.
class Followers : public CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    MakeLevel({{5, -10, -10.3}, {4, 4, -2}, {4, 16, -2}});
    StandOn(1, 4);
  }
  TMorv* Follow(int kind, Real80 x, Real80 y) {
    TMorv* m = AddMorv(kind, x, y);
    m->Following = 1;
    hero->Followers.push_back(m);
    return m;
  }
  Real80 Ground(const TMorv* m, int p) {
    const TPlatform* platform = game->Platforms[static_cast<size_t>(p)];
    return platform->Y + platform->HalfHeight + m->HalfHeight;
  }
};

TEST_F(Followers, OneCreatureJoinsAFrame) {
  TMorv* a = AddMorv(1, hero->X + 0.5, hero->Y);
  TMorv* gone = AddMorv(2, hero->X, hero->Y);
  gone->Removed = 1;
  TMorv* b = AddMorv(3, hero->X - 0.5, hero->Y);
  AddMorv(4, hero->X + 3, hero->Y);  // out of reach
  hero->CollectFollowers();
  ASSERT_EQ(hero->Followers.size(), 1u);
  EXPECT_EQ(hero->Followers[0], a);
  EXPECT_EQ(a->Following, 1);
  EXPECT_EQ(b->Following, 0);
  hero->CollectFollowers();
  ASSERT_EQ(hero->Followers.size(), 2u);
  EXPECT_EQ(hero->Followers[1], b);
  hero->CollectFollowers();
  EXPECT_EQ(hero->Followers.size(), 2u);
  EXPECT_EQ(gone->Following, 0);
}

// Straight below the hero the first follower moves only vertically, 1/33 of
// its distance a frame, and settles half a unit below the hero's centre.
TEST_F(Followers, FirstFollowerHangsHalfAUnitBelowTheHero) {
  TMorv* f = Follow(2, hero->X, hero->Y - 0.5 - 3.3);
  hero->MoveFollowers();
  EXPECT_EQ(f->X, hero->X);
  EXPECT_NEAR((f->Y - (hero->Y - 0.5 - 3.3)), 0.1, 1e-15);
  EXPECT_EQ(f->Moving, 1);
  EXPECT_FLOAT_EQ(eng->Sprite(f->Sprite).y, static_cast<float>(f->Y));
  int frames = 1;
  while (f->Moving && frames < 1000) {
    hero->MoveFollowers();
    ++frames;
  }
  EXPECT_EQ(f->X, hero->X);
  EXPECT_LT((hero->Y - 0.5 - f->Y), 0.1);
  EXPECT_GT((hero->Y - 0.5 - f->Y), 0.09);
  EXPECT_EQ(Shows(f->Sprite), f->RestTextures[f->Direction][1]);
}

struct ReachCase {
  const char* name;
  bool heroRunning, heroJumping;
  bool second;      // test the second follower behind a moving leader
  Real80 distance;  // from the follower's target
  bool moves;
};

TEST_F(Followers, ReachOfTheOneAhead) {
  const ReachCase cases[] = {
      {"hero standing, 0.099", false, false, false, 0.099, false},
      {"hero standing, 0.11", false, false, false, 0.11, true},
      {"hero running, 0.99", true, false, false, 0.99, false},
      {"hero running, 1.01", true, false, false, 1.01, true},
      {"hero in the air, 0.99", false, true, false, 0.99, false},
      {"leader moving, 0.49", false, false, true, 0.49, false},
      {"leader moving, 0.51", false, false, true, 0.51, true},
  };
  for (const ReachCase& c : cases) {
    hero->Followers.clear();
    hero->Running = c.heroRunning;
    hero->Jumping = c.heroJumping;
    TMorv* f;
    Real80 targetX, targetY;
    if (!c.second) {
      targetX = hero->X;
      targetY = hero->Y - 0.5;
      f = Follow(3, targetX + c.distance, targetY);
    } else {
      // The leader hangs straight below the hero and rises 0.1 this frame.
      TMorv* leader = Follow(3, hero->X, hero->Y - 0.5 - 3.3);
      targetX = leader->X;
      targetY = leader->Y + 0.1;
      f = Follow(4, targetX + c.distance, targetY);
    }
    const Real80 x0 = f->X;
    const int emits = eng->Emitter(f->Emitters[1]).emitCalls;
    hero->MoveFollowers();
    EXPECT_EQ(f->Moving, c.moves ? 1 : 0) << c.name;
    EXPECT_EQ(f->X != x0, c.moves) << c.name;
    EXPECT_EQ(eng->Emitter(f->Emitters[1]).emitCalls - emits, c.moves ? 1 : 0) << c.name;
    if (c.moves) {
      // The first follower aims at a point a full unit below the hero, so
      // its step leans downward; the others aim at the one ahead.
      const double d = static_cast<double>(c.distance);
      const double lean = c.second ? 1.0 : std::cos(std::atan(0.5 / d));
      EXPECT_NEAR((x0 - f->X), lean * d / 33, 1e-9) << c.name;
    }
  }
  hero->Running = 0;
  hero->Jumping = 0;
}

TEST_F(Followers, MovingFollowerTakesTheDirectionOfTheOneAhead) {
  hero->Direction = 0;
  TMorv* first = Follow(2, hero->X + 3, hero->Y);
  TMorv* second = Follow(3, hero->X + 6, hero->Y);
  TMorv* hog = Follow(1, hero->X + 9, hero->Y);
  hero->MoveFollowers();
  EXPECT_EQ(first->Direction, 0);
  EXPECT_EQ(second->Direction, 0);
  EXPECT_EQ(hog->Moving, 1);
  EXPECT_EQ(Shows(hog->Sprite), hog->MoveTextures[0][1]);
  hero->Direction = 1;
  hero->MoveFollowers();
  EXPECT_EQ(first->Direction, 1);
  EXPECT_EQ(first->MoveFrame, 1);
  EXPECT_EQ(second->Direction, 1);
}

// The leash: ten points at 2/12 .. 11/12 of the distance, from the new
// position toward the target, in particle space.
TEST_F(Followers, LeashDotsLieBetweenTheFollowerAndItsTarget) {
  const Real80 d = 2.4;
  TMorv* f = Follow(4, hero->X, hero->Y - 0.5 - d);
  hero->MoveFollowers();
  for (int n = 1; n <= 10; ++n) {
    const harness::EmitterRec& e = eng->Emitter(f->Emitters[n]);
    EXPECT_EQ(e.emitCalls, 1);
    EXPECT_EQ(e.emitted, 10);
    EXPECT_NEAR(e.x, hero->X * 5.5 / 16, 1e-5);
    EXPECT_NEAR(e.y, (f->Y + d / 12 * (n + 1)) * 5.5 / 16, 1e-5) << n;
  }
}

TEST_F(Followers, RemovedFollowersDropOutOneScanAFrame) {
  TMorv* a = Follow(1, 0, 0);
  TMorv* b = Follow(2, 0, 0);
  TMorv* c = Follow(3, 0, 0);
  TMorv* d = Follow(4, 0, 0);
  a->Removed = 1;
  b->Removed = 1;
  d->Removed = 1;
  hero->DropRemovedFollowers();
  // b moved into a's place and is looked at on the next scan.
  EXPECT_EQ(hero->Followers, (std::vector<TMorv*>{b, c}));
  hero->DropRemovedFollowers();
  EXPECT_EQ(hero->Followers, (std::vector<TMorv*>{c}));
}

TEST_F(Followers, DemutatorWithoutAMatchingFollowerOpensNothing) {
  TDemutator* hogs = AddDemutator(1, 1, 2.8);
  hogs->X = -20;  // out of reach
  TDemutator* fish = AddDemutator(3, 2, 2.8);
  StandOn(2, 16);
  Follow(2, hero->X, hero->Y - 0.5);
  hero->DemutatorKind = 0;
  hero->DemutatorIndex = 0;
  hero->CheckDemutators();
  EXPECT_EQ(hero->DemutatorKind, 3);
  EXPECT_EQ(hero->DemutatorIndex, 1);
  EXPECT_EQ(hero->Delivering, 0);
  EXPECT_EQ(fish->Opening, 0);
  AtFrame(750);
  AnimateDemutator(fish);
  EXPECT_EQ(fish->Frame, 1);
}

TEST_F(Followers, DemutatorTouchIsWidenedByATenth) {
  TDemutator* d = AddDemutator(2, 2, 3.8);
  StandOn(2, 16);
  Follow(2, hero->X, hero->Y - 0.5);
  struct Case {
    Real80 gap;  // between the hero's box and the demutator's box
    bool opens;
  };
  for (const Case& c : {Case{0.11, false}, Case{0.09, true}}) {
    hero->Delivering = 0;
    d->Opening = 0;
    hero->X = d->X + d->HalfWidth + hero->HalfWidth + c.gap;
    hero->CheckDemutators();
    EXPECT_EQ(hero->Delivering, c.opens ? 1 : 0) << static_cast<double>(c.gap);
    EXPECT_EQ(d->Opening, c.opens ? 1 : 0);
  }
}

// Two caterpillars and a fish follow the hero to the caterpillar machine:
// both caterpillars are demutated, the fish stays, and the machine closes
// one frame after the last arrival.
TEST_F(Followers, DeliveryDemutatesTheMatchingFollowersAndCloses) {
  TDemutator* d = AddDemutator(2, 2, 3.8);
  StandOn(2, 14.5);
  TMorv* cat1 = Follow(2, 14.0, -0.717);
  TMorv* fish = Follow(3, 13.5, -0.717);
  TMorv* cat2 = Follow(2, 10.0, 1.5);  // not yet over the platform: flies in
  game->SetScore(0);
  hero->CheckDemutators();
  ASSERT_EQ(hero->Delivering, 1);
  EXPECT_EQ(hero->DemutatorKind, 2);
  EXPECT_EQ(d->Opening, 1);

  const Real80 heroX = hero->X;
  int frame = 0;
  int lastArrival = -1;
  int closedAt = -1;
  int flownFrames = 0;
  while (frame < 2000 && closedAt < 0) {
    ++frame;
    const bool flying = cat2->X < d->X - 4;
    const Real80 x0 = cat2->X;
    const Real80 y0 = cat2->Y;
    hero->UpdateHero();
    eng->NextFrame();
    if (flying && !cat2->Removed) {
      ++flownFrames;
      // A step of 0.1 straight at the machine's centre (up and right).
      EXPECT_NEAR((std::hypot(cat2->X - x0, cat2->Y - y0)), 0.1, 1e-12);
      EXPECT_NEAR(((cat2->Y - y0) / (cat2->X - x0)), ((d->Y - y0) / (d->X - x0)), 1e-9);
    }
    if ((cat1->Removed && cat2->Removed) && lastArrival < 0) lastArrival = frame;
    if (!hero->Delivering) closedAt = frame;
  }
  ASSERT_GT(lastArrival, 0);
  EXPECT_EQ(closedAt, lastArrival + 1);
  EXPECT_GT(flownFrames, 0);
  EXPECT_EQ(d->Closing, 1);
  EXPECT_EQ(game->GetScore(), 200);
  EXPECT_EQ(eng->Sound(cat1->DemutationSound).playNowCount, 1);
  EXPECT_EQ(eng->Sound(cat2->DemutationSound).playNowCount, 1);
  EXPECT_FALSE(eng->Sprite(cat1->Sprite).visible);
  EXPECT_EQ(hero->Followers, (std::vector<TMorv*>{fish}));
  EXPECT_EQ(fish->Removed, 0);
  EXPECT_EQ(cat1->Following, 1);  // leaves the chain through Removed only
  EXPECT_EQ(hero->X, heroX);      // the hero stood still
  // Each arrived within 0.3 of the machine's foot.
  for (const TMorv* c : {cat1, cat2}) EXPECT_LE((std::hypot(c->X - d->X, c->Y - Ground(c, 2))), 0.3);
}

// A follower that an enemy ate during the delivery is hidden and removed
// already: it earns nothing when it reaches the machine, and the delivery
// ends when only such followers are left.
TEST_F(Followers, EatenFollowerIsNotDeliveredAgain) {
  TDemutator* d = AddDemutator(1, 2, 2.8);
  StandOn(2, 14.5);
  TMorv* hog = Follow(1, 14.0, -0.717);
  hero->CheckDemutators();
  ASSERT_EQ(hero->Delivering, 1);
  hog->X = d->X;
  hog->Y = Ground(hog, 2);
  hog->Removed = 1;  // eaten since the last frame
  game->SetScore(30);
  hero->UpdateHero();
  EXPECT_EQ(game->GetScore(), 30);
  EXPECT_EQ(eng->Sound(hog->DemutationSound).playNowCount, 0);
  EXPECT_EQ(hero->Delivering, 0);
  EXPECT_EQ(d->Closing, 1);
  EXPECT_TRUE(hero->Followers.empty());
}

TEST_F(Followers, DeliveredCreaturesCompleteTheLevel) {
  FarMorv()->Removed = 1;
  AddDemutator(4, 2, 2.8);
  StandOn(2, 15);
  TMorv* snail = AddMorv(4, 15.5, -0.717);
  game->SetScore(0);
  int frames = 0;
  while (!game->LevelComplete && frames < 500) {
    Frame();
    ++frames;
  }
  EXPECT_TRUE(game->LevelComplete);
  EXPECT_EQ(snail->Removed, 1);
  EXPECT_EQ(game->GetScore(), 100);
  EXPECT_EQ(eng->Sound(game->LevelCompleteSound).playNowCount, 1);
}

}  // namespace
