// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A replay file from any bytes: the reader refuses it with a reason or
// decodes it; a short decoded game is then played by the driver on the null
// engine, restarts included, and must end without a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gameplay/game.h"
#include "gameplay/replay_driver.h"
#include "gameplay/replay_file.h"
#include "platform/paths.h"
#include "replayer/null_engine.h"

namespace {

void FreshGame() {
  delete Game;
  Game = new TGame();
  Game->CreateGameResources();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TReplay replay;
  std::string why;
  if (!DecodeReplay(data, size, replay, why)) {
    if (why.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  // The encoder writes back what was read, byte for byte.
  if (EncodeReplay(replay) != std::vector<uint8_t>(data, data + size)) __builtin_trap();
  if (!TReplayDriver::Unplayable(replay).empty() || replay.Inputs.size() > 3000) return 0;

  static const bool ready = [] {
    SetGameDir("/nonexistent/fuzz-replay");
    InstallNullEngine();
    return true;
  }();
  (void)ready;
  FreshGame();
  {
    TReplayDriver driver(replay, FreshGame);
    driver.Run();
    if (driver.Frame() > replay.Inputs.size()) __builtin_trap();
  }
  return 0;
}
