// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// morvworld-replay FILE: plays the game of a replay file again, with no
// window and no sound, and checks it against what the file records.
//
//   stdout  score S level L lives N frames F   (the game as played again)
//   exit 0  the game matches the recorded outcome and level hashes
//   exit 3  play departs from the file (the frame is named on stderr)
//   exit 2  the file cannot be read, or is of another format or rules
//
// morvworld-replay --rules-version prints the rules version it plays.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gameplay/game.h"
#include "gameplay/replay_driver.h"
#include "gameplay/replay_file.h"
#include "platform/paths.h"
#include "replayer/null_engine.h"

namespace {

constexpr int kExitDeparted = 3;
constexpr int kExitUnreadable = 2;

int Refuse(const std::string& file, const std::string& why) {
  std::fprintf(stderr, "morvworld-replay: %s: %s.\n", file.c_str(), why.c_str());
  return kExitUnreadable;
}

// A new game object with its resources, as a new process makes it.
void FreshGame() {
  delete Game;
  Game = new TGame();
  Game->CreateGameResources();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--rules-version") == 0) {
    std::printf("%u\n", static_cast<unsigned>(kRulesVersion));
    return 0;
  }
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: morvworld-replay FILE | --rules-version\n");
    return kExitUnreadable;
  }
  const std::string file = argv[1];
  std::vector<uint8_t> bytes;
  std::string why;
  if (!ReadFileBounded(file, kMaxReplayBytes, bytes, why)) return Refuse(file, "cannot be read: " + why);
  TReplay replay;
  if (!DecodeReplay(bytes, replay, why)) return Refuse(file, why);
  why = TReplayDriver::Unplayable(replay);
  if (!why.empty()) return Refuse(file, why);

  // Play needs none of the game's pictures: they are not looked for.
  unsetenv(kDataDirVariable);
  SetGameDir("/nonexistent/morvworld-replay");
  InstallNullEngine();
  FreshGame();

  bool matched = false;
  TReplayOutcome outcome;
  uint32_t departure = 0;
  std::string reason;
  {
    TReplayDriver driver(replay, FreshGame);
    matched = driver.Run();
    outcome = driver.Outcome();
    departure = driver.DepartureFrame();
    reason = driver.DepartureReason();
  }
  std::printf("score %d level %d lives %d frames %u\n", outcome.Score, outcome.Level, outcome.Lives,
              outcome.Frames);
  std::fflush(stdout);
  delete Game;
  Game = nullptr;
  if (!matched) {
    std::fprintf(stderr, "morvworld-replay: %s: play departs from the replay at frame %u: %s.\n",
                 file.c_str(), departure, reason.c_str());
    return kExitDeparted;
  }
  return 0;
}
