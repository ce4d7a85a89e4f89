// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Music: song "1" in the front end, song "2" during play, each the XM module
// "sound\<name>.xm", restarted when it has played through.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

// Handle of the loaded module, 0 when none.
extern std::atomic<int32_t> CurrentSong;
// Order position seen on the previous frame; 0 after every start of a song.
extern std::atomic<int32_t> LastSongOrder;

// Starts song `name` from the start (freeing the one playing) when the Music
// setting is 1 and no song is held back; otherwise does nothing.
// from_resource is always false.
void PlayMusic(const std::string& name, bool from_resource = false);
// The song of the screen: "1" in the front end, "2" during a game.
void PlaySongOfScreen();
// Stops and frees the song playing, if any. The name is not used.
void StopMusic(const std::string& name);
// While the game is hidden no song starts, whatever the Music setting says
// (the setting itself is the player's and stays as he chose it).
void HoldMusic(bool held);
bool MusicHeld();
// Once a frame: when the order position has come back to 0 after it had
// moved on, the module has ended; start the song of the current screen again.
void ContinueMusic();
