// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/play_screens.h"

#include "gameplay/game.h"
#include "gameplay/indicators.h"
#include "gameplay/stage.h"
#include "menus/exit_menu.h"
#include "menus/title_screen.h"
#include "platform/engine_api.h"
#include "platform/engine_constants.h"
#include "shell/game_over_timers.h"

void TPlayScreen::Keys(TGameState) {
  // Pause, or the gamepad pulled out in play. Esc and Pause in one frame end
  // in the pause, and then nothing of the "Exit To Menu?" dialog is put up
  // (its frame, the cursor, the hero sent behind it).
  if (iKeyClick(KEY_PAUSE) != 0 || iKeyClick(KEY_PAD_GONE) != 0) {
    GameState = gsPaused;
    return;
  }
  if (iKeyClick(KEY_ESCAPE) != 0) {
    GameState = gsConfirmExitToMenu;
    iSpriteShow(CursorSprite);
    Game->SendHeroBehind();
    ExitMenu->Show();
    iSpriteHide(Game->SplashSprite);
  }
}

void TPlayScreen::Step(TGameState) { Game->UpdateGame(); }

void TPlayScreen::Overlay(TGameState) { DrawHud(); }

void TPauseScreen::Keys(TGameState) {
  if (iKeyClick(KEY_PAUSE) != 0) ResumePlay();
}

void TPauseScreen::Overlay(TGameState) {
  iPrintColorSet(0.65f, 0.2f, 0.6f, 1);
  const float at[2] = {2, 0};
  const float scale[2] = {2, 2};
  iPrintCentered("P A U S E", at, scale, 1.0f, MenuFont, 0);
  iPrintColorSet(1, 1, 1, 1);
  DrawHud();
}

void TLevelStartScreen::Step(TGameState) {
  Game->StartLevel();
  GameState = gsPlaying;
}
