// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What RestoreSnapshot rebuilds from the five files, and how it refuses
// files it cannot use: a set that is not whole, and values out of range.
#include <cstdint>
#include <limits>
#include <typeinfo>

#include "tests/snapshot/snapshot_fixture.h"

namespace {

using snapshot::kCommitFile;
using snapshot::kEnemiesFile;
using snapshot::kGameFile;
using snapshot::kHeroFile;
using snapshot::kMorvsFile;
using snapshot::kPlatformsFile;

// Restoring into a second game object must bring back every stored value; name and record_slot are
// changed after the save, so their restored values can only come from the files.
TEST_F(SnapshotTest, RestoreRebuildsTheLevelObjectsWithTheirClasses) {
  MakeRichLevel();
  game->SetLevel(5);
  game->SetScore(980);
  game->SetLives(1);
  game->TimeLeft = 12.5;
  game->LevelTime = 70.1;
  game->SnowTime = 0.4;
  // ClockTime and HitTime are set only to show that they are not carried over.
  game->ClockTime = 3;
  game->HitTime = 0.5;
  record_slot = 4;
  name = "ZED";
  const float backdrop[2] = {8, -2.5f};
  iSpriteLocationSet(game->Backgrounds[2], backdrop);
  hero->X = 2.5;
  hero->Y = 1.25;
  hero->ScrollPos = 77;
  hero->ScrollMax = 800;
  hero->Followers = {game->Morvs[4], game->Morvs[1]};
  game->Morvs[4]->Following = 1;
  game->Morvs[1]->Following = 1;
  Save();

  name = "someone";
  record_slot = 0;
  TGame* r = RestoreIntoNewGame();
  EXPECT_EQ(r->GetLevel(), 5);
  EXPECT_EQ(r->GetScore(), 980);
  EXPECT_EQ(r->GetLives(), 1);
  EXPECT_EQ(record_slot, 4);
  EXPECT_EQ(name, "ZED");
  // The backdrop's position is read from the engine's sprite, not from a field of the game.
  EXPECT_EQ(eng->Sprite(r->Backgrounds[2]).x, 8);
  EXPECT_EQ(eng->Sprite(r->Backgrounds[2]).y, -2.5f);
  EXPECT_EQ(r->TimeLeft, 12.5);
  EXPECT_EQ(r->LevelTime, 70.1);
  EXPECT_EQ(r->SnowTime, 0.4);
  EXPECT_EQ(r->ClockTime, 0);  // not stored
  EXPECT_LT(r->HitTime, 0);    // not stored: no hit effect

  ASSERT_EQ(r->Platforms.size(), game->Platforms.size());
  for (size_t i = 0; i < r->Platforms.size(); ++i) {
    SCOPED_TRACE("platform " + std::to_string(i));
    const TPlatform* a = game->Platforms[i];
    const TPlatform* b = r->Platforms[i];
    EXPECT_EQ(b->X, a->X);
    EXPECT_EQ(b->Y, a->Y);
    EXPECT_EQ(b->HalfWidth, a->HalfWidth);
    EXPECT_EQ(b->Blocks.size(), a->Blocks.size());
    EXPECT_EQ(b->Moving, a->Moving);
    EXPECT_EQ(b->MovingRight, a->MovingRight);
    EXPECT_EQ(b->Range, a->Range);
    EXPECT_EQ(b->Offset, a->Offset);
    // Block pictures drawn anew: one of the four block kinds.
    const int shown = eng->Sprite(b->Blocks.front()).texture;
    EXPECT_TRUE(shown == r->BlockTextures[1] || shown == r->BlockTextures[2] ||
                shown == r->BlockTextures[3] || shown == r->BlockTextures[4]);
  }

  ASSERT_EQ(r->Morvs.size(), game->Morvs.size());
  for (size_t i = 0; i < r->Morvs.size(); ++i) {
    SCOPED_TRACE("creature " + std::to_string(i));
    // The kind byte must rebuild each creature as the same derived class it was saved as, not just
    // as a base object.
    EXPECT_EQ(typeid(*r->Morvs[i]), typeid(*game->Morvs[i]));
    EXPECT_EQ(r->Morvs[i]->X, game->Morvs[i]->X);
    EXPECT_EQ(r->Morvs[i]->Y, game->Morvs[i]->Y);
    EXPECT_EQ(r->Morvs[i]->Removed, game->Morvs[i]->Removed);
    EXPECT_EQ(r->Morvs[i]->Following, game->Morvs[i]->Following);
  }
  const THero& h = *r->Hero;
  EXPECT_EQ(h.X, 2.5);
  EXPECT_EQ(h.Y, 1.25);
  EXPECT_EQ(h.ScrollPos, 77);
  ASSERT_EQ(h.Followers.size(), 2u);
  // Followers come back as pointers into the restored game's own Morvs, in saved order: the
  // entries 4 then 1 resolve to r->Morvs[4] and r->Morvs[1].
  EXPECT_EQ(h.Followers[0], r->Morvs[4]);
  EXPECT_EQ(h.Followers[1], r->Morvs[1]);

  ASSERT_EQ(r->Enemies.size(), 4u);
  for (size_t i = 0; i < r->Enemies.size(); ++i) {
    SCOPED_TRACE("enemy " + std::to_string(i));
    EXPECT_EQ(typeid(*r->Enemies[i]), typeid(*game->Enemies[i]));
    EXPECT_EQ(r->Enemies[i]->X, game->Enemies[i]->X);
    EXPECT_EQ(r->Enemies[i]->Y, game->Enemies[i]->Y);
    EXPECT_EQ(r->Enemies[i]->Dead, game->Enemies[i]->Dead);
    EXPECT_EQ(r->Enemies[i]->Platform, game->Enemies[i]->Platform);
  }
  // The enemy of kind 4 must come back as a TEnemy4.
  EXPECT_NE(dynamic_cast<TEnemy4*>(r->Enemies[3]), nullptr);

  // Pick-ups are not kept.
  EXPECT_FALSE(game->Bonuses.empty());
  EXPECT_TRUE(r->Bonuses.empty());

  // The snapshot acts once.
  ExpectNoSnapshot();
  testing::internal::CaptureStderr();
  // With the files gone, the second restore returns false and its report names snapshot.dat.
  RestoreIntoNewGame(false);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("snapshot.dat"), std::string::npos);
}

