// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A host that runs the game's frames on the caller's own thread, one at a
// time, on the engine headless: for the programs that drive the real game
// frame by frame (the package's screenshots, the tests of live input). The
// game's own host runs the same steps on its engine thread
// (shell/engine_host.cpp).
#pragma once
#include <cstdint>
#include <functional>

// The engine, headless, opened with a window's settings record; false when
// the engine refused the record.
bool OpenHeadlessEngine();

// The settings of a new player in `display` mode, without sound or music;
// the default table, no restart record, the main menu.
void UsePlaySettings(uint8_t display);

// The front end started as the host starts it: the main form, the game's
// objects, the engine's start around ThreeImpactInit, the first picture.
void StartFrontEnd();

// One pass of the host loop: input, the game's frame, drawing.
void HostFrame();

// Passes until `done` holds; false when it still does not after `most`.
bool HostFramesUntil(const std::function<bool()>& done, int most);

// The host's end: the posted work dropped, the game's objects deleted, the
// engine closed.
void CloseFrontEnd();
