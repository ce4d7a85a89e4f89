// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The replay file: what is written reads back the same, and a damaged or
// hostile file is refused with its reason.
#include "gameplay/replay_file.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Builds an ended replay around the given inputs with the other fields fixed, so a test varies
// only the inputs; the outcome's last field, the frame count, equals the number of inputs.
TReplay Sample(std::vector<uint8_t> inputs) {
  TReplay r;
  r.Ended = true;
  r.Seed = 0xDEADBEEF;
  r.Inputs = std::move(inputs);
  // Both restarts sit at frame 3, so the round trip also covers two restarts on the same frame.
  r.Restarts = {{3, kRestoreKeptSnapshot, 77}, {3, kRestoreKeptSnapshot, 78}};
  r.LevelMarks = {{2, 1, 0x0123456789ABCDEFull}};
  r.Outcome = {1234, 3, 0, static_cast<uint32_t>(r.Inputs.size())};
  return r;
}

std::vector<uint8_t> Repeat(uint8_t keys, size_t n) { return std::vector<uint8_t>(n, keys); }

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(ReplayFile, WhatIsWrittenReadsBack) {
  const struct {
    const char* name;
    std::vector<uint8_t> inputs;
  } cases[] = {
      {"no frames", {}},
      {"one frame of each key", {1, 2, 4, 8, 15, 0}},
      {"a run of 15 (one byte) and of 16 (a length byte)", Join({Repeat(3, 15), Repeat(5, 16)})},
      {"runs needing one, two and three length bytes",
       Join({Repeat(1, 143), Repeat(2, 144), Repeat(9, 20000)})},
      {"a whole hour of one key", Repeat(2, 75 * 3600)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TReplay r = Sample(c.inputs);
    // A restart past the last frame is refused, so marks and restarts move to frames no later than
    // the input count: with no frames both become 0, with six frames they stay at 2 and 3.
    r.LevelMarks[0].Frame = static_cast<uint32_t>(std::min<size_t>(2, c.inputs.size()));
    for (auto& e : r.Restarts) e.Frame = static_cast<uint32_t>(std::min<size_t>(3, c.inputs.size()));
    const std::vector<uint8_t> bytes = EncodeReplay(r);
    TReplay back;
    std::string why;
    ASSERT_TRUE(DecodeReplay(bytes, back, why)) << why;
    EXPECT_EQ(back, r);
  }
}

TEST(ReplayFile, TheHeaderIsTheAgreedOne) {
  const std::vector<uint8_t> bytes = EncodeReplay(Sample({1, 1, 2}));
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "MWRP");
  EXPECT_EQ(bytes[4] | bytes[5] << 8, 1);
  EXPECT_EQ(bytes[6] | bytes[7] << 8, kRulesVersion);
}

// A minute of play of a player who changes keys twice a second and jumps
// every two seconds stays near a kilobyte.
TEST(ReplayFile, AMinuteOfPlayTakesAboutAKilobyte) {
  std::vector<uint8_t> inputs;
  for (int second = 0; second < 60; ++second) {
    // Left and right swap at frame 37 of each 75-frame second through the xor with 3, and frame 10
    // of every even second adds the key of value 8, so the 4500 frames form at most 180 runs: four
    // in even seconds, two in odd ones.
    const uint8_t held = second % 3 == 0 ? 1 : 2;
    for (int f = 0; f < 75; ++f) {
      uint8_t keys = f < 37 ? held : static_cast<uint8_t>(held ^ 3);
      if (second % 2 == 0 && f == 10) keys |= 8;
      inputs.push_back(keys);
    }
  }
  const size_t size = EncodeReplay(Sample(inputs)).size();
  EXPECT_LT(size, 1200u) << size;
}

// The CRC-32 over the bytes before it, as the file keeps it.
void Reseal(std::vector<uint8_t>& b) {
  // A table-driven CRC-32 in its reflected form, starting and ending with all ones, so an edited
  // file can be given a checksum that passes again.
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  uint32_t crc = 0xFFFFFFFFu;
  // The bound leaves out the last four bytes, which hold the checksum itself; the new value is
  // stored there low byte first.
  for (size_t i = 0; i + 4 < b.size(); ++i) crc = t[(crc ^ b[i]) & 0xFF] ^ (crc >> 8);
  crc ^= 0xFFFFFFFFu;
  for (size_t i = 0; i < 4; ++i) b[b.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(ReplayFile, DamagedFilesAreRefusedWithTheirReason) {
  const std::vector<uint8_t> good = EncodeReplay(Sample(Join({Repeat(1, 40), Repeat(2, 3)})));
  // Two 12-byte restart records from offset 44 and one 16-byte level mark end at 44 + 24 + 16 =
  // 84, where the runs of keys begin.
  const size_t runs_at = 44 + 2 * 12 + 16;
  const struct {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* why;
  } cases[] = {
      {"empty", [](auto& b) { b.clear(); }, "not a replay of this game"},
      {"another magic", [](auto& b) { b[0] = 'X'; }, "not a replay of this game"},
      {"format 2", [](auto& b) { b[4] = 2; }, "format 2"},
      {"a flipped byte", [](auto& b) { b[20] ^= 1; }, "check sum differs"},
      {"cut short", [](auto& b) { b.erase(b.end() - 5, b.end()); }, "check sum differs"},
      {"unknown flags",
       [](auto& b) {
         // Every case that edits a field reseals the file, so the checksum passes and the decoder
         // reaches the check the case is about; only the flipped byte and the cut file are left
         // with the old checksum.
         b[8] |= 2;
         Reseal(b);
       },
       "unknown flags"},
      {"too many frames",
       [](auto& b) {
         Put32(b, 16, kMaxReplayFrames + 1);
         Reseal(b);
       },
       "more than"},
      {"more restarts than a game can have",
       [](auto& b) {
         Put32(b, 32, 0xFFFFFFFF);
         Reseal(b);
       },
       "more restarts or levels"},
      {"counts that do not fit the size",
       [](auto& b) {
         Put32(b, 36, 2);
         Reseal(b);
       },
       "size does not match"},
      {"a restart after the end",
       [](auto& b) {
         Put32(b, 44, 1000);
         Reseal(b);
       },
       "restart 1 lies at frame 1000"},
      {"restarts out of order",
       [](auto& b) {
         // Restart 2 moves to frame 1, before restart 1 at frame 3.
         Put32(b, 44 + 12, 1);
         Reseal(b);
       },
       "restart 2 lies at frame 1"},
      {"runs shorter than the frames",
       [](auto& b) {
         // The good file's runs hold 40 + 3 = 43 frames; the frame count at offset 16 is set one
         // above here and one below in the next case.
         Put32(b, 16, 44);
         Reseal(b);
       },
       "instead of 44"},
      {"runs longer than the frames",
       [](auto& b) {
         Put32(b, 16, 42);
         Reseal(b);
       },
       "longer than its 42 frames"},
      {"a run length cut off",
       [runs_at](auto& b) {
         b[runs_at + 1] = 0x80;  // the length byte says more follow; the next run byte is the last
         b[runs_at + 2] = 0x80;
         Reseal(b);
       },
       "run length"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    TReplay r;
    std::string why;
    EXPECT_FALSE(DecodeReplay(bytes, r, why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

}  // namespace
