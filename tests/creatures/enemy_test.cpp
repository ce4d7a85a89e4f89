// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cmath>

#include "gameplay/stage.h"
#include "platform/engine_api.h"
#include "tests/creatures/creature_fixture.h"

namespace {

// Platform 0 is the start platform; platform 1 (4 blocks, x 0..8 around 4,
// top at -2 + 0.75) is the enemies' beat.
class Enemy : public CreatureTest {
 protected:
  // Platform 0 (five blocks at -10, top near -10.3) is the start, platform 1 (four blocks centred
  // on 4 at -2) the beat; the hero is moved off both so that no enemy meets him unless a test
  // places him.
  void SetUp() override {
    CreatureTest::SetUp();
    MakeLevel({{5, -10, -10.3}, {4, 4, -2}});
    hero->X = -10;
    hero->Y = -8;  // far from the beat
  }
  // One enemy frame at a tick that does not advance the animation.
  void Step(TEnemy* e, int frames = 1) {
    for (int i = 0; i < frames; ++i) e->Update();
  }
  // Platform 1, whose X and HalfWidth give the two ends the enemies turn at.
  const TPlatform* Beat() { return game->Platforms[1]; }
};

// One walk toward a platform end: the direction (1 right, 0 left), how far from that end the enemy
// starts, and whether that step must turn it instead of moving it.
struct EdgeCase {
  const char* name;
  uint8_t direction;
  Real80 shortOfEnd;  // distance from the end it walks toward
  bool turns;
};

TEST_F(Enemy, TurnsExactlyTwoTenthsShortOfThePlatformEnd) {
  const EdgeCase cases[] = {
      {"right, 0.2 short", 1, 0.2, true},
      {"right, 0.2001 short", 1, 0.2001, false},
      {"left, 0.2 short", 0, 0.2, true},
      {"left, 0.2001 short", 0, 0.2001, false},
  };
  for (const EdgeCase& c : cases) {
    TEnemy* e = AddEnemy(1, 1, 0);
    // The end is the beat's right edge (X + HalfWidth) when walking right and its left edge
    // otherwise; for "right, 0.2 short" the enemy starts at 8 - 0.2 = 7.8.
    const Real80 end = c.direction == 1 ? Beat()->X + Beat()->HalfWidth : Beat()->X - Beat()->HalfWidth;
    e->X = c.direction == 1 ? end - c.shortOfEnd : end + c.shortOfEnd;
    // The picture is switched to the forced facing first, so the sprite matches Direction before
    // the step and a turn's new picture can be told apart.
    if (e->Direction != c.direction) e->ShowTexture(e->WalkTexture(c.direction, 1));
    e->Direction = c.direction;
    // Walking frame 3 rather than 1, so that a turn's reset back to frame 1 shows.
    e->WalkFrame = 3;
    AtFrame(0);  // no walking step due
    const Real80 x0 = e->X;
    Step(e);
    if (c.turns) {
      // A turn costs that frame's move: X stays, the direction flips and the other facing's frame
      // 1 is shown.
      EXPECT_EQ(e->X, x0) << c.name;
      EXPECT_EQ(e->Direction, 1 - c.direction) << c.name;
      EXPECT_EQ(e->WalkFrame, 1) << c.name;
      EXPECT_EQ(Shows(e->Sprite), e->WalkTextures[1 - c.direction][1]) << c.name;
    } else {
      // Without a turn the enemy moves 0.03 in its direction, and with the clock at 0 its walking
      // frame stays at 3.
      EXPECT_NEAR((e->X - x0), c.direction == 1 ? 0.03 : -0.03, 1e-15) << c.name;
      EXPECT_EQ(e->Direction, c.direction) << c.name;
      EXPECT_EQ(e->WalkFrame, 3) << c.name;
    }
  }
}

TEST_F(Enemy, WalkingLoopLengthPerClass) {
  // `cycled` is the number of walking frames before the loop wraps to 1; `facings` is how many
  // picture rows the class has.
  struct Case {
    int kind;
    int cycled;
    int facings;
  };
  const Case cases[] = {{1, 6, 2}, {2, 6, 1}, {3, 4, 2}, {4, 4, 2}};
  for (const Case& c : cases) {
    TEnemy* e = AddEnemy(c.kind, 1, 4);
    std::vector<int32_t> seen;
    for (int i = 1; i <= c.cycled; ++i) {
      // Eight frames apart is 106.7 ms, more than the 100 ms a step needs, so each Step advances
      // one walking frame; kind 1 shows 2, 3, 4, 5, 6 and then 1, putting `cycled` at index cycled
      // - 2 and 1 at the end.
      AtFrame(static_cast<uint32_t>(8 * i));  // 106 ms apart
      Step(e);
      seen.push_back(e->WalkFrame);
      EXPECT_EQ(Shows(e->Sprite), e->WalkTexture(e->Direction, e->WalkFrame));
    }
    EXPECT_EQ(seen.back(), 1) << "kind " << c.kind;
    EXPECT_EQ(seen[static_cast<size_t>(c.cycled - 2)], c.cycled) << "kind " << c.kind;
    // A one-facing class shows the same row both ways.
    EXPECT_EQ(e->WalkTexture(0, 2) == e->WalkTexture(1, 2), c.facings == 1) << "kind " << c.kind;
  }
}

TEST_F(Enemy, TexturesAndSpritePerClass) {
  // Expected engine ids and drawing for each class, with the facing the enemy starts in.
  struct Case {
    int kind;
    int32_t walk11;  // id of WalkTextures[1][1] (row 0 for one facing)
    int32_t eat1;
    int32_t lastDie;
    float scale;
    float drawnDy;
    uint8_t direction;
  };
  const Case cases[] = {
      {1, 1000507, 1000514, 1000519, 32.0f / 15, -0.45f, 1},
      {2, 1000600, 1000606, 1000614, 32.0f / 15, 0.2f, 0},
      {3, 1000704, 1000708, 1000713, 32.0f / 15, 0.2f, 1},
      {4, 1000804, 1000808, 1000813, 64.0f / 15, 0.0f, 1},
  };
  // Index of the last dying picture per kind (index 0 unused); kind 2 dies in four pictures, the
  // others in three.
  const int lastDie[5] = {0, 3, 4, 3, 3};
  for (const Case& c : cases) {
    TEnemy* e = AddEnemy(c.kind, 1, 4);
    EXPECT_EQ(eng->Texture(e->WalkTexture(1, 1)).id, c.walk11) << c.kind;
    EXPECT_EQ(eng->Texture(e->EatTextures[1]).id, c.eat1) << c.kind;
    EXPECT_EQ(eng->Texture(e->DieTextures[lastDie[c.kind]]).id, c.lastDie) << c.kind;
    EXPECT_FLOAT_EQ(eng->Sprite(e->Sprite).scaleX, c.scale);
    // The sprite is drawn this far above or below the enemy's body centre.
    EXPECT_NEAR(eng->Sprite(e->Sprite).y - static_cast<float>(e->Y), c.drawnDy, 1e-5) << c.kind;
    EXPECT_EQ(e->Direction, c.direction);
    EXPECT_EQ(Shows(e->Sprite), e->WalkTexture(c.direction, 1));
    EXPECT_EQ(e->BurstTime, -1.0);
    EXPECT_EQ(e->HalfHeight, 0.4);
  }
}

TEST_F(Enemy, EatsTwoCreaturesOneAfterTheOther) {
  TEnemy* e = AddEnemy(1, 1, 4);
  // Both creatures are 0.2 from the enemy; the one added first to the game's list is eaten first.
  TMorv* first = AddMorv(2, 4.2, e->Y);
  TMorv* second = AddMorv(3, 3.8, e->Y);
  game->SetScore(100);
  AtFrame(75);  // 1000 ms
  Step(e);
  EXPECT_EQ(first->Removed, 1);
  EXPECT_FALSE(eng->Sprite(first->Sprite).visible);
  EXPECT_EQ(second->Removed, 0);
  EXPECT_EQ(e->Eating, 1);
  EXPECT_EQ(Shows(e->Sprite), e->EatTextures[1]);
  // Each meal costs 10 points: 100, then 90, then 80.
  EXPECT_EQ(game->GetScore(), 90);

  // The eating animation: frame 2, then walking frame 1, steps more than
  // 100 ms apart (its clock was last set long ago); only then the next.
  const Real80 x = e->X;
  // The clock was last set at frame 75, so this step (53 ms on the clock's last reading long ago)
  // shows eating frame 2 and restarts the 100 ms wait from 1040 ms.
  AtFrame(78);  // 1040 ms
  Step(e);
  EXPECT_EQ(Shows(e->Sprite), e->EatTextures[2]);
  AtFrame(85);  // 1133 ms: 93 ms later
  Step(e);
  EXPECT_EQ(e->Eating, 1);
  AtFrame(86);  // 1146 ms: 106 ms later
  Step(e);
  EXPECT_EQ(e->Eating, 0);
  EXPECT_EQ(Shows(e->Sprite), e->WalkTextures[e->Direction][1]);
  EXPECT_EQ(second->Removed, 0);
  EXPECT_EQ(e->X, x);  // eating stands still
  // The next meal does not wait for the clock: one frame (13 ms) later the second creature is
  // eaten.
  AtFrame(87);
  Step(e);
  EXPECT_EQ(second->Removed, 1);
  EXPECT_EQ(game->GetScore(), 80);
}

TEST_F(Enemy, IgnoresRemovedCreaturesAndEatsFollowers) {
  TEnemy* e = AddEnemy(3, 1, 4);
  TMorv* gone = AddMorv(1, 4, e->Y);
  // A creature already marked removed is never eaten.
  gone->Removed = 1;
  AtFrame(0);
  Step(e);
  EXPECT_EQ(e->Eating, 0);

  TMorv* follower = AddMorv(4, e->X, e->Y);
  // A creature following the hero is eaten like any other, and the hero's list still holds it
  // until DropRemovedFollowers clears it.
  follower->Following = 1;
  hero->Followers.push_back(follower);
  game->SetScore(5);
  Step(e);
  EXPECT_EQ(follower->Removed, 1);
  EXPECT_EQ(game->GetScore(), 5);  // below 10 the score stays
  hero->DropRemovedFollowers();
  EXPECT_TRUE(hero->Followers.empty());
}

TEST_F(Enemy, EatingSoundRestartsEveryFrameOnlyWithSoundOn) {
  // Sound on, then off; each round adds a new enemy and creature and counts only that enemy's
  // sound.
  for (uint8_t sound : std::initializer_list<uint8_t>{1, 0}) {
    Settings.Sound = sound;
    TEnemy* e = AddEnemy(4, 1, 4);
    AddMorv(1, 4, e->Y);
    AtFrame(0);
    Step(e);  // eats
    ASSERT_EQ(e->Eating, 1);
    // The clock stays at 0, so the meal lasts through these five steps and with sound on the
    // eating sound is played once per step.
    Step(e, 5);
    EXPECT_EQ(eng->Sound(e->EatingSound).playCount, sound ? 5 : 0);
  }
}

// Lives before and after a catch, which of the three life icons stay visible, and whether the game
// ends.
struct CatchCase {
  int32_t lives;
  int32_t livesAfter;
  bool icon1, icon2, icon3;
  bool gameOver;
};

TEST_F(Enemy, CatchesTheHeroOnTheGround) {
  const CatchCase cases[] = {
      {3, 2, true, true, false, false},
      {2, 1, true, false, false, false},
      {1, 1, true, false, false, true},
  };
  // The front end's game-over picture (made at start-up in the game).
  GameOverSprite = iSpriteCreate("data\\sprite.x", MainCamera);
  for (const CatchCase& c : cases) {
    // A fresh level for each case, so enemies and creatures of earlier cases are gone.
    MakeLevel({{5, -10, -10.3}, {4, 4, -2}});
    MainForm->GameOverPictureTimer.SetEnabled(false);
    game->ScrollingBack = false;
    game->SetLives(c.lives);
    game->ShowLifeIcons();
    game->SetScore(50);
    TEnemy* e = AddEnemy(1, 1, 4);
    // The follower stays far from the enemy, so what happens to it comes from the catch and not
    // from a meal.
    TMorv* follower = AddMorv(2, -14, 5);
    follower->Following = 1;
    hero->Followers = {follower};
    // The hero runs into the enemy from the left.
    StandOn(1, 3);
    hero->StartRunning(1);
    AtFrame(0);
    const int shouts = eng->Sound(hero->ShoutSound).playNowCount;
    Step(e);
    EXPECT_EQ(eng->Sound(hero->ShoutSound).playNowCount, shouts + 1);
    EXPECT_EQ(game->GetLives(), c.livesAfter) << c.lives;
    EXPECT_EQ(game->GameOver, c.gameOver) << c.lives;
    EXPECT_EQ(MainForm->GameOverPictureTimer.Enabled(), c.gameOver) << c.lives;
    EXPECT_EQ(eng->Sprite(game->LifeIcons[1]).visible, c.icon1) << c.lives;
    EXPECT_EQ(eng->Sprite(game->LifeIcons[2]).visible, c.icon2) << c.lives;
    EXPECT_EQ(eng->Sprite(game->LifeIcons[3]).visible, c.icon3) << c.lives;
    // On the last life the game ends instead: the life count stays 1, no points are taken, the
    // follower stays with him and the enemy does not start eating.
    if (c.gameOver) {
      EXPECT_TRUE(eng->Sprite(GameOverSprite).visible);
      EXPECT_EQ(eng->Sprite(hero->Sprite).priority, 2);
      EXPECT_EQ(e->Eating, 0);  // it walks on
      EXPECT_EQ(game->GetScore(), 50);
      EXPECT_EQ(hero->Followers.size(), 1u);
      continue;
    }
    // Carried back to the start; the field scrolls back after him.
    EXPECT_TRUE(game->ScrollingBack);
    EXPECT_EQ(hero->X, -10);
    // Back on the start platform at the same 0.1 clearance above its top that AddEnemy uses,
    // hidden until the scroll back ends.
    EXPECT_EQ(hero->Y, game->Platforms[0]->Y + game->Platforms[0]->HalfHeight + hero->HalfHeight + 0.1);
    EXPECT_FALSE(eng->Sprite(hero->Sprite).visible);
    EXPECT_EQ(hero->Running, 0);
    EXPECT_EQ(Shows(hero->Sprite), hero->IdleTextures[hero->IdleFrame]);
    EXPECT_EQ(game->GetScore(), 40);
    EXPECT_TRUE(hero->Followers.empty());
    EXPECT_EQ(follower->Following, 0);
    EXPECT_EQ(follower->Removed, 0);
    EXPECT_EQ(e->Eating, 1);
    EXPECT_EQ(Shows(e->Sprite), e->EatTextures[1]);
    EXPECT_TRUE(eng->Sprite(game->SplashSprite).visible);
    EXPECT_EQ(game->HitTime, 1.0);
    EXPECT_NEAR(game->HitEmitterLocation[0], 3 * 5.5 / 16, 1e-6);
  }
  MainForm->GameOverPictureTimer.SetEnabled(false);
}

// Once the game is over the enemies walk on, but one that meets the hero
// does not end the game again.
TEST_F(Enemy, NoSecondCatchOnceTheGameIsOver) {
  TEnemy* e = AddEnemy(1, 1, 4);
  StandOn(1, 4);
  game->SetLives(1);
  // The game is marked over by hand; three steps must play neither the game-over sound nor a
  // shout, leave the timer off and let the enemy walk on past x 4.
  game->GameOver = true;
  MainForm->GameOverPictureTimer.SetEnabled(false);
  Step(e, 3);
  EXPECT_EQ(eng->Sound(game->GameOverSound).playNowCount, 0);
  EXPECT_EQ(eng->Sound(hero->ShoutSound).playNowCount, 0);
  EXPECT_FALSE(MainForm->GameOverPictureTimer.Enabled());
  EXPECT_GT(e->X, 4);
}

TEST_F(Enemy, HeroIsSafeInTheAirDuringArrivalAndScrollBack) {
  struct Case {
    const char* name;
    bool jumping, falling, arriving, scrolling;
  };
  // Each case sets just one of the conditions under which the enemy standing at the hero's x must
  // neither take a life nor start eating.
  const Case cases[] = {{"rising", true, false, false, false},
                        {"falling", false, true, false, false},
                        {"arriving", false, false, true, false},
                        {"scrolling back", false, false, false, true}};
  for (const Case& c : cases) {
    TEnemy* e = AddEnemy(2, 1, 4);
    StandOn(1, 4);
    hero->Jumping = c.jumping;
    hero->Falling = c.falling;
    game->Arriving = c.arriving;
    game->ScrollingBack = c.scrolling;
    game->SetLives(3);
    Step(e);
    EXPECT_EQ(game->GetLives(), 3) << c.name;
    EXPECT_EQ(e->Eating, 0) << c.name;
  }
}

TEST_F(Enemy, Enemy2HopsAndTurnsWithoutChangingItsPicture) {
  TEnemy2* e = static_cast<TEnemy2*>(AddEnemy(2, 1, 4));
  const Real80 ground = Beat()->Y + Beat()->HalfHeight + e->HalfHeight + 0.1;
  AtFrame(0);
  Real80 highest = 0;
  for (int i = 0; i < 40; ++i) {
    const Real80 phase = e->HopPhase;
    Step(e);
    // The hop height is 0.5 times |sin| of the phase before the step, above the same ground line
    // AddEnemy uses.
    EXPECT_NEAR(e->Y, (ground + 0.5 * std::fabs(std::sin(phase))), 1e-15);
    highest = std::max(highest, e->Y - ground);
  }
  EXPECT_GT(highest, 0.49);
  // The phase wraps to 0 after two pi.
  e->HopPhase = 6.25;
  Step(e);
  EXPECT_EQ(e->HopPhase, 0);

  // At 0.2 from the left end the next step turns it; kind 2 has one facing, so its picture and
  // walking frame stay the same.
  e->X = Beat()->X - Beat()->HalfWidth + 0.2;
  e->Direction = 0;
  const int32_t shown = Shows(e->Sprite);
  const int32_t frame = e->WalkFrame;
  Step(e);
  EXPECT_EQ(e->Direction, 1);
  EXPECT_EQ(Shows(e->Sprite), shown);
  EXPECT_EQ(e->WalkFrame, frame);
}

// The hero lands on an enemy: it dies in steps of more than 100 ms and
// puffs smoke while BurstTime runs.
TEST_F(Enemy, DiesAfterAStompWithAPuffOfAtMost39Frames) {
  struct Case {
    // Dying pictures per kind, matching the last dying index in TexturesAndSpritePerClass.
    int kind;
    int dieFrames;
  };
  for (const Case& c : {Case{1, 3}, Case{2, 4}}) {
    TEnemy* e = AddEnemy(c.kind, 1, 4);
    hero->X = 4;
    hero->Y = e->Y + e->HalfHeight + hero->HalfHeight + 0.05;
    game->SetScore(0);
    hero->StompEnemies(0.08);
    ASSERT_EQ(e->Dying, 1);
    // A stomp is worth 50 points and shows the first dying picture at once.
    EXPECT_EQ(game->GetScore(), 50);
    EXPECT_EQ(eng->Sound(e->DieSound).playNowCount, 1);
    EXPECT_EQ(Shows(e->Sprite), e->DieTextures[1]);
    // The clock stands still: no dying step, the puff runs out by itself.
    AtFrame(0);
    // With the clock and ActionTick both at 0 no dying step comes, so sixty updates show the puff
    // alone: it emits 39 times and then stops.
    e->ActionTick = 0;
    const int32_t emitter = e->BurstEmitter;
    Step(e, 60);
    EXPECT_EQ(eng->Emitter(emitter).emitCalls, 39) << c.kind;
    EXPECT_EQ(e->Dying, 1);
    // Steps of more than 100 ms to the last dying picture, which stays.
    for (int i = 1; i < c.dieFrames; ++i) {
      // dieFrames - 1 steps, each 106.7 ms apart, reach the last dying picture and mark the enemy
      // dead.
      AtFrame(static_cast<uint32_t>(8 * i));  // 106 ms apart
      Step(e);
    }
    EXPECT_EQ(e->Dead, 1);
    EXPECT_EQ(e->Dying, 0);
    EXPECT_EQ(Shows(e->Sprite), e->DieTextures[c.dieFrames]);
    const Real80 x = e->X;
    // A dead enemy neither moves nor changes picture, even five seconds on.
    AtFrame(375);
    Step(e, 10);
    EXPECT_EQ(e->X, x);
    EXPECT_EQ(Shows(e->Sprite), e->DieTextures[c.dieFrames]);
  }
}

TEST_F(Enemy, PuffStopsWhenTheEnemyIsDead) {
  TEnemy* e = AddEnemy(3, 1, 4);
  hero->X = 4.3;
  hero->Y = e->Y + e->HalfHeight + hero->HalfHeight;
  hero->StompEnemies(0.08);
  ASSERT_EQ(e->Dying, 1);
  for (int i = 0; i < 60; ++i) {
    // Each update moves the clock one frame, so the dying steps come at their own pace while the
    // puff runs.
    e->Update();
    AtFrame(PlayFrames() + 1);
  }
  EXPECT_EQ(e->Dead, 1);
  // 16 frames of 13 1/3 ms reach the second step beyond 200 ms.
  EXPECT_LT(eng->Emitter(e->BurstEmitter).emitCalls, 39);
  EXPECT_GT(eng->Emitter(e->BurstEmitter).emitCalls, 0);
}

TEST_F(Enemy, KilledWhileEatingFinishesTheMealFirst) {
  TEnemy* e = AddEnemy(1, 1, 4);
  AddMorv(1, 4, e->Y);
  AtFrame(75);
  Step(e);
  ASSERT_EQ(e->Eating, 1);
  hero->X = 4;
  hero->Y = e->Y + e->HalfHeight + hero->HalfHeight;
  hero->StompEnemies(0.08);
  // The stomp shows the first dying picture but the meal goes on: eating frame 2, walking frame 1,
  // then dying pictures 2 and 3, one per 106.7 ms step.
  EXPECT_EQ(e->Eating, 1);
  EXPECT_EQ(Shows(e->Sprite), e->DieTextures[1]);
  std::vector<int32_t> shown;
  for (int i = 1; i <= 4; ++i) {
    AtFrame(static_cast<uint32_t>(75 + 8 * i));
    Step(e);
    shown.push_back(Shows(e->Sprite));
  }
  const std::vector<int32_t> expected = {e->EatTextures[2], e->WalkTextures[1][1], e->DieTextures[2],
                                         e->DieTextures[3]};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(e->Dead, 1);
}

TEST_F(Enemy, StompNeedsTheCentreWithinHalfAUnit) {
  struct Case {
    Real80 dx;
    bool kills;
  };
  // 0.49 either side kills and 0.5 does not, so the centre must lie strictly within half a unit;
  // -0.9 checks the far side.
  for (const Case& c : {Case{0.49, true}, Case{-0.49, true}, Case{0.5, false}, Case{-0.9, false}}) {
    TEnemy* e = AddEnemy(4, 1, 4);
    hero->X = e->X + c.dx;
    hero->Y = e->Y + e->HalfHeight + hero->HalfHeight + 0.05;
    hero->StompEnemies(0.08);
    EXPECT_EQ(e->Dying, c.kills ? 1 : 0) << static_cast<double>(c.dx);
    // Marking every enemy dying keeps this case's enemy from being stomped again in the next case
    // at the same x.
    for (TEnemy* other : game->Enemies) other->Dying = 1;  // out of the next case's way
  }
}

// Snow: walking and eating enemies stand still, a dying one completes.
TEST_F(Enemy, SnowFreezesAllButTheDying) {
  TEnemy* walker = AddEnemy(1, 1, 2);
  TEnemy* dying = AddEnemy(3, 1, 6);
  hero->X = 6;
  hero->Y = dying->Y + dying->HalfHeight + hero->HalfHeight;
  hero->StompEnemies(0.08);
  // The hero is moved back out of reach once the stomp is done, so neither enemy meets him during
  // the snow.
  hero->X = -10;
  hero->Y = -8;
  ASSERT_EQ(dying->Dying, 1);
  // Five seconds of snow hold the walker for 376 frames at 75 frames a second; the 377th moves it
  // again.
  game->SnowTime = 5.0;
  const Real80 x = walker->X;
  const int32_t frame = walker->WalkFrame;
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_EQ(walker->X, x);
  EXPECT_EQ(walker->WalkFrame, frame);
  EXPECT_EQ(dying->Dead, 1);
  // 376 frames in all, then it walks again.
  for (int i = 100; i < 376; ++i) Frame();
  EXPECT_EQ(walker->X, x);
  Frame();
  EXPECT_NE(walker->X, x);
}

}  // namespace
