// The one place that turns the game's file names ("data\\x", "sound\\x") into
// file paths. No other code spells a path separator.
#pragma once
#include <string>
#include <string_view>

// Folder of the running executable (the game folder), without a trailing slash.
std::string ProgramDir();

// A file the game reads (pictures, sounds, songs): below the game folder.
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
