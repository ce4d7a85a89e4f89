// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cmath>

#include "creatures/enemy.h"
#include "gameplay/bonus.h"
#include "gameplay/stage.h"
#include "tests/gameplay/game_fixture.h"

namespace {

using LevelStart = GameTest;

// Expected start state for one level number: the level time, which background is shown and at what
// x, and the hero's scroll limit.
struct LevelStartCase {
  int level;
  Real80 time;
  int backdrop;
  float backdropX;
  int32_t scrollMax;
};

TEST_F(LevelStart, LevelRulesByNumber) {
  // Level 4 repeats level 1's backdrop and scroll limit, while the level time keeps falling: 70,
  // 55, 50, then 47.5.
  const LevelStartCase cases[] = {
      {1, 70, 1, 12, 800}, {2, 55, 2, 8, 400}, {3, 50, 3, 16, 800}, {4, 47.5, 1, 12, 800}};
  for (const LevelStartCase& c : cases) {
    StartLevel(c.level, 5);
    EXPECT_EQ(game->GetLevel(), c.level);
    EXPECT_NEAR(game->TimeLeft, static_cast<double>(c.time), 1e-12) << c.level;
    // In each case LevelTime starts 0.1 above TimeLeft, for example 70.1 for level 1.
    EXPECT_NEAR(game->LevelTime, static_cast<double>(c.time) + 0.1, 1e-12);
    EXPECT_EQ(hero->ScrollMax, c.scrollMax);
    const harness::SpriteRec& backdrop = eng->Sprite(game->Backgrounds[c.backdrop]);
    EXPECT_TRUE(backdrop.visible) << c.level;
    EXPECT_FLOAT_EQ(backdrop.x, c.backdropX);
    EXPECT_FALSE(game->GameOver);
    EXPECT_TRUE(game->Arriving);
    EXPECT_EQ(game->UfoCountdown, 160);
    EXPECT_FLOAT_EQ(eng->Sprite(game->UfoSprite).y, 13);
    EXPECT_FALSE(eng->Sprite(hero->Sprite).visible);
    EXPECT_FALSE(eng->Sprite(LoadingSprite).visible);
  }
}

TEST_F(LevelStart, UfoDescendsThenTheHeroWalksOut) {
  StartLevel(1, 5);
  EXPECT_EQ(eng->Sound(game->UfoSound).playNowCount, 1);
  // Over 160 frames the UFO goes from y 13 to -7, which is 20 units or 0.125 a frame, and the
  // camera is still raised.
  for (int i = 0; i < 160; ++i) Frame();
  EXPECT_FLOAT_EQ(eng->Sprite(game->UfoSprite).y, -7);
  EXPECT_NEAR(eng->cameraLocation[1], 1.375, 1e-4);
  EXPECT_FALSE(eng->Sprite(hero->Sprite).visible);

  Frame();  // landed: the walk-out starts
  EXPECT_TRUE(game->WalkingOut);
  EXPECT_TRUE(eng->Sprite(hero->Sprite).visible);
  EXPECT_TRUE(hero->Running);
  const Real80 x0 = hero->X;
  for (int i = 0; i < 40; ++i) Frame();
  // Forty walk-out frames move the hero 2.4, which is 0.06 a frame.
  EXPECT_NEAR((hero->X - x0), 2.4, 1e-9);
  EXPECT_TRUE(game->Arriving);

  Frame();  // walk-out over
  EXPECT_FALSE(game->Arriving);
  EXPECT_FALSE(hero->Running);
  EXPECT_EQ(eng->Sprite(game->UfoSprite).priority, 2);
  EXPECT_FLOAT_EQ(eng->cameraLocation[1], 0);
  EXPECT_FLOAT_EQ(eng->cameraLocation[2], -10);
  // The level clock runs only from the next frame on.
  EXPECT_EQ(game->TimeLeft, 70);
  Frame();
  // One frame of play takes 0.01333 off the clock.
  EXPECT_NEAR(game->TimeLeft, 70 - 0.01333, 1e-12);
}

using TimeOver = GameTest;

TEST_F(TimeOver, WithTwoLivesTheSameLevelStartsAgainWithOne) {
  StartLevel(1, 5);
  FinishArrival();
  game->SetLives(2);
  // Less than one frame's 0.01333, so the next frame runs the clock out.
  game->TimeLeft = 0.005;
  Frame();
  ASSERT_TRUE(game->TimeOver);
  int messageFrames = 0;
  // Counts only the frames that print the message; the cap of 500 keeps a TimeOver that never
  // clears from hanging the test.
  while (game->TimeOver && messageFrames < 500) {
    game->UpdateGame();
    if (eng->PrintedThisFrame("TIME IS OVER!")) ++messageFrames;
    eng->NextFrame();
  }
  // The message shows for 154 frames. The state then becomes gsLevelStart with one life gone and
  // the level put back by one, so StartLevel rebuilds the same level.
  EXPECT_EQ(messageFrames, 154);
  EXPECT_EQ(GameState, gsLevelStart);
  EXPECT_EQ(game->GetLives(), 1);
  EXPECT_EQ(game->GetLevel(), 0);
  EXPECT_TRUE(game->Platforms.empty());
  EXPECT_FALSE(MainForm->GameOverPictureTimer.Enabled());

  game->StartLevel();
  EXPECT_EQ(game->GetLevel(), 1);
  EXPECT_EQ(game->TimeLeft, 70);
}

TEST_F(TimeOver, WithOneLifeTheGameEndsSilently) {
  StartLevel(1, 5);
  FinishArrival();
  game->SetLives(1);
  game->TimeLeft = 0.005;
  // Counts every sound started so far, so the later check shows that no sound at all plays, not
  // only the game-over sound.
  const int soundsBefore = eng->Calls("iSoundPlayNow");
  for (int i = 0; i < 200 && !game->GameOver; ++i) Frame();
  ASSERT_TRUE(game->GameOver);
  // The life is not taken: when time runs out on the last life, the game ends with lives still at
  // 1.
  EXPECT_EQ(game->GetLives(), 1);
  EXPECT_EQ(GameState, gsPlaying);
  EXPECT_TRUE(eng->Sprite(GameOverSprite).visible);
  EXPECT_EQ(eng->Sprite(hero->Sprite).priority, 2);
  EXPECT_TRUE(MainForm->GameOverPictureTimer.Enabled());
  EXPECT_EQ(eng->Sound(game->GameOverSound).playNowCount, 0);
  EXPECT_EQ(eng->Calls("iSoundPlayNow"), soundsBefore);

  // The world goes on while the hero and the clock stand.
  const Real80 time = game->TimeLeft;
  const Real80 x = hero->X;
  // Holding right would move a hero who is still in play, so an unchanged x shows he is stopped.
  eng->HoldKey(KEY_RIGHT);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(game->TimeLeft, time);
  EXPECT_EQ(hero->X, x);
}

TEST_F(TimeOver, ClockPickUpHoldsTheLevelClock) {
  StartLevel(1, 5);
  FinishArrival();
  game->TimeLeft = 0.005;
  // Five seconds on the clock pick-up hold TimeLeft for 385 frames; time runs out on the 386th.
  game->ClockTime = 5.0;
  for (int i = 0; i < 385; ++i) {
    Frame();
    ASSERT_FALSE(game->TimeOver) << "frame " << i;
  }
  EXPECT_EQ(game->TimeLeft, 0.005);
  Frame();
  EXPECT_TRUE(game->TimeOver);
}

using LevelComplete = GameTest;

TEST_F(LevelComplete, LastCreatureGoneCompletesTheLevelOnce) {
  StartLevel(1, 5);
  FinishArrival();
  const int32_t score = game->GetScore();
  // Every creature is flagged as removed, so the next frame finds none left.
  for (TMorv* m : game->Morvs) m->Removed = 1;
  Frame();
  ASSERT_TRUE(game->LevelComplete);
  int messageFrames = 0;
  while (game->LevelComplete && messageFrames < 500) {
    game->UpdateGame();
    if (eng->PrintedThisFrame("LEVEL COMPLETE!")) {
      ++messageFrames;
      // The latest print is taken to be the message, which must be yellow (1, 1, 0) at x -5.
      const harness::PrintRec& p = eng->prints.back();
      EXPECT_FLOAT_EQ(p.r, 1);
      EXPECT_FLOAT_EQ(p.g, 1);
      EXPECT_FLOAT_EQ(p.b, 0);
      EXPECT_FLOAT_EQ(p.x, -5);
    }
    eng->NextFrame();
  }
  // The message lasts 154 frames, the same as for time-over, and the completion sound plays once
  // across all of them.
  EXPECT_EQ(messageFrames, 154);
  EXPECT_EQ(eng->Sound(game->LevelCompleteSound).playNowCount, 1);
  EXPECT_EQ(GameState, gsLevelStart);
  EXPECT_TRUE(game->Morvs.empty());
  EXPECT_TRUE(eng->Sprite(LoadingSprite).visible);
  // Completing a level keeps the score and leaves the level number at 1; StartLevel then moves on
  // to level 2.
  EXPECT_EQ(game->GetScore(), score);
  EXPECT_EQ(game->GetLevel(), 1);
  game->StartLevel();
  EXPECT_EQ(game->GetLevel(), 2);
}

TEST_F(LevelComplete, CompletesDuringTheArrivalToo) {
  StartLevel(1, 5);
  for (TMorv* m : game->Morvs) m->Removed = 1;
  Frame();
  // Completion is detected even while Arriving is still set.
  EXPECT_TRUE(game->LevelComplete);
  EXPECT_TRUE(game->Arriving);
}

using FallDeath = GameTest;

TEST_F(FallDeath, CostsALifeAndScrollsBack) {
  // One five-block platform in the fixed first place, with the hero put at y -12 below it, so
  // nothing is under him and he falls to his death.
  MakeLevel({{5, -10, -10.3}});
  TMorv* follower = NewMorv(2);
  game->Morvs.push_back(follower);
  follower->CreateResources();
  // A follower attached to the hero, which the death must remove and hide.
  follower->Following = 1;
  hero->Followers.push_back(follower);
  game->SetScore(25);
  // A ScrollPos of 101 sets the length of the scroll-back: 50 steps of 0.06 plus a last 0.03 make
  // 3.03, which is 101 scroll steps of 0.03.
  hero->ScrollPos = 101;
  hero->X = 5;
  hero->Y = -12;
  for (int i = 0; i < 100 && !game->ScrollingBack; ++i) Frame();
  ASSERT_TRUE(game->ScrollingBack);
  EXPECT_EQ(game->GetLives(), 2);
  // The death costs 10 points, so 25 becomes 15.
  EXPECT_EQ(game->GetScore(), 15);
  EXPECT_TRUE(follower->Removed);
  EXPECT_FALSE(eng->Sprite(follower->Sprite).visible);
  EXPECT_EQ(eng->Sound(hero->DieSound).playNowCount, 1);
  EXPECT_FALSE(eng->Sprite(hero->Sprite).visible);
  // Icons 1 and 2 stand for the two lives left; icon 3 is hidden.
  EXPECT_TRUE(eng->Sprite(game->LifeIcons[1]).visible);
  EXPECT_TRUE(eng->Sprite(game->LifeIcons[2]).visible);
  EXPECT_FALSE(eng->Sprite(game->LifeIcons[3]).visible);
  // The hero is put back on the first platform: its top at -10.3 + 0.75, plus his half height of
  // 16/15, plus 0.1.
  EXPECT_EQ(hero->X, -10);
  EXPECT_NEAR(hero->Y, -10.3 + 0.75 + 16.0 / 15 + 0.1, 1e-9);
  EXPECT_FALSE(hero->Falling);
  EXPECT_EQ(hero->JumpStep, 0);
  EXPECT_FALSE(game->GameOver);

  // The field returns 0.06 a frame, the last odd step 0.03.
  std::vector<double> moves;
  Real80 x = game->Platforms[0]->X;
  while (game->ScrollingBack && moves.size() < 200) {
    Frame();
    moves.push_back((game->Platforms[0]->X - x));
    x = game->Platforms[0]->X;
    EXPECT_FALSE(eng->Sprite(hero->Sprite).visible);
  }
  // Fifty-one frames in all: 50 full steps of 0.06 and the last half step.
  ASSERT_EQ(moves.size(), 51u);
  for (size_t i = 0; i + 1 < moves.size(); ++i) EXPECT_NEAR(moves[i], 0.06, 1e-9);
  EXPECT_NEAR(moves.back(), 0.03, 1e-9);
  EXPECT_EQ(hero->ScrollPos, 0);
  EXPECT_TRUE(game->Arriving);

  // The arrival starts again with the walk-out.
  Frame();
  EXPECT_TRUE(game->WalkingOut);
  EXPECT_TRUE(eng->Sprite(hero->Sprite).visible);
}

TEST_F(FallDeath, LastLifeEndsTheGame) {
  MakeLevel({{5, -10, -10.3}});
  game->SetLives(1);
  hero->X = 5;
  hero->Y = -12;
  for (int i = 0; i < 100 && !game->GameOver; ++i) Frame();
  ASSERT_TRUE(game->GameOver);
  // A fall on the last life leaves lives at 1 and, unlike running out of time, plays the game-over
  // sound once.
  EXPECT_EQ(game->GetLives(), 1);
  EXPECT_TRUE(eng->Sprite(GameOverSprite).visible);
  EXPECT_TRUE(MainForm->GameOverPictureTimer.Enabled());
  EXPECT_EQ(eng->Sound(game->GameOverSound).playNowCount, 1);
  // All three life icons are hidden once the game is over.
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(eng->Sprite(game->LifeIcons[i]).visible);
}

TEST_F(FallDeath, NextGameAfterAFatalFallArrivesOnce) {
  MakeLevel({{5, -10, -10.3}});
  game->SetLives(1);
  hero->X = 5;
  hero->Y = -12;
  for (int i = 0; i < 100 && !game->GameOver; ++i) Frame();
  ASSERT_TRUE(game->GameOver);

  StartLevel(1, 5);
  FinishArrival();
  // Normal play from here: no second walk-out, the hero stays where he landed.
  const Real80 landed = hero->X;
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FALSE(game->ScrollingBack);
  EXPECT_FALSE(game->Arriving);
  EXPECT_EQ(hero->X, landed);
}

using Resources = GameTest;

TEST_F(Resources, ShowGameSpritesFollowsLivesAndArrival) {
  StartLevel(1, 5);
  // Expected life icons for each lives count; entry 0 is never checked, because the loop covers
  // icons 1 to 3.
  const struct {
    int lives;
    bool icon[4];
  } cases[] = {{3, {false, true, true, true}},
               {2, {false, true, true, false}},
               {1, {false, true, false, false}},
               {0, {false, false, false, false}}};
  for (const auto& c : cases) {
    game->SetLives(c.lives);
    game->ShowGameSprites();
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(eng->Sprite(game->LifeIcons[i]).visible, c.icon[i]) << c.lives << " lives, icon " << i;
    }
  }
  // During the descent the hero stays hidden.
  EXPECT_FALSE(eng->Sprite(hero->Sprite).visible);
  game->HideGameSprites();
  // HideGameSprites leaves not a single visible sprite on the recording engine.
  EXPECT_EQ(eng->VisibleSprites(), 0);
}

