// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What SaveSnapshot writes: the five files byte by byte.
#include <sys/stat.h>

#include "tests/snapshot/snapshot_fixture.h"

namespace {

using snapshot::kEnemiesFile;
using snapshot::kGameFile;
using snapshot::kHeroFile;
using snapshot::kMorvsFile;
using snapshot::kPlatformsFile;

// The game file is traced field by field: level, score, record slot and lives as 32-bit integers
// at 0, 4, 8 and 12, the name's length byte at 16 with its characters from 17, backdrop float
// pairs from 28, two countdowns at 52 and 56, five flag bytes from 60, then 10-byte reals, each
// padded with zeros up to the next multiple of 8.
TEST_F(SnapshotTest, GameFileHoldsCountersNameBackdropsFlagsAndTimers) {
  MakeLevel({{3, 0, -4}});
  game->SetLevel(7);
  game->SetScore(1234);
  game->SetLives(2);
  record_slot = 3;
  name = "ALICE";
  const float at[3][2] = {{12, 0.5f}, {8, -1.25f}, {-16, 3}};
  // Backgrounds 1 to 3 are the ones stored, not 0; their pairs land at 28, 36 and 44, x before y.
  for (int i = 0; i < 3; ++i) iSpriteLocationSet(game->Backgrounds[i + 1], at[i]);
  game->UfoCountdown = 37;
  game->WalkOutCountdown = -5;
  game->WalkingOut = true;
  game->Arriving = false;
  game->ScrollingBack = true;
  game->GameOver = false;
  game->TimeOver = true;
  game->TimeOverTimer = 0.739;
  game->LevelComplete = true;
  game->LevelCompleteTimer = -1;
  game->TimeLeft = 20.0 / 7 * 1.5 + 40;
  game->LevelTime = 62.3;
  game->SnowTime = 0.013;
  game->ClockTime = 5;  // not stored
  Save();

  const Bytes b = Read(kGameFile);
  // 152 bytes: the last real starts at 136, ends at 146 and is padded up to 152.
  ASSERT_EQ(b.size(), 152u);
  EXPECT_EQ(I32(b, 0), 7);
  EXPECT_EQ(I32(b, 4), 1234);
  EXPECT_EQ(I32(b, 8), 3);
  EXPECT_EQ(I32(b, 12), 2);
  EXPECT_EQ(b[16], 5);
  EXPECT_EQ(std::string(b.begin() + 17, b.begin() + 22), "ALICE");
  ExpectZeros(b, 22, 28);  // unused name characters and padding
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(F32(b, 28 + 8 * i), at[i][0]);
    EXPECT_EQ(F32(b, 32 + 8 * i), at[i][1]);
  }
  EXPECT_EQ(I32(b, 52), 37);
  EXPECT_EQ(I32(b, 56), -5);
  const uint8_t flags[] = {1, 0, 1, 0, 1};  // WalkingOut .. TimeOver
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(b[60 + i], flags[i]) << "flag at " << 60 + i;
  ExpectZeros(b, 65, 72);
  EXPECT_EQ(Real(b, 72), 0.739);
  // LevelComplete's flag sits alone at 82, right after the 10 bytes of TimeOverTimer that start at
  // 72 and before the padding up to LevelCompleteTimer at 88.
  EXPECT_EQ(b[82], 1);
  ExpectZeros(b, 83, 88);
  EXPECT_EQ(Real(b, 88), -1.0);
  ExpectZeros(b, 98, 104);
  EXPECT_EQ(Real(b, 104), 20.0 / 7 * 1.5 + 40);
  ExpectZeros(b, 114, 120);
  EXPECT_EQ(Real(b, 120), 62.3);
  ExpectZeros(b, 130, 136);
  EXPECT_EQ(Real(b, 136), 0.013);
  ExpectZeros(b, 146, 152);
}

