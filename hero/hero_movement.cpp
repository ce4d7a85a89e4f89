// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The hero's frame: running, jumping, falling, landing, riding the sliding
// platforms, scrolling the level, and falling out of it.
#include "creatures/morv.h"
#include "gameplay/game.h"
#include "gameplay/level_platform.h"
#include "gameplay/play_clock.h"
#include "hero/hero.h"
#include "platform/engine_api.h"
#include "platform/engine_face.h"

namespace {
constexpr Real80 kStep = 0.03;
constexpr uint32_t kIdleStepMs = 200;
constexpr uint32_t kRunStepMs = 120;
constexpr int32_t kTopOfJump = 100;
constexpr Real80 kDeathLine = -14;

// Frames cycle 1, 2, 3, 4, 1; any value of 4 or more gives 1.
int32_t NextFrame(int32_t frame) { return frame >= 4 ? 1 : frame + 1; }
}  // namespace

// Speed drops as s grows, so a rise slows near the top and a fall, which counts s down, speeds up;
// an unobstructed rise over s 0..99 climbs 41·0.08 + 10·0.06 + 15·0.05 + 10·0.04 + 15·0.025 =
// 5.405 units, and every s below 41, negative ones too, gives 0.08.
Real80 JumpCurveSpeed(int32_t s) {
  if (s >= 91) return 0;
  if (s >= 76) return 0.025;
  if (s >= 66) return 0.04;
  if (s >= 51) return 0.05;
  if (s >= 41) return 0.06;
  return 0.08;
}

void THero::UpdateHero() {
  if (Delivering) {
    DeliveryStep();
    return;
  }

  DropRemovedFollowers();
  CollectFollowers();
  CollectPickups();
  if (!Falling && !Jumping) CheckDemutators();
  MoveFollowers();

  // Standing animation.
  if (!Running && !Jumping && !Falling) {
    const uint32_t now = PlayTick();
    // Unsigned subtraction keeps the gap right even when the tick counter wraps.
    if (now - IdleTick > kIdleStepMs) {
      IdleTick = now;
      const int32_t next = NextFrame(IdleFrame);
      SwapTexture(IdleTextures[IdleFrame], IdleTextures[next]);
      IdleFrame = next;
    }
  }

  // Keys.
  if (Game->Input.Right && !Game->Input.Left && !Jumping && !Falling) StartRunning(1);
  if (Game->Input.Left && !Game->Input.Right && !Jumping && !Falling) StartRunning(0);
  if (Game->Input.Up && !Falling) {
    FaceAir(Direction);
    Jumping = 1;
    if (SoundOn()) iSoundPlayNow(JumpSound, 0);
  }
  if (!Game->Input.Right && !Game->Input.Left && Running && !Jumping && !Falling) {
    StopRunning();
  }

  // Ground under the feet.
  bool onGround = true;
  if (!Falling && !Jumping) {
    const Box hero = GetBox();
    const TPlatform* under = nullptr;
    for (const TPlatform* p : Game->Platforms) {
      const Box raised = MakeBox(p->X, p->Y, p->HalfWidth, p->HalfHeight);
      // The platform's top is raised by 0.1 so a hero set down 0.05 above it by LandOn still
      // counts as standing; the first platform found is used.
      const Box withTop{p->Y + p->HalfHeight + 0.1, raised.Left, raised.Bottom, raised.Right};
      if (BoxesOverlap(withTop, hero)) {
        under = p;
        break;
      }
    }
    // After a landing JumpStep is 0, so FallStep's first decrement gives -1 and walking off an
    // edge falls at the full 0.08 at once.
    if (under == nullptr) {
      FaceAir(Direction);
      Falling = 1;
      Jumping = 0;
      onGround = false;
    } else if (under->Moving) {
      CarrySteps(under);
    }
  }

  // Running.
  if (onGround && Running) {
    if (!iSoundPlaying(StepSound) && SoundOn()) iSoundPlayNow(StepSound, 0);
    const uint32_t now = PlayTick();
    for (int i = 0; i < 3; ++i) {
      if (Direction == 1 && !HitsPlatform(kStep, 0)) StepRight();
    }
    for (int i = 0; i < 3; ++i) {
      if (Direction == 0 && !HitsPlatform(-kStep, 0)) StepLeft();
    }
    if (now - RunTick > kRunStepMs) {
      RunTick = now;
      const int32_t next = NextFrame(RunFrame);
      SwapTexture(RunTextures[Direction][RunFrame], RunTextures[Direction][next]);
      RunFrame = next;
    }
  }

  if (Jumping) RiseStep();
  if (Falling) FallStep();
}

void THero::RiseStep() {
  RunTick = PlayTick();

  // Jet exhaust half a unit behind the hero.
  JetGravity[0] = static_cast<float>(X * 4.4 / 16);
  JetGravity[1] = static_cast<float>(Y * 4.4 / 16 - 0.3);
  iParticleGravitySet(JetParticles, JetGravity);
  const Real80 behind = X - (2 * static_cast<int>(Direction) - 1) * 0.5;
  face::EmitAt(JetEmitter, behind, Y);

  if (JumpStep >= kTopOfJump) {
    Jumping = 0;
    Falling = 1;
    FaceAir(Direction);
    return;
  }

  const Real80 v = JumpCurveSpeed(JumpStep);
  // A head bump starts the fall from the current JumpStep, so it begins slowly: bumping at step 80
  // first falls 0.025, at step 79.
  if (HitsPlatform(0, v)) {
    Jumping = 0;
    Falling = 1;
    FaceAir(Direction);
  } else {
    Y += v;
    ++JumpStep;
    PlaceHero();
  }
  if (Game->Input.Down) {
    Jumping = 0;
    Falling = 1;
    FaceAir(Direction);
  }
  AirControl();
}

