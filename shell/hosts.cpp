// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/hosts.h"

#include "gameplay/play_host.h"
#include "menus/front_end_host.h"
#include "menus/game_state.h"
#include "menus/music.h"
#include "menus/records.h"
#include "shell/game_over_timers.h"
#include "shell/restart.h"

namespace {

class TShellPlayHost final : public TPlayHost {
 public:
  bool SoundOn() const override { return Settings.Sound == 1; }
  void PlaySong(const std::string& name) override { PlayMusic(name); }
  void StopSong() override { StopMusic(""); }
  // The level-start screen runs in the frame of the request (frame_dispatch.cpp).
  void RequestLevelStart() override { GameState = gsLevelStart; }
  void GameOverReached() override { SwitchOnEndOfGameTimer(); }
};

class TShellFrontEndHost final : public TFrontEndHost {
 public:
  void RequestRestart(RestartKind kind) override { ::RequestRestart(kind); }
  void QuitGame() override { ::QuitGame(); }
  void ResumePlay() override { ::ResumePlay(); }
  bool RunHighScoreCheck() override { return ::RunHighScoreCheck(); }
};

TShellPlayHost g_play_host;
TShellFrontEndHost g_front_end_host;

}  // namespace

void InstallShellHosts() {
  InstallPlayHost(&g_play_host);
  InstallFrontEndHost(&g_front_end_host);
}
