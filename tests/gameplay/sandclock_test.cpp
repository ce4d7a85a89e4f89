// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cmath>

#include "menus/green_label.h"
#include "tests/gameplay/game_fixture.h"

namespace {

using Sandclock = GameTest;

TEST_F(Sandclock, PicturesFollowTheTimeLeftOnLevelOne) {
  StartLevel(1, 5);
  TSandclock& clock = *game->Sandclock;
  // Each row gives a time left, the expected picture and the cumulative warning count. The rows
  // come in pairs just above and below each threshold, for example 60.09 shows 7 and 60.08 shows
  // 6.
  struct {
    Real80 timeLeft;
    int frame;
    int warnings;
  } const steps[] = {
      {70, 7, 0},    {60.09, 7, 0}, {60.08, 6, 0}, {40.06, 5, 0}, {40.05, 4, 0}, {30.05, 4, 0},
      {30.04, 3, 0}, {20.03, 3, 0}, {20.02, 2, 1}, {10.02, 2, 1}, {10.01, 1, 1}, {-0.01, 1, 1},
  };
  for (const auto& s : steps) {
    // The time is set directly, with no play, so each row tests only Update's choice of picture.
    game->TimeLeft = s.timeLeft;
    clock.Update();
    EXPECT_EQ(clock.Frame, s.frame) << static_cast<double>(s.timeLeft);
    EXPECT_EQ(eng->Sprite(clock.Sprite).texture, clock.Frames[s.frame]);
    // The warning sounds once, on entering picture 2 at 20.02. Later rows leave the count at 1.
    EXPECT_EQ(eng->Sound(game->OutTimeSound).playNowCount, s.warnings) << static_cast<double>(s.timeLeft);
  }
}

TEST_F(Sandclock, PlayingALevelChangesPicturesAtTheRightTimes) {
  StartLevel(1, 5);
  FinishArrival();
  int frame = game->Sandclock->Frame;
  Real80 changeTo6 = -1;
  Real80 warning = -1;
  int warnings = 0;
  // Plays frame by frame until the time runs out, capped at 6000 frames.
  for (int i = 0; i < 6000 && !game->TimeOver; ++i) {
    Frame();
    if (game->Sandclock->Frame != frame) {
      frame = game->Sandclock->Frame;
      // Records the time left at the frame where the picture first turns to 6.
      if (frame == 6) changeTo6 = game->TimeLeft;
    }
    if (eng->Sound(game->OutTimeSound).playNowCount > warnings) {
      warnings = eng->Sound(game->OutTimeSound).playNowCount;
      warning = game->TimeLeft;
    }
  }
  // The picture uses the time left before this frame's tick of the clock.
  EXPECT_LT(changeTo6, 60.09);
  // Each change may show up to 0.03 below its threshold, since TimeLeft is read after the frame's
  // tick.
  EXPECT_GT(changeTo6, 60.09 - 0.03);
  EXPECT_LT(warning, 20.03);
  EXPECT_GT(warning, 20.03 - 0.03);
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(game->TimeOver);
}

TEST_F(Sandclock, LastTwoPicturesPulseRed) {
  StartLevel(1, 5);
  TSandclock& clock = *game->Sandclock;
  // Five seconds left puts the clock on its last pictures. Two updates give the sin(0.2) expected
  // below in green and blue, while red stays at 1.
  game->TimeLeft = 5;
  clock.Update();
  clock.Update();
  const harness::SpriteRec& s = eng->Sprite(clock.Sprite);
  EXPECT_FLOAT_EQ(s.r, 1);
  EXPECT_NEAR(s.g, std::sin(0.2), 1e-6);
  EXPECT_NEAR(s.b, std::sin(0.2), 1e-6);
  // With a minute left the pulse stops, and green returns to 1.
  game->TimeLeft = 60;
  clock.Update();
  EXPECT_FLOAT_EQ(eng->Sprite(clock.Sprite).g, 1);
}

TEST_F(Sandclock, NewLevelFromPictureTwoPlaysNoWarning) {
  StartLevel(1, 5);
  game->TimeLeft = 5;
  game->Sandclock->Update();
  ASSERT_EQ(game->Sandclock->Frame, 1);
  const int warnings = eng->Sound(game->OutTimeSound).playNowCount;
  // Clearing the level and starting a new one puts the picture back to 7, and no warning sound
  // plays on the way.
  game->ClearLevel();
  game->StartLevel();
  game->Sandclock->Update();
  EXPECT_EQ(game->Sandclock->Frame, 7);
  EXPECT_EQ(eng->Sound(game->OutTimeSound).playNowCount, warnings);
}

TEST(GreenLabel, StepsOncePerMoreThan70Ms) {
  harness::RecordingEngine& eng = harness::InstallRecordingEngine();
  TGreenLabel label;
  label.CreateSprites();
  // The first Animate at tick 1000 steps to frame 2. A gap of exactly 70 ms does not step, and 71
  // ms does.
  eng.SetTick(1000);
  label.Animate();
  EXPECT_EQ(label.Frame, 2);
  eng.AdvanceTick(70);
  label.Animate();
  EXPECT_EQ(label.Frame, 2);
  eng.AdvanceTick(1);
  label.Animate();
  EXPECT_EQ(label.Frame, 3);
  // A 5000 ms gap still steps only once, from 3 to 4.
  eng.AdvanceTick(5000);
  label.Animate();
  EXPECT_EQ(label.Frame, 4);
  // Thirteen more steps of 71 ms each wrap the frame back to 1.
  for (int i = 0; i < 13; ++i) {
    eng.AdvanceTick(71);
    label.Animate();
  }
  EXPECT_EQ(label.Frame, 1);
}

}  // namespace
