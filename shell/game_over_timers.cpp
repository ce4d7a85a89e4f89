// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The form's two end-of-game timers: one second after the last life the
// game-over picture, two seconds later the high-score check. The timers fire
// on the user-interface thread; their steps run on the engine thread, and
// only while the screen they were armed for is still the one shown (a new
// state, a game ended or started, moves the screen's generation on).
#include "shell/game_over_timers.h"

#include <mutex>

#include "gameplay/game.h"
#include "gameplay/stage.h"
#include "menus/game_state.h"
#include "menus/main_menu.h"
#include "menus/music.h"
#include "menus/record_input_menu.h"
#include "menus/title_screen.h"
#include "platform/engine_api.h"
#include "platform/engine_tasks.h"
#include "shell/main_form.h"

namespace {

// The screen each timer was armed for: written on the engine thread when it
// is armed, read on the user-interface thread when it fires.
std::mutex g_mutex;
TScreenToken g_picture_for;
TScreenToken g_check_for;

void Arm(TFormTimer& timer, TScreenToken& slot) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    slot = CurrentScreen();
  }
  // A full interval from now, for this screen only.
  timer.SetEnabled(false);
  timer.SetEnabled(true);
}

TScreenToken ArmedFor(const TScreenToken& slot) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return slot;
}

}  // namespace

int32_t FindRecordSlot(int32_t score, const THighScoreTable& table) {
  int32_t slot = 0;
  for (int32_t place = 10; place >= 1; --place)
    if (score > table.Entries[place - 1].Score) slot = place;
  return slot;
}

bool RunHighScoreCheck() {
  iSpriteHide(GameOverSprite);
  // The game has ended: whatever was armed for it is gone.
  GameState.NewGeneration();
  const int32_t slot = FindRecordSlot(Game->GetScore(), HighScoreTable);
  if (slot != 0) {
    RecordSlot = slot;
    GameState = gsNameEntry;
    RecordInputMenu->Country = Settings.Country.str().substr(0, 10);
    RecordInputMenu->Show();  // typing the name: GameState 18
    return true;
  }
  Game->HideGameSprites();
  ShowTitleBackdrops();
  Game->NewGame();
  GameState = gsMainMenu;
  MainMenu->Show();
  InMenus = 1;
  return false;
}

bool GameIsOver() { return Game != nullptr && Game->GameOver; }

void SwitchOnEndOfGameTimer() {
  if (MainForm != nullptr) Arm(MainForm->GameOverPictureTimer, g_picture_for);
}

void ResumePlay() {
  GameState = gsPlaying;
  if (GameIsOver()) SwitchOnEndOfGameTimer();
}

void ArmHighScoreCheck() {
  if (MainForm != nullptr) Arm(MainForm->HighScoreCheckTimer, g_check_for);
}

void GameOverPictureTimerFired() {
  MainForm->GameOverPictureTimer.SetEnabled(false);
  const TScreenToken armed = ArmedFor(g_picture_for);
  PostToEngine([armed] {
    if (!StillOn(armed)) return;  // play was left, or the game ended
    GameState = gsGameOver;
    ArmHighScoreCheck();
  });
}

void HighScoreCheckTimerFired() {
  // Off at once, so that it cannot fire again before the engine has run the
  // check.
  MainForm->HighScoreCheckTimer.SetEnabled(false);
  const TScreenToken armed = ArmedFor(g_check_for);
  PostToEngine([armed] {
    if (!StillOn(armed)) return;
    if (!RunHighScoreCheck()) {
      StopMusic("1");
      PlayMusic("1");
    }
    iSpriteShow(CursorSprite);
  });
}
