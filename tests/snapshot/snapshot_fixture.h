// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A game on the recording engine whose snapshot files go to a folder of the
// test's own, with helpers to read and change those files byte by byte and
// to restore them into a second game object, as the next process would.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gameplay/real80_bytes.h"
#include "gameplay/snapshot.h"
#include "platform/paths.h"
#include "tests/creatures/creature_fixture.h"

class SnapshotTest : public CreatureTest {
 public:
  using Bytes = std::vector<uint8_t>;

  // Little-endian fields at a byte offset.
  static int32_t I32(const Bytes& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | b.at(at + static_cast<size_t>(i));
    return static_cast<int32_t>(v);
  }
  static void SetI32(Bytes& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
      b.at(at + static_cast<size_t>(i)) = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
  }

 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    char pattern[] = "/tmp/morv-snapshot-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    SetUserDir(dir_);
    name.clear();
    record_slot = 0;
  }

  void TearDown() override {
    if (restored_ != nullptr) {
      delete restored_;
      restored_ = nullptr;
    }
    CreatureTest::TearDown();
    SetUserDir("");
    std::filesystem::remove_all(dir_);
  }

  // The bytes of a snapshot file ("data\\x").
  static Bytes Read(const char* name) {
    std::ifstream in(UserFile(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void Write(const char* name, const Bytes& bytes) {
    std::ofstream out(UserFile(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static bool Exists(const char* name) { return std::filesystem::exists(UserFile(name)); }

  // The five record files in the order the commit file lists them.
  static constexpr const char* kRecordFiles[5] = {snapshot::kGameFile, snapshot::kHeroFile,
                                                  snapshot::kPlatformsFile, snapshot::kMorvsFile,
                                                  snapshot::kEnemiesFile};

  // CRC-32 of zip and PNG, bit by bit (the game's own is table-driven).
  static uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
      crc ^= data[i];
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
  }
  static uint32_t Crc32(const Bytes& b) { return Crc32(b.data(), b.size()); }

  // Writes the commit file anew for the record files as they lie now, keeping
  // its generation: the set is whole again, whatever values it holds.
  static void Reseal() {
    Bytes commit = Read(snapshot::kCommitFile);
    ASSERT_EQ(commit.size(), 68u);
    for (size_t i = 0; i < 5; ++i) {
      const Bytes file = Read(kRecordFiles[i]);
      SetI32(commit, 24 + 8 * i, static_cast<int32_t>(file.size()));
      SetI32(commit, 28 + 8 * i, static_cast<int32_t>(Crc32(file)));
    }
    SetI32(commit, 64, static_cast<int32_t>(Crc32(commit.data(), 64)));
    Write(snapshot::kCommitFile, commit);
  }

  // The snapshot's six files are all gone.
  static void ExpectNoSnapshot() {
    EXPECT_FALSE(Exists(snapshot::kCommitFile));
    for (const char* name : kRecordFiles) EXPECT_FALSE(Exists(name)) << name;
  }

  static float F32(const Bytes& b, size_t at) {
    const uint32_t v = static_cast<uint32_t>(I32(b, at));
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
  }
  static Real80 Real(const Bytes& b, size_t at) {
    EXPECT_LE(at + 10, b.size());
    return Real80FromBytes(b.data() + at);
  }
  // Every byte of [from, to) is 0.
  static void ExpectZeros(const Bytes& b, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) EXPECT_EQ(b.at(i), 0) << "byte " << i;
  }

  // Saves `game` with `name` and `record_slot`, and checks that it worked.
  void Save() { ASSERT_TRUE(SaveSnapshot(*game, name, record_slot)); }

  // A new game object with its resources made, as at the next start, and
  // the snapshot restored into it; it becomes the global Game.
  TGame* RestoreIntoNewGame(bool expect_ok = true) {
    delete restored_;
    restored_ = new TGame();
    Game = restored_;
    restored_->CreateGameResources();
    EXPECT_EQ(RestoreSnapshot(*restored_, name, record_slot), expect_ok);
    return restored_;
  }

  // A level of platforms, creatures and enemies made by hand.
  void MakeRichLevel() {
    MakeLevel({{3, -8, -6}, {4, 4, -2}, {5, 16, 1}, {3, 28, -4}, {4, 40, 2}, {3, 52, 0}});
    game->Platforms[3]->Moving = true;
    game->Platforms[3]->MovingRight = false;
    game->Platforms[3]->Range = 27;
    game->Platforms[3]->Offset = -13;
    AddMorv(2, 4.25, 1.5);
    AddMorv(3, 16.5, 3.0)->Removed = 1;
    AddMorv(4, 28.75, -1.0);
    AddMorv(1, 40.5, 5.0);
    AddEnemy(1, 1, 3.5);
    AddEnemy(2, 2, 15.0)->Dead = 1;
    AddEnemy(3, 4, 41.0);
    AddEnemy(4, 5, 52.5);
    AddBonus<TScore100Plus>(5, 0);
    AddBonus<TCrystal1>(17, 3);
  }

  // What the name entry holds, saved with the game and restored into.
  std::string name;
  int32_t record_slot = 0;

  std::string dir_;
  TGame* restored_ = nullptr;
};
