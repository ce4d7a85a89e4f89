#include "shell/hosts.h"

#include "gameplay/play_host.h"
#include "shell/game_over_timers.h"
#include "shell/game_state.h"
#include "shell/music.h"
#include "shell/records.h"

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

TShellPlayHost g_play_host;

}  // namespace

void InstallShellHosts() { InstallPlayHost(&g_play_host); }
