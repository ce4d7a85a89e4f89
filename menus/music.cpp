// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menus/music.h"

#include "menus/game_state.h"
#include "menus/records.h"
#include "platform/engine_api.h"

std::atomic<int32_t> CurrentSong{0};
std::atomic<int32_t> LastSongOrder{0};

namespace {

std::atomic<bool> g_held{false};

}  // namespace

void PlayMusic(const std::string& name, bool /*from_resource*/) {
  if (Settings.Music == 0 || g_held) return;
  LastSongOrder = 0;
  if (CurrentSong != 0) SongFree(CurrentSong);
  const std::string file = "sound\\" + name + ".xm";
  CurrentSong = SongLoadFromFile(file.c_str());
  if (CurrentSong != 0) SongPlay(CurrentSong);
}

void PlaySongOfScreen() { PlayMusic(InMenus == 1 ? "1" : "2"); }

void StopMusic(const std::string& /*name*/) {
  if (CurrentSong != 0) SongFree(CurrentSong);
  CurrentSong = 0;
}

void HoldMusic(bool held) { g_held = held; }

bool MusicHeld() { return g_held; }

void ContinueMusic() {
  if (CurrentSong == 0) return;
  const int32_t order = SongGetOrder(CurrentSong);
  if (order != 0 || LastSongOrder == 0) {
    LastSongOrder = order;
    return;
  }
  // The position came back to 0 after it had moved on: the module ended.
  if (Settings.Music == 1) PlaySongOfScreen();
}
