// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "random.h"

#include <chrono>

namespace {
// A 32-bit linear congruential generator; the upper bits of the product pick
// the result, which keeps small ranges evenly spread.
uint32_t g_seed = 0;
}  // namespace

int Random(int n) {
  if (n <= 0) return 0;
  g_seed = g_seed * 134775813u + 1u;
  return static_cast<int>((static_cast<uint64_t>(g_seed) * static_cast<uint32_t>(n)) >> 32);
}

void Randomize() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  g_seed = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

void RandSeed(uint32_t seed) { g_seed = seed; }

uint32_t RandomState() { return g_seed; }
