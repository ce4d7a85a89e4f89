// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The clock of play: the number of frames played in this game, and the tick
// that play's animation and enemy timers read, which advances 13 1/3 ms a
// frame (40 ms every 3 frames; 75 frames a second). Play never reads the wall
// clock, so a timer lasts the same number of frames on every machine.
#pragma once
#include <cstdint>

// Frames played since the game began (NewGame sets it to 0; each
// TGame::PlayFrame adds one).
uint32_t PlayFrames();
void SetPlayFrames(uint32_t frames);
// Milliseconds of play at the current frame: frames x 40 / 3, rounded down,
// modulo 2^32 like a millisecond counter.
uint32_t PlayTick();
// The tick of a given frame count.
constexpr uint32_t PlayTickOf(uint32_t frames) {
  return static_cast<uint32_t>(static_cast<uint64_t>(frames) * 40u / 3u);
}
