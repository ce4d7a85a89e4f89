#include "gameplay/snapshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "creatures/demutator.h"
#include "creatures/enemy.h"
#include "creatures/morv.h"
#include "gameplay/game.h"
#include "gameplay/level_platform.h"
#include "gameplay/snapshot_records.h"
#include "hero/hero.h"
#include "menus/record_input_menu.h"
#include "platform/engine_api.h"
#include "platform/paths.h"
#include "platform/random.h"

namespace snapshot {
namespace {

constexpr const char* kFiles[5] = {kGameFile, kHeroFile, kPlatformsFile, kMorvsFile, kEnemiesFile};

// Demutators stand this far above their platforms after a restore.
constexpr Real80 kDemutatorLift = 3.8L;
constexpr int kMaxDemutators = 8;

// What the five files hold, read or about to be written.
struct Snapshot {
  GameRecord game;
  HeroRecord hero;
  std::vector<PlatformRecord> platforms;
  std::vector<MorvRecord> morvs;
  std::vector<EnemyRecord> enemies;
};

// ---- Files ---------------------------------------------------------------

[[noreturn]] void ThrowFileError(int err, const std::string& what, const std::string& path) {
  throw std::system_error(err, std::system_category(), what + " " + path);
}

// Writes `bytes` to `path` and flushes them to the disk.
void WriteFlushed(const std::string& path, const Bytes& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) ThrowFileError(errno, "cannot create", path);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      close(fd);
      ThrowFileError(err, "cannot write", path);
    }
    done += static_cast<size_t>(n);
  }
  if (fsync(fd) != 0) {
    const int err = errno;
    close(fd);
    ThrowFileError(err, "cannot flush", path);
  }
  if (close(fd) != 0) ThrowFileError(errno, "cannot close", path);
}

// Makes the renames durable.
void SyncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return;
  const int dir = open(path.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  fsync(dir);
  close(dir);
}

// The whole of a file; false with the reason when it cannot be read.
bool ReadAll(const std::string& path, Bytes& bytes, std::string& why) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = std::system_category().message(errno);
    return false;
  }
  bool ok = true;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    why = std::system_category().message(errno);
    ok = false;
  } else if (!S_ISREG(st.st_mode)) {
    why = "it is not a file";
    ok = false;
  } else {
    bytes.assign(static_cast<size_t>(st.st_size), 0);
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        why = n < 0 ? std::system_category().message(errno) : std::string("it ends early");
        ok = false;
        break;
      }
      done += static_cast<size_t>(n);
    }
  }
  close(fd);
  return ok;
}

// ---- Save ----------------------------------------------------------------

