// The start of a level: number, backdrop, layout, clock, phase flags, and the
// UFO that brings the hero in.
#include "gameplay/game.h"
#include "gameplay/indicators.h"
#include "hero/hero.h"
#include "platform/engine_api.h"
#include "shell/music.h"
#include "shell/startup_resources.h"

namespace {
constexpr int32_t kUfoFrames = 160;
}

void TGame::StartLevel() {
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

  Arriving = true;
  UfoCountdown = kUfoFrames;
  const float ufoAt[2] = {-11.0f, static_cast<float>(kUfoFrames * 0.125 - 7)};
  iSpriteLocationSet(UfoSprite, ufoAt);

  iSpriteHide(LoadingSprite);
  ShowGameSprites();
  ResetHeroPriority();

  TimeLeft = 20.0L / level * 1.5L + 40;
  LevelTime = TimeLeft + 0.1L;

  SnowTime = -1.0L;
  HitEmitterLocation[0] = 100.0f;
  GameOver = false;
  // A game lost by a fall ends while the field still scrolls back; the new
  // level must not inherit that phase (it would replay the walk-out).
  ScrollingBack = false;
  TimeOver = false;
  TimeOverTimer = -1.0L;
  LevelComplete = false;
  LevelCompleteTimer = -1.0L;
  HitTime = -1.0L;

  iSpriteColorSet(Sandclock->Sprite, 1, 1, 1, 1);
  PlayMusic("2");
  if (SoundOn()) iSoundPlayNow(UfoSound, 0);
}