TEST_F(Resources, BlobsAreReadInTableOrder) {
  // Entry k of a group holds the pack's initials and the pack entry number.
  EXPECT_EQ(game->Blobs[1].Size, 8u);
  EXPECT_EQ(game->Blobs[1].Data[0], 'C');
  EXPECT_EQ(game->Blobs[39].Data[0], 'D');
  EXPECT_EQ(game->Blobs[39].Data[4], 3);   // caterpillar demutator: Demutators.dat entry 3
  EXPECT_EQ(game->Blobs[71].Data[4], 11);  // snail demutator: entry 11
  EXPECT_EQ(game->Blobs[134].Data[0], 'E');
  EXPECT_EQ(game->Blobs[134].Data[4], 13);
}

}  // namespace

namespace {

using Effects = GameTest;

TEST_F(Effects, SnowFreezesWalkingEnemiesFor376Frames) {
  // Tries seeds 1 to 49 until a level 1 layout has at least one enemy.
  for (uint32_t seed = 1; seed < 50; ++seed) {
    StartLevel(1, seed);
    if (!game->Enemies.empty()) break;
  }
  ASSERT_FALSE(game->Enemies.empty());
  FinishArrival();
  // Five seconds of snow hold every enemy in place for 376 frames. After that SnowTime is below
  // zero, and at least one enemy moves within the next five frames.
  game->SnowTime = 5.0;
  std::vector<Real80> xs;
  for (const TEnemy* e : game->Enemies) xs.push_back(e->X);
  for (int i = 0; i < 376; ++i) Frame();
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(game->Enemies[i]->X, xs[i]);
  EXPECT_LT(game->SnowTime, 0);
  for (int i = 0; i < 5; ++i) Frame();
  bool moved = false;
  for (size_t i = 0; i < xs.size(); ++i) moved = moved || game->Enemies[i]->X != xs[i];
  EXPECT_TRUE(moved);
}

TEST_F(Effects, HitSmokeAndSplashLast77Frames) {
  StartLevel(1, 5);
  FinishArrival();
  iSpriteShow(game->SplashSprite);
  game->HitTime = 1.0;
  // With HitTime at 1.0 the splash stays for 76 frames and is hidden on the 77th; the emitter
  // fires on each of those 77 frames and not after.
  for (int i = 0; i < 76; ++i) Frame();
  EXPECT_TRUE(eng->Sprite(game->SplashSprite).visible);
  Frame();
  EXPECT_FALSE(eng->Sprite(game->SplashSprite).visible);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(eng->Emitter(game->HitEmitter).emitCalls, 77);
}

}  // namespace
