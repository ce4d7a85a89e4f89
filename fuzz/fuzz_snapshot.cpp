// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The snapshot: five record files and the commit file that vouches for
// them, read into a game on the tests' recording engine. The input holds the
// five record files, each after a two-byte length; the commit file is made
// for them here (sizes and CRC-32s), so that the records themselves are
// what gets fuzzed. Set MORV_FUZZ_SEED=<file> to write a seed input from a
// game in progress instead.
#include <stdlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_files.h"
#include "gameplay/game.h"
#include "gameplay/snapshot.h"
#include "gameplay/stage.h"
#include "menus/game_state.h"
#include "menus/records.h"
#include "platform/engine_api.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "shell/hosts.h"
#include "shell/main_form.h"
#include "tests/harness/recording_engine.h"
#include "tests/harness/test_packs.h"

namespace {

using Bytes = std::vector<uint8_t>;
const char* const kRecords[5] = {snapshot::kGameFile, snapshot::kHeroFile, snapshot::kPlatformsFile,
                                 snapshot::kMorvsFile, snapshot::kEnemiesFile};

uint32_t Crc32(const Bytes& b) {
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t byte : b) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void Put32(Bytes& b, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The commit file for these records: "MorvSnap", format 1, five files,
// generation 1, size and CRC-32 of each, CRC-32 of all that.
Bytes CommitFor(const std::array<Bytes, 5>& records) {
  Bytes b(24 + 8 * 5 + 4, 0);
  std::memcpy(b.data(), "MorvSnap", 8);
  Put32(b, 8, 1);
  Put32(b, 12, 5);
  Put32(b, 16, 1);
  for (size_t i = 0; i < 5; ++i) {
    Put32(b, 24 + 8 * i, static_cast<uint32_t>(records[i].size()));
    Put32(b, 28 + 8 * i, Crc32(records[i]));
  }
  Put32(b, b.size() - 4, Crc32(Bytes(b.begin(), b.end() - 4)));
  return b;
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TGame* g_game = nullptr;

// The game and its resources on the recording engine, once per process, as
// the snapshot tests make them.
void MakeGame() {
  harness::InstallRecordingEngine();
  harness::InstallTestGameDir();
  SetUserDir(fuzz::Folder());
  if (MainForm == nullptr) MainForm = new TMainForm();
  InstallShellHosts();
  MainForm->GameOverPictureTimer.SetEnabled(false);
  GameState = gsPlaying;
  Settings = DefaultSettings();
  Settings.Music = 0;
  MainCamera = iCameraCreate(0, 0, 1, 1);
  LoadingSprite = iSpriteCreate("data\\sprite.x", MainCamera);
  GameOverSprite = iSpriteCreate("data\\sprite.x", 0);
  g_game = new TGame();
  Game = g_game;
  g_game->CreateGameResources();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeGame();
  if (const char* seed = std::getenv("MORV_FUZZ_SEED")) {
    // A level in progress, saved, and its records put into one input.
    RandSeed(7);
    g_game->NewGame();
    g_game->SetLevel(2);
    g_game->StartLevel();
    for (int i = 0; i < 200; ++i) g_game->UpdateGame();
    if (!SaveSnapshot(*g_game, "", 0)) return 1;
    Bytes input;
    for (const char* name : kRecords) {
      const Bytes record = ReadFile(UserFile(name));
      input.push_back(static_cast<uint8_t>(record.size()));
      input.push_back(static_cast<uint8_t>(record.size() >> 8));
      input.insert(input.end(), record.begin(), record.end());
    }
    fuzz::WriteFile(seed, input.data(), input.size());
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::array<Bytes, 5> records;
  size_t at = 0;
  for (Bytes& r : records) {
    if (size - at < 2) break;
    const size_t n = std::min<size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
    at += 2;
    r.assign(data + at, data + at + n);
    at += n;
  }
  for (size_t i = 0; i < 5; ++i) fuzz::WriteFile(UserFile(kRecords[i]), records[i].data(), records[i].size());
  const Bytes commit = CommitFor(records);
  fuzz::WriteFile(UserFile(snapshot::kCommitFile), commit.data(), commit.size());
  std::string name;
  int32_t record_slot = 0;
  RestoreSnapshot(*g_game, name, record_slot);
  return 0;
}
