// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The keys play reads in one frame, captured once at the frame's start: from
// the engine in a live game, from the file when a replay is played. Nothing
// else of the keyboard reaches play.
#pragma once
#include <cstdint>

struct TPlayInput {
  bool Left = false;   // held
  bool Right = false;  // held
  bool Down = false;   // held
  bool Up = false;     // clicked in this frame

  // The four keys as bits 0..3 (Left, Right, Down, Up), the replay's form.
  uint8_t Bits() const {
    return static_cast<uint8_t>((Left ? 1 : 0) | (Right ? 2 : 0) | (Down ? 4 : 0) | (Up ? 8 : 0));
  }
  static TPlayInput FromBits(uint8_t bits) {
    return TPlayInput{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
  }
  bool operator==(const TPlayInput&) const = default;
};

// The keys of this frame as the engine reports them (the arrow keys chosen in
// the options: hero/hero.h).
TPlayInput CaptureLiveInput();
