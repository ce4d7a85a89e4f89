// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The start of the programs that take pictures of the real game or time it
// on the real engine (tests/frontend, bench/chain, bench/game): a throwaway
// player folder, the engine library of the game folder bound, scripted keys,
// the settings they play with and the start-up pictures that play expects.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace shots {

// Points the player's folder at a new folder /tmp/<name>_XXXXXX, so that a
// run neither reads nor changes the player's own settings and scores;
// returns it (empty, and the folder left as it was, when none can be made).
std::string UseThrowawayPlayerDir(const char* name);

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

// A script of steps run before each frame of the engine thread: a step
// starts once `ready` holds, acts, lets `wait` frames run, and has the frame
// drawn next saved as <out>/<picture>.png (none when `picture` is empty).
struct ShotStep {
  std::function<bool()> ready;
  std::function<void()> action;
  int wait;             // frames between the action and the picture
  std::string picture;  // file name, or empty for no picture
};
bool Always();  // a step that starts at once

class ShotScript {
 public:
  std::string out;
  std::vector<ShotStep> steps;
  // Before each frame: saves the frame that the previous run drew when a
  // picture is due, then runs the script.
  void Frame();
  // Every step before the last (the one that closes the program) has run.
  bool Finished() const { return step_ + 1 >= steps.size(); }

 private:
  size_t step_ = 0;
  int countdown_ = -1;
  std::string save_;
};

// Saves the frame the engine drew last as <out>/<name>.png and says so on
// standard output ("saved" or "FAILED", then the path).
void SaveFrame(const std::string& out, const std::string& name);

// The exit dialog over the level, as Esc brings it up in play.
void ShowExitDialogInPlay();

// Creates the main form and runs it, `before_frame` before each of its
// frames, until it closes.
void RunMainForm(const std::function<void()>& before_frame);

}  // namespace shots

// The start of a program that runs the whole front end:
// `<program> <game folder> <output folder>`, a throwaway player folder named
// after `name` and the engine bound. Returns -1 when the program may go on
// (with `out` set to the output folder), else the exit status: 2 for a wrong
// command line, 1 without an engine.
int StartShotProgram(int argc, char** argv, const char* name, std::string* out);
