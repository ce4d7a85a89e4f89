// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <functional>

#include "tests/creatures/creature_fixture.h"

namespace {

// The hero stands on platform 1; pick-ups are put where he stands.
class Pickup : public CreatureTest {
 public:
  // A pick-up of class T where the hero stands.
  template <class T>
  T* Add() {
    // Placing the pick-up on the hero's own point makes it overlap him, so one collection call
    // reaches it.
    return AddBonus<T>(hero->X, hero->Y);
  }

 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    // Two platforms; the hero stands on platform 1 at x 4, above the ground platform 0.
    MakeLevel({{5, -10, -10.3}, {4, 4, -2}});
    StandOn(1, 4);
  }
};

// One pick-up class: how to make it, score and lives before collection, score and lives after, and
// whether it has a sound of its own.
struct EffectCase {
  const char* name;
  std::function<TBonus*(Pickup&)> make;
  int32_t score, lives;
  int32_t scoreAfter, livesAfter;
  bool sound;
};

TEST_F(Pickup, EffectsByClass) {
  // Minus 10 takes 25 to 15 but leaves a score of 5 as it is; a life is added only below 3;
  // crystals add 5 and have no sound handle at all.
  const EffectCase cases[] = {
      {"+100", [](Pickup& t) { return t.Add<TScore100Plus>(); }, 0, 3, 100, 3, true},
      {"+50", [](Pickup& t) { return t.Add<TScore50Plus>(); }, 7, 3, 57, 3, true},
      {"+10", [](Pickup& t) { return t.Add<TScore10Plus>(); }, 0, 3, 10, 3, true},
      {"-10 at 25", [](Pickup& t) { return t.Add<TScore10Minus>(); }, 25, 3, 15, 3, true},
      {"-10 at 5 leaves 5", [](Pickup& t) { return t.Add<TScore10Minus>(); }, 5, 3, 5, 3, true},
      {"crystal 1", [](Pickup& t) { return t.Add<TCrystal1>(); }, 10, 3, 15, 3, false},
      {"crystal 2", [](Pickup& t) { return t.Add<TCrystal2>(); }, 10, 3, 15, 3, false},
      {"crystal 3", [](Pickup& t) { return t.Add<TCrystal3>(); }, 10, 3, 15, 3, false},
      {"life at 2", [](Pickup& t) { return t.Add<TLifePlus>(); }, 10, 2, 10, 3, true},
      {"life at 3: nothing", [](Pickup& t) { return t.Add<TLifePlus>(); }, 10, 3, 10, 3, true},
      {"life at 1", [](Pickup& t) { return t.Add<TLifePlus>(); }, 10, 1, 10, 2, true},
  };
  for (const EffectCase& c : cases) {
    game->SetScore(c.score);
    game->SetLives(c.lives);
    TBonus* b = c.make(*this);
    // Counted after the pick-up is made, so only shows done by the collection are compared.
    const int iconCalls = eng->Calls("iSpriteShow");
    hero->CollectPickups();
    EXPECT_EQ(game->GetScore(), c.scoreAfter) << c.name;
    EXPECT_EQ(game->GetLives(), c.livesAfter) << c.name;
    EXPECT_TRUE(b->Taken) << c.name;
    // Collection sets the spark clock from its starting -1.0 to 1.0.
    EXPECT_EQ(b->SparkTime, 1.0) << c.name;
    EXPECT_FALSE(eng->Sprite(b->Sprite).visible) << c.name;
    if (c.sound) {
      EXPECT_EQ(eng->Sound(b->Sound).playCount, 1) << c.name;
      EXPECT_EQ(eng->Sound(b->Sound).playNowCount, 0) << c.name;
    } else {
      EXPECT_EQ(b->Sound, 0) << c.name;
    }
    // When lives change, icons 1 to 3 are shown up to the new count; when they do not, the
    // collection must show no sprite at all.
    if (c.livesAfter != c.lives) {
      EXPECT_EQ(eng->Sprite(game->LifeIcons[1]).visible, c.livesAfter >= 1) << c.name;
      EXPECT_EQ(eng->Sprite(game->LifeIcons[2]).visible, c.livesAfter >= 2) << c.name;
      EXPECT_EQ(eng->Sprite(game->LifeIcons[3]).visible, c.livesAfter == 3) << c.name;
    } else {
      EXPECT_EQ(eng->Calls("iSpriteShow"), iconCalls) << c.name;
    }
    // Collected once only.
    hero->CollectPickups();
    EXPECT_EQ(game->GetScore(), c.scoreAfter) << c.name;
  }
}

