// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Why the game is silent for a while: the window is minimised by the boss
// key or Alt+Tab, a start minimised waits for its window, or the window lost
// its focus during play. Each reason mutes the engine's sound on its own and
// the sound comes back only when none is left. The player's settings are
// never touched: what he chose changes only through APPLY.
#pragma once
#include <cstdint>

enum TSilence : uint8_t {
  kSilenceMinimised = 1,       // the boss key or Alt+Tab minimised the window
  kSilenceStartMinimised = 2,  // a start minimised waits for its window
  kSilenceFocusLost = 4,       // the window lost its focus during play
};

// Sets or clears one reason and mutes or unmutes the engine to match.
// Engine thread.
void Silence(TSilence reason, bool on);
// True while any reason holds.
bool Silenced();
// True while `reason` holds.
bool SilencedBy(TSilence reason);
// Forgets every reason, without a call to the engine (a new engine, tests).
void ResetSilence();
