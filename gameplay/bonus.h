// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Pick-ups lying on the platforms: the score coins, the crystals, and (in
// hero/life_pickups.h) the life, clock and snow pick-ups. The hero collects
// one by touching it; it then hides, plays its sound and, for coins and
// crystals, shows a short burst of sparks where it lay.
#pragma once
#include <cstdint>

#include "gameplay/real80.h"

class TBonus {
 public:
  virtual ~TBonus() = default;
  TBonus() = default;
  TBonus(const TBonus&) = delete;
  TBonus& operator=(const TBonus&) = delete;

  // Makes the engine objects and sets the box; X and Y are set afterwards.
  virtual void CreateResources() = 0;
  // Places the sprite, animates, and emits sparks while SparkTime runs.
  virtual void Update() = 0;

  int32_t Sprite = 0;
  int32_t Sound = 0;  // 0 when the class has none
  Real80 X = 0;
  Real80 Y = 0;
  Real80 HalfHeight = 0;
  Real80 HalfWidth = 0;
  bool Taken = false;
  int32_t SparkParticles = 0;
  int32_t SparkEmitter = 0;
  Real80 SparkTime = 0;  // -1.0 after creation, 1.0 when taken

 protected:
  // Makes the spark system and its emitter at (X, Y) in particle space.
  void CreateSparks(int particles, const float scale_from[2], const float scale_to[2]);
  // One frame of sparks while SparkTime > 0, the emitter at the given
  // particle-space location.
  void EmitSparks(float px, float py);
  void PlaceAtXY() const;
};

// The coins: a still picture (one of the game's ScoreTextures) and the
// "money" sound.
class TScoreBonus : public TBonus {
 public:
  ~TScoreBonus() override;
  void CreateResources() override;
  void Update() override;

 protected:
  explicit TScoreBonus(int texture_index) : TextureIndex(texture_index) {}
  const int TextureIndex;  // 1..4 into the game's ScoreTextures
};

class TScore100Plus : public TScoreBonus {
 public:
  TScore100Plus() : TScoreBonus(1) {}
};

class TScore50Plus : public TScoreBonus {
 public:
  TScore50Plus() : TScoreBonus(2) {}
};

class TScore10Plus : public TScoreBonus {
 public:
  TScore10Plus() : TScoreBonus(3) {}
};

class TScore10Minus : public TScoreBonus {
 public:
  TScore10Minus() : TScoreBonus(4) {}
};

// The crystals: a short loop of pictures (one step per more than 250 ms)
// and no sound.
class TCrystal : public TBonus {
 public:
  static constexpr uint32_t kFrameMs = 250;
  static constexpr int kMaxFrames = 3;

  ~TCrystal() override;
  void CreateResources() override;
  void Update() override;

  int32_t CrystalTextures[kMaxFrames + 1] = {};  // 1..n
  uint8_t CrystalFrame = 0;
  uint32_t CrystalTick = 0;
  int FrameCount() const { return Frames; }

 protected:
  TCrystal(int frames, int first_blob, int32_t first_id, int particles, float spark_scale_div)
      : Frames(frames),
        FirstBlob(first_blob),
        FirstId(first_id),
        SparkCount(particles),
        SparkDiv(spark_scale_div) {}
  const int Frames;
  const int FirstBlob;
  const int32_t FirstId;
  const int SparkCount;
  // TCrystal3 sends its sparks to a location divided by a further 1.5.
  const float SparkDiv;
};

class TCrystal1 : public TCrystal {
 public:
  TCrystal1() : TCrystal(3, 1, 1001210, 500, 1.0f) {}
};

class TCrystal2 : public TCrystal {
 public:
  TCrystal2() : TCrystal(2, 4, 1001220, 100, 1.0f) {}
};

class TCrystal3 : public TCrystal {
 public:
  TCrystal3() : TCrystal(3, 6, 1001230, 100, 1.5f) {}
};
