// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// One frame of the front end: input, then the texts, the step and the texts
// over the level of the screen that GameState selects, and the music.
#include "menus/game_state.h"
#include "menus/green_label.h"
#include "menus/music.h"
#include "menus/screen.h"
#include "menus/title_screen.h"
#include "shell/input.h"
#include "shell/minimise.h"
#include "shell/screens.h"

namespace {

// Each phase asks for the screen anew: an earlier phase may have changed the
// state (the input handlers, or the end of a level in play).
template <typename Phase>
void OnCurrentScreen(Phase phase) {
  const TGameState s = GameState;
  if (TScreen* screen = ScreenOf(s)) phase(*screen, s);
}

}  // namespace

void ThreeImpactRun() {
  KeyboardHandler();
  MouseMoveHandler();
  MouseClickHandler();

  OnCurrentScreen([](TScreen& screen, TGameState s) { screen.Draw(s); });

  if (InMenus == 1) GreenLabel->Animate();

  const TGameState before_step = GameState;
  OnCurrentScreen([](TScreen& screen, TGameState s) { screen.Step(s); });
  // A level that ended in this step starts in the same frame: a request for
  // the level start is served in the frame that made it.
  if (before_step != gsLevelStart && GameState == gsLevelStart)
    OnCurrentScreen([](TScreen& screen, TGameState s) { screen.Step(s); });

  OnCurrentScreen([](TScreen& screen, TGameState s) { screen.Overlay(s); });

  ContinueMusic();
  ReturnFromMinimised();
}