TEST_F(Pickup, SoundsStayQuietWithSoundOff) {
  // With sound off the pick-up is still taken; only the playing is skipped.
  Settings.Sound = 0;
  TBonus* b = Add<TScore100Plus>();
  hero->CollectPickups();
  EXPECT_TRUE(b->Taken);
  EXPECT_EQ(eng->Sound(b->Sound).playCount, 0);
}

TEST_F(Pickup, ClockAndSnowRestartAtFive) {
  // Both timers start away from 5, so the checks below show that each pick-up sets only its own
  // timer, and to 5.
  game->ClockTime = 2.0;
  game->SnowTime = 0.5;
  TBonus* clock = Add<TClock>();
  hero->CollectPickups();
  EXPECT_TRUE(clock->Taken);
  EXPECT_EQ(game->ClockTime, 5.0);
  EXPECT_EQ(game->SnowTime, 0.5);
  TBonus* snow = Add<TSnow>();
  hero->CollectPickups();
  EXPECT_TRUE(snow->Taken);
  EXPECT_EQ(game->SnowTime, 5.0);
  EXPECT_EQ(eng->Sound(clock->Sound).file, "sound\\money.wav");
  EXPECT_EQ(eng->Sound(snow->Sound).file, "sound\\allstop.wav");
}

// Both overlap the hero, yet each call takes only one, the one added first.
TEST_F(Pickup, TwoTouchedAtOnceAreTakenOnTwoFrames) {
  TBonus* first = Add<TScore10Plus>();
  TBonus* second = Add<TScore50Plus>();
  game->SetScore(0);
  hero->CollectPickups();
  EXPECT_TRUE(first->Taken);
  EXPECT_FALSE(second->Taken);
  EXPECT_EQ(game->GetScore(), 10);
  hero->CollectPickups();
  EXPECT_TRUE(second->Taken);
  EXPECT_EQ(game->GetScore(), 60);
}

TEST_F(Pickup, OutOfReachIsNotTaken) {
  // The limit is 0.4 past the hero's half width: 0.41 misses, and 0.4 exactly is taken.
  TBonus* b = AddBonus<TScore100Plus>(hero->X + hero->HalfWidth + 0.41, hero->Y);
  hero->CollectPickups();
  EXPECT_FALSE(b->Taken);
  b->X = hero->X + hero->HalfWidth + 0.4;  // edges touching count
  hero->CollectPickups();
  EXPECT_TRUE(b->Taken);
}

// Sparks come only after collection, for 77 frames.
TEST_F(Pickup, SparksForSeventySevenFrames) {
  struct Case {
    const char* name;
    std::function<TBonus*(Pickup&)> make;
    int particles;
    float divide;
  };
  // The number of particles per kind and the divisor used on the emitter's x, which is 1.5 only
  // for the third crystal.
  const Case cases[] = {
      {"coin", [](Pickup& t) { return t.Add<TScore10Minus>(); }, 100, 1.0f},
      {"crystal 1", [](Pickup& t) { return t.Add<TCrystal1>(); }, 500, 1.0f},
      {"crystal 3", [](Pickup& t) { return t.Add<TCrystal3>(); }, 100, 1.5f},
  };
  for (const Case& c : cases) {
    TBonus* b = c.make(*this);
    EXPECT_EQ(b->SparkTime, -1.0);
    EXPECT_EQ(eng->Particles(b->SparkParticles).count, c.particles) << c.name;
    // Twenty updates before collection must emit nothing while the spark clock stays at -1.0.
    for (int i = 0; i < 20; ++i) b->Update();
    EXPECT_EQ(eng->Emitter(b->SparkEmitter).emitCalls, 0) << c.name;
    hero->CollectPickups();
    ASSERT_TRUE(b->Taken);
    // 200 updates are far more than needed, so the count of 77 shows that emission stops by
    // itself.
    for (int i = 0; i < 200; ++i) b->Update();
    EXPECT_EQ(eng->Emitter(b->SparkEmitter).emitCalls, 77) << c.name;
    // The emitter stands at the pick-up's x times 5.5 / 16, divided by the case's divisor.
    EXPECT_NEAR(eng->Emitter(b->SparkEmitter).x, b->X * 5.5 / 16 / c.divide, 1e-5) << c.name;
  }
}