Snapshot Capture(const TGame& game) {
  Snapshot s;
  GameRecord& g = s.game;
  g.Level = game.GetLevel();
  g.Score = game.GetScore();
  g.RecordSlot = RecordSlot;
  g.Lives = game.GetLives();
  if (RecordInputMenu != nullptr) g.Name = RecordInputMenu->Name;
  for (int i = 0; i < 3; ++i) iSpriteLocation(game.Backgrounds[i + 1], g.Backdrops[i]);
  g.UfoCountdown = game.UfoCountdown;
  g.WalkOutCountdown = game.WalkOutCountdown;
  g.WalkingOut = game.WalkingOut;
  g.Arriving = game.Arriving;
  g.ScrollingBack = game.ScrollingBack;
  g.GameOver = game.GameOver;
  g.TimeOver = game.TimeOver;
  g.TimeOverTimer = game.TimeOverTimer;
  g.LevelComplete = game.LevelComplete;
  g.LevelCompleteTimer = game.LevelCompleteTimer;
  g.TimeLeft = game.TimeLeft;
  g.LevelTime = game.LevelTime;
  g.SnowTime = game.SnowTime;

  if (game.Hero != nullptr) {
    const THero& h = *game.Hero;
    HeroRecord& r = s.hero;
    r.X = h.X;
    r.Y = h.Y;
    r.HalfHeight = h.HalfHeight;
    r.HalfWidth = h.HalfWidth;
    r.JumpStep = h.JumpStep;
    r.ScrollPos = h.ScrollPos;
    r.ScrollMax = h.ScrollMax;
    r.Delivering = h.Delivering != 0;
    r.SpareReal = h.SpareReal;
    r.StandOffset = h.StandOffset;
    // Followers by their index in Morvs (the last match); a chain longer than
    // the table (never seen in a level) keeps its first 101.
    const size_t count = std::min(h.Followers.size(), static_cast<size_t>(HeroRecord::kFollowerSlots));
    for (size_t i = 0; i < count; ++i)
      for (size_t j = 0; j < game.Morvs.size(); ++j)
        if (game.Morvs[j] == h.Followers[i]) r.Followers[i] = static_cast<int32_t>(j);
    r.DemutatorKind = h.DemutatorKind;
    r.DemutatorIndex = h.DemutatorIndex;
  }

  for (const TPlatform* p : game.Platforms) {
    PlatformRecord r;
    r.X = p->X;
    r.Y = p->Y;
    r.HalfHeight = p->HalfHeight;
    r.HalfWidth = p->HalfWidth;
    r.Blocks = static_cast<int32_t>(p->Blocks.size());
    r.Moving = p->Moving;
    r.MovingRight = p->MovingRight;
    r.Range = p->Range;
    r.Offset = p->Offset;
    s.platforms.push_back(r);
  }
  for (const TMorv* m : game.Morvs) {
    MorvRecord r;
    r.Kind = static_cast<uint8_t>(m->Kind());
    r.X = m->X;
    r.Y = m->Y;
    r.Removed = m->Removed != 0;
    r.Following = m->Following != 0;
    s.morvs.push_back(r);
  }
  for (const TEnemy* e : game.Enemies) {
    EnemyRecord r;
    r.Kind = static_cast<uint8_t>(e->Kind());
    r.X = e->X;
    r.Y = e->Y;
    r.Dead = e->Dead != 0;
    r.Platform = e->Platform;
    s.enemies.push_back(r);
  }
  return s;
}

std::vector<Bytes> EncodeFiles(const Snapshot& s) {
  std::vector<Bytes> files(5);
  files[0].assign(GameRecord::kSize, 0);
  Encode(s.game, files[0].data());
  files[1].assign(HeroRecord::kSize, 0);
  Encode(s.hero, files[1].data());
  files[2] = EncodeAll(s.platforms);
  files[3] = EncodeAll(s.morvs);
  files[4] = EncodeAll(s.enemies);
  return files;
}

// ---- Restore -------------------------------------------------------------

// Reads and decodes the five files; throws std::runtime_error with the
// reason when one cannot be read or holds what the game cannot hold.
Snapshot ReadFiles() {
  Snapshot s;
  Bytes bytes[5];
  for (int i = 0; i < 5; ++i) {
    const std::string path = UserFile(kFiles[i]);
    std::string why;
    if (!ReadAll(path, bytes[i], why)) throw std::runtime_error(path + " cannot be read: " + why);
  }
  auto wrong = [](const char* name, const std::string& what) {
    return std::runtime_error(UserFile(name) + " " + what);
  };
  if (bytes[0].size() != GameRecord::kSize)
    throw wrong(kGameFile, "holds " + std::to_string(bytes[0].size()) + " bytes instead of 152");
  Decode(bytes[0].data(), s.game);
  if (bytes[1].size() != HeroRecord::kSize)
    throw wrong(kHeroFile, "holds " + std::to_string(bytes[1].size()) + " bytes instead of 504");
  Decode(bytes[1].data(), s.hero);
  if (!DecodeAll(bytes[2], s.platforms)) throw wrong(kPlatformsFile, "ends in a record cut short");
  if (!DecodeAll(bytes[3], s.morvs)) throw wrong(kMorvsFile, "ends in a record cut short");
  if (!DecodeAll(bytes[4], s.enemies)) throw wrong(kEnemiesFile, "ends in a record cut short");

  for (size_t i = 0; i < s.platforms.size(); ++i) {
    const int32_t n = s.platforms[i].Blocks;
    if (n < 0 || n > 255)
      throw wrong(kPlatformsFile, "record " + std::to_string(i) + " has " + std::to_string(n) + " blocks");
  }
  for (size_t i = 0; i < s.morvs.size(); ++i) {
    const int kind = s.morvs[i].Kind;
    if (kind < 1 || kind > 4)
      throw wrong(kMorvsFile, "record " + std::to_string(i) + " has kind " + std::to_string(kind));
  }
  for (size_t i = 0; i < s.enemies.size(); ++i) {
    const EnemyRecord& e = s.enemies[i];
    if (e.Kind < 1 || e.Kind > 4)
      throw wrong(kEnemiesFile, "record " + std::to_string(i) + " has kind " + std::to_string(e.Kind));
    if (e.Platform < 0 || static_cast<size_t>(e.Platform) >= s.platforms.size())
      throw wrong(kEnemiesFile, "record " + std::to_string(i) + " stands on platform " +
                                    std::to_string(e.Platform) + " of " +
                                    std::to_string(s.platforms.size()));
  }
  for (int i = 0; i < HeroRecord::kFollowerSlots; ++i) {
    const int32_t j = s.hero.Followers[static_cast<size_t>(i)];
    if (j >= 0 && static_cast<size_t>(j) >= s.morvs.size())
      throw wrong(kHeroFile, "follower " + std::to_string(i) + " is creature " + std::to_string(j) +
                                 " of " + std::to_string(s.morvs.size()));
  }
  return s;
}

