// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The pack writer lays out the index the game's readers rely on.
#include "pack_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "png_reader.h"

namespace test_assets {
namespace {

// The writer puts one 8-byte index record per entry first, then the entries' bytes back to back in
// order. With three records the data starts at 24. Entry 1 starts at 24 + 3 = 27, and the empty
// entry 1 adds a record but no bytes, so entry 2 also starts at 27.
TEST(PackWriter, IndexRecordsPointAtEachEntryInOrder) {
  const std::vector<art::Bytes> entries = {{1, 2, 3}, {}, {9, 8, 7, 6, 5}};
  const art::Bytes pack = art::BuildPack(entries);
  // 24 bytes of index plus 3 + 0 + 5 bytes of data makes 32 in all.
  ASSERT_EQ(pack.size(), 3u * 8 + 3 + 0 + 5);
  // Entry i's record sits at byte 8 i: offset then size, little-endian.
  EXPECT_EQ(LittleU32(pack, 0), 24u);
  EXPECT_EQ(LittleU32(pack, 4), 3u);
  EXPECT_EQ(LittleU32(pack, 8), 27u);
  EXPECT_EQ(LittleU32(pack, 12), 0u);
  EXPECT_EQ(LittleU32(pack, 16), 27u);
  EXPECT_EQ(LittleU32(pack, 20), 5u);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::optional<Bytes> e = PackEntry(pack, i);
    ASSERT_TRUE(e);
    EXPECT_EQ(*e, entries[i]) << "entry " << i;
  }
}

// Entry 0's size needs three bytes, so this checks that the record stores the least significant
// byte first.
TEST(PackWriter, LittleEndianBeyondOneByte) {
  const std::vector<art::Bytes> entries = {art::Bytes(70000, 0xab), {1}};
  const art::Bytes pack = art::BuildPack(entries);
  EXPECT_EQ(pack[4], 0x70);  // 70000 = 0x00011170
  EXPECT_EQ(pack[5], 0x11);
  EXPECT_EQ(pack[6], 0x01);
  EXPECT_EQ(pack[7], 0x00);
  // Two records take 16 bytes of index, so entry 1 starts right after entry 0's 70000 bytes.
  EXPECT_EQ(LittleU32(pack, 8), 16u + 70000u);
}

// With no entries there is no index either, so the file has no bytes at all.
TEST(PackWriter, NoEntriesMakeAnEmptyFile) { EXPECT_TRUE(art::BuildPack({}).empty()); }

TEST(PackWriter, WritesTheFileAndReportsFailure) {
  const std::string path = ::testing::TempDir() + "pack_writer_test.dat";
  const std::vector<art::Bytes> entries = {{4, 5}, {6}};
  ASSERT_TRUE(art::WritePack(path, entries));
  const std::optional<Bytes> back = ReadWhole(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, art::BuildPack(entries));
  // The temporary file is removed so a later run starts without it.
  std::remove(path.c_str());

  // A folder that does not exist makes the write fail, and WritePack reports it as false.
  EXPECT_FALSE(art::WritePack(::testing::TempDir() + "no/such/folder/x.dat", entries));
}

}  // namespace
}  // namespace test_assets
