// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What the tests that run the main form share: freeing the front end's global
// objects between runs, and waiting for what another thread brings about.
#pragma once
#include <chrono>
#include <cstdint>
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

}  // namespace harness
