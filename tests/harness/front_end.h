// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What the tests that run the main form share: freeing the front end's global
// objects between runs, waiting for what another thread brings about, and
// the steps of a host that runs the real engine (headless) with the front end
// on the test's own thread.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

namespace harness {

// Deletes the menus and the game that the main form made and clears their
// pointers, so that the next run makes them anew.
void FreeFrontEndGlobals();

// Waits (generously: 20 s) for a condition that another thread brings about;
// false when it never came.
template <typename Pred>
bool WaitUntil(Pred pred) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A new folder /tmp/<name>_XXXXXX as the player's folder; returns it.
std::string UseNewUserDir(const char* name);

// The real engine, headless, opened with a window's settings record; false
// when the engine refused the record.
bool OpenHeadlessEngine();

// The settings of a new player in `display` mode, without sound or music;
// the default table, no restart record, the main menu.
void UsePlaySettings(uint8_t display);

// The front end started as the host starts it: the main form, the game's
// objects, the engine's start around ThreeImpactInit, the first picture.
void StartFrontEnd();

// One pass of the host loop: input, the game's frame, drawing.
void HostFrame();

// The host's end: the posted work dropped, the game's objects deleted, the
// engine closed.
void CloseFrontEnd();

}  // namespace harness
