// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gameplay/play_host.h"

#include <stdexcept>

namespace {

// Set on the user-interface thread before the engine host starts, read on
// the engine thread.
TPlayHost* g_host = nullptr;

}  // namespace

void InstallPlayHost(TPlayHost* host) { g_host = host; }

TPlayHost* InstalledPlayHost() { return g_host; }

TPlayHost& PlayHost() {
  if (g_host == nullptr) throw std::logic_error("play runs with no host installed");
  return *g_host;
}
