// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/watch_screen.h"

#include <cstdio>

#include "gameplay/game.h"
#include "gameplay/indicators.h"
#include "gameplay/play_host.h"
#include "gameplay/stage.h"
#include "menus/game_state.h"
#include "menus/main_menu.h"
#include "menus/menu_input.h"
#include "menus/music.h"
#include "menus/records.h"
#include "menus/records_menu.h"
#include "menus/replay_store.h"
#include "menus/title_screen.h"
#include "platform/engine_api.h"
#include "platform/engine_constants.h"
#include "platform/random.h"
#include "shell/restart.h"

namespace {

// Set by FreshGame: the driver rebuilt the game for a self-restart of the
// recorded game, whose sprites are then placed and shown.
bool g_rebuilt = false;

}  // namespace

TWatchScreen::~TWatchScreen() = default;

TWatchScreen& WatchScreen() {
  static TWatchScreen screen;
  return screen;
}

void TWatchScreen::FreshGame() {
  // As a new process has it: a new game object with its resources. The old
  // one's sprites are hidden; its level objects go with it.
  if (Game != nullptr) Game->HideGameSprites();
  delete Game;
  Game = new TGame();
  Game->CreateGameResources();
  g_rebuilt = true;
}

void TWatchScreen::ShowRestoredGame() {
  g_rebuilt = false;
  PlaceRestoredGame();
  iSpriteHide(LoadingSprite);
  Game->ShowGameSprites();
}

void TWatchScreen::Begin(const TReplay& replay, bool end_program) {
  if (Watching()) return;
  replay_ = std::make_unique<TReplay>(replay);
  end_program_ = end_program;
  speed_ = 1;
  paused_ = false;
  end_frames_ = 0;
  exit_status_ = 0;
  g_rebuilt = false;
  // The player's next game draws from the generator as if nothing had been
  // watched.
  saved_seed_ = RandomState();

  iPrintsHide();
  MainMenu->Hide();
  RecordsMenu->Hide();
  HideTitleBackdrops();
  iSpriteHide(CursorSprite);
  StopMusic("1");
  if (!Game->ResourcesCreated) Game->CreateGameResources();
  // The driver keeps the player's own recording aside and hands sound and
  // music on to the host installed now (the shell's).
  driver_ = std::make_unique<TReplayDriver>(*replay_, &TWatchScreen::FreshGame, InstalledPlayHost());
  GameState = gsWatchReplay;
  InMenus = 0;
}

void TWatchScreen::Leave() {
  if (!Watching()) return;
  driver_.reset();
  replay_.reset();
  iPrintsHide();
  iSpriteHide(GameOverSprite);
  Game->HideGameSprites();
  // A new game frees the replayed level's objects and puts the camera back.
  Game->NewGame();
  iCameraLocationSet(MainCamera, CameraLocation);
  RandSeed(saved_seed_);
  if (end_program_) {
    EndProgram();
    return;
  }
  // The table over the main menu, as the main menu opens it.
  GameState = gsHighScores;
  InMenus = 1;
  ShowTitleBackdrops();
  MainMenu->Show();
  RecordsMenu->Show();
  iSpriteShow(CursorSprite);
  if (Settings.Music == 1) PlayMusic("1");
}

void TWatchScreen::Keys(TGameState) {
  if (!Watching()) return;
  if (KeyClicked(KEY_ESCAPE)) {
    Leave();
    return;
  }
  if (KeyClicked(KEY_1)) speed_ = 1;
  if (KeyClicked(KEY_2)) speed_ = 2;
  if (KeyClicked(KEY_4)) speed_ = 4;
  if (KeyClicked(KEY_PAUSE)) paused_ = !paused_;
}

void TWatchScreen::Step(TGameState) {
  if (!Watching()) return;
  if (driver_->Over()) {
    if (++end_frames_ >= kEndFrames) Leave();
    return;
  }
  if (paused_) return;
  for (int i = 0; i < speed_; ++i) {
    const bool more = driver_->Step();
    if (g_rebuilt) ShowRestoredGame();
    if (!more) break;
  }
  if (driver_->Departed()) {
    exit_status_ = 3;
    std::fprintf(stderr, "MorvWorld: the replay departs from its game at frame %u: %s.\n",
                 driver_->DepartureFrame(), driver_->DepartureReason().c_str());
  }
}

void TWatchScreen::Overlay(TGameState) {
  if (!Watching()) return;
  DrawHud();
  char label[32];
  if (paused_)
    std::snprintf(label, sizeof label, "REPLAY  PAUSE");
  else
    std::snprintf(label, sizeof label, "REPLAY  x%d", speed_);
  iPrintColorSet(0.65f, 0.2f, 0.6f, 1);
  const float at[2] = {-3.0f, -10.6f};
  const float scale[2] = {0.6f, 0.6f};
  iPrint(label, at, scale, 0.1f, MenuFont);
  iPrintColorSet(1, 1, 1, 1);
}

void TWatchScreen::Restore(TGameState) {
  // A self-restart while watching: nothing of the replay was kept.
  GameState = gsHighScores;
  InMenus = 1;
  RecordsMenu->Show();
}

bool WatchReplayFile(const std::string& path, std::string& why) {
  TReplay replay;
  if (!LoadReplayFile(path, replay, why)) return false;
  WatchScreen().Begin(replay, false);
  return true;
}