// Demutators are not read from the files but built again on restore from the platform list.
TEST_F(SnapshotTest, DemutatorsAreBuiltFromTheLastStandingPlatformsDownToTwo) {
  // Twelve platforms; 10 and 5 slide. Standing ones from 11 down to 2 take
  // the kinds 1, 2, 3, 4, 1, 2, 3, 4; platforms 1 and 0 take none.
  MakeLevel({{3, 0, -4},
             {3, 6, -4},
             {3, 12, -4},
             {3, 18, -3},
             {3, 24, -2},
             {3, 30, -1},
             {3, 36, 0},
             {3, 42, 1},
             {3, 48, 2},
             {3, 54, 3},
             {3, 60, 4},
             {3, 66, 5}});
  game->Platforms[10]->Moving = true;
  game->Platforms[5]->Moving = true;
  Save();
  TGame* r = RestoreIntoNewGame();
  // Walking down from 11: 10 slides and is skipped, 9, 8, 7 and 6 are taken, 5 slides, then 4, 3
  // and 2; the kinds cycle 1 to 4 in that order.
  const int platforms[] = {11, 9, 8, 7, 6, 4, 3, 2};
  ASSERT_EQ(r->Demutators.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE("demutator " + std::to_string(i));
    const TDemutator* d = r->Demutators[i];
    const TPlatform* p = r->Platforms[static_cast<size_t>(platforms[i])];
    EXPECT_EQ(d->Kind(), static_cast<int>(i % 4 + 1));
    EXPECT_EQ(d->Platform, platforms[i]);
    EXPECT_EQ(d->X, p->X);
    // Every demutator stands at its platform's X and 3.8 above its Y.
    EXPECT_EQ(d->Y, p->Y + 3.8);  // for every kind
  }

  // With only four platforms the ones at 3 and 2 get a demutator, 1 does not.
  for (TMorv* m : game->Morvs) delete m;
  game->Morvs.clear();
  for (TPlatform* p : game->Platforms) delete p;
  game->Platforms.resize(0);
  Game = game;
  MakeLevel({{3, 0, -4}, {3, 6, -4}, {3, 12, -4}, {3, 18, -3}});
  Save();
  r = RestoreIntoNewGame();
  // Of four platforms, counting down to 2 leaves only 3 and 2.
  ASSERT_EQ(r->Demutators.size(), 2u);
  EXPECT_EQ(r->Demutators[0]->Platform, 3);
  EXPECT_EQ(r->Demutators[1]->Platform, 2);
}

