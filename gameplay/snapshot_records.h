// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The records of the five snapshot files as plain values, and their exact
// byte layouts: fixed-size records, no header, little-endian, Real80 values in
// 10 bytes (real80_bytes.h), a flag in one byte (0 or 1; the records keep the
// byte as read, so that Check can refuse any other value). Bytes between
// fields are padding: written as zeros, ignored when read.
//
// Check(record) tells why a decoded record holds a value the game cannot
// take (empty when every field is in its range): the readers refuse such a
// snapshot instead of playing a level that never ends or overflows.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/real80.h"

namespace snapshot {

// "data\\game.dat": counters, name entry, backdrops, phase flags and timers.
struct GameRecord {
  static constexpr size_t kSize = 152;
  int32_t Level = 0;  // plain, not masked
  int32_t Score = 0;
  int32_t RecordSlot = 0;
  int32_t Lives = 0;
  std::string Name;            // at most 10 characters
  uint8_t NameLength = 0;      // the length byte as read (Encode writes Name's)
  float Backdrops[3][2] = {};  // locations of Backgrounds[1..3]
  int32_t UfoCountdown = 0;
  int32_t WalkOutCountdown = 0;
  uint8_t WalkingOut = 0;
  uint8_t Arriving = 0;
  uint8_t ScrollingBack = 0;
  uint8_t GameOver = 0;
  uint8_t TimeOver = 0;
  Real80 TimeOverTimer = 0;
  uint8_t LevelComplete = 0;
  Real80 LevelCompleteTimer = 0;
  Real80 TimeLeft = 0;
  Real80 LevelTime = 0;
  Real80 SnowTime = 0;
};

// "data\\hero.dat".
struct HeroRecord {
  static constexpr size_t kSize = 504;
  static constexpr int kFollowerSlots = 101;
  Real80 X = 0;
  Real80 Y = 0;
  Real80 HalfHeight = 0;
  Real80 HalfWidth = 0;
  int32_t JumpStep = 0;
  int32_t ScrollPos = 0;
  int32_t ScrollMax = 0;
  uint8_t Delivering = 0;
  Real80 SpareReal = 0;
  Real80 StandOffset = 0;
  // Entry i: index in the game's Morvs of follower i, -1 where there is none.
  std::array<int32_t, kFollowerSlots> Followers;
  int32_t DemutatorKind = 0;
  int32_t DemutatorIndex = 0;

  HeroRecord() { Followers.fill(-1); }
};

// "data\\platforms.dat", one per platform.
struct PlatformRecord {
  static constexpr size_t kSize = 64;
  Real80 X = 0;
  Real80 Y = 0;
  Real80 HalfHeight = 0;
  Real80 HalfWidth = 0;
  int32_t Blocks = 0;
  uint8_t Moving = 0;
  uint8_t MovingRight = 0;
  int32_t Range = 0;
  int32_t Offset = 0;
};

// "data\\morvs.dat", one per creature.
struct MorvRecord {
  static constexpr size_t kSize = 32;
  uint8_t Kind = 0;  // 1 hedgehog, 2 caterpillar, 3 fish, 4 snail
  Real80 X = 0;
  Real80 Y = 0;
  uint8_t Removed = 0;
  uint8_t Following = 0;
};

// "data\\enemies.dat", one per enemy.
struct EnemyRecord {
  static constexpr size_t kSize = 40;
  uint8_t Kind = 0;  // 1..4: TEnemy1 .. TEnemy4
  Real80 X = 0;
  Real80 Y = 0;
  uint8_t Dead = 0;
  int32_t Platform = 0;
};

using Bytes = std::vector<uint8_t>;

// One record into exactly kSize bytes at `out`.
void Encode(const GameRecord& r, uint8_t* out);
void Encode(const HeroRecord& r, uint8_t* out);
void Encode(const PlatformRecord& r, uint8_t* out);
void Encode(const MorvRecord& r, uint8_t* out);
void Encode(const EnemyRecord& r, uint8_t* out);

// One record from exactly kSize bytes at `in`.
void Decode(const uint8_t* in, GameRecord& r);
void Decode(const uint8_t* in, HeroRecord& r);
void Decode(const uint8_t* in, PlatformRecord& r);
void Decode(const uint8_t* in, MorvRecord& r);
void Decode(const uint8_t* in, EnemyRecord& r);

// Why a record cannot be used; empty when it can. The hero's followers refer
// to `morvs` creatures, an enemy to one of `platforms` platforms.
std::string Check(const GameRecord& r);
std::string Check(const HeroRecord& r, size_t morvs);
std::string Check(const PlatformRecord& r);
std::string Check(const MorvRecord& r);
std::string Check(const EnemyRecord& r, size_t platforms);

// A file of records: the records one after the other.
template <typename Record>
Bytes EncodeAll(const std::vector<Record>& records) {
  Bytes out(records.size() * Record::kSize, 0);
  for (size_t i = 0; i < records.size(); ++i) Encode(records[i], out.data() + i * Record::kSize);
  return out;
}

// The records of a file; false when its size is not a whole number of records
// (the last one is cut short).
template <typename Record>
bool DecodeAll(const Bytes& in, std::vector<Record>& records) {
  if (in.size() % Record::kSize != 0) return false;
  records.assign(in.size() / Record::kSize, Record{});
  for (size_t i = 0; i < records.size(); ++i) Decode(in.data() + i * Record::kSize, records[i]);
  return true;
}

}  // namespace snapshot
