// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A replay: everything needed to play a game again exactly. Play is a
// function of the generator's state at the game's first level and of the keys
// of each frame (gameplay/play_input.h), so a replay holds those, the
// self-restarts of the program during the game (each rebuilds the game from
// its snapshot and seeds the generator anew), and, to check a replay, the
// outcome and a hash of play's state at the end of each level.
//
// The file, little-endian, all counts unsigned 32-bit unless said:
//
//   0   4  "MWRP"
//   4   2  format version, 1 (kReplayFormat)
//   6   2  rules version: the version of play's behaviour (kRulesVersion)
//   8   4  flags: bit 0 set when the game ended (the outcome is final)
//  12   4  generator state at the start of the first level (RandomState)
//  16   4  frames F: frames played (TGame::PlayFrame calls)
//  20   4  score at the end (signed)
//  24   4  level at the end (signed)
//  28   4  lives at the end (signed)
//  32   4  restarts R
//  36   4  level marks L
//  40   4  bytes B of the key runs
//  44 12R  per restart: frame (the frames played before it), what the
//          restore kept (kRestoreKept... bits), the generator state the
//          restored game went on with
//   . 16L  per level mark: frame, level (signed), hash (8 bytes; PlayStateHash)
//   .   B  key runs: per run one byte, bits 0..3 the keys (TPlayInput::Bits),
//          bits 4..7 the length code c: the run lasts c + 1 frames (1..15);
//          c = 15 is followed by the length - 16 as an unsigned LEB128 (at
//          most 4 bytes). The runs add up to exactly F frames.
//   .   4  CRC-32 (zip's) of every byte before
//
// About 1 KB a minute of play: a run a key change. The reader trusts nothing:
// every count is bounded (kMaxReplay...), the runs must add up, frames of
// events must not go back, and a damaged file is refused with its reason.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/play_input.h"

inline constexpr uint16_t kReplayFormat = 1;
// Changes whenever play's behaviour changes: a replay of other rules would
// play another game.
inline constexpr uint16_t kRulesVersion = 1;

// Bounds of what a reader takes (8 hours of play at 75 frames a second).
inline constexpr uint32_t kMaxReplayFrames = 75u * 3600u * 8u;
inline constexpr uint32_t kMaxReplayRestarts = 4096;
inline constexpr uint32_t kMaxReplayLevelMarks = 65536;
inline constexpr size_t kMaxReplayBytes = size_t{8} << 20;

// What a restore kept of the game, bits of TReplayRestart::Kept.
inline constexpr uint32_t kRestoreKeptSnapshot = 1;  // the snapshot's five files
inline constexpr uint32_t kRestoreKeptKnown = kRestoreKeptSnapshot;

struct TReplayRestart {
  uint32_t Frame = 0;
  uint32_t Kept = 0;
  uint32_t Seed = 0;
  bool operator==(const TReplayRestart&) const = default;
};

struct TReplayLevelMark {
  uint32_t Frame = 0;
  int32_t Level = 0;
  uint64_t Hash = 0;
  bool operator==(const TReplayLevelMark&) const = default;
};

struct TReplayOutcome {
  int32_t Score = 0;
  int32_t Level = 0;
  int32_t Lives = 0;
  uint32_t Frames = 0;
  bool operator==(const TReplayOutcome&) const = default;
};

struct TReplay {
  uint16_t RulesVersion = kRulesVersion;
  bool Ended = false;
  uint32_t Seed = 0;
  // One entry a frame: the keys (TPlayInput::Bits).
  std::vector<uint8_t> Inputs;
  std::vector<TReplayRestart> Restarts;
  std::vector<TReplayLevelMark> LevelMarks;
  // Score, level and lives at the end; Frames equals Inputs.size().
  TReplayOutcome Outcome;
  bool operator==(const TReplay&) const = default;
};

// The file's bytes.
std::vector<uint8_t> EncodeReplay(const TReplay& replay);

// The replay in `bytes`; false with the reason in `why` (a sentence without a
// final full stop) when they are not a replay this program can read. A
// replay of other rules is decoded (its RulesVersion tells), so that the
// caller can say so.
bool DecodeReplay(const uint8_t* bytes, size_t size, TReplay& replay, std::string& why);
inline bool DecodeReplay(const std::vector<uint8_t>& bytes, TReplay& replay, std::string& why) {
  return DecodeReplay(bytes.data(), bytes.size(), replay, why);
}

// The whole of the file at `path`, a regular file of at most `limit` bytes;
// false with the reason in `why` (and `*missing` set when there is no such
// file). Replay files and their index come from anywhere: nothing larger is
// read.
bool ReadFileBounded(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& why,
                     bool* missing = nullptr);