// A level played for 40 frames is saved, restored and saved again: the five record files must
// match byte for byte, so restore loses nothing that save writes.
TEST_F(SnapshotTest, SavingARestoredLevelGivesTheSameFiles) {
  StartLevel(2, 4242);
  FinishArrival();
  for (int i = 0; i < 40; ++i) Frame();
  // Two creatures follow the hero.
  ASSERT_GE(game->Morvs.size(), 3u);
  hero->Followers = {game->Morvs[2], game->Morvs[0]};
  game->Morvs[2]->Following = 1;
  game->Morvs[0]->Following = 1;
  ASSERT_FALSE(game->Enemies.empty());
  Save();
  const char* names[] = {kGameFile, kHeroFile, kPlatformsFile, kMorvsFile, kEnemiesFile};
  Bytes first[5];
  for (int i = 0; i < 5; ++i) first[i] = Read(names[i]);

  TGame* r = RestoreIntoNewGame();
  // The restore removed the files, so this save writes a fresh set from the restored game.
  ASSERT_TRUE(SaveSnapshot(*r, name, record_slot));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Read(names[i]), first[i]) << names[i];
  // The same machines, in the same order, except one that stood on platform 1.
  std::vector<std::pair<int, int32_t>> built, rebuilt;
  // A demutator that the played level has on platform 1 or 0 is left out of the expected list,
  // since restore builds none there.
  for (const TDemutator* d : game->Demutators)
    if (d->Platform >= 2) built.emplace_back(d->Kind(), d->Platform);
  for (const TDemutator* d : r->Demutators) rebuilt.emplace_back(d->Kind(), d->Platform);
  EXPECT_EQ(rebuilt, built);
}

// MakeRichLevel's platforms 5, 4 and 2 stand, so a restore builds demutators 0 to 2: a saved
// DemutatorIndex of 1 or 2 keeps the delivery going, while 3, past them, and -1 end it; the index
// itself and the follower come back unchanged.
TEST_F(SnapshotTest, DeliveryIntoADemutatorThatIsNotRebuiltEnds) {
  MakeRichLevel();
  hero->Followers = {game->Morvs[1]};
  game->Morvs[1]->Following = 1;
  hero->Delivering = 1;
  hero->DemutatorKind = 2;
  // Platforms 5, 4 and 2 stand (3 slides): three demutators after a restore.
  struct Case {
    int32_t index;
    uint8_t delivering;
  };
  for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 0}, Case{-1, 0}}) {
    SCOPED_TRACE(c.index);
    // Each round points Game back at the fixture's game, which the previous round's restore
    // replaced.
    Game = game;
    hero->DemutatorIndex = c.index;
    Save();
    TGame* r = RestoreIntoNewGame();
    ASSERT_EQ(r->Demutators.size(), 3u);
    EXPECT_EQ(r->Hero->Delivering, c.delivering);
    EXPECT_EQ(r->Hero->DemutatorIndex, c.index);
    EXPECT_EQ(r->Hero->Followers.size(), 1u);
  }
}

// A snapshot whose set of files is not whole: a file missing, changed or cut
// short after the commit file was written, or a commit file that is missing
// or damaged.
struct Damage {
  const char* name;
  const char* file;  // the file changed, named in the report
  // Edits the file's bytes in place; null when the file is removed instead.
  void (*change)(std::vector<uint8_t>& bytes);
  // True to delete the file rather than change it.
  bool remove;
  bool relist;  // the commit file lists the changed file anew
};

