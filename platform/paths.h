// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The one place that turns the game's file names ("data\\x", "sound\\x") into
// file paths. No other code spells a path separator.
#pragma once
#include <string>
#include <string_view>

// Folder of the running executable, without a trailing slash.
std::string ProgramDir();
// Full path of the running executable (the self-restart starts it again).
std::string ProgramPath();

// The environment variable that names the folder holding data/ and sound/,
// ahead of every other choice. The program sets it for --data-dir, so that the
// engine library (which has its own copy of this code) finds the same files.
inline constexpr const char* kDataDirVariable = "MORVWORLD_DATA_DIR";

// The game folder found from `base` (the executable's or the engine library's
// folder): `base` itself when it holds a data/ folder (the build tree), else
// the installed tree's share/morvworld beside base/.. (bin/) or base/../..
// (lib/morvworld/), or in Debian's layout share/games/morvworld beside
// base/.. (games/) or base/../../.. (lib/games/morvworld/). Falls back to `base`.
std::string FindGameDir(const std::string& base);
// True when `dir` holds a data/ folder (in any spelling of case).
bool HoldsGameData(const std::string& dir);

// A file the game reads (pictures, sounds, songs): below the game folder
// ($MORVWORLD_DATA_DIR, else the folder set by SetGameDir, else the
// executable's, each resolved by FindGameDir).
// Backslashes become slashes; the first folder name is matched without regard
// to case, so "Data\\Sandclock.dat" finds data/Sandclock.dat.
std::string GameFile(std::string_view game_path);

// A file the game writes (settings, records, restart record, snapshot): below
// the player's data folder, $XDG_DATA_HOME/MorvWorld (or ~/.local/share/MorvWorld).
// The folders are created on demand.
std::string UserFile(std::string_view game_path);

// Tests point the two roots at folders of their own.
void SetGameDir(const std::string& dir);
void SetUserDir(const std::string& dir);
