// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/silence.h"

#include <atomic>

#include "platform/engine_api.h"

namespace {

std::atomic<uint8_t> g_reasons{0};

}  // namespace

void Silence(TSilence reason, bool on) {
  const uint8_t before = g_reasons;
  const uint8_t after = on ? static_cast<uint8_t>(before | reason) : static_cast<uint8_t>(before & ~reason);
  g_reasons = after;
  // The engine is told at every request of a reason, so that a mute it may
  // have lost (a new engine) is made again; the sound comes back only when
  // the last reason goes.
  if (on)
    engAudioMute(1);
  else if (before != 0 && after == 0)
    engAudioMute(0);
}

bool Silenced() { return g_reasons != 0; }

bool SilencedBy(TSilence reason) { return (g_reasons & reason) != 0; }

void ResetSilence() { g_reasons = 0; }
