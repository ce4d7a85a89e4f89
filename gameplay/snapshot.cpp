// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gameplay/snapshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "creatures/demutator.h"
#include "creatures/enemy.h"
#include "creatures/morv.h"
#include "gameplay/crc32.h"
#include "gameplay/game.h"
#include "gameplay/level_platform.h"
#include "gameplay/play_clock.h"
#include "gameplay/replay_file.h"
#include "gameplay/replay_recorder.h"
#include "gameplay/snapshot_records.h"
#include "hero/hero.h"
#include "platform/engine_api.h"
#include "platform/paths.h"
#include "platform/random.h"

namespace snapshot {
namespace {

// The record files of a snapshot, in the order they are written and stamped
// in the commit file. A new file of the snapshot joins this list, the
// Snapshot below, EncodeFiles, ReadFiles and a step of RestoreSnapshot.
constexpr const char* kFiles[] = {kGameFile, kHeroFile, kPlatformsFile, kMorvsFile, kEnemiesFile};
constexpr size_t kFileCount = std::size(kFiles);

// Demutators stand this far above their platforms after a restore.
constexpr Real80 kDemutatorLift = 3.8;
constexpr int kMaxDemutators = 8;

// What the record files hold, read or about to be written.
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

// ---- Commit file ---------------------------------------------------------

// "data\\snapshot.dat" makes the record files one snapshot. It is written
// whole and renamed into place last, after every record file is in place,
// and removed first when a new snapshot is written; a restore takes the
// record files only when each has the size and CRC-32 that it lists. So a
// crash at any moment of a save leaves the old snapshot, the new one, or
// none that can be restored; never a mix. Little-endian:
//
//   0   8  "MorvSnap"
//   8   4  format, 1
//  12   4  number of record files n (5)
//  16   8  generation: one more than the snapshot it replaces (1 when none)
//  24  8n  per record file, in the order of kFiles: size, CRC-32
//  24+8n 4 CRC-32 of the bytes before
constexpr char kCommitMagic[8] = {'M', 'o', 'r', 'v', 'S', 'n', 'a', 'p'};
constexpr uint32_t kCommitFormat = 1;
constexpr size_t kCommitSize = 24 + 8 * kFileCount + 4;

struct FileStamp {
  uint32_t size = 0;
  uint32_t crc = 0;
};

struct Commit {
  uint64_t generation = 0;
  FileStamp files[kFileCount];
};

void PutU32(Bytes& b, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t GetU32(const Bytes& b, size_t at) {
  uint32_t v = 0;
  for (size_t i = 4; i-- > 0;) v = (v << 8) | b[at + i];
  return v;
}

FileStamp StampOf(const Bytes& bytes) {
  return FileStamp{static_cast<uint32_t>(bytes.size()), Crc32(bytes.data(), bytes.size())};
}

Bytes EncodeCommit(const Commit& c) {
  Bytes b(kCommitSize, 0);
  std::memcpy(b.data(), kCommitMagic, sizeof kCommitMagic);
  PutU32(b, 8, kCommitFormat);
  PutU32(b, 12, static_cast<uint32_t>(kFileCount));
  PutU32(b, 16, static_cast<uint32_t>(c.generation));
  PutU32(b, 20, static_cast<uint32_t>(c.generation >> 32));
  for (size_t i = 0; i < kFileCount; ++i) {
    PutU32(b, 24 + 8 * i, c.files[i].size);
    PutU32(b, 28 + 8 * i, c.files[i].crc);
  }
  PutU32(b, kCommitSize - 4, Crc32(b.data(), kCommitSize - 4));
  return b;
}

// The commit file's contents; false with the reason when it is not one.
bool DecodeCommit(const Bytes& b, Commit& c, std::string& why) {
  if (b.size() != kCommitSize) {
    why = "holds " + std::to_string(b.size()) + " bytes instead of " + std::to_string(kCommitSize);
    return false;
  }
  if (std::memcmp(b.data(), kCommitMagic, sizeof kCommitMagic) != 0 || GetU32(b, 8) != kCommitFormat ||
      GetU32(b, 12) != kFileCount) {
    why = "is not a snapshot list of this game";
    return false;
  }
  if (GetU32(b, kCommitSize - 4) != Crc32(b.data(), kCommitSize - 4)) {
    why = "is damaged (its check sum differs)";
    return false;
  }
  c.generation = GetU32(b, 16) | static_cast<uint64_t>(GetU32(b, 20)) << 32;
  for (size_t i = 0; i < kFileCount; ++i)
    c.files[i] = FileStamp{GetU32(b, 24 + 8 * i), GetU32(b, 28 + 8 * i)};
  return true;
}

// The generation of the snapshot that lies in the folder now, 0 when none.
uint64_t CurrentGeneration() {
  Bytes bytes;
  std::string why;
  Commit c;
  if (!ReadAll(UserFile(kCommitFile), bytes, why) || !DecodeCommit(bytes, c, why)) return 0;
  return c.generation;
}

// Removes a file; a missing one is no error.
void RemoveFile(const std::string& path) {
  if (unlink(path.c_str()) != 0 && errno != ENOENT) ThrowFileError(errno, "cannot remove", path);
}

// Removes the whole snapshot, the commit file first (best effort).
void RemoveSnapshotFiles() {
  unlink(UserFile(kCommitFile).c_str());
  for (const char* name : kFiles) unlink(UserFile(name).c_str());
  unlink(UserFile(kReplayFile).c_str());
}

// ---- Save ----------------------------------------------------------------

Snapshot Capture(const TGame& game, const std::string& name, int32_t record_slot) {
  Snapshot s;
  GameRecord& g = s.game;
  g.Level = game.GetLevel();
  g.Score = game.GetScore();
  g.RecordSlot = record_slot;
  g.Lives = game.GetLives();
  g.Name = name;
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

// Decodes the five record files and checks their values. Throws
// std::runtime_error with the reason when they hold what the game cannot
// hold; `where` names a file for the message.
Snapshot DecodeFiles(const Bytes files[kFileCount], std::string (*where)(const char* name)) {
  auto fail = [where](const char* name, const std::string& what) {
    return std::runtime_error(where(name) + " " + what);
  };
  Snapshot s;
  if (files[0].size() != GameRecord::kSize)
    throw fail(kGameFile, "holds " + std::to_string(files[0].size()) + " bytes instead of 152");
  Decode(files[0].data(), s.game);
  if (files[1].size() != HeroRecord::kSize)
    throw fail(kHeroFile, "holds " + std::to_string(files[1].size()) + " bytes instead of 504");
  Decode(files[1].data(), s.hero);
  if (!DecodeAll(files[2], s.platforms)) throw fail(kPlatformsFile, "ends in a record cut short");
  if (!DecodeAll(files[3], s.morvs)) throw fail(kMorvsFile, "ends in a record cut short");
  if (!DecodeAll(files[4], s.enemies)) throw fail(kEnemiesFile, "ends in a record cut short");

  // Every value in its range.
  auto check = [&](const char* name, size_t index, const std::string& problem, bool one_record) {
    if (problem.empty()) return;
    throw fail(name, (one_record ? "" : "record " + std::to_string(index) + ": ") + problem);
  };
  check(kGameFile, 0, Check(s.game), true);
  for (size_t i = 0; i < s.platforms.size(); ++i) check(kPlatformsFile, i, Check(s.platforms[i]), false);
  for (size_t i = 0; i < s.morvs.size(); ++i) check(kMorvsFile, i, Check(s.morvs[i]), false);
  for (size_t i = 0; i < s.enemies.size(); ++i)
    check(kEnemiesFile, i, Check(s.enemies[i], s.platforms.size()), false);
  check(kHeroFile, 0, Check(s.hero, s.morvs.size()), true);
  return s;
}

std::string DiskName(const char* name) { return UserFile(name); }
std::string MemoryName(const char* name) { return name; }

// Reads the snapshot: the commit file, then every record file, which must
// have the size and CRC-32 listed there; decodes the records and checks
// their values. Throws std::runtime_error with the reason when the snapshot
// is missing, not whole, or holds what the game cannot hold.
Snapshot ReadFiles(uint64_t& generation) {
  auto fail = [](const char* name, const std::string& what) {
    return std::runtime_error(UserFile(name) + " " + what);
  };
  Bytes bytes;
  std::string why;
  Commit commit;
  if (!ReadAll(UserFile(kCommitFile), bytes, why)) throw fail(kCommitFile, "cannot be read: " + why);
  if (!DecodeCommit(bytes, commit, why)) throw fail(kCommitFile, why);

  Bytes files[kFileCount];
  for (size_t i = 0; i < kFileCount; ++i) {
    if (!ReadAll(UserFile(kFiles[i]), files[i], why)) throw fail(kFiles[i], "cannot be read: " + why);
    const FileStamp stamp = StampOf(files[i]);
    if (stamp.size != commit.files[i].size || stamp.crc != commit.files[i].crc)
      throw fail(kFiles[i], "is not the one of saved game " + std::to_string(commit.generation) +
                                " (its size or check sum differs)");
  }
  generation = commit.generation;
  return DecodeFiles(files, DiskName);
}

// The replay so far: the recording under way, or the finished one of a game
// that is over (its name entry may still be open).
Bytes ReplayFileBytes(uint64_t generation, const TGame& game) {
  const TReplayRecorder& recorder = Recorder();
  const TReplay* replay = recorder.Recording()                        ? &recorder.Current()
                          : (game.GameOver && recorder.HasFinished()) ? &recorder.LastFinished()
                                                                      : nullptr;
  if (replay == nullptr) return {};
  Bytes out(8, 0);
  PutU32(out, 0, static_cast<uint32_t>(generation));
  PutU32(out, 4, static_cast<uint32_t>(generation >> 32));
  const Bytes body = EncodeReplay(*replay);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// The replay saved with snapshot `generation`; false when there is none that
// belongs to it or it cannot be read.
bool ReadReplayFile(uint64_t generation, TReplay& replay) {
  Bytes bytes;
  std::string why;
  if (!ReadAll(UserFile(kReplayFile), bytes, why)) return false;
  if (bytes.size() < 8 || (GetU32(bytes, 0) | static_cast<uint64_t>(GetU32(bytes, 4)) << 32) != generation) {
    std::fprintf(stderr, "MorvWorld: %s is not the replay of the saved game; this game is not recorded.\n",
                 UserFile(kReplayFile).c_str());
    return false;
  }
  if (!DecodeReplay(bytes.data() + 8, bytes.size() - 8, replay, why) ||
      replay.RulesVersion != kRulesVersion) {
    std::fprintf(stderr, "MorvWorld: %s cannot be read (%s); this game is not recorded.\n",
                 UserFile(kReplayFile).c_str(), why.empty() ? "other rules" : why.c_str());
    return false;
  }
  return true;
}

void ApplyGame(TGame& game, const GameRecord& g) {
  // What the record does not hold starts as at a level's first frame.
  game.ResetPhase();
  game.SetLevel(g.Level);
  // A negative score is ignored by SetScore; it then reads 0, not what a
  // fresh game object happens to hold.
  game.SetScore(0);
  game.SetScore(g.Score);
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
  // A game saved after its end keeps its outcome.
  game.OutcomeFinal = game.GameOver;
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
  h.ResetLevelState();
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
  return game.Platforms.empty() && game.Demutators.empty() && game.Morvs.empty() && game.Enemies.empty() &&
         game.Bonuses.empty() && (game.Hero == nullptr || game.Hero->Followers.empty());
}

// Rebuilds the game from a decoded snapshot.
void Apply(TGame& game, const Snapshot& s) {
  if (!LevelIsEmpty(game)) game.ClearLevel();
  // The creatures come before the hero, whose followers refer to them.
  ApplyGame(game, s.game);
  ApplyPlatforms(game, s.platforms);
  BuildDemutators(game);
  ApplyMorvs(game, s.morvs);
  ApplyHero(game, s.hero);
  ApplyEnemies(game, s.enemies);
  game.PlaceUfo();
}

}  // namespace
}  // namespace snapshot

std::vector<std::vector<uint8_t>> SnapshotFiles(const TGame& game) {
  return snapshot::EncodeFiles(snapshot::Capture(game, std::string(), 0));
}

bool RestoreSnapshotFiles(TGame& game, const std::vector<std::vector<uint8_t>>& files, std::string& why) {
  using namespace snapshot;
  if (files.size() != kFileCount) {
    why = "a snapshot has " + std::to_string(kFileCount) + " files";
    game.NewGame();
    return false;
  }
  Snapshot s;
  try {
    Bytes copies[kFileCount];
    for (size_t i = 0; i < kFileCount; ++i) copies[i] = files[i];
    s = DecodeFiles(copies, MemoryName);
  } catch (const std::exception& e) {
    why = e.what();
    game.NewGame();
    return false;
  }
  Apply(game, s);
  return true;
}

bool SaveSnapshot(const TGame& game, const std::string& name, int32_t record_slot) {
  using namespace snapshot;
  const std::vector<Bytes> files = EncodeFiles(Capture(game, name, record_slot));
  Commit commit;
  for (size_t i = 0; i < kFileCount; ++i) commit.files[i] = StampOf(files[i]);
  std::string paths[kFileCount];
  std::string temps[kFileCount];
  std::string commit_path;
  std::string commit_temp;
  std::string replay_path;
  std::string replay_temp;
  try {
    commit.generation = CurrentGeneration() + 1;
    replay_path = UserFile(kReplayFile);
    const Bytes replay = ReplayFileBytes(commit.generation, game);
    commit_path = UserFile(kCommitFile);
    commit_temp = commit_path + ".tmp";
    for (size_t i = 0; i < kFileCount; ++i) {
      paths[i] = UserFile(kFiles[i]);
      temps[i] = paths[i] + ".tmp";
    }
    for (size_t i = 0; i < kFileCount; ++i) WriteFlushed(temps[i], files[i]);
    RemoveFile(replay_path);
    if (!replay.empty()) {
      replay_temp = replay_path + ".tmp";
      WriteFlushed(replay_temp, replay);
      if (rename(replay_temp.c_str(), replay_path.c_str()) != 0)
        ThrowFileError(errno, "cannot replace", replay_path);
    }
    // From here until the new commit file is in place there is no snapshot
    // to restore, whatever mix of record files lies in the folder.
    RemoveFile(commit_path);
    for (size_t i = 0; i < kFileCount; ++i)
      if (rename(temps[i].c_str(), paths[i].c_str()) != 0) ThrowFileError(errno, "cannot replace", paths[i]);
    SyncFolderOf(commit_path);
    WriteFlushed(commit_temp, EncodeCommit(commit));
    if (rename(commit_temp.c_str(), commit_path.c_str()) != 0)
      ThrowFileError(errno, "cannot replace", commit_path);
    SyncFolderOf(commit_path);
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "MorvWorld: the game cannot be saved: %s.\n", e.what());
    // Neither half a snapshot nor an older game is left to be restored.
    if (!commit_temp.empty()) unlink(commit_temp.c_str());
    if (!replay_temp.empty()) unlink(replay_temp.c_str());
    for (const std::string& temp : temps)
      if (!temp.empty()) unlink(temp.c_str());
    RemoveSnapshotFiles();
    return false;
  }
}

bool RestoreSnapshot(TGame& game, std::string& name, int32_t& record_slot) {
  using namespace snapshot;
  Snapshot s;
  bool readable = true;
  uint64_t generation = 0;
  try {
    s = ReadFiles(generation);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "MorvWorld: the saved game cannot be restored: %s.\n", e.what());
    readable = false;
  }
  TReplay replay;
  const bool recorded = readable && ReadReplayFile(generation, replay);
  // The snapshot acts once, like the restart record: a later restart that
  // does not save a game must not find this one.
  RemoveSnapshotFiles();
  if (!readable) {
    game.NewGame();
    return false;
  }
  // The replay goes on from the frame it reached, with the generator's state
  // the restored game starts from: a replayer rebuilds the game from its
  // snapshot at that frame and seeds it alike.
  if (recorded) {
    Recorder().Resume(replay);
    Recorder().NoteRestart(kRestoreKeptSnapshot, RandomState());
    SetPlayFrames(static_cast<uint32_t>(replay.Inputs.size()));
  } else {
    Recorder().Abandon();
  }
  Apply(game, s);
  name = s.game.Name;
  record_slot = s.game.RecordSlot;
  return true;
}
