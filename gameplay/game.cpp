// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gameplay/game.h"

#include "creatures/demutator.h"
#include "creatures/enemy.h"
#include "creatures/morv.h"
#include "gameplay/bonus.h"
#include "gameplay/indicators.h"
#include "gameplay/level_platform.h"
#include "gameplay/play_clock.h"
#include "gameplay/play_host.h"
#include "gameplay/replay_recorder.h"
#include "gameplay/stage.h"
#include "hero/hero.h"
#include "platform/engine_api.h"
#include "platform/engine_face.h"

TGame* Game = nullptr;

// Left, right and down count while held; up counts only as a click.
TPlayInput CaptureLiveInput() {
  return TPlayInput{iKeyDown(KeyCodeLeft) != 0, iKeyDown(KeyCodeRight) != 0, iKeyDown(KeyCodeDown) != 0,
                    iKeyClick(KeyCodeUp) != 0};
}

namespace {
// Score, level and lives are never held in plain form.
constexpr uint32_t kCounterMask = 0x5A3C96E1u;

// XOR is its own inverse, so the same call both stores and reads a counter; until a setter runs,
// the getters return the mask and not 0.
int32_t Mask(int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) ^ kCounterMask); }

template <typename T>
void FreeAll(std::vector<T*>& list) {
  // The list is emptied after the deletes, so no freed pointer stays in it.
  for (T* object : list) delete object;
  list.clear();
}
}  // namespace

bool SoundOn() { return PlayHost().SoundOn(); }

TGame::~TGame() {
  FreeLevelObjects();
  delete Hero;
  delete Sandclock;
}

int32_t TGame::GetScore() const { return Mask(MaskedScore); }
int32_t TGame::GetLevel() const { return Mask(MaskedLevel); }
int32_t TGame::GetLives() const { return Mask(MaskedLives); }

void TGame::SetScore(int32_t v) {
  if (v < 0 || OutcomeFinal) return;
  MaskedScore = Mask(v);
}
void TGame::SetLevel(int32_t v) {
  if (!OutcomeFinal) MaskedLevel = Mask(v);
}
void TGame::SetLives(int32_t v) {
  if (!OutcomeFinal) MaskedLives = Mask(v);
}

void TGame::NewGame() {
  ClearLevel();
  SetPlayFrames(0);
  Input = TPlayInput{};
  Recorder().Abandon();
  // These setters run after ClearLevel, whose ResetPhase clears OutcomeFinal, so they take effect
  // even after a finished game.
  SetScore(0);
  SetLives(3);
  SetLevel(0);
}

void TGame::FreeLevelObjects() {
  FreeAll(Morvs);
  FreeAll(Enemies);
  FreeAll(Demutators);
  FreeAll(Platforms);
  FreeAll(Bonuses);
}

void TGame::ClearLevel() {
  FreeLevelObjects();

  if (Hero != nullptr) Hero->ResetForLevel();
  ResetPhase();

  face::Sprite(UfoSprite).SetLayer(face::Layer::Middle);
  CameraLocation[0] = 0;
  CameraLocation[1] = 0;
  CameraLocation[2] = -10;
  PlayHost().StopSong();
}

void TGame::ShiftLevel(Real80 dx) {
  // The hero is not moved; only the level's own objects shift.
  for (TPlatform* p : Platforms) p->X += dx;
  for (TMorv* m : Morvs) m->X += dx;
  for (TEnemy* e : Enemies) e->X += dx;
  for (TDemutator* d : Demutators) d->X += dx;
  for (TBonus* b : Bonuses) b->X += dx;
}

void TGame::ShowLifeIcons() {
  // For example, at 2 lives icons 1 and 2 show and icon 3 stays hidden.
  for (int i = 1; i <= 3; ++i) iSpriteHide(LifeIcons[i]);
  const int32_t lives = GetLives();
  if (lives == 3) iSpriteShow(LifeIcons[3]);
  if (lives >= 2) iSpriteShow(LifeIcons[2]);
  if (lives >= 1) iSpriteShow(LifeIcons[1]);
}
