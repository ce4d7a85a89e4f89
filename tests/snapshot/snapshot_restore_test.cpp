// What RestoreSnapshot rebuilds from the five files, and how it refuses
// files it cannot use.
#include <typeinfo>

#include "tests/snapshot/snapshot_fixture.h"

namespace {

using snapshot::kEnemiesFile;
using snapshot::kGameFile;
using snapshot::kHeroFile;
using snapshot::kMorvsFile;
using snapshot::kPlatformsFile;

TEST_F(SnapshotTest, RestoreRebuildsTheLevelObjectsWithTheirClasses) {
  MakeRichLevel();
  game->SetLevel(5);
  game->SetScore(980);
  game->SetLives(1);
  game->TimeLeft = 12.5L;
  game->LevelTime = 70.1L;
  game->SnowTime = 0.4L;
  game->ClockTime = 3;
  game->HitTime = 0.5L;
  RecordSlot = 4;
  RecordInputMenu->Name = "ZED";
  const float backdrop[2] = {8, -2.5f};
  iSpriteLocationSet(game->Backgrounds[2], backdrop);
  hero->X = 2.5L;
  hero->Y = 1.25L;
  hero->ScrollPos = 77;
  hero->ScrollMax = 800;
  hero->Followers = {game->Morvs[4], game->Morvs[1]};
  game->Morvs[4]->Following = 1;
  game->Morvs[1]->Following = 1;
  Save();

  RecordInputMenu->Name = "someone";
  RecordSlot = 0;
  TGame* r = RestoreIntoNewGame();
  EXPECT_EQ(r->GetLevel(), 5);
  EXPECT_EQ(r->GetScore(), 980);
  EXPECT_EQ(r->GetLives(), 1);
  EXPECT_EQ(RecordSlot, 4);
  EXPECT_EQ(RecordInputMenu->Name, "ZED");
  EXPECT_EQ(eng->Sprite(r->Backgrounds[2]).x, 8);
  EXPECT_EQ(eng->Sprite(r->Backgrounds[2]).y, -2.5f);
  EXPECT_EQ(r->TimeLeft, 12.5L);
  EXPECT_EQ(r->LevelTime, 70.1L);
  EXPECT_EQ(r->SnowTime, 0.4L);
  EXPECT_EQ(r->ClockTime, 0);  // not stored
  EXPECT_EQ(r->HitTime, 0);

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
    EXPECT_EQ(typeid(*r->Morvs[i]), typeid(*game->Morvs[i]));
    EXPECT_EQ(r->Morvs[i]->X, game->Morvs[i]->X);
    EXPECT_EQ(r->Morvs[i]->Y, game->Morvs[i]->Y);
    EXPECT_EQ(r->Morvs[i]->Removed, game->Morvs[i]->Removed);
    EXPECT_EQ(r->Morvs[i]->Following, game->Morvs[i]->Following);
  }
  const THero& h = *r->Hero;
  EXPECT_EQ(h.X, 2.5L);
  EXPECT_EQ(h.Y, 1.25L);
  EXPECT_EQ(h.ScrollPos, 77);
  ASSERT_EQ(h.Followers.size(), 2u);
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
  EXPECT_NE(dynamic_cast<TEnemy4*>(r->Enemies[3]), nullptr);

  // Pick-ups are not kept.
  EXPECT_FALSE(game->Bonuses.empty());
  EXPECT_TRUE(r->Bonuses.empty());
}