// The hero file is 504 bytes: reals and counters up to 92, then 101 follower entries of four bytes
// each from 92 to 495, then DemutatorKind and DemutatorIndex at 496 and 500.
TEST_F(SnapshotTest, HeroFileHoldsFollowersByIndexAndMinusOneElsewhere) {
  MakeRichLevel();
  hero->X = -3.5;
  hero->Y = 16.0 / 15 - 2;
  hero->HalfHeight = 16.0 / 15;
  hero->HalfWidth = 8.0 / 15;
  hero->JumpStep = 42;
  hero->ScrollPos = 311;
  hero->ScrollMax = 400;
  hero->Delivering = 1;
  hero->SpareReal = -0.25;
  hero->StandOffset = 1e-5;
  hero->DemutatorKind = 3;
  hero->DemutatorIndex = 2;
  // Followers: the snail (Morvs[3]), then the caterpillar (Morvs[1]).
  hero->Followers = {game->Morvs[3], game->Morvs[1]};
  Save();

  Bytes b = Read(kHeroFile);
  ASSERT_EQ(b.size(), 504u);
  EXPECT_EQ(Real(b, 0), -3.5);
  EXPECT_EQ(Real(b, 10), 16.0 / 15 - 2);
  ExpectZeros(b, 20, 24);
  EXPECT_EQ(Real(b, 24), 16.0 / 15);
  EXPECT_EQ(Real(b, 34), 8.0 / 15);
  EXPECT_EQ(I32(b, 44), 42);
  EXPECT_EQ(I32(b, 48), 311);
  EXPECT_EQ(I32(b, 52), 400);
  EXPECT_EQ(b[56], 1);
  ExpectZeros(b, 57, 64);
  EXPECT_EQ(Real(b, 64), -0.25);
  ExpectZeros(b, 74, 80);
  EXPECT_EQ(Real(b, 80), 1e-5);
  ExpectZeros(b, 90, 92);
  EXPECT_EQ(I32(b, 92), 3);
  // Entries 0 and 1 hold the followers' indices in Morvs in follow order, 3 then 1; every entry
  // after the last follower is -1.
  EXPECT_EQ(I32(b, 96), 1);
  for (size_t i = 2; i < 101; ++i) EXPECT_EQ(I32(b, 92 + 4 * i), -1) << "entry " << i;
  EXPECT_EQ(I32(b, 496), 3);
  EXPECT_EQ(I32(b, 500), 2);

  // A hero with no followers: 101 entries of -1.
  hero->Followers.clear();
  Save();
  b = Read(kHeroFile);
  ASSERT_EQ(b.size(), 504u);
  for (size_t i = 0; i < 101; ++i) EXPECT_EQ(I32(b, 92 + 4 * i), -1) << "entry " << i;
}

// Each platform takes 64 bytes at 64 times its index: X at 0, Y at 10, 0.75 at 24, a real equal to
// the block count at 34, the count as an integer at 44, Moving and MovingRight at 48 and 49, then
// integers at 52 and 56.
TEST_F(SnapshotTest, PlatformsFileHasOneRecordPerPlatformInOrder) {
  MakeRichLevel();
  Save();
  const Bytes b = Read(kPlatformsFile);
  ASSERT_EQ(b.size(), 6u * 64);
  const int blocks[] = {3, 4, 5, 3, 4, 3};
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE("platform " + std::to_string(i));
    const TPlatform* p = game->Platforms[i];
    const size_t r = 64 * i;
    EXPECT_EQ(Real(b, r + 0), p->X);
    EXPECT_EQ(Real(b, r + 10), p->Y);
    ExpectZeros(b, r + 20, r + 24);
    EXPECT_EQ(Real(b, r + 24), 0.75);
    EXPECT_EQ(Real(b, r + 34), static_cast<Real80>(blocks[i]));
    EXPECT_EQ(I32(b, r + 44), blocks[i]);
    EXPECT_EQ(b[r + 48], i == 3 ? 1 : 0);  // Moving
    EXPECT_EQ(b[r + 49], i == 3 ? 0 : 1);  // MovingRight
    ExpectZeros(b, r + 50, r + 52);
    // Only platform 3 was made to slide, leftward, with 27 and -13; every other platform carries
    // 20 and 0, as MakeLevel leaves them.
    EXPECT_EQ(I32(b, r + 52), i == 3 ? 27 : 20);
    EXPECT_EQ(I32(b, r + 56), i == 3 ? -13 : 0);
    ExpectZeros(b, r + 60, r + 64);
  }
}

