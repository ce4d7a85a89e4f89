// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/minimise.h"

#include "menus/game_state.h"
#include "menus/music.h"
#include "menus/records.h"
#include "platform/engine_api.h"
#include "shell/input.h"
#include "shell/restart.h"
#include "shell/window_events.h"

std::atomic<uint8_t> SoundSaved{0};
std::atomic<uint8_t> MusicSaved{0};

namespace {

// Engine thread only.
bool g_seen_minimised = false;
int g_frames_waiting = 0;

}  // namespace

void MinimiseSequence() {
  // A second request before the window came back must not overwrite the
  // saved values with the silenced ones.
  if (RestorePending == 0) {
    MusicSaved = Settings.Music;
    SoundSaved = Settings.Sound;
    RestorePending = 1;
    g_seen_minimised = false;
    g_frames_waiting = 0;
  }
  engWindowMinimize();
  engAudioMute(1);
  Settings.Sound = 0;
  Settings.Music = 0;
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
  if (engWindowMinimized() != 0) {
    g_seen_minimised = true;
    return;
  }
  if (!g_seen_minimised && ++g_frames_waiting < kMinimiseWaitFrames) return;
  Settings.Sound = SoundSaved;
  Settings.Music = MusicSaved;
  RestorePending = 0;
  g_seen_minimised = false;
  g_frames_waiting = 0;
  engAudioMute(0);
  if (Settings.Music == 1) PlaySongOfScreen();
}

void ResetMinimise() {
  RestorePending = 0;
  g_seen_minimised = false;
  g_frames_waiting = 0;
}
