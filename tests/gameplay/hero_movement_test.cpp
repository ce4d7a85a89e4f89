// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cmath>

#include "gameplay/play_clock.h"
#include "tests/gameplay/game_fixture.h"

namespace {

// Runs only the hero's update each frame, without the rest of the game, so that movement can be
// checked on its own.
class HeroMovement : public GameTest {
 protected:
  // The hero's part of a frame, with the keys of the engine and the play
  // clock one frame on, as TGame::PlayFrame gives them.
  void HeroFrame() {
    // Copies the engine's keys into the game before UpdateHero runs, so the hero sees this frame's
    // presses.
    game->Input = CaptureLiveInput();
    SetPlayFrames(PlayFrames() + 1);
    hero->UpdateHero();
    eng->NextFrame();
  }
};

TEST_F(HeroMovement, JumpRisesFiveAndAHalfUnitsAndLandsWhereItStarted) {
  MakeLevel({{5, -10, -10.3}});
  // One frame is played first so the hero is known to be standing, and y0 is taken after it.
  StandOn(0, -10);
  HeroFrame();
  ASSERT_FALSE(hero->Falling);
  const Real80 y0 = hero->Y;

  eng->PressKey(KEY_UP);
  // Each of the first 100 frames is still rising and shows run texture 1 of the hero's direction
  // as the jump look.
  for (int frame = 1; frame <= 100; ++frame) {
    HeroFrame();
    ASSERT_TRUE(hero->Jumping) << "frame " << frame;
    ASSERT_EQ(eng->Sprite(hero->Sprite).texture, hero->RunTextures[hero->Direction][1]);
  }
  // After 100 rising frames the hero is 5.405 above where he started.
  EXPECT_NEAR((hero->Y - y0), 5.405, 1e-9);
  EXPECT_EQ(eng->Sound(hero->JumpSound).playNowCount, 1);

  // Up stays held: it does not jump again after the landing.
  int frames = 0;
  // Plays until both jumping and falling are over, with a cap of 1000 frames; the landing must
  // bring him back exactly to y0.
  while ((hero->Jumping || hero->Falling) && frames < 1000) {
    HeroFrame();
    ++frames;
  }
  EXPECT_NEAR(hero->Y, static_cast<double>(y0), 1e-9);
  EXPECT_EQ(hero->JumpStep, 0);
  EXPECT_EQ(eng->Sprite(hero->Sprite).texture, hero->IdleTextures[hero->IdleFrame]);
  // Twenty more frames with up still held start no second jump and play no second jump sound.
  for (int i = 0; i < 20; ++i) HeroFrame();
  EXPECT_FALSE(hero->Jumping);
  EXPECT_EQ(eng->Sound(hero->JumpSound).playNowCount, 1);
}

TEST_F(HeroMovement, JumpStopsAtACeiling) {
  // A second platform above the first acts as a ceiling; with the platform half height of 0.75,
  // its underside is at -6.75.
  MakeLevel({{5, -10, -10.3}, {5, -10, -6}});
  StandOn(0, -10);
  eng->PressKey(KEY_UP);
  Real80 top = hero->Y;
  // Loops until the jump has fully ended after at least one frame, and keeps the highest y the
  // hero reaches.
  for (int i = 0; i < 300 && !(hero->JumpStep == 0 && !hero->Jumping && !hero->Falling && i > 0); ++i) {
    HeroFrame();
    top = std::max(top, hero->Y);
  }
  // The hero's head stays below the bottom of the platform above.
  EXPECT_LT((top + hero->HalfHeight), -6 - 0.75);
  EXPECT_FALSE(hero->Jumping);
}

TEST_F(HeroMovement, WalkingOffAnEdgeFallsAtFullSpeedAtOnce) {
  MakeLevel({{5, -10, -10.3}});
  hero->X = 5;
  hero->Y = 0;
  const Real80 y0 = hero->Y;
  HeroFrame();
  EXPECT_TRUE(hero->Falling);
  // The very first falling frame already drops the full 0.08.
  EXPECT_NEAR((y0 - hero->Y), 0.08, 1e-12);
}

TEST_F(HeroMovement, DownWhileFallingDoublesTheSpeedAndUsesUpTheCurve) {
  MakeLevel({{5, -10, -10.3}});
  hero->X = 5;
  hero->Y = 0;
  hero->Falling = 1;
  hero->JumpStep = 60;
  eng->HoldKey(KEY_DOWN);
  const Real80 y0 = hero->Y;
  HeroFrame();
  // Step 59 on the curve is 0.05, moved twice; the curve moves three entries.
  EXPECT_NEAR((y0 - hero->Y), 0.10, 1e-12);
  EXPECT_EQ(hero->JumpStep, 57);
}

TEST_F(HeroMovement, DownWhileRisingEndsTheRise) {
  MakeLevel({{5, -10, -10.3}});
  StandOn(0, -10);
  eng->PressKey(KEY_UP);
  HeroFrame();
  HeroFrame();
  ASSERT_TRUE(hero->Jumping);
  // Down held on the third frame of the rise ends the rise at once and turns it into a fall.
  eng->HoldKey(KEY_DOWN);
  HeroFrame();
  EXPECT_FALSE(hero->Jumping);
  EXPECT_TRUE(hero->Falling);
}

TEST_F(HeroMovement, UpWhileFallingDoesNothing) {
  MakeLevel({{5, -10, -10.3}});
  hero->X = 5;
  hero->Y = 0;
  hero->Falling = 1;
  eng->PressKey(KEY_UP);
  HeroFrame();
  EXPECT_FALSE(hero->Jumping);
  EXPECT_EQ(eng->Sound(hero->JumpSound).playNowCount, 0);
}

TEST_F(HeroMovement, RunningKeysStartAndStop) {
  MakeLevel({{5, -10, -10.3}});
  StandOn(0, -10);
  eng->HoldKey(KEY_RIGHT);
  HeroFrame();
  EXPECT_TRUE(hero->Running);
  EXPECT_EQ(hero->Direction, 1);
  // 0.09 in one running frame, three times the 0.03 of a single walking step in the step table.
  EXPECT_NEAR(hero->X, -9.91, 1e-9);
  // Both held: he keeps running his way.
  eng->HoldKey(KEY_LEFT);
  HeroFrame();
  EXPECT_TRUE(hero->Running);
  EXPECT_NEAR(hero->X, -9.82, 1e-9);
  eng->ReleaseAllKeys();
  HeroFrame();
  // With no keys held he stops and shows idle texture 1.
  EXPECT_FALSE(hero->Running);
  EXPECT_EQ(eng->Sprite(hero->Sprite).texture, hero->IdleTextures[1]);
}

TEST_F(HeroMovement, RidesASlidingPlatform) {
  MakeLevel({{4, -10, -8}});
  TPlatform* p = game->Platforms[0];
  p->Moving = true;
  p->Range = 20;
  StandOn(0, -10);
  // Each frame the platform moves first and the hero keeps pace with it, 0.06 a frame, without
  // ever starting to fall.
  for (int i = 0; i < 10; ++i) {
    const Real80 before = hero->X;
    p->MoveAndPlace();
    HeroFrame();
    EXPECT_NEAR((hero->X - before), 0.06, 1e-9);
    EXPECT_FALSE(hero->Falling);
  }
}

TEST_F(HeroMovement, SideOfASlidingPlatformPushesAndLandsOnlyWhollyWithin) {
  // A platform sliding right, its top at -7.25, box x -3..3.
  MakeLevel({{3, 0, -8}});
  TPlatform* p = game->Platforms[0];
  p->Moving = true;
  p->MovingRight = true;
  // His box reaches 0.2 below the platform's top, so it overlaps the platform from above.
  const Real80 belowTop = -7.25 + hero->HalfHeight - 0.2;

  // Overlapping its left end: pushed two steps its way, still falling.
  hero->X = -3.2;
  hero->Y = belowTop;
  hero->Falling = 1;
  HeroFrame();
  EXPECT_TRUE(hero->Falling);
  // -3.2 + 2 × 0.03 = -3.14, while he still drops the usual 0.08.
  EXPECT_NEAR(hero->X, -3.14, 1e-9);
  EXPECT_NEAR(hero->Y, (belowTop - 0.08), 1e-9);

  // Wholly within its width: set on top of it.
  hero->X = -1;
  hero->Y = belowTop;
  hero->Falling = 1;
  hero->JumpStep = 0;
  HeroFrame();
  EXPECT_FALSE(hero->Falling);
  // He moves 0.06 with the platform and is set on its top: -7.25, plus his half height of 16/15,
  // plus 0.05.
  EXPECT_NEAR(hero->X, -0.94, 1e-9);
  EXPECT_NEAR(hero->Y, -7.25 + 16.0 / 15 + 0.05, 1e-9);
}

// One call to StepRight or StepLeft: the starting ScrollPos and x, and the ScrollPos, x and level
// shift expected afterwards.
struct StepCase {
  const char* name;
  bool right;
  int32_t scrollPos;
  Real80 x;
  int32_t expectedScrollPos;
  Real80 expectedX;
  Real80 expectedShift;  // how far the level moved
};

// With ScrollPos strictly between 0 and 800 and x at 0, a step scrolls the level by 0.03 and
// changes ScrollPos by one. At an end of the scroll the hero walks 0.03 instead, or scrolls twice
// when he starts at x 0 heading inwards. At x ±16 the step does nothing.
const StepCase kStepCases[] = {
    {"right at the left end walks", true, 0, -1, 0, -0.97, 0},
    {"right at the left end from x 0 scrolls twice", true, 0, 0, 2, 0, -0.06},
    {"right in the middle scrolls", true, 5, 0, 6, 0, -0.03},
    {"right onto the right end scrolls and walks", true, 799, 0, 800, 0.03, -0.03},
    {"right at the right end walks", true, 800, 15.99, 800, 16.02, 0},
    {"right at the right edge stops", true, 800, 16, 800, 16, 0},
    {"left at the right end walks", false, 800, 1, 800, 0.97, 0},
    {"left at the right end from x 0 scrolls twice", false, 800, 0, 798, 0, 0.06},
    {"left in the middle scrolls", false, 5, 0, 4, 0, 0.03},
    {"left onto the left end scrolls and walks", false, 1, 0, 0, -0.03, 0.03},
    {"left at the left end walks", false, 0, -15.99, 0, -16.02, 0},
    {"left at the left edge stops", false, 0, -16, 0, -16, 0},
};

TEST_F(HeroMovement, StepsMoveTheHeroOrScrollTheLevel) {
  for (const StepCase& c : kStepCases) {
    // A fresh level for each case keeps one case's shift from carrying into the next. The backdrop
    // is placed at x 12 so its shift can be read.
    MakeLevel({{4, 0, -8}});
    const int32_t backdrop = game->Backgrounds[1];
    const float at[2] = {12, 0};
    iSpriteLocationSet(backdrop, at);
    hero->ScrollPos = c.scrollPos;
    hero->X = c.x;
    if (c.right) {
      hero->StepRight();
    } else {
      hero->StepLeft();
    }
    EXPECT_EQ(hero->ScrollPos, c.expectedScrollPos) << c.name;
    EXPECT_NEAR(hero->X, static_cast<double>(c.expectedX), 1e-9) << c.name;
    EXPECT_NEAR(game->Platforms[0]->X, static_cast<double>(c.expectedShift), 1e-9) << c.name;
    EXPECT_NEAR(eng->Sprite(backdrop).x, 12 + static_cast<double>(c.expectedShift), 1e-5) << c.name;
    // The distant creature starts at x 500 and must shift with the level, just like the platform
    // and the backdrop.
    EXPECT_NEAR(game->Morvs[0]->X, 500 + static_cast<double>(c.expectedShift), 1e-9) << c.name;
  }
}

TEST_F(HeroMovement, RunningThroughALevelStaysWithinTheField) {
  // One very wide platform: nothing stops the hero but the ends of the level.
  MakeLevel({{200, 0, -10}});
  StandOn(0, -10);
  eng->HoldKey(KEY_RIGHT);
  Real80 maxX = hero->X;
  for (int i = 0; i < 1200; ++i) {
    HeroFrame();
    maxX = std::max(maxX, hero->X);
    ASSERT_LE(hero->ScrollPos, 800);
  }
  // Holding right reaches ScrollPos 800, so the platform has moved 800 × 0.03 = 24. The hero stops
  // between x 16 and 16.03.
  EXPECT_EQ(hero->ScrollPos, 800);
  EXPECT_LE(maxX, 16.03 + 1e-9);
  EXPECT_GE(maxX, 16.0);
  EXPECT_NEAR(game->Platforms[0]->X, -24, 1e-6);
  EXPECT_FALSE(hero->Falling);

  eng->ReleaseAllKeys();
  eng->HoldKey(KEY_LEFT);
  Real80 minX = hero->X;
  for (int i = 0; i < 1200; ++i) {
    HeroFrame();
    minX = std::min(minX, hero->X);
    ASSERT_GE(hero->ScrollPos, 0);
  }
  EXPECT_EQ(hero->ScrollPos, 0);
  EXPECT_GE(minX, -16.03 - 1e-9);
  EXPECT_LE(minX, -16.0);
  // Holding left for as long brings ScrollPos back to 0 and undoes the whole scroll.
  EXPECT_NEAR(game->Platforms[0]->X, 0, 1e-6);
}

TEST_F(HeroMovement, BlockedByAWallKeepsRunning) {
  // A two-block platform at x -6.5 stands in the way as a wall; its half width of 2 puts its left
  // side at -8.5.
  MakeLevel({{5, -10, -10.3}, {2, -6.5, -8}});
  StandOn(0, -10);
  eng->HoldKey(KEY_RIGHT);
  for (int i = 0; i < 100; ++i) HeroFrame();
  EXPECT_TRUE(hero->Running);
  // The wall's left side is at -8.5; the hero's right side stays short of it.
  EXPECT_LE((hero->X + hero->HalfWidth), -8.5);
  // He keeps running against the wall and ends within 0.1 of it.
  EXPECT_GT((hero->X + hero->HalfWidth), -8.6);
}

TEST_F(HeroMovement, LookRuleSwaps) {
  MakeLevel({{5, -10, -10.3}});
  StandOn(0, -10);
  hero->StartRunning(1);
  const int before = eng->Calls("iSpriteTextureSwap");
  // A second StartRunning in the same direction swaps no texture. FaceAir then makes two swaps and
  // ends the run.
  hero->StartRunning(1);
  EXPECT_EQ(eng->Calls("iSpriteTextureSwap"), before);
  hero->FaceAir(1);
  EXPECT_EQ(eng->Calls("iSpriteTextureSwap"), before + 2);
  EXPECT_EQ(eng->Sprite(hero->Sprite).texture, hero->RunTextures[1][1]);
  EXPECT_FALSE(hero->Running);
}

TEST_F(HeroMovement, HitsPlatformTestsEveryPlatform) {
  MakeLevel({});
  hero->X = 0;
  hero->Y = 0;
  // With no platforms at all, nothing is hit.
  EXPECT_FALSE(hero->HitsPlatform(0, 0));
  // The first platform is far away, so the hit can only come from the second; this shows that
  // every platform is tried, not just the first.
  MakeLevel({{3, 20, 20}, {3, 0, 0}});
  hero->X = 0;
  hero->Y = 1.5;
  // At y 1.5 the bottom of the hero's box reaches below the platform's top at 0.75, while he is
  // narrower than the platform, so he hits it.
  EXPECT_TRUE(hero->HitsPlatform(0, 0));
  EXPECT_FALSE(hero->HitsPlatform(0, 10));
  // Standing across the platform, taller and narrower than it: the box test
  // finds no edge of one inside the other.
  hero->Y = 0;
  EXPECT_FALSE(hero->HitsPlatform(0, 0));
}

TEST_F(HeroMovement, CreatedStandingAtItsStartPlace) {
  // Checked straight after the fixture is set up, before any level is started.
  const harness::SpriteRec& s = eng->Sprite(hero->Sprite);
  EXPECT_EQ(s.texture, hero->IdleTextures[1]);
  EXPECT_FLOAT_EQ(s.x, -10);
  EXPECT_FLOAT_EQ(s.y, -8);
  EXPECT_EQ(hero->HalfHeight, 16.0 / 15);
  EXPECT_EQ(hero->HalfWidth, 8.0 / 15);
  EXPECT_EQ(eng->Texture(hero->RunTextures[0][1]).id, 1001004);
  EXPECT_EQ(eng->Texture(hero->RunTextures[1][4]).id, 1001011);
}

}  // namespace
