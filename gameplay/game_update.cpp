// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// One frame of play: the phase of the level (arrival, time over, level
// complete, scroll-back, normal play), then the world (creatures, enemies,
// demutators, pick-ups, placement, hit effect).
#include "creatures/demutator.h"
#include "creatures/enemy.h"
#include "creatures/morv.h"
#include "gameplay/bonus.h"
#include "gameplay/game.h"
#include "gameplay/indicators.h"
#include "gameplay/level_platform.h"
#include "gameplay/play_clock.h"
#include "gameplay/play_host.h"
#include "gameplay/replay_recorder.h"
#include "gameplay/stage.h"
#include "hero/hero.h"
#include "platform/engine_api.h"
#include "platform/engine_face.h"

namespace {

constexpr Real80 kClockStep = 0.01333;  // level clock and snow, per frame
constexpr Real80 kTimerStep = 0.013;    // messages and effects, per frame
constexpr Real80 kMessageTime = 2.0;
constexpr int32_t kWalkOutFrames = 40;
constexpr uint32_t kRunStepMs = 120;

// A yellow message in the middle of the field.
void PrintMessage(const char* text) {
  iPrintColorSet(1, 1, 0, 1);
  const float at[2] = {-5, 0};
  const float scale[2] = {1, 1};
  iPrint(text, at, scale, 0.1f, MenuFont);
  iPrintColorSet(1, 1, 1, 1);
}

}  // namespace

void TGame::PlaceObjects() {
  for (TPlatform* p : Platforms) p->MoveAndPlace();
  for (TMorv* m : Morvs) m->PlaceSprite();
  for (TEnemy* e : Enemies) e->PlaceSprite();
  for (TDemutator* d : Demutators) d->PlaceSprite();
}

void TGame::UpdateGame() { PlayFrame(CaptureLiveInput()); }

void TGame::PlayFrame(const TPlayInput& input) {
  SetPlayFrames(PlayFrames() + 1);
  Input = input;
  Recorder().NoteFrame(input);
  THero& hero = *Hero;

  if (!GameOver) {
    if (Arriving) {
      if (UfoCountdown > 0) {
        // The UFO descends with its exhaust; the camera follows it a little.
        --UfoCountdown;
        const float at[2] = {-11.0f, static_cast<float>(UfoCountdown * 0.125 - 7)};
        iSpriteLocationSet(UfoSprite, at);
        UfoGravity[0] = 4.4f * at[0] / 16;
        UfoGravity[1] = 4.4f * at[1] / 16 - 0.3f;
        iParticleGravitySet(UfoParticles, UfoGravity);
        face::EmitAt(UfoEmitter, at[0], at[1]);
        CameraLocation[1] += 0.00859375f;
        iCameraLocationSet(MainCamera, CameraLocation);
      } else if (!WalkingOut) {
        WalkOutCountdown = kWalkOutFrames;
        hero.StartRunning(1);
        WalkingOut = true;
        iSpriteShow(hero.Sprite);
      } else if (WalkOutCountdown > 0) {
        --WalkOutCountdown;
        hero.X += 0.06;
        hero.PlaceHero();
        const uint32_t now = PlayTick();
        if (now - hero.RunTick > kRunStepMs) {
          hero.RunTick = now;
          const int32_t next = hero.RunFrame >= 4 ? 1 : hero.RunFrame + 1;
          hero.SwapTexture(hero.RunTextures[hero.Direction][hero.RunFrame],
                           hero.RunTextures[hero.Direction][next]);
          hero.RunFrame = next;
        }
      } else {
        Arriving = false;
        face::Sprite(UfoSprite).SetLayer(face::Layer::Level);
        hero.StopRunning();
        WalkingOut = false;
        CameraLocation[0] = 0;
        CameraLocation[1] = 0;
        CameraLocation[2] = -10;
        iCameraLocationSet(MainCamera, CameraLocation);
      }
    } else if (TimeOver) {
      if (TimeOverTimer > 0) {
        PrintMessage("TIME IS OVER!");
        TimeOverTimer -= kTimerStep;
      } else {
        TimeOver = false;
        LoseLife(TLossCause::TimeOut);
        return;
      }
    } else if (LevelComplete) {
      if (LevelCompleteTimer > 0) {
        PrintMessage("LEVEL COMPLETE!");
        LevelCompleteTimer -= kTimerStep;
      } else {
        LevelComplete = false;
        Recorder().NoteLevelEnd(GetLevel(), PlayStateHash(*this));
        HideGameSprites();
        iSpriteShow(LoadingSprite);
        ClearLevel();
        PlayHost().RequestLevelStart();
        return;
      }
    } else if (ScrollingBack) {
      // The field returns to its start, two steps a frame, the hero away.
      iSpriteHide(hero.Sprite);
      if (hero.ScrollPos > 0) {
        --hero.ScrollPos;
        hero.ScrollWorld(0);
        HitEmitterLocation[0] -= 0.0103125f;
        if (hero.ScrollPos > 0) {
          --hero.ScrollPos;
          hero.ScrollWorld(0);
        }
      }
      if (hero.ScrollPos == 0) {
        ScrollingBack = false;
        Arriving = true;
      }
    } else {
      hero.UpdateHero();
      Sandclock->Update();
      if (ClockTime > 0) {
        ClockTime -= kTimerStep;
      } else {
        TimeLeft -= kClockStep;
      }
      if (TimeLeft < 0) {
        TimeOver = true;
        TimeOverTimer = kMessageTime;
      }
    }
  }

  if (!LevelComplete) {
    size_t removed = 0;
    for (TMorv* m : Morvs) {
      m->Animate();
      if (m->Removed) ++removed;
    }
    if (SnowTime >= 0) {
      // The enemies stand frozen; only the dying ones finish their death.
      SnowTime -= kClockStep;
      for (TEnemy* e : Enemies) {
        if (e->Dying) e->Update();
      }
    } else {
      for (TEnemy* e : Enemies) e->Update();
    }
    // The level is complete only while no other outcome is under way: a
    // game lost in this frame, or a time-out, wins over it.
    if (removed == Morvs.size() && !Ending()) {
      LevelComplete = true;
      LevelCompleteTimer = kMessageTime;
      if (SoundOn()) iSoundPlayNow(LevelCompleteSound, 0);
    }
  }

  for (TDemutator* d : Demutators) AnimateDemutator(d);
  for (TBonus* b : Bonuses) b->Update();
  PlaceObjects();

  if (HitTime > 0) {
    if (HitTime - kTimerStep < 0) iSpriteHide(SplashSprite);
    HitTime -= kTimerStep;
    iParticleEmitterLocationSet(HitEmitter, HitEmitterLocation);
    iParticleEmitterEmit(HitEmitter, 10, 1);
  }
}