using B = std::vector<uint8_t>;
// The listed-so cases reseal the commit file after the change, so sizes and checksums agree and
// only the record lengths are wrong: a game file one byte short, a creature record one byte short,
// or platforms 20 bytes past six whole 64-byte records.
const Damage kDamage[] = {
    {"commit file missing", kCommitFile, nullptr, true, false},
    {"game file missing", kGameFile, nullptr, true, false},
    {"hero file missing", kHeroFile, nullptr, true, false},
    {"enemy file missing", kEnemiesFile, nullptr, true, false},
    {"game file short", kGameFile, [](B& b) { b.pop_back(); }, false, false},
    {"hero file long", kHeroFile, [](B& b) { b.push_back(0); }, false, false},
    {"a byte of the platforms changed", kPlatformsFile, [](B& b) { b[70] ^= 1; }, false, false},
    {"last creature cut short", kMorvsFile, [](B& b) { b.pop_back(); }, false, false},
    {"game file short, listed so", kGameFile, [](B& b) { b.pop_back(); }, false, true},
    {"last creature cut short, listed so", kMorvsFile, [](B& b) { b.pop_back(); }, false, true},
    {"platform record cut short, listed so", kPlatformsFile, [](B& b) { b.resize(b.size() + 20); }, false,
     true},
    {"commit file's check sum wrong", kCommitFile, [](B& b) { b[30] ^= 0x40; }, false, false},
    {"commit file of another format", kCommitFile, [](B& b) { b[8] = 2; }, false, false},
    {"commit file short", kCommitFile, [](B& b) { b.pop_back(); }, false, false},
};

// Each case saves a fresh level, harms one file and restores into that same game: the restore must
// fail, name the file, leave a fresh game with 3 lives and empty lists, keep name and record_slot,
// and remove every file of the snapshot.
TEST_F(SnapshotTest, DamagedSnapshotIsReportedAndLeavesAFreshGame) {
  for (const Damage& d : kDamage) {
    SCOPED_TRACE(d.name);
    Game = game;
    // The level is built again each round, since the previous round's failed restore emptied it.
    MakeRichLevel();
    hero->Followers = {game->Morvs[4]};
    game->SetScore(500);
    game->SetLevel(4);
    name.clear();
    record_slot = 0;
    Save();
    if (d.remove) {
      std::filesystem::remove(UserFile(d.file));
    } else {
      Bytes b = Read(d.file);
      d.change(b);
      Write(d.file, b);
    }
    // Resealing is only for the cases that must pass the commit check and fail on the record's own
    // length.
    if (d.relist) Reseal();
    // The game holding a level is the one restored into: nothing of it, and
    // nothing half-built, may be left after the failure.
    // What the name entry holds is left as it is.
    name = "kept";
    record_slot = 7;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(RestoreSnapshot(*game, name, record_slot));
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("cannot be restored"), std::string::npos) << report;
    // Dropping the first five characters leaves the bare file name, which the report must contain.
    const std::string file = std::string(d.file).substr(5);
    EXPECT_NE(report.find(file), std::string::npos) << report;
    EXPECT_TRUE(game->Platforms.empty());
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(record_slot, 7);
    EXPECT_TRUE(game->Demutators.empty());
    EXPECT_TRUE(game->Morvs.empty());
    EXPECT_TRUE(game->Enemies.empty());
    EXPECT_TRUE(game->Bonuses.empty());
    EXPECT_TRUE(hero->Followers.empty());
    EXPECT_EQ(game->GetScore(), 0);
    EXPECT_EQ(game->GetLevel(), 0);
    EXPECT_EQ(game->GetLives(), 3);
    // A damaged snapshot is not tried again at the next start.
    ExpectNoSnapshot();
  }
}

