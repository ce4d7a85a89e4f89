// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The demutators: machines that turn a creature of their kind back. One
// shows itself closed, half open or open, and steps between these pictures
// when the hero's delivery opens or closes it.
#pragma once
#include <cstdint>

#include "gameplay/real80.h"

struct TDemutatorLayout {
  int Kind;       // 1 hedgehog, 2 caterpillar, 3 fish, 4 snail
  int FirstBlob;  // entry of picture 1 in the game's art blobs
  int32_t FirstTextureId;
  double DrawOffsetY;  // the sprite is drawn this far above (X, Y)
};

class TDemutator {
 public:
  // Milliseconds that must pass (strictly more) between two steps.
  static constexpr uint32_t kStepMs = 100;

  virtual ~TDemutator();
  TDemutator(const TDemutator&) = delete;
  TDemutator& operator=(const TDemutator&) = delete;

  // Makes the sprite and the three pictures; shows the closed one.
  virtual void CreateResources();
  // Starts opening (the hero's delivery begins).
  virtual void Open();
  // Starts closing (no follower of this kind is left).
  virtual void Close();
  // Puts the sprite at (X, Y + the kind's drawing offset).
  virtual void PlaceSprite();

  // Kind number of the creatures it serves: 1 hedgehog .. 4 snail.
  int Kind() const { return Layout.Kind; }

  int32_t Sprite = 0;
  int32_t Textures[4] = {};  // 1 closed, 2 half open, 3 open
  int32_t Frame = 0;
  Real80 StepTick = 0;
  Real80 X = 0;
  Real80 Y = 0;
  Real80 HalfHeight = 0;
  Real80 HalfWidth = 0;
  uint8_t Opening = 0;
  uint8_t Closing = 0;
  int32_t Platform = 0;

 protected:
  explicit TDemutator(const TDemutatorLayout& layout) : Layout(layout) {}
  const TDemutatorLayout Layout;
};

class THedgehogDemutator : public TDemutator {
 public:
  THedgehogDemutator();
};

class TCaterpillarDemutator : public TDemutator {
 public:
  TCaterpillarDemutator();
};

class TFishDemutator : public TDemutator {
 public:
  TFishDemutator();
};

class TSnailDemutator : public TDemutator {
 public:
  TSnailDemutator();
};

// One frame of a demutator's opening or closing: at most one picture step,
// and only when more than 100 ms have passed since the last one.
void AnimateDemutator(TDemutator* demutator);

// A new demutator of kind 1..4 (nullptr for any other kind); its resources
// are not made yet.
TDemutator* NewDemutator(int kind);