void THero::FallStep() {
  Jumping = 0;
  RunTick = PlayTick();
  // The fall walks the curve back down: after a full rise the first step is at s 99, speed 0, and
  // from s 40 down it moves 0.08.
  --JumpStep;
  const Real80 v = JumpCurveSpeed(JumpStep);

  AirControl();
  StompEnemies(v);

  const Box moved = GetBox(0, -v);
  const TPlatform* found = nullptr;
  for (const TPlatform* p : Game->Platforms) {
    if (BoxesOverlap(p->GetBox(), moved)) {
      found = p;
      break;
    }
  }

  if (found == nullptr) {
    // Down drops JumpStep by two more, three in all, which changes v only from the next frame, and
    // moves him down by v twice now.
    if (Game->Input.Down) JumpStep -= 2;
    Y -= v;
    if (Game->Input.Down) Y -= v;
    PlaceHero();
  } else if (found->Moving && found->Y + found->HalfHeight > Y - HalfHeight) {
    // Met the side of a sliding platform: pushed along, landing only when
    // the hero lies wholly within its width.
    CarrySteps(found);
    if (found->X - found->HalfWidth > X - HalfWidth || found->X + found->HalfWidth < X + HalfWidth) {
      Y -= v;
      if (Game->Input.Down) Y -= v;
      PlaceHero();
    } else {
      LandOn(found);
    }
  } else {
    LandOn(found);
  }

  if (Y < kDeathLine) FallOutOfLevel();
}

void THero::LandOn(const TPlatform* p) {
  // Set 0.05 above the top, inside the 0.1 that the ground test in UpdateHero allows.
  Y = p->Y + p->HalfHeight + HalfHeight + 0.05;
  StandOffset = p->HalfHeight + HalfHeight;
  Falling = 0;
  JumpStep = 0;
  SwapTexture(RunTextures[Direction][RunFrame], IdleTextures[IdleFrame]);
  PlaceHero();
}

void THero::CarrySteps(const TPlatform* p) {
  // Two steps, 0.06 units a frame, in the platform's direction; unlike running, no platform test
  // is made before each step.
  for (int i = 0; i < 2; ++i) {
    if (p->MovingRight) {
      StepRight();
    } else {
      StepLeft();
    }
  }
}

void THero::AirControl() {
  const bool left = Game->Input.Left;
  const bool right = Game->Input.Right;
  if (!left && !right) return;
  if (left && !right) FaceAir(0);
  if (right && !left) FaceAir(1);
  for (int i = 0; i < 3; ++i) {
    if (Direction == 1 && !HitsPlatform(kStep, 0)) StepRight();
  }
  for (int i = 0; i < 3; ++i) {
    if (Direction == 0 && !HitsPlatform(-kStep, 0)) StepLeft();
  }
}

void THero::StepRight() {
  // Three phases by scroll: at 0 he walks until X reaches 0 and then the level scrolls; between 0
  // and ScrollMax only the level moves; at ScrollMax he walks up to x 16.
  if (ScrollPos == 0) {
    if (X >= 0) {
      ++ScrollPos;
      ScrollWorld(1);
    } else {
      X += kStep;
      PlaceHero();
    }
  }
  // Runs in the same call as the branch above, so with ScrollMax at least 2 the first scroll from
  // 0 moves the level twice, 0.06 units.
  if (ScrollPos > 0 && ScrollPos < ScrollMax) {
    ++ScrollPos;
    ScrollWorld(1);
  }
  if (ScrollPos == ScrollMax && X < 16) {
    X += kStep;
    PlaceHero();
  }
}

void THero::StepLeft() {
  if (ScrollPos == ScrollMax) {
    if (X > 0) {
      X -= kStep;
      PlaceHero();
    } else {
      --ScrollPos;
      ScrollWorld(0);
    }
  }
  if (ScrollPos > 0 && ScrollPos < ScrollMax) {
    --ScrollPos;
    ScrollWorld(0);
  }
  if (ScrollPos == 0 && X > -16) {
    X -= kStep;
    PlaceHero();
  }
}

void THero::ScrollWorld(uint8_t toLeft) {
  // toLeft 1 shifts the level by -0.03, the way a step right needs.
  const Real80 d = toLeft == 1 ? -kStep : kStep;
  Game->ShiftLevel(d);
  // The backgrounds and the UFO are moved by reading each sprite's location back from the engine
  // and adding d, in float.
  const int32_t scenery[4] = {Game->Backgrounds[1], Game->Backgrounds[2], Game->Backgrounds[3],
                              Game->UfoSprite};
  for (int32_t sprite : scenery) {
    float at[2] = {0, 0};
    iSpriteLocation(sprite, at);
    at[0] = static_cast<float>(at[0] + d);
    iSpriteLocationSet(sprite, at);
  }
}

void THero::FallOutOfLevel() { Game->LoseLife(TLossCause::Fall); }