// Files of two saves put together, each whole on its own: never restored.
TEST_F(SnapshotTest, FilesOfTwoSavesAreNotRestoredTogether) {
  MakeRichLevel();
  game->SetLevel(1);
  game->SetScore(100);
  Save();
  // The first save's six files, with the commit file at index 5, as the cases below number them.
  Bytes first[6];
  for (int i = 0; i < 5; ++i) first[i] = Read(kRecordFiles[i]);
  first[5] = Read(kCommitFile);

  game->SetLevel(3);
  game->SetScore(3333);
  // The changed offset makes the second platforms file differ from the first, so taking the
  // first's platforms is a real mix.
  game->Platforms[3]->Offset = 5;
  Save();
  struct Case {
    const char* name;
    int file;  // taken from the first save: 0..4 a record file, 5 the commit file
  };
  for (const Case c : {Case{"game file of the first", 0}, Case{"platforms of the first", 2},
                       Case{"commit file of the first", 5}}) {
    SCOPED_TRACE(c.name);
    Bytes second[6];
    for (int i = 0; i < 5; ++i) second[i] = Read(kRecordFiles[i]);
    second[5] = Read(kCommitFile);
    // The first's game file and platforms no longer match the checksums the second commit file
    // lists, and the first commit file lists checksums the second record files do not have.
    Write(c.file == 5 ? kCommitFile : kRecordFiles[c.file], first[c.file]);
    testing::internal::CaptureStderr();
    TGame* r = RestoreIntoNewGame(false);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be restored"), std::string::npos);
    EXPECT_EQ(r->GetScore(), 0);
    EXPECT_TRUE(r->Platforms.empty());
    // The second save as it was, for the next case.
    for (int i = 0; i < 5; ++i) Write(kRecordFiles[i], second[i]);
    Write(kCommitFile, second[5]);
  }
  // With the second set whole again, the same restore succeeds, which shows the refusals came from
  // the mixed file.
  TGame* r = RestoreIntoNewGame(true);
  EXPECT_EQ(r->GetScore(), 3333);
  EXPECT_EQ(r->GetLevel(), 3);
}

