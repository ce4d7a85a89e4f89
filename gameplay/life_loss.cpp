// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Losing a life and ending the game, for each of the three causes: an enemy
// catches the hero, he falls out of the level, or the clock runs out.
#include "creatures/morv.h"
#include "gameplay/game.h"
#include "gameplay/play_host.h"
#include "gameplay/replay_recorder.h"
#include "gameplay/stage.h"
#include "hero/hero.h"
#include "platform/engine_api.h"
#include "platform/engine_face.h"

namespace {

constexpr int32_t kLostLifePoints = 10;

// What differs between the causes when the game ends.
struct TEndRule {
  bool jingle;      // the game-over sound
  bool heroBehind;  // the hero goes to the back layer, behind the picture
};

constexpr TEndRule EndRule(TLossCause cause) {
  switch (cause) {
    case TLossCause::Enemy: return {true, true};
    case TLossCause::Fall: return {true, false};
    case TLossCause::TimeOut: return {false, true};
  }
  return {false, false};
}

// The points a lost follower costs, as long as the score has them.
void PayFollower(TGame& game) {
  if (game.GetScore() >= kLostLifePoints) game.SetScore(game.GetScore() - kLostLifePoints);
}

// A fall loses the followers for good (they leave the chain over the next
// updates, as every removed follower does); when caught they are set free.
void DropFollowers(TGame& game, THero& hero, TLossCause cause) {
  if (cause == TLossCause::Fall) {
    for (TMorv* follower : hero.Followers) {
      iSpriteHide(follower->Sprite);
      follower->Removed = 1;
      PayFollower(game);
    }
    return;
  }
  for (TMorv* follower : hero.Followers) follower->Following = 0;
  hero.Followers.clear();
}

}  // namespace

void TGame::LoseLife(TLossCause cause) {
  if (GameOver) return;
  THero& hero = *Hero;

  if (cause == TLossCause::TimeOut) {
    if (GetLives() < 2) {
      EndGame(cause);
      return;
    }
    // The same level again, one life less.
    Recorder().NoteLevelEnd(GetLevel(), PlayStateHash(*this));
    ClearLevel();
    PlayHost().RequestLevelStart();
    SetLevel(GetLevel() - 1);
    SetLives(GetLives() - 1);
    return;
  }

  if (cause == TLossCause::Fall) {
    if (SoundOn()) iSoundPlayNow(hero.DieSound, 0);
  } else if (GetLives() < 2) {
    // The last life, caught: the game ends where he stands, the lives stay.
    EndGame(cause);
    return;
  }

  if (cause == TLossCause::Enemy) {
    // The smoke rises where he was caught.
    HitEmitterLocation[0] = face::ToParticle(hero.X);
    HitEmitterLocation[1] = face::ToParticle(hero.Y);
    HitEmitterLocation[2] = 0;
  }
  DropFollowers(*this, hero, cause);
  hero.BackToStart();
  ScrollingBack = true;

  if (cause == TLossCause::Fall) {
    for (int i = 1; i <= 3; ++i) iSpriteHide(LifeIcons[i]);
    if (GetLives() < 2) {
      EndGame(cause);
      return;
    }
  } else {
    SetScore(GetScore() - kLostLifePoints);
  }
  SetLives(GetLives() - 1);
  ShowLifeIcons();

  // He stands again, at the start of the jump curve.
  const bool running = hero.Running != 0;
  hero.Falling = 0;
  hero.Jumping = 0;
  hero.JumpStep = 0;
  if (cause == TLossCause::Fall || running) {
    hero.Running = 0;
    hero.SwapTexture(hero.RunTextures[hero.Direction][hero.RunFrame], hero.IdleTextures[hero.IdleFrame]);
  }

  if (cause == TLossCause::Enemy) {
    iSpriteShow(SplashSprite);
    HitTime = 1.0;
  } else {
    HitEmitterLocation[0] = 100.0f;
  }
}

void TGame::EndGame(TLossCause cause) {
  if (GameOver) return;
  const TEndRule rule = EndRule(cause);
  // The outcome is final here: score, level and lives no longer change,
  // whatever the frames until the game-over picture do.
  Recorder().NoteLevelEnd(GetLevel(), PlayStateHash(*this));
  Recorder().Finish(GetScore(), GetLevel(), GetLives());
  OutcomeFinal = true;
  iSpriteShow(GameOverSprite);
  GameOver = true;
  if (rule.heroBehind) SendHeroBehind();
  PlayHost().GameOverReached();
  if (rule.jingle && SoundOn()) iSoundPlayNow(GameOverSound, 0);
}
