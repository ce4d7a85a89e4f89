// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The start of the programs that take pictures of the real game or time it
// on the real engine (tests/frontend, bench/chain, bench/game): a throwaway
// player folder, the engine library of the game folder bound, scripted keys,
// the settings they play with and the start-up pictures that play expects.
#pragma once
#include <string>

namespace shots {

// Points the player's folder at a new folder /tmp/<name>_XXXXXX, so that a
// run neither reads nor changes the player's own settings and scores.
void UseThrowawayPlayerDir(const char* name);

// Points the game's file names at `game_dir` and binds the engine library
// there; false, with a message, when there is none.
bool BindGameEngine(const std::string& game_dir);

// Scripted keys in place of the engine's keyboard (call after binding):
// held keys and keys pressed this frame.
void ScriptTheKeys();
class KeyScript {
 public:
  void Hold(int code, bool down);
  void Press(int code);
  // Forgets this frame's presses (call before each frame's script).
  void NextFrame();
};

// The settings these programs play with: the defaults, in a window of the
// game's own size, without sound and music.
void UsePlaySettings();

// The start-up pictures that the game's resources expect, as the front end
// makes them: the camera, the loading and game-over pictures (hidden) and
// the menu font.
void MakeSharedPictures();

}  // namespace shots

// The start of a program that runs the whole front end:
// `<program> <game folder> <output folder>`, a throwaway player folder named
// after `name` and the engine bound. Returns -1 when the program may go on
// (with `out` set to the output folder), else the exit status: 2 for a wrong
// command line, 1 without an engine.
int StartShotProgram(int argc, char** argv, const char* name, std::string* out);
