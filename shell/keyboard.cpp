// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The keyboard handler: the boss key, Alt+Tab and Alt+Enter, then the keys of
// the screen that GameState selects.
#include "menus/game_state.h"
#include "menus/records.h"
#include "menus/screen.h"
#include "platform/engine_api.h"
#include "platform/engine_constants.h"
#include "shell/input.h"
#include "shell/minimise.h"
#include "shell/restart.h"
#include "shell/screens.h"

namespace {

bool Click(int code) { return iKeyClick(code) != 0; }
bool Down(int code) { return iKeyDown(code) != 0; }

}  // namespace

uint8_t BossKeyModifiers() {
  uint8_t required = 0;
  if (Settings.BossKeyAlt != 0) required |= modAlt;
  if (Settings.BossKeyShift != 0) required |= modShift;
  if (Settings.BossKeyCtrl != 0) required |= modCtrl;
  return required;
}

void KeyboardHandler() {
  const uint8_t held = HeldModifiers();
  const uint8_t required = BossKeyModifiers();

  // The boss key hides the game: minimised in a window (a running level is
  // paused), by a restart in full screen. It also ends a boss-key capture.
  if (Click(Settings.BossKey) && held == required) {
    if (GameState != gsOptionsBossKey) {
      if (Settings.Display != 0) {
        MinimiseSequence();
        if (GameState == gsPlaying) GameState = gsPaused;
      } else {
        RequestRestart(RestartKind::HideFullScreen);
      }
    }
    if (GameState == gsOptionsBossKey) GameState = gsOptions;
  }

  // Alt+Tab: leave the game's window.
  if ((held & modAlt) != 0 && Down(KEY_TAB) && GameState != gsOptionsBossKey) {
    LeaveGameWindow();
  }

  // Alt+Enter switches between window and full screen, in the front end only.
  if ((held & modAlt) != 0 && Down(KEY_RETURN) && InMenus == 1) {
    SwitchDisplayMode();
    return;
  }

  const TGameState s = GameState;
  if (TScreen* screen = ScreenOf(s)) screen->Keys(s);
}
