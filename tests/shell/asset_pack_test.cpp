// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Pack readers against small packs written by the test: entries found by
// their position in the index, empty entries, and packs that end too soon.
#include "gameplay/asset_pack.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine_api.h"
#include "platform/engine_binding.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

struct TextureCall {
  Bytes bytes;
  int32_t id;
};
std::vector<TextureCall> g_texture_calls;

int FakeTextureFromMemory(const void* data, uint32_t size, int32_t id) {
  const auto* p = static_cast<const uint8_t*>(data);
  g_texture_calls.push_back({Bytes(p, p + size), id});
  return 500 + static_cast<int>(g_texture_calls.size());
}

void PutLe32(Bytes& b, size_t at, uint32_t v) {
  if (b.size() < at + 4) b.resize(at + 4);
  for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

class AssetPackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/morv-packs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ + "/data");
    SetGameDir(dir_);
    g_texture_calls.clear();
    EngineTable t{};
    t.iTextureCreateFromMemory = FakeTextureFromMemory;
    LibInit(&t);
  }
  void TearDown() override {
    ResetEngineBinding();
    SetGameDir("");
    fs::remove_all(dir_);
  }

  void WritePack(const std::string& name, const Bytes& bytes) {
    std::ofstream out(dir_ + "/data/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // A pack of six entries: entry i holds i + 1 bytes of value 0x10 * i,
  // except entry 2, which is empty. The data lies after the index in
  // reverse order, so that position and offset disagree.
  Bytes SixEntryPack() {
    Bytes pack(48, 0);
    size_t at = 48;
    for (int i = 5; i >= 0; --i) {
      const uint32_t size = i == 2 ? 0 : static_cast<uint32_t>(i + 1);
      PutLe32(pack, static_cast<size_t>(8 * i), static_cast<uint32_t>(at));
      PutLe32(pack, static_cast<size_t>(8 * i + 4), size);
      pack.resize(at + size, static_cast<uint8_t>(0x10 * i));
      at += size;
    }
    return pack;
  }

  std::string dir_;
};

TEST_F(AssetPackTest, EntriesAreFoundByTheirPositionInTheIndex) {
  WritePack("Test.dat", SixEntryPack());
  AssetBlob blob;
  ReadPackBlob(blob, 5, "data\\Test.dat");  // index record at bytes 40..47
  EXPECT_EQ(blob.Size, 6u);
  EXPECT_EQ(blob.Data, Bytes(6, 0x50));
  ReadPackBlob(blob, 0, "data\\Test.dat");
  EXPECT_EQ(blob.Size, 1u);
  EXPECT_EQ(blob.Data, Bytes(1, 0x00));
}

TEST_F(AssetPackTest, EmptyEntryGivesEmptyBlob) {
  WritePack("Test.dat", SixEntryPack());
  AssetBlob blob{Bytes{1, 2, 3}, 3};
  ReadPackBlob(blob, 2, "data\\Test.dat");
  EXPECT_EQ(blob.Size, 0u);
  EXPECT_TRUE(blob.Data.empty());
}

// A missing pack, an index record past the end of the file and an entry
// that runs past the end all leave the blob as it was and make no texture.
TEST_F(AssetPackTest, UnreadableEntriesLeaveBlobAndMakeNoTexture) {
  Bytes runs_short = SixEntryPack();
  PutLe32(runs_short, 8 * 4 + 4, 1000);  // entry 4 claims 1000 bytes
  WritePack("Short.dat", runs_short);
  Bytes huge = SixEntryPack();
  PutLe32(huge, 8 * 1, 0xFFFFFFF0u);  // entry 1 starts far beyond the end
  PutLe32(huge, 8 * 1 + 4, 0x20);
  WritePack("Huge.dat", huge);
  Bytes cut_index(12, 0);  // half of entry 1's index record is missing
  WritePack("Cut.dat", cut_index);

  struct Case {
    const char* pack;
    int index;
  };
  for (const Case c : {Case{"data\\Missing.dat", 0}, Case{"data\\Short.dat", 4}, Case{"data\\Short.dat", 9},
                       Case{"data\\Huge.dat", 1}, Case{"data\\Cut.dat", 1}, Case{"data\\Short.dat", -1}}) {
    SCOPED_TRACE(testing::Message() << c.pack << " entry " << c.index);
    AssetBlob blob{Bytes{7, 7}, 2};
    testing::internal::CaptureStderr();
    ReadPackBlob(blob, c.index, c.pack);
    if (c.index >= 0) {
      EXPECT_EQ(LoadPackTexture(c.pack, static_cast<uint16_t>(c.index), 1000001), 0);
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(blob.Size, 2u);
    EXPECT_EQ(blob.Data, (Bytes{7, 7}));
  }
  EXPECT_TRUE(g_texture_calls.empty());
}

TEST_F(AssetPackTest, TextureIsMadeFromTheEntryWithItsIdentifier) {
  WritePack("Test.dat", SixEntryPack());
  EXPECT_EQ(LoadPackTexture("data\\Test.dat", 3, 1001103), 501);
  // Nothing is cached: the same entry read again makes a second texture.
  EXPECT_EQ(LoadPackTexture("data\\Test.dat", 3, 1001103), 502);
  EXPECT_EQ(LoadPackTexture("data\\Test.dat", 2, 1000030), 503);
  ASSERT_EQ(g_texture_calls.size(), 3u);
  EXPECT_EQ(g_texture_calls[0].bytes, Bytes(4, 0x30));
  EXPECT_EQ(g_texture_calls[0].id, 1001103);
  EXPECT_TRUE(g_texture_calls[2].bytes.empty());
  EXPECT_EQ(g_texture_calls[2].id, 1000030);
}

}  // namespace
