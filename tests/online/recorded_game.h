// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A whole game played by the game's own play code from a seed, with seeded
// random keys (runs left and right, jumps, drops) until it is over, and the
// replay the game's recorder made of it. Needs the global Game with its
// resources and the recording engine installed.
#pragma once
#include <cstdint>
#include <vector>

#include "tests/harness/recording_engine.h"

// The replay file of the game, or nothing when it did not end within half an
// hour of play.
std::vector<uint8_t> PlayAndRecordGame(harness::RecordingEngine& eng, uint32_t seed);
