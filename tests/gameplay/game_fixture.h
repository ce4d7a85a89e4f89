// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A game with its resources made on the recording engine, and helpers that
// start levels and play frames.
#pragma once
#include <gtest/gtest.h>

#include "creatures/morv.h"
#include "gameplay/game.h"
#include "gameplay/indicators.h"
#include "gameplay/level_platform.h"
#include "gameplay/play_clock.h"
#include "gameplay/stage.h"
#include "hero/hero.h"
#include "menus/game_state.h"
#include "menus/records.h"
#include "platform/engine_api.h"
#include "platform/engine_constants.h"
#include "platform/random.h"
#include "shell/hosts.h"
#include "shell/main_form.h"
#include "tests/harness/recording_engine.h"
#include "tests/harness/test_packs.h"

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng = &harness::InstallRecordingEngine();
    harness::InstallTestGameDir();
    // The form owns the end-of-game timer; it lives for the whole process.
    if (MainForm == nullptr) MainForm = new TMainForm();
    MainForm->GameOverPictureTimer.SetEnabled(false);
    // Play asks the shell for the settings, the music and the screens.
    InstallShellHosts();
    GameState = gsPlaying;
    Settings = DefaultSettings();
    Settings.Sound = 1;
    Settings.Music = 0;
    // The shared pictures that start-up makes before the game's resources.
    MainCamera = iCameraCreate(0, 0, 1, 1);
    LoadingSprite = iSpriteCreate("data\\sprite.x", MainCamera);
    GameOverSprite = iSpriteCreate("data\\sprite.x", 0);
    // The play clock and the generator start where a new process has them.
    SetPlayFrames(0);
    game = new TGame();
    Game = game;
    game->CreateGameResources();
    hero = game->Hero;
  }

  void TearDown() override {
    delete game;
    Game = nullptr;
  }

  // A new game at `level` built from a seeded generator, arrival included.
  void StartLevel(int level, uint32_t seed) {
    RandSeed(seed);
    game->NewGame();
    game->SetLevel(level - 1);
    game->StartLevel();
  }

  // One frame of play, then the end of the frame on the engine.
  void Frame() {
    game->UpdateGame();
    eng->NextFrame();
  }

  // Plays the UFO descent and the walk-out.
  void FinishArrival() {
    for (int i = 0; i < 1000 && game->Arriving; ++i) Frame();
    ASSERT_FALSE(game->Arriving);
  }

  // An empty level with the given platforms (kind 4) and one creature far
  // away, so that the level is not complete; the hero stands on nothing.
  struct PlatformPlace {
    int blocks;
    Real80 x;
    Real80 y;
  };
  void MakeLevel(std::initializer_list<PlatformPlace> platforms) {
    game->NewGame();
    game->SetLevel(1);
    for (const PlatformPlace& place : platforms) {
      auto* p = new TPlatform();
      game->Platforms.push_back(p);
      p->Setup(4, true, static_cast<uint8_t>(place.blocks));
      p->X = place.x;
      p->Y = place.y;
      p->MoveAndPlace();
    }
    TMorv* far = NewMorv(1);
    game->Morvs.push_back(far);
    far->CreateResources();
    far->X = 500;
    far->Y = 500;
    hero->ScrollMax = 800;
    game->GameOver = false;
    game->Arriving = false;
    game->TimeLeft = 70;
    game->LevelTime = 70.1;
    game->SnowTime = -1;
    game->TimeOverTimer = -1;
    game->LevelCompleteTimer = -1;
    game->HitTime = -1;
  }

  // Puts the hero standing on platform p, as after a landing.
  void StandOn(int p, Real80 x) {
    const TPlatform* platform = game->Platforms[static_cast<size_t>(p)];
    hero->X = x;
    hero->Y = platform->Y + platform->HalfHeight + hero->HalfHeight + 0.05;
    hero->PlaceHero();
  }

  harness::RecordingEngine* eng = nullptr;
  TGame* game = nullptr;
  THero* hero = nullptr;
};