TEST_F(SnapshotTest, DemutatorsAreBuiltFromTheLastStandingPlatformsDownToTwo) {
  // Twelve platforms; 10 and 5 slide. Standing ones from 11 down to 2 take
  // the kinds 1, 2, 3, 4, 1, 2, 3, 4; platforms 1 and 0 take none.
  MakeLevel({{3, 0, -4}, {3, 6, -4}, {3, 12, -4}, {3, 18, -3}, {3, 24, -2}, {3, 30, -1},
             {3, 36, 0}, {3, 42, 1}, {3, 48, 2}, {3, 54, 3}, {3, 60, 4}, {3, 66, 5}});
  game->Platforms[10]->Moving = true;
  game->Platforms[5]->Moving = true;
  Save();
  TGame* r = RestoreIntoNewGame();
  const int platforms[] = {11, 9, 8, 7, 6, 4, 3, 2};
  ASSERT_EQ(r->Demutators.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE("demutator " + std::to_string(i));
    const TDemutator* d = r->Demutators[i];
    const TPlatform* p = r->Platforms[static_cast<size_t>(platforms[i])];
    EXPECT_EQ(d->Kind(), static_cast<int>(i % 4 + 1));
    EXPECT_EQ(d->Platform, platforms[i]);
    EXPECT_EQ(d->X, p->X);
    EXPECT_EQ(d->Y, p->Y + 3.8L);  // for every kind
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
  ASSERT_EQ(r->Demutators.size(), 2u);
  EXPECT_EQ(r->Demutators[0]->Platform, 3);
  EXPECT_EQ(r->Demutators[1]->Platform, 2);
}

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
  ASSERT_TRUE(SaveSnapshot(*r));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Read(names[i]), first[i]) << names[i];
  // The same machines, in the same order, except one that stood on platform 1.
  std::vector<std::pair<int, int32_t>> built, rebuilt;
  for (const TDemutator* d : game->Demutators)
    if (d->Platform >= 2) built.emplace_back(d->Kind(), d->Platform);
  for (const TDemutator* d : r->Demutators) rebuilt.emplace_back(d->Kind(), d->Platform);
  EXPECT_EQ(rebuilt, built);
}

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

// A snapshot file changed so that it cannot be restored.
struct Damage {
  const char* name;
  const char* file;
  void (*change)(std::vector<uint8_t>& bytes);
  bool remove;
};

using B = std::vector<uint8_t>;
const Damage kDamage[] = {
    {"game file missing", kGameFile, nullptr, true},
    {"hero file missing", kHeroFile, nullptr, true},
    {"enemy file missing", kEnemiesFile, nullptr, true},
    {"game file short", kGameFile, [](B& b) { b.pop_back(); }, false},
    {"hero file long", kHeroFile, [](B& b) { b.push_back(0); }, false},
    {"last creature cut short", kMorvsFile, [](B& b) { b.resize(b.size() - 1); }, false},
    {"platform record cut short", kPlatformsFile, [](B& b) { b.resize(b.size() + 20); }, false},
    {"creature of kind 5", kMorvsFile, [](B& b) { b[32 * 2] = 5; }, false},
    {"creature of kind 0", kMorvsFile, [](B& b) { b[0] = 0; }, false},
    {"enemy of kind 5", kEnemiesFile, [](B& b) { b[40 * 3] = 5; }, false},
    {"enemy on a platform beyond the list",
     kEnemiesFile, [](B& b) { SnapshotTest::SetI32(b, 40 + 32, 6); }, false},
    {"follower beyond the creatures", kHeroFile, [](B& b) { SnapshotTest::SetI32(b, 92 + 4, 5); }, false},
    {"platform of -1 blocks", kPlatformsFile, [](B& b) { SnapshotTest::SetI32(b, 64 + 44, -1); }, false},
};

TEST_F(SnapshotTest, DamagedSnapshotIsReportedAndLeavesAFreshGame) {
  for (const Damage& d : kDamage) {
    SCOPED_TRACE(d.name);
    Game = game;
    MakeRichLevel();
    hero->Followers = {game->Morvs[4]};
    game->SetScore(500);
    game->SetLevel(4);
    Save();
    if (d.remove) {
      std::filesystem::remove(UserFile(d.file));
    } else {
      Bytes b = Read(d.file);
      d.change(b);
      Write(d.file, b);
    }
    // The game holding a level is the one restored into: nothing of it, and
    // nothing half-built, may be left after the failure.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(RestoreSnapshot(*game));
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("cannot be restored"), std::string::npos) << report;
    const std::string file = std::string(d.file).substr(5);
    EXPECT_NE(report.find(file), std::string::npos) << report;
    EXPECT_TRUE(game->Platforms.empty());
    EXPECT_TRUE(game->Demutators.empty());
    EXPECT_TRUE(game->Morvs.empty());
    EXPECT_TRUE(game->Enemies.empty());
    EXPECT_TRUE(game->Bonuses.empty());
    EXPECT_TRUE(hero->Followers.empty());
    EXPECT_EQ(game->GetScore(), 0);
    EXPECT_EQ(game->GetLevel(), 0);
    EXPECT_EQ(game->GetLives(), 3);
  }
}

TEST_F(SnapshotTest, NegativeStoredScoreIsIgnoredAndReadsZero) {
  MakeRichLevel();
  Save();
  Bytes b = Read(kGameFile);
  SetI32(b, 4, -30);
  Write(kGameFile, b);
  TGame* r = RestoreIntoNewGame();
  EXPECT_EQ(r->GetScore(), 0);
}

}  // namespace