void ApplyGame(TGame& game, const GameRecord& g) {
  game.SetLevel(g.Level);
  // A negative score is ignored by SetScore; it then reads 0, not what a
  // fresh game object happens to hold.
  game.SetScore(0);
  game.SetScore(g.Score);
  RecordSlot = g.RecordSlot;
  if (RecordInputMenu != nullptr) RecordInputMenu->Name = g.Name;
  game.SetLives(g.Lives);
  for (int i = 0; i < 3; ++i) iSpriteLocationSet(game.Backgrounds[i + 1], g.Backdrops[i]);
  game.UfoCountdown = g.UfoCountdown;
  game.WalkOutCountdown = g.WalkOutCountdown;
  game.WalkingOut = g.WalkingOut;
  game.Arriving = g.Arriving;
  game.ScrollingBack = g.ScrollingBack;
  game.GameOver = g.GameOver;
  game.TimeOver = g.TimeOver;
  game.TimeOverTimer = g.TimeOverTimer;
  game.LevelComplete = g.LevelComplete;
  game.LevelCompleteTimer = g.LevelCompleteTimer;
  game.TimeLeft = g.TimeLeft;
  game.LevelTime = g.LevelTime;
  game.SnowTime = g.SnowTime;
}

void ApplyPlatforms(TGame& game, const std::vector<PlatformRecord>& platforms) {
  for (const PlatformRecord& r : platforms) {
    auto* p = new TPlatform();
    game.Platforms.push_back(p);
    // The block pictures are drawn anew.
    const auto kind = static_cast<uint8_t>(Random(4) + 1);
    p->Setup(kind, true, static_cast<uint8_t>(r.Blocks));
    p->X = r.X;
    p->Y = r.Y;
    p->HalfHeight = r.HalfHeight;
    p->HalfWidth = r.HalfWidth;
    p->Moving = r.Moving;
    p->MovingRight = r.MovingRight;
    p->Range = r.Range;
    p->Offset = r.Offset;
  }
}

// Demutators on the highest-numbered standing platforms down to platform 2,
// kinds 1..4 twice over, each 3.8 above its platform.
void BuildDemutators(TGame& game) {
  int counter = 1;
  for (int p = static_cast<int>(game.Platforms.size()) - 1; p >= 2; --p) {
    const TPlatform* platform = game.Platforms[static_cast<size_t>(p)];
    if (platform->Moving || counter > kMaxDemutators) continue;
    TDemutator* d = NewDemutator((counter - 1) % 4 + 1);
    game.Demutators.push_back(d);
    d->CreateResources();
    d->X = platform->X;
    d->Y = platform->Y + kDemutatorLift;
    d->PlaceSprite();
    d->Platform = p;
    ++counter;
  }
}

