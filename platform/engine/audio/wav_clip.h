// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Reads a WAV file into a clip at the mixer's rate (stereo float).
#pragma once
#include <optional>
#include <string>

#include "mixer.h"

// Empty when the file is missing or not a WAV file SDL can read.
std::optional<SoundClip> LoadWavClip(const std::string& path, int rate);
