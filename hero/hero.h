// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The player's cosmonaut: his pictures and sounds, the rule that decides which
// picture his sprite shows, his movement over the platforms, the scrolling of
// the level, and the steps by which he collects pick-ups, stomps enemies,
// leads his followers and delivers them.
//
// The look rule: while any of Running, Jumping or Falling is set the sprite
// shows RunTextures[Direction][RunFrame], otherwise IdleTextures[IdleFrame].
// A change of picture is a swap pair: SwapTexture(texture left, texture shown).
//
// Where the code lives:
//   hero.cpp              resources, look changes, placement, platform test
//   hero_movement.cpp     UpdateHero, running, jumping, falling, landing,
//                         scrolling, falling out of the level
//   hero_interactions.cpp CollectPickups, StompEnemies
//   followers.cpp         the follower chain and the delivery
#pragma once
#include <cstdint>
#include <vector>

#include "gameplay/box.h"
#include "gameplay/real80.h"

class TMorv;
class TPlatform;

// The arrow keys, read by the hero's update.
extern int32_t KeyCodeUp;
extern int32_t KeyCodeLeft;
extern int32_t KeyCodeRight;
extern int32_t KeyCodeDown;

// What the hero carries from one frame of a level to the next and must not
// take into the next level or game: his motion, the jump curve's position, the
// scroll, his followers and the delivery under way. ResetLevelState() puts all
// of it back at once, so a field added here cannot be forgotten.
struct THeroLevelState {
  uint8_t Running = 0;
  uint8_t Falling = 0;
  uint8_t Jumping = 0;
  uint8_t Delivering = 0;
  int32_t JumpStep = 0;
  int32_t ScrollPos = 0;
  Real80 StandOffset = 0;
  std::vector<TMorv*> Followers;  // not owned: the creatures belong to Game->Morvs
  int32_t DemutatorKind = 0;
  int32_t DemutatorIndex = 0;

  void ResetLevelState() { *this = THeroLevelState{}; }
};

class THero : public THeroLevelState {
 public:
  // Jet pack, sounds, sprite and textures; standing frame 1 at (-10, -8).
  void CreateHeroResources();
  // Puts the sprite at (X, Y).
  void PlaceHero();
  // Shows the running look facing `direction` and sets Running.
  void StartRunning(uint8_t direction);
  // Leaves the running look for standing frame 1.
  void StopRunning();
  // Shows running frame 1 facing `direction` without running (in the air).
  void FaceAir(uint8_t direction);
  // Back to the state before a level's first frame: no motion, no followers,
  // no delivery, jump curve and scroll at their start, standing frame 1 shown.
  void ResetForLevel();
  // Out of the field for a lost life: hidden, on the first start platform at
  // x -10, no longer falling, the jump curve at its start.
  void BackToStart();
  // An enemy caught him: his shout, then a life is lost or the game ends.
  void Caught();
  // Would the hero's box, moved by (dx, dy), overlap any platform?
  bool HitsPlatform(Real80 dx, Real80 dy) const;

  // One frame of the hero in normal play.
  void UpdateHero();
  // One horizontal step of 0.03 units, of the hero or of the level.
  void StepRight();
  void StepLeft();
  // Shifts the level by 0.03 units: 1 moves everything left, 0 right.
  void ScrollWorld(uint8_t toLeft);

  // The hero's box, moved by (dx, dy).
  Box GetBox(Real80 dx = 0, Real80 dy = 0) const;
  // The texture the look rule says the sprite shows now.
  int32_t ShownTexture() const;
  // The swap pair: leave `from`, show `to`.
  void SwapTexture(int32_t from, int32_t to) const;

  // Interactions (hero_interactions.cpp).
  // Collects at most one pick-up touched by the hero this frame.
  void CollectPickups();
  // Kills at most one enemy under the hero's box moved down by v.
  void StompEnemies(Real80 v);

  // Followers and delivery (followers.cpp).
  // Removes from Followers every entry whose Removed flag is set.
  void DropRemovedFollowers();
  // A creature touched by the hero joins the chain (at most one per frame).
  void CollectFollowers();
  // A demutator touched by the hero may start a delivery.
  void CheckDemutators();
  // Every follower moves toward the one it follows and draws its leash.
  void MoveFollowers();
  // One frame of leading followers into the demutator at DemutatorIndex.
  void DeliveryStep();

  // Fell below y -14: followers lost, a life lost or the game over, and the
  // level scrolls back (hero_movement.cpp).
  void FallOutOfLevel();

  int32_t Sprite = 0;
  int32_t IdleTextures[5] = {};    // 1..4
  int32_t RunTextures[2][5] = {};  // [direction 0..1][frame 1..4]
  int32_t SpareTextures[4] = {};   // 1..3
  int32_t JetParticles = 0;
  int32_t JetEmitter = 0;
  float JetGravity[3] = {};
  Real80 X = 0;
  Real80 Y = 0;
  Real80 HalfHeight = 0;  // 16/15
  Real80 HalfWidth = 0;   // 8/15
  uint8_t Direction = 0;  // 0 left, 1 right
  int32_t IdleFrame = 0;
  uint32_t IdleTick = 0;
  uint32_t RunTick = 0;
  int32_t RunFrame = 0;
  int32_t ScrollMax = 0;
  Real80 SpareReal = 0;
  int32_t StepSound = 0;
  int32_t JumpSound = 0;
  int32_t ShoutSound = 0;
  int32_t DieSound = 0;

 private:
  // Rising and falling steps of UpdateHero.
  void RiseStep();
  void FallStep();
  // Left/Right in the air: turn and move up to three steps.
  void AirControl();
  // A moving platform carries the hero two steps its way.
  void CarrySteps(const TPlatform* platform);
  // Sets down on the platform and shows the standing look.
  void LandOn(const TPlatform* platform);
};

// Speed of the jump and fall curve at position s (units per frame).
Real80 JumpCurveSpeed(int32_t s);
