// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Writes 16-bit PCM WAV files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// samples: channels interleaved, -1..1 (clamped). False when the file cannot be written.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int channels, int rate);
// The same file as bytes.
std::vector<uint8_t> WavBytes(const std::vector<float>& samples, int channels, int rate);