void ApplyMorvs(TGame& game, const std::vector<MorvRecord>& morvs) {
  for (const MorvRecord& r : morvs) {
    TMorv* m = NewMorv(r.Kind);
    game.Morvs.push_back(m);
    m->CreateResources();
    m->X = r.X;
    m->Y = r.Y;
    m->Removed = r.Removed ? 1 : 0;
    m->Following = r.Following ? 1 : 0;
  }
}

void ApplyHero(TGame& game, const HeroRecord& r) {
  if (game.Hero == nullptr) return;
  THero& h = *game.Hero;
  h.X = r.X;
  h.Y = r.Y;
  h.HalfHeight = r.HalfHeight;
  h.HalfWidth = r.HalfWidth;
  h.JumpStep = r.JumpStep;
  h.ScrollPos = r.ScrollPos;
  h.ScrollMax = r.ScrollMax;
  h.Delivering = r.Delivering ? 1 : 0;
  h.SpareReal = r.SpareReal;
  h.StandOffset = r.StandOffset;
  h.Followers.clear();
  for (const int32_t j : r.Followers)
    if (j >= 0) h.Followers.push_back(game.Morvs[static_cast<size_t>(j)]);
  h.DemutatorKind = r.DemutatorKind;
  h.DemutatorIndex = r.DemutatorIndex;
  // The demutators are built anew: a delivery into one that is not there
  // any more ends (the followers stay in the chain).
  if (h.Delivering &&
      (h.DemutatorIndex < 0 || static_cast<size_t>(h.DemutatorIndex) >= game.Demutators.size()))
    h.Delivering = 0;
}

void ApplyEnemies(TGame& game, const std::vector<EnemyRecord>& enemies) {
  for (const EnemyRecord& r : enemies) {
    TEnemy* e = NewEnemy(r.Kind);
    game.Enemies.push_back(e);
    e->CreateResources();
    e->X = r.X;
    e->Y = r.Y;
    e->Dead = r.Dead ? 1 : 0;
    e->Platform = r.Platform;
  }
}

bool LevelIsEmpty(const TGame& game) {
  return game.Platforms.empty() && game.Demutators.empty() && game.Morvs.empty() &&
         game.Enemies.empty() && game.Bonuses.empty() &&
         (game.Hero == nullptr || game.Hero->Followers.empty());
}

}  // namespace
}  // namespace snapshot

bool SaveSnapshot(const TGame& game) {
  using namespace snapshot;
  const std::vector<Bytes> files = EncodeFiles(Capture(game));
  std::string paths[5];
  std::string temps[5];
  int step = 0;
  try {
    for (int i = 0; i < 5; ++i) {
      paths[i] = UserFile(kFiles[i]);
      temps[i] = paths[i] + ".tmp";
    }
    for (int i = 0; i < 5; ++i) WriteFlushed(temps[i], files[static_cast<size_t>(i)]);
    for (step = 0; step < 5; ++step)
      if (rename(temps[step].c_str(), paths[step].c_str()) != 0)
        ThrowFileError(errno, "cannot replace", paths[step]);
    SyncFolderOf(paths[0]);
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "MorvWorld: the game cannot be saved: %s.\n", e.what());
    // Neither half a snapshot nor an older game is left to be restored.
    for (int i = 0; i < 5; ++i) {
      if (!temps[i].empty()) unlink(temps[i].c_str());
      if (!paths[i].empty()) unlink(paths[i].c_str());
    }
    return false;
  }
}

bool RestoreSnapshot(TGame& game) {
  using namespace snapshot;
  Snapshot s;
  try {
    s = ReadFiles();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "MorvWorld: the saved game cannot be restored: %s.\n", e.what());
    game.NewGame();
    return false;
  }
  if (!LevelIsEmpty(game)) game.ClearLevel();
  // The creatures come before the hero, whose followers refer to them.
  ApplyGame(game, s.game);
  ApplyPlatforms(game, s.platforms);
  BuildDemutators(game);
  ApplyMorvs(game, s.morvs);
  ApplyHero(game, s.hero);
  ApplyEnemies(game, s.enemies);
  return true;
}
