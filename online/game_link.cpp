// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "online/game_link.h"

#include "gameplay/game.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/main_menu.h"
#include "menus/music.h"
#include "menus/records.h"
#include "online/pending_submission.h"
#include "platform/engine_api.h"
#include "platform/engine_tasks.h"

namespace {

TScreenToken g_waiting;  // engine thread

}  // namespace

SubmissionInputs ReadSubmissionInputs() {
  const std::optional<TPendingResult> pending = PendingResult();
  if (!pending) return SubmissionInputs{};
  return SubmissionInputs{pending->name, pending->score, pending->country,
                          std::string(pending->replay.begin(), pending->replay.end()), pending->delivered};
}

void SubmissionDelivered() { MarkPendingDelivered(); }

void SubmissionStarted() { g_waiting = CurrentScreen(); }

void HandBackSubmission(bool reached) {
  PostToEngine([reached] {
    if (!StillOn(g_waiting)) return;
    if (reached) {
      ReturnToMainMenu();
    } else {
      // "Can't connect": the dialog's frame is still shown; the result is
      // kept for another try.
      GameState = gsSubmitFailed;
    }
  });
}

void ReturnToMainMenu() {
  iPrintsHide();
  ExitMenu->Hide();
  MainMenu->Show();
  Game->HideGameSprites();
  Game->NewGame();
  ClearPendingResult();
  GameState = gsMainMenu;
  GameState.NewGeneration();  // the game has ended
  MainMenu->Show();
  InMenus = 1;
  // Back in the front end: its song, as after every other end of a game.
  if (Settings.Music == 1) PlayMusic("1");
}