// One field of a whole, well-formed set changed to a value the game cannot
// hold (or, where `accepted`, to the edge of its range).
enum class As { I32, U8, F32, Real };
// One change to a single field: the file, its byte offset, how the value is encoded there, and
// whether the game must still accept it.
struct OutOfRange {
  const char* name;
  const char* file;
  size_t at;  // byte offset in the file
  As as;
  double value;
  bool accepted;
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// INT32_MAX and INT32_MIN are exact in a double, so Put's cast gives them back unchanged.
constexpr double kIntMax = std::numeric_limits<int32_t>::max();
constexpr double kIntMin = std::numeric_limits<int32_t>::min();

// The saved level: MakeRichLevel, level 4, score 500, 2 lives, name "ZED",
// creature 4 following, the hero 10 steps into the scroll of 800, platform 3
// sliding with range 27, 6 platforms, 5 creatures, 4 enemies.
const OutOfRange kOutOfRange[] = {
    {"level INT_MAX", kGameFile, 0, As::I32, kIntMax, false},
    {"level 0", kGameFile, 0, As::I32, 0, false},
    {"level -3", kGameFile, 0, As::I32, -3, false},
    {"level 1", kGameFile, 0, As::I32, 1, true},
    {"score near INT_MAX", kGameFile, 4, As::I32, kIntMax - 99, false},
    {"score -30", kGameFile, 4, As::I32, -30, false},
    {"score at the cap", kGameFile, 4, As::I32, 1'000'000'000, true},
    {"table place 11", kGameFile, 8, As::I32, 11, false},
    {"table place 10", kGameFile, 8, As::I32, 10, true},
    {"lives 0", kGameFile, 12, As::I32, 0, false},
    {"lives 4", kGameFile, 12, As::I32, 4, false},
    {"lives 3", kGameFile, 12, As::I32, 3, true},
    {"name of 11 characters", kGameFile, 16, As::U8, 11, false},
    {"name with a control character", kGameFile, 18, As::U8, 7, false},
    {"backdrop at infinity", kGameFile, 28, As::F32, kInf, false},
    {"backdrop at NaN", kGameFile, 48, As::F32, kNaN, false},
    {"UFO countdown 161", kGameFile, 52, As::I32, 161, false},
    {"UFO countdown -1", kGameFile, 52, As::I32, -1, false},
    {"UFO countdown 160", kGameFile, 52, As::I32, 160, true},
    {"walk-out countdown 41", kGameFile, 56, As::I32, 41, false},
    {"WalkingOut 2", kGameFile, 60, As::U8, 2, false},
    {"TimeOver 255", kGameFile, 64, As::U8, 255, false},
    {"TimeOverTimer NaN", kGameFile, 72, As::Real, kNaN, false},
    {"TimeOverTimer 2.5", kGameFile, 72, As::Real, 2.5, false},
    {"TimeOverTimer 2", kGameFile, 72, As::Real, 2, true},
    {"LevelCompleteTimer infinite", kGameFile, 88, As::Real, kInf, false},
    {"TimeLeft 1e6", kGameFile, 104, As::Real, 1e6, false},
    {"TimeLeft -2", kGameFile, 104, As::Real, -2, false},
    {"TimeLeft just run out", kGameFile, 104, As::Real, -0.01333, true},
    {"LevelTime -5", kGameFile, 120, As::Real, -5, false},
    {"SnowTime 6", kGameFile, 136, As::Real, 6, false},
    {"SnowTime off", kGameFile, 136, As::Real, -1, true},
    {"hero X infinite", kHeroFile, 0, As::Real, kInf, false},
    {"hero Y 1e6", kHeroFile, 10, As::Real, 1e6, false},
    {"hero HalfWidth 0", kHeroFile, 34, As::Real, 0, false},
    {"JumpStep INT_MIN", kHeroFile, 44, As::I32, kIntMin, false},
    {"JumpStep 101", kHeroFile, 44, As::I32, 101, false},
    {"ScrollPos -1", kHeroFile, 48, As::I32, -1, false},
    {"ScrollPos past ScrollMax", kHeroFile, 48, As::I32, 801, false},
    {"ScrollPos at ScrollMax", kHeroFile, 48, As::I32, 800, true},
    {"ScrollMax 100", kHeroFile, 52, As::I32, 100, false},
    {"Delivering 2", kHeroFile, 56, As::U8, 2, false},
    {"StandOffset -1", kHeroFile, 80, As::Real, -1, false},
    {"follower -2", kHeroFile, 92, As::I32, -2, false},
    {"follower beyond the creatures", kHeroFile, 96, As::I32, 5, false},
    {"creature following twice", kHeroFile, 96, As::I32, 4, false},
    {"DemutatorKind 5", kHeroFile, 496, As::I32, 5, false},
    {"DemutatorIndex 8", kHeroFile, 500, As::I32, 8, false},
    {"DemutatorIndex -1", kHeroFile, 500, As::I32, -1, true},
    {"platform X NaN", kPlatformsFile, 64 + 0, As::Real, kNaN, false},
    {"platform HalfHeight 0", kPlatformsFile, 64 + 24, As::Real, 0, false},
    {"platform of 0 blocks", kPlatformsFile, 64 + 44, As::I32, 0, false},
    {"platform of -1 blocks", kPlatformsFile, 64 + 44, As::I32, -1, false},
    {"platform of 17 blocks", kPlatformsFile, 64 + 44, As::I32, 17, false},
    {"platform Moving 2", kPlatformsFile, 64 + 48, As::U8, 2, false},
    {"platform Range -1", kPlatformsFile, 192 + 52, As::I32, -1, false},
    {"platform Range 1000", kPlatformsFile, 192 + 52, As::I32, 1000, false},
    {"platform Offset INT_MIN", kPlatformsFile, 192 + 56, As::I32, kIntMin, false},
    {"platform Offset two past its range", kPlatformsFile, 192 + 56, As::I32, 29, false},
    {"platform Offset one past its range", kPlatformsFile, 192 + 56, As::I32, -28, true},
    {"creature of kind 0", kMorvsFile, 0, As::U8, 0, false},
    {"creature of kind 5", kMorvsFile, 64, As::U8, 5, false},
    {"creature X 1e9", kMorvsFile, 32 + 8, As::Real, 1e9, false},
    {"creature Removed 3", kMorvsFile, 28, As::U8, 3, false},
    {"enemy of kind 5", kEnemiesFile, 120, As::U8, 5, false},
    {"enemy on platform -1", kEnemiesFile, 40 + 32, As::I32, -1, false},
    {"enemy on a platform beyond the list", kEnemiesFile, 40 + 32, As::I32, 6, false},
    {"enemy Y minus infinity", kEnemiesFile, 18, As::Real, -kInf, false},
    {"enemy Dead 2", kEnemiesFile, 28, As::U8, 2, false},
};

// Writes v at the offset in the given encoding: a little-endian int32, a single byte, a float's
// bits as a little-endian int32, or the 10 bytes of Real80ToBytes; 160 as I32 gives A0 00 00 00.
void Put(std::vector<uint8_t>& b, size_t at, As as, double v) {
  switch (as) {
    case As::I32: SnapshotTest::SetI32(b, at, static_cast<int32_t>(v)); break;
    case As::U8: b.at(at) = static_cast<uint8_t>(v); break;
    case As::F32: {
      // The float's bits are copied unchanged, so infinity and NaN reach the file as they are.
      const float f = static_cast<float>(v);
      uint32_t u;
      std::memcpy(&u, &f, sizeof u);
      SnapshotTest::SetI32(b, at, static_cast<int32_t>(u));
      break;
    }
    case As::Real: {
      const Real80Bytes r = Real80ToBytes(v);
      std::copy(r.begin(), r.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
      break;
    }
  }
}

// Each case changes one field of an untouched save, reseals it and restores: a refused value must
// fail like a harmed snapshot and name its file, an accepted edge must restore silently with all
// six platforms, and either way the files are gone afterwards.
TEST_F(SnapshotTest, ValuesOutOfRangeAreRefusedAsADamagedSnapshot) {
  MakeRichLevel();
  game->SetLevel(4);
  game->SetScore(500);
  game->SetLives(2);
  name = "ZED";
  hero->Followers = {game->Morvs[4]};
  game->Morvs[4]->Following = 1;
  hero->ScrollPos = 10;
  Save();
  Bytes saved[6];
  for (int i = 0; i < 5; ++i) saved[i] = Read(kRecordFiles[i]);
  saved[5] = Read(kCommitFile);

  // As saved, the set is restored: the table's refusals come from its values.
  ASSERT_NE(RestoreIntoNewGame(true), nullptr);

  // Every round starts from the six saved files, since the previous restore removed them.
  for (const OutOfRange& c : kOutOfRange) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 5; ++i) Write(kRecordFiles[i], saved[i]);
    Write(kCommitFile, saved[5]);
    Bytes b = Read(c.file);
    Put(b, c.at, c.as, c.value);
    Write(c.file, b);
    // Resealing makes the commit file match the edited file, so a refusal can only come from the
    // value itself.
    Reseal();

    testing::internal::CaptureStderr();
    // RestoreIntoNewGame checks the result against c.accepted, so an accepted edge that is
    // refused, or a bad value that is taken, fails here.
    TGame* r = RestoreIntoNewGame(c.accepted);
    const std::string report = testing::internal::GetCapturedStderr();
    ExpectNoSnapshot();
    if (c.accepted) {
      EXPECT_EQ(report, "");
      EXPECT_EQ(r->Platforms.size(), 6u);
      continue;
    }
    EXPECT_NE(report.find("cannot be restored"), std::string::npos) << report;
    EXPECT_NE(report.find(std::string(c.file).substr(5)), std::string::npos) << report;
    // A refused value leaves the new game fresh: level and score 0, no platforms and no creatures.
    EXPECT_EQ(r->GetLevel(), 0);
    EXPECT_EQ(r->GetScore(), 0);
    EXPECT_TRUE(r->Platforms.empty());
    EXPECT_TRUE(r->Morvs.empty());
  }
}

}  // namespace