// A creature record is 32 bytes and an enemy's is 40: a kind byte first, X at 8, Y at 18, state
// bytes from 28, and for an enemy its platform index at 32; the kind must match the class each
// object was made with.
TEST_F(SnapshotTest, CreatureAndEnemyFilesGiveTheKindByClass) {
  MakeRichLevel();
  game->Morvs[4]->Following = 1;
  Save();

  const Bytes m = Read(kMorvsFile);
  ASSERT_EQ(m.size(), 5u * 32);
  const uint8_t morv_kinds[] = {1, 2, 3, 4, 1};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE("creature " + std::to_string(i));
    const size_t r = 32 * i;
    // Creatures 1 to 4 carry the kinds given to AddMorv, 2, 3, 4 and 1; creature 2 is the one
    // marked Removed.
    EXPECT_EQ(m[r], morv_kinds[i]);
    ExpectZeros(m, r + 1, r + 8);
    EXPECT_EQ(Real(m, r + 8), game->Morvs[i]->X);
    EXPECT_EQ(Real(m, r + 18), game->Morvs[i]->Y);
    EXPECT_EQ(m[r + 28], i == 2 ? 1 : 0);  // Removed
    EXPECT_EQ(m[r + 29], i == 4 ? 1 : 0);  // Following
    ExpectZeros(m, r + 30, r + 32);
  }

  const Bytes e = Read(kEnemiesFile);
  ASSERT_EQ(e.size(), 4u * 40);
  const int32_t platforms[] = {1, 2, 4, 5};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE("enemy " + std::to_string(i));
    const size_t r = 40 * i;
    EXPECT_EQ(e[r], i + 1);
    ExpectZeros(e, r + 1, r + 8);
    EXPECT_EQ(Real(e, r + 8), game->Enemies[i]->X);
    EXPECT_EQ(Real(e, r + 18), game->Enemies[i]->Y);
    EXPECT_EQ(e[r + 28], i == 1 ? 1 : 0);  // Dead
    ExpectZeros(e, r + 29, r + 32);
    EXPECT_EQ(I32(e, r + 32), platforms[i]);
    ExpectZeros(e, r + 36, r + 40);
  }
}

// With no enemies the enemy file is still written, as zero bytes, so the set stays five files.
TEST_F(SnapshotTest, LevelWithoutEnemiesWritesAnEmptyEnemyFile) {
  MakeRichLevel();
  Save();
  ASSERT_EQ(Read(kEnemiesFile).size(), 4u * 40);
  for (TEnemy* e : game->Enemies) delete e;
  game->Enemies.clear();
  Save();
  EXPECT_TRUE(Exists(kEnemiesFile));
  EXPECT_EQ(Read(kEnemiesFile).size(), 0u);
  // No temporary file is left beside the snapshot.
  for (const auto& entry : std::filesystem::directory_iterator(dir_ + "/data"))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

// The first save leaves a whole snapshot; the second must fail and remove that one too, so the
// checks at the end find neither the six files nor the game file's temporary.
TEST_F(SnapshotTest, FailedSaveReportsAndLeavesNoSnapshotBehind) {
  MakeRichLevel();
  Save();  // an older snapshot that must not be restored in place of this game
  // The temporary file of the hero cannot be made: a folder stands in its way.
  ASSERT_EQ(mkdir((UserFile(kHeroFile) + ".tmp").c_str(), 0755), 0);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(SaveSnapshot(*game, name, record_slot));
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("cannot be saved"), std::string::npos) << report;
  EXPECT_NE(report.find("hero.dat"), std::string::npos) << report;
  ExpectNoSnapshot();
  EXPECT_FALSE(std::filesystem::exists(UserFile(kGameFile) + ".tmp"));
}

// The commit file is 68 bytes: the tag, format and count, a 64-bit generation at 16, a size and
// CRC-32 pair per record file from 24 in kRecordFiles order, and at 64 the CRC-32 of its own first
// 64 bytes.
TEST_F(SnapshotTest, CommitFileListsTheSizeAndChecksumOfEachRecordFile) {
  MakeRichLevel();
  Save();
  // The low half at 16 goes through uint32_t so its sign is not spread into the high half read
  // from 20; halves 5 and 0 give 5.
  auto generation = [](const Bytes& c) {
    return static_cast<uint32_t>(I32(c, 16)) | static_cast<uint64_t>(static_cast<uint32_t>(I32(c, 20))) << 32;
  };
  const Bytes c = Read(snapshot::kCommitFile);
  ASSERT_EQ(c.size(), 68u);
  EXPECT_EQ(std::string(c.begin(), c.begin() + 8), "MorvSnap");
  EXPECT_EQ(I32(c, 8), 1);   // format
  EXPECT_EQ(I32(c, 12), 5);  // record files
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(kRecordFiles[i]);
    const Bytes file = Read(kRecordFiles[i]);
    EXPECT_EQ(static_cast<size_t>(I32(c, 24 + 8 * i)), file.size());
    EXPECT_EQ(static_cast<uint32_t>(I32(c, 28 + 8 * i)), Crc32(file));
  }
  EXPECT_EQ(static_cast<uint32_t>(I32(c, 64)), Crc32(c.data(), 64));

  // Each save moves the generation on; the commit file's temporary is gone.
  const uint64_t first = generation(c);
  // Even the first save in a fresh folder has a generation of at least 1.
  EXPECT_GE(first, 1u);
  game->SetScore(4711);
  Save();
  EXPECT_EQ(generation(Read(snapshot::kCommitFile)), first + 1);
  EXPECT_FALSE(std::filesystem::exists(UserFile(snapshot::kCommitFile) + ".tmp"));
}

}  // namespace
