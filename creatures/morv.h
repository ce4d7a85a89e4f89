// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The creatures of a level: hedgehog, caterpillar, fish and snail. A creature
// has no movement of its own; the level layout, the world scroll and the
// hero's follower chain move it. It shows a resting or a moving look, each a
// short loop of pictures, and owns ten particle systems for the dotted leash
// that ties it to the one ahead of it in the chain.
#pragma once
#include <cstdint>

#include "gameplay/real80.h"

// What tells the four kinds apart: their picture tables.
struct TMorvLayout {
  int Kind;       // 1 hedgehog, 2 caterpillar, 3 fish, 4 snail
  int Facings;    // 1 or 2
  int Frames;     // frames per look, F
  int FirstBlob;  // first entry of the kind's group in the game's art blobs
  int32_t FirstTextureId;
};

class TMorv {
 public:
  static constexpr int kLeashPoints = 10;
  // Milliseconds that must pass (strictly more) between two picture steps.
  static constexpr uint32_t kFrameMs = 100;
  static constexpr int kMaxFacings = 2;
  static constexpr int kMaxFrames = 4;

  virtual ~TMorv();
  TMorv(const TMorv&) = delete;
  TMorv& operator=(const TMorv&) = delete;

  // Makes the sprite, textures, leash particles and sound; shows resting frame 1.
  virtual void CreateResources();
  // One animation step of the shown look when more than 100 ms have passed
  // since that look's last step; nothing once the creature is removed.
  virtual void Animate();
  // Shows the moving look facing `direction` (the hedgehog has one facing
  // and ignores the argument).
  virtual void StartMoving(uint8_t direction);
  // Shows the resting look; the facing stays.
  virtual void StopMoving();
  // Puts the sprite at (X, Y).
  virtual void PlaceSprite();

  // Kind number: 1 hedgehog, 2 caterpillar, 3 fish, 4 snail.
  int Kind() const { return Layout.Kind; }
  int Frames() const { return Layout.Frames; }
  // The texture the sprite shows now (by look, facing and frame).
  int32_t ShownTexture() const;

  int32_t Sprite = 0;
  Real80 X = 0;
  Real80 Y = 0;
  Real80 HalfHeight = 0;
  Real80 HalfWidth = 0;
  uint8_t Direction = 0;
  int32_t MoveFrame = 0;
  int32_t RestFrame = 0;
  uint32_t MoveTick = 0;
  uint32_t RestTick = 0;
  uint8_t Following = 0;
  uint8_t Moving = 0;
  uint8_t Removed = 0;
  int32_t DemutationSound = 0;
  int32_t Particles[kLeashPoints + 1] = {};  // 1..10
  int32_t Emitters[kLeashPoints + 1] = {};   // Emitters[i] emits from Particles[i]
  // RestTextures[d][f] and MoveTextures[d][f], f from 1; a one-facing kind
  // uses row 0 only.
  int32_t RestTextures[kMaxFacings][kMaxFrames + 1] = {};
  int32_t MoveTextures[kMaxFacings][kMaxFrames + 1] = {};

 protected:
  explicit TMorv(const TMorvLayout& layout) : Layout(layout) {}

  // Row of the texture tables for a facing (0 for one-facing kinds).
  int Row(int direction) const { return Layout.Facings == 1 ? 0 : direction; }
  // Leaves one texture for another (the engine's swap pair).
  void SwapTexture(int32_t from, int32_t to) const;

  const TMorvLayout Layout;
};

class THedgehog : public TMorv {
 public:
  THedgehog();
  void StartMoving(uint8_t direction) override;
  void StartMoving();
};

class TCaterpillar : public TMorv {
 public:
  TCaterpillar();
};

class TFish : public TMorv {
 public:
  TFish();
};

class TSnail : public TMorv {
 public:
  TSnail();
};

// A new creature of kind 1..4 (nullptr for any other kind); its resources
// are not made yet.
TMorv* NewMorv(int kind);
