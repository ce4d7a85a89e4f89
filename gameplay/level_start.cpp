// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The start of a level: number, backdrop, layout, clock, phase flags, and the
// UFO that brings the hero in.
#include "gameplay/game.h"
#include "gameplay/indicators.h"
#include "gameplay/play_clock.h"
#include "gameplay/play_host.h"
#include "gameplay/replay_recorder.h"
#include "gameplay/stage.h"
#include "hero/hero.h"
#include "platform/engine_api.h"
#include "platform/engine_face.h"
#include "platform/random.h"

namespace {
constexpr int32_t kUfoFrames = 160;
constexpr float kUfoX = -11.0f;
constexpr float kUfoLanded = -7.0f;
constexpr float kUfoDescentStep = 0.125f;
constexpr float kScrollStep = 0.03f;
}  // namespace

void TGame::PlaceUfo() {
  // It stands where the arrival left it, moved with the field by the scroll,
  // behind the platforms; while it comes down it flies in front of them.
  const int32_t scroll = Hero != nullptr ? Hero->ScrollPos : 0;
  const bool descending = Arriving && UfoCountdown > 0;
  const float at[2] = {
      kUfoX - kScrollStep * static_cast<float>(scroll),
      descending ? kUfoLanded + kUfoDescentStep * static_cast<float>(UfoCountdown) : kUfoLanded};
  iSpriteLocationSet(UfoSprite, at);
  face::Sprite(UfoSprite).SetLayer(descending ? face::Layer::Middle : face::Layer::Level);
}

void TGame::StartLevel() {
  // The first level of a new game: the recording starts from the generator's
  // state, which with the keys of each frame decides the whole game.
  if (GetLevel() == 0 && PlayFrames() == 0 && !Recorder().Recording()) Recorder().Begin(RandomState());
  iSpriteShow(LoadingSprite);
  iSpriteRender(LoadingSprite, -1);

  SetLevel(GetLevel() + 1);
  const int32_t level = GetLevel();

  // Each level shows one of the three backdrops, each at its own place.
  switch (level % 3) {
    case 1: {
      const float at[2] = {12, 0};
      iSpriteLocationSet(Backgrounds[1], at);
      break;
    }
    case 2: {
      const float at[2] = {8, 0};
      iSpriteLocationSet(Backgrounds[2], at);
      break;
    }
    case 0: {
      const float at[2] = {16, 0};
      iSpriteLocationSet(Backgrounds[3], at);
      break;
    }
    default: break;
  }

  Hero->ScrollMax = level % 3 == 2 ? 400 : 800;

  BuildLevel();

  // Nothing of the last level or game goes on into this one.
  ResetPhase();
  Hero->ResetLevelState();
  Arriving = true;
  UfoCountdown = kUfoFrames;
  PlaceUfo();

  iSpriteHide(LoadingSprite);
  ShowGameSprites();
  ResetHeroPriority();

  TimeLeft = 20.0 / level * 1.5 + 40;
  LevelTime = TimeLeft + 0.1;

  iSpriteColorSet(Sandclock->Sprite, 1, 1, 1, 1);
  PlayHost().PlaySong("2");
  if (SoundOn()) iSoundPlayNow(UfoSound, 0);
}
