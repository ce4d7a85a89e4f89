// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The enemies: they patrol one platform, eat the creatures they touch and
// catch the hero when he stands or runs into them. The hero kills one by
// landing on it; it then dies with a puff of smoke and stays as a corpse.
#pragma once
#include <cstdint>

#include "gameplay/real80.h"

// What tells the four enemy classes apart.
struct TEnemyLayout {
  int Kind;       // 1..4, the snapshot's kind number
  int FirstBlob;  // first entry of the class's group in the game's art blobs
  int32_t FirstTextureId;
  int Facings;  // walking pictures: 2 facings, or 1 row for both ways
  int WalkTexturesPerFacing;
  int WalkFramesCycled;  // the walking loop runs 1..this
  int EatTextures;
  int EatFramesShown;  // the eating animation shows frames 1..this
  int DieTextures;
  float Scale;         // sprite scale, both axes
  double DrawOffsetY;  // the sprite is drawn this far above (X, Y)
  uint8_t StartDirection;
};

class TEnemy {
 public:
  static constexpr uint32_t kFrameMs = 100;
  static constexpr Real80 kSpeed = 0.03;
  // An enemy turns this far short of its platform's end.
  static constexpr Real80 kEdgeMargin = 0.2;
  static constexpr int kMaxWalkTextures = 7;
  static constexpr int kMaxActionTextures = 5;

  virtual ~TEnemy();
  TEnemy(const TEnemy&) = delete;
  TEnemy& operator=(const TEnemy&) = delete;

  // Makes the sprite, pictures, death puff and sounds; shows walking frame 1.
  virtual void CreateResources();
  // The enemy's behaviour for one frame: walk, eat, catch the hero, die.
  virtual void Update();
  // Puts the sprite at (X, Y + the class's drawing offset).
  virtual void PlaceSprite();

  // Kind number 1..4 (TEnemy1 .. TEnemy4).
  int Kind() const { return Layout.Kind; }
  // The texture the sprite shows now.
  int32_t ShownTexture() const { return Shown; }
  // Changes the picture: leaves the one shown, shows `texture` (the
  // engine's swap pair).
  void ShowTexture(int32_t texture);
  // Walking picture of a direction and frame (one row for both ways where
  // the class has a single facing).
  int32_t WalkTexture(int direction, int frame) const;
  int32_t EatTexture(int frame) const { return EatTextures[frame]; }
  int32_t DieTexture(int frame) const { return DieTextures[frame]; }

  int32_t Sprite = 0;
  Real80 X = 0;
  Real80 Y = 0;
  Real80 HalfHeight = 0;
  Real80 HalfWidth = 0;
  uint8_t Direction = 0;
  int32_t ActionFrame = 0;
  int32_t WalkFrame = 0;
  uint32_t ActionTick = 0;
  uint32_t WalkTick = 0;
  int32_t Platform = 0;
  uint8_t Eating = 0;
  uint8_t Dying = 0;
  uint8_t Dead = 0;
  int32_t EatingSound = 0;
  int32_t BurstParticles = 0;
  int32_t BurstEmitter = 0;
  Real80 BurstTime = 0;
  int32_t DieSound = 0;
  // WalkTextures[d][f] (row 0 only for a one-facing class), EatTextures[f],
  // DieTextures[f]; frames from 1.
  int32_t WalkTextures[2][kMaxWalkTextures + 1] = {};
  int32_t EatTextures[kMaxActionTextures + 1] = {};
  int32_t DieTextures[kMaxActionTextures + 1] = {};

 protected:
  explicit TEnemy(const TEnemyLayout& layout) : Layout(layout) {}

  // The class's way of walking one frame (the move; TEnemy2 hops as well).
  virtual void Walk();
  // Runs at the start of every dying frame (TEnemy2 sits on its platform).
  virtual void BeginDyingFrame() {}

  // Turns around at a platform end: walking frame 1 of the new direction.
  void Turn(uint8_t direction);
  // Catches the hero (a life lost, or the game over on the last one).
  void CatchHero();

  const TEnemyLayout Layout;

 private:
  int32_t Shown = 0;
};

class TEnemy1 : public TEnemy {
 public:
  TEnemy1();
};

class TEnemy2 : public TEnemy {
 public:
  TEnemy2();
  // Angle of the hop, radians; 0 at creation.
  Real80 HopPhase = 0;

 protected:
  void Walk() override;
  void BeginDyingFrame() override;
};

class TEnemy3 : public TEnemy {
 public:
  TEnemy3();
};

class TEnemy4 : public TEnemy {
 public:
  TEnemy4();
};

// A new enemy of kind 1..4 (nullptr for any other kind); its resources are
// not made yet.
TEnemy* NewEnemy(int kind);
