// The game in progress across a self-restart: five record files in the
// player's data folder ("data\\game.dat", "data\\hero.dat",
// "data\\platforms.dat", "data\\morvs.dat", "data\\enemies.dat"; layouts in
// snapshot_records.h). Demutators and pick-ups are not stored: the restore
// builds the demutators anew from the platforms, and a restored level has no
// pick-ups.
#pragma once

class TGame;

namespace snapshot {
// The five file names, in the order they are written.
inline constexpr const char* kGameFile = "data\\game.dat";
inline constexpr const char* kHeroFile = "data\\hero.dat";
inline constexpr const char* kPlatformsFile = "data\\platforms.dat";
inline constexpr const char* kMorvsFile = "data\\morvs.dat";
inline constexpr const char* kEnemiesFile = "data\\enemies.dat";
}  // namespace snapshot

// Writes the game to the five files. Each is written whole to a temporary
// file, flushed to the disk, and only when all five are written are they
// renamed over the old ones. On a failure the error is reported on standard
// error, the temporary files and the old snapshot files are removed (so that
// the next start finds no snapshot rather than an older game) and the result
// is false.
bool SaveSnapshot(const TGame& game);

// Reads the five files into `game`, which has its resources made
// (CreateGameResources). All five are read and checked before the game is
// touched. A missing file, a file cut short, a kind outside 1..4 or an index
// outside its list is reported on standard error; the game is then left as
// NewGame leaves it and the result is false, so that the caller can open the
// main menu instead.
bool RestoreSnapshot(TGame& game);
