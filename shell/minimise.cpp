// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/minimise.h"

#include "menus/game_state.h"
#include "menus/music.h"
#include "menus/records.h"
#include "platform/engine_api.h"
#include "shell/input.h"
#include "shell/restart.h"
#include "shell/silence.h"
#include "shell/window_events.h"

namespace {

// Engine thread only.
bool g_seen_minimised = false;
// Counts the frames found normal while no minimise has been seen, for the case where the window
// never goes down.
int g_frames_waiting = 0;

}  // namespace

void MinimiseSequence() {
  // A second request before the window came back starts no new wait.
  if (RestorePending == 0) {
    // Only a fresh minimise clears the seen flag and the count; a repeat keeps the wait already
    // running.
    RestorePending = 1;
    g_seen_minimised = false;
    g_frames_waiting = 0;
  }
  engWindowMinimize();
  Silence(kSilenceMinimised, true);
  HoldMusic(true);
  StopMusic("1");
}

void LeaveGameWindow() {
  if (Settings.Display != 0)
    MinimiseSequence();
  else
    RequestRestart(RestartKind::HideFullScreen);
}

void NoteWindowMinimised() {
  if (RestorePending == 1) g_seen_minimised = true;
}

void ReturnFromMinimised() {
  if (RestorePending != 1) return;
  // Still down: marks it seen and waits for a frame that finds it normal.
  if (engWindowMinimized() != 0) {
    g_seen_minimised = true;
    return;
  }
  // A window seen minimised returns at once. One never seen returns on the call where the count
  // reaches kMinimiseWaitFrames. With a limit of 3, the third normal frame gives the sound back.
  if (!g_seen_minimised && ++g_frames_waiting < kMinimiseWaitFrames) return;
  // The wait is cleared before the sound returns, so any later call returns at the first check.
  RestorePending = 0;
  g_seen_minimised = false;
  g_frames_waiting = 0;
  Silence(kSilenceMinimised, false);
  HoldMusic(false);
  if (Settings.Music == 1) PlaySongOfScreen();
}

void ResetMinimise() {
  HoldMusic(false);
  RestorePending = 0;
  g_seen_minimised = false;
  g_frames_waiting = 0;
}
