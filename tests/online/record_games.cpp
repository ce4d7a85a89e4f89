// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// morv_record_games DIR N: plays N games with the game's own play code on
// the recording engine, each from its own seed with seeded random keys (runs
// left and right, jumps, drops) until the game is over, and writes the
// replay the game's recorder made of each as DIR/game<i>.mwrp. The server's
// verification tests and the load benchmark check these replays with the
// real replayer.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "gameplay/game.h"
#include "gameplay/stage.h"
#include "menus/records.h"
#include "platform/engine_api.h"
#include "recorded_game.h"
#include "shell/hosts.h"
#include "shell/main_form.h"
#include "tests/harness/recording_engine.h"
#include "tests/harness/test_packs.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: morv_record_games DIR COUNT\n");
    return 2;
  }
  const std::string dir = argv[1];
  const int count = std::atoi(argv[2]);
  mkdir(dir.c_str(), 0755);

  harness::RecordingEngine& eng = harness::InstallRecordingEngine();
  harness::InstallTestGameDir();
  MainForm = new TMainForm();
  MainForm->GameOverPictureTimer.SetEnabled(false);
  InstallShellHosts();
  Settings = DefaultSettings();
  Settings.Sound = 0;
  Settings.Music = 0;
  MainCamera = iCameraCreate(0, 0, 1, 1);
  LoadingSprite = iSpriteCreate("data\\sprite.x", MainCamera);
  GameOverSprite = iSpriteCreate("data\\sprite.x", 0);

  for (int i = 0; i < count; ++i) {
    Game = new TGame();
    Game->CreateGameResources();
    const uint32_t seed = 1000u + static_cast<uint32_t>(i) * 7919u;
    const std::vector<uint8_t> bytes = PlayAndRecordGame(eng, seed);
    if (bytes.empty()) {
      std::fprintf(stderr, "morv_record_games: game %d (seed %u) did not end\n", i, seed);
      return 1;
    }
    const std::string path = dir + "/game" + std::to_string(i) + ".mwrp";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "morv_record_games: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s: score %d level %d lives %d, %zu bytes\n", path.c_str(), Game->GetScore(),
                Game->GetLevel(), Game->GetLives(), bytes.size());
    delete Game;
    Game = nullptr;
  }
  return 0;
}
