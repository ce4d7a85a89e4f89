// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/window_events.h"

#include <atomic>
#include <cstdint>

#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/main_menu.h"
#include "menus/screen.h"
#include "platform/engine_api.h"
#include "platform/engine_constants.h"
#include "shell/main_form.h"
#include "shell/minimise.h"
#include "shell/restart.h"
#include "shell/screens.h"
#include "shell/silence.h"
#include "shell/ui_loop.h"

namespace {

// A start minimised: asked for, then seen minimised; back to none once the
// window has come back.
enum : uint8_t { kShown, kMinimiseAsked, kMinimised };

std::atomic<uint8_t> g_hidden{kShown};
int g_frames_waiting = 0;  // engine thread
// The focus went in the frame of a level start: play pauses once the level
// stands (engine thread).
bool g_pause_after_start = false;

void CloseRequested() {
  const TGameState s = GameState;
  const TScreen* screen = ScreenOf(s);
  if (screen == nullptr || !screen->AsksBeforeClosing(s)) return;
  MainMenu->Hide();
  ExitMenu->Selection = TExitMenu::kNo;
  ExitMenu->Show();
  GameState = gsConfirmQuit;
}

// The window of a start minimised is on the screen: sound back, and the form
// is activated (it acts once after a self-restart).
void WindowCameBack() {
  g_hidden = kShown;
  Silence(kSilenceStartMinimised, false);
  PostToUi([] {
    if (MainForm != nullptr) MainForm->FormActivate();
  });
}

void Minimised() {
  NoteWindowMinimised();
  if (g_hidden == kMinimiseAsked) {
    g_hidden = kMinimised;
    return;
  }
  // Only the player's own minimise pauses: the boss key in a window pauses
  // by itself, and Alt+Tab leaves the state as it is.
  if (g_hidden == kShown && RestorePending == 0 && GameState == gsPlaying) GameState = gsPaused;
}

// The focus went elsewhere (a notification, a click on another window or
// screen, Alt+Tab kept by the window manager): play pauses under "P A U S E"
// and goes silent, nothing more. The window stays where it is; the player
// resumes with Pause once he is back. In the menus nothing happens.
void FocusLost() {
  if (g_hidden != kShown) return;  // a start minimised waits for its window
  // The boss key or Alt+Tab in a window took the focus with its minimise,
  // and that path decides about the pause.
  if (RestorePending != 0) return;
  const uint8_t s = GameState;
  if (s == gsPlaying) {
    GameState = gsPaused;
  } else if (s == gsLevelStart) {
    g_pause_after_start = true;  // the level is built in this frame
  } else {
    return;
  }
  Silence(kSilenceFocusLost, true);
}

void PauseAfterLevelStart() {
  if (!g_pause_after_start) return;
  const uint8_t s = GameState;
  if (s == gsLevelStart) return;  // not built yet
  g_pause_after_start = false;
  if (s == gsPlaying) GameState = gsPaused;
}

void Restored() {
  // The focus is back (the engine reports it as the window's return): the
  // sound comes back, a pause stays until the player ends it.
  Silence(kSilenceFocusLost, false);
  if (g_hidden == kMinimised) WindowCameBack();
  PostToUi([] {
    if (MainForm != nullptr) MainForm->ApplicationEvents1Activate();
  });
}

}  // namespace

void HandleWindowEvent(int event) {
  switch (event) {
    case ENG_EVENT_CLOSE: CloseRequested(); break;
    case ENG_EVENT_MINIMIZED: Minimised(); break;
    case ENG_EVENT_MAXIMIZE: SwitchDisplayMode(); break;
    case ENG_EVENT_RESTORED: Restored(); break;
    case ENG_EVENT_FOCUS_LOST: FocusLost(); break;
    default: break;
  }
}

bool WindowEventsBeforeFrame() {
  PauseAfterLevelStart();
  for (int event = engWindowEvent(); event != ENG_EVENT_NONE; event = engWindowEvent())
    HandleWindowEvent(event);
  if (g_hidden == kMinimiseAsked) {
    if (engWindowMinimized() != 0) {
      g_hidden = kMinimised;
    } else if (++g_frames_waiting >= kMinimiseWaitFrames) {
      // Nothing minimised the window (no window manager runs): it is on the
      // screen, so the game goes on as after a normal start.
      WindowCameBack();
    }
  }
  return g_hidden == kShown;
}

void StartMinimised() {
  g_hidden = kMinimiseAsked;
  g_frames_waiting = 0;
  // Asked before the engine opens, so that its window is made minimised and
  // never shows the loading picture first.
  engWindowMinimize();
}

void WindowBeforeStartup() {
  if (g_hidden == kShown) return;
  // The window was asked to go down before the engine opened.
  Silence(kSilenceStartMinimised, true);
}

bool WaitingForWindow() { return g_hidden != kShown; }

void ResetWindowEvents() {
  g_hidden = kShown;
  g_frames_waiting = 0;
  g_pause_after_start = false;
  ResetSilence();
}
