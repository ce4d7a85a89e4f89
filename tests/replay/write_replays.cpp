// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// write_replays DIR SEED...: plays one game a seed on the recording engine
// with seeded random keys (a held set that changes now and then, clicks of
// Up) and writes its replay to DIR/SEED.mwrp. The replays that other builds
// and machines must play the same.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "gameplay/game.h"
#include "gameplay/replay_recorder.h"
#include "gameplay/stage.h"
#include "hero/hero.h"
#include "menus/game_state.h"
#include "menus/records.h"
#include "platform/engine_api.h"
#include "platform/random.h"
#include "shell/hosts.h"
#include "shell/main_form.h"
#include "tests/harness/recording_engine.h"
#include "tests/harness/test_packs.h"

int main(int argc, char** argv) {
  // Both a directory and at least one seed are needed; anything less prints the usage and ends
  // with status 2.
  if (argc < 3) {
    std::fprintf(stderr, "usage: write_replays DIR SEED...\n");
    return 2;
  }
  harness::RecordingEngine& eng = harness::InstallRecordingEngine();
  harness::InstallTestGameDir();
  MainForm = new TMainForm();
  MainForm->GameOverPictureTimer.SetEnabled(false);
  InstallShellHosts();
  Settings = DefaultSettings();
  Settings.Music = 0;
  MainCamera = iCameraCreate(0, 0, 1, 1);
  LoadingSprite = iSpriteCreate("data\\sprite.x", MainCamera);
  GameOverSprite = iSpriteCreate("data\\sprite.x", 0);
  Game = new TGame();
  Game->CreateGameResources();

  // Every seed is played in turn on the one game object, each from its own NewGame after the
  // generator is reseeded.
  for (int a = 2; a < argc; ++a) {
    // A seed that is not a number reads as 0.
    const auto seed = static_cast<uint32_t>(std::strtoul(argv[a], nullptr, 10));
    RandSeed(seed);
    Game->NewGame();
    Game->StartLevel();
    GameState = gsPlaying;
    // The same derivation of the key generator as the replay game test's random games; seed 3
    // gives 3 × 7919 + 1 = 23758.
    std::mt19937 keys(seed * 7919u + 1u);
    int held = 0;
    for (int frame = 0; frame < 100000 && !Recorder().Current().Ended; ++frame) {
      // Keys come from the generator in a fixed order each frame, one or two draws here and one
      // for Up, so a seed always yields the same key sequence.
      if (keys() % 12 == 0) held = static_cast<int>(keys() % 8);
      eng.keysDown.clear();
      eng.keysClicked.clear();
      if ((held & 1) != 0) eng.keysDown.insert(KeyCodeLeft);
      if ((held & 2) != 0) eng.keysDown.insert(KeyCodeRight);
      if ((held & 4) != 0) eng.keysDown.insert(KeyCodeDown);
      if (keys() % 14 == 0) eng.keysClicked.insert(KeyCodeUp);
      Game->UpdateGame();
      eng.NextFrame();
      // The level start is taken in the frame that asked for it, so the recorded frames run the
      // way the front end runs them.
      if (GameState == gsLevelStart) {
        Game->StartLevel();
        GameState = gsPlaying;
      }
    }
    // A game still running after 100000 frames ends the program with status 1, leaving the later
    // seeds unwritten.
    if (!Recorder().Current().Ended) {
      std::fprintf(stderr, "write_replays: the game of seed %u did not end\n", seed);
      return 1;
    }
    const std::vector<uint8_t> bytes = Recorder().LastFinishedBytes();
    const std::string path = std::string(argv[1]) + "/" + std::to_string(seed) + ".mwrp";
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream's state after the write also catches a file that could not be opened.
    if (!out) {
      std::fprintf(stderr, "write_replays: cannot write %s\n", path.c_str());
      return 1;
    }
    const TReplayOutcome& o = Recorder().LastFinished().Outcome;
    std::printf("%s: score %d level %d lives %d frames %u\n", path.c_str(), o.Score, o.Level, o.Lives,
                o.Frames);
  }
  delete Game;
  Game = nullptr;
  return 0;
}
