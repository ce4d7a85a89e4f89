// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/hosts.h"

#include "gameplay/play_host.h"
#include "menus/front_end_host.h"
#include "menus/game_state.h"
#include "menus/music.h"
#include "menus/records.h"
#include "menus/replay_store.h"
#include "shell/game_over_timers.h"
#include "shell/restart.h"
#include "shell/silence.h"
#include "shell/watch_screen.h"

namespace {

class TShellPlayHost final : public TPlayHost {
 public:
  // The player's setting, and no sound while the game is hidden or has lost
  // its focus.
  bool SoundOn() const override { return Settings.Sound == 1 && !Silenced(); }
  void PlaySong(const std::string& name) override { PlayMusic(name); }
  void StopSong() override { StopMusic(""); }
  // The level-start screen runs in the frame of the request (frame_dispatch.cpp).
  void RequestLevelStart() override { GameState = gsLevelStart; }
  // The finished game's replay is kept for the player at once.
  void GameOverReached() override {
    KeepFinishedReplay();
    SwitchOnEndOfGameTimer();
  }
};

class TShellFrontEndHost final : public TFrontEndHost {
 public:
  void RequestRestart(RestartKind kind) override { ::RequestRestart(kind); }
  void QuitGame() override { ::QuitGame(); }
  void ResumePlay() override { ::ResumePlay(); }
  bool RunHighScoreCheck() override { return ::RunHighScoreCheck(); }
  bool WatchReplay(const std::string& path, std::string& why) override { return WatchReplayFile(path, why); }
};

TShellPlayHost g_play_host;
TShellFrontEndHost g_front_end_host;

}  // namespace

void InstallShellHosts() {
  InstallPlayHost(&g_play_host);
  InstallFrontEndHost(&g_front_end_host);
}
