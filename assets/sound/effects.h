// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The game's sound effects, synthesised.
#pragma once
#include <string>
#include <vector>

#include "synth.h"

struct Effect {
  std::string file;  // file name inside the sound folder
  Buffer samples;    // mono, kSynthRate
};

std::vector<Effect> MakeEffects();
