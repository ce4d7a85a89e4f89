// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The game on the real engine, headless: the engine draws into its
// off-screen software canvas, and the program drives it frame by frame the
// way the engine host does (engine pass, game logic, drawing), with the arrow
// keys played from a script.
#pragma once
#include <string>

#include "tests/frontend/shot_program.h"

namespace chain {

// Scripted keys: held keys and keys pressed this frame.
using KeyScript = shots::KeyScript;

// Binds the engine of `gameDir`, opens it headless with the game's display
// settings and makes the shared pictures and the game's resources (the
// camera, the font, the game-over picture, TGame). Keys come from KeyScript.
bool OpenHeadlessGame(const std::string& gameDir);
void CloseHeadlessGame();

// One frame: the engine's pass (after waiting for the next 1/75 s tick),
// `logic`, then the drawing.
template <class Logic>
void EngineFrame(Logic&& logic);
void EnginePass();
void EngineDraw();

template <class Logic>
void EngineFrame(Logic&& logic) {
  EnginePass();
  logic();
  EngineDraw();
}

}  // namespace chain
