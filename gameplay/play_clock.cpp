// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/play_clock.h"

namespace {
uint32_t g_frames = 0;
}  // namespace

uint32_t PlayFrames() { return g_frames; }
void SetPlayFrames(uint32_t frames) { g_frames = frames; }
uint32_t PlayTick() { return PlayTickOf(g_frames); }