TEST_F(Pickup, CrystalsTurnEvery250Milliseconds) {
  struct Case {
    std::function<TCrystal*(Pickup&)> make;
    int frames;
    int32_t firstId;
  };
  // Frames per crystal and the id of its first picture; the rest follow one by one.
  const Case cases[] = {
      {[](Pickup& t) { return t.Add<TCrystal1>(); }, 3, 1001210},
      {[](Pickup& t) { return t.Add<TCrystal2>(); }, 2, 1001220},
      {[](Pickup& t) { return t.Add<TCrystal3>(); }, 3, 1001230},
  };
  for (const Case& c : cases) {
    AtFrame(0);
    TCrystal* k = c.make(*this);
    for (int i = 1; i <= c.frames; ++i) EXPECT_EQ(eng->Texture(k->CrystalTextures[i]).id, c.firstId + i - 1);
    EXPECT_EQ(k->HalfWidth, 4.0 / 15);
    // The first update at 75 frames, 1000 ms, sets the clock the later steps are measured from.
    AtFrame(75);
    k->Update();
    const uint8_t start = k->CrystalFrame;
    std::vector<int> seen;
    // Every 6 frames (80 ms) from 1000 ms on.
    for (uint32_t i = 1; i <= 16; ++i) {
      AtFrame(75 + 6 * i);
      k->Update();
      EXPECT_EQ(Shows(k->Sprite), k->CrystalTextures[k->CrystalFrame]);
      seen.push_back(k->CrystalFrame);
    }
    // A step every 4th call: 320 ms is the first more than 250 ms after the
    // last step (240 ms is not).
    std::vector<int> expected;
    int frame = start;
    for (uint32_t i = 1; i <= 16; ++i) {
      // Frames wrap from the last back to 1: with three frames, 3 % 3 + 1 is 1.
      if (i % 4 == 0) frame = frame % c.frames + 1;
      expected.push_back(frame);
    }
    EXPECT_EQ(seen, expected) << c.frames;
  }
}

TEST_F(Pickup, SnowflakeTurnsAtOnceThenEvery250Milliseconds) {
  // Made at 375 frames, 5000 ms, and added to the game's list by hand before its resources are
  // created.
  AtFrame(375);
  TSnow* s = new TSnow();
  game->Bonuses.push_back(s);
  s->CreateResources();
  const uint8_t start = s->SnowFrame;
  EXPECT_GE(start, 1);
  EXPECT_LE(start, 3);
  // Five snowflake pictures with consecutive ids starting at 1001240.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(eng->Texture(s->SnowTextures[i]).id, 1001239 + i);
  // The first update steps at once, with no wait.
  s->Update();
  EXPECT_EQ(s->SnowFrame, start % 5 + 1);
  // Eighteen single frames are 240 ms, not yet more than 250, so no step.
  for (int i = 0; i < 18; ++i) {
    AtFrame(PlayFrames() + 1);
    s->Update();
  }
  EXPECT_EQ(s->SnowFrame, start % 5 + 1);  // 240 ms
  AtFrame(PlayFrames() + 1);               // 253 ms
  s->Update();
  // One more frame, at 253 ms, gives the next step, wrapping from 5 to 1 through the modulo.
  EXPECT_EQ(s->SnowFrame, (start + 1) % 5 + 1);
  EXPECT_EQ(Shows(s->Sprite), s->SnowTextures[s->SnowFrame]);
}

TEST_F(Pickup, LifeAndClockShowSharedTexturesThatOutliveThem) {
  TBonus* life = Add<TLifePlus>();
  TBonus* clock = Add<TClock>();
  EXPECT_EQ(Shows(life->Sprite), game->LifePlusTexture);
  EXPECT_EQ(Shows(clock->Sprite), game->ClockTexture);
  const int32_t lifeSprite = life->Sprite;
  const int32_t lifeSound = life->Sound;
  // The game's list is emptied first, so it no longer holds the pick-ups deleted next.
  game->Bonuses.clear();
  delete life;
  delete clock;
  EXPECT_TRUE(eng->Sprite(lifeSprite).destroyed);
  EXPECT_TRUE(eng->Sound(lifeSound).destroyed);
  // The pictures belong to the game and are shared by every such pick-up, so deleting one must not
  // destroy them.
  EXPECT_FALSE(eng->Texture(game->LifePlusTexture).destroyed);
  EXPECT_FALSE(eng->Texture(game->ClockTexture).destroyed);
}

}  // namespace
