// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Quitting and the self-restarts in the page. A page cannot start itself
// again, and needs not: the display switch puts the page into full screen
// or out of it in place, the boss key in full screen leaves full screen,
// covers the game, pauses and mutes it, the web pages open in a new tab, and
// quitting leaves for the site's home page.
#include <atomic>
#include <string>

#include "gameplay/game.h"
#include "gameplay/snapshot.h"
#include "menus/game_state.h"
#include "menus/record_input_menu.h"
#include "menus/records.h"
#include "platform/browser.h"
#include "shell/main_form.h"
#include "shell/minimise.h"
#include "shell/restart.h"
#include "web_host.h"

namespace {

std::atomic<bool> g_interrupted{false};

}  // namespace

bool SaveGameSnapshot() {
  const std::string name = RecordInputMenu != nullptr ? RecordInputMenu->Name : std::string();
  return SaveSnapshot(*Game, name, RecordSlot);
}

bool RestoreGameSnapshot() {
  std::string name;
  if (!RestoreSnapshot(*Game, name, RecordSlot)) return false;
  if (RecordInputMenu != nullptr) RecordInputMenu->Name = name;
  return true;
}

void Interrupt(uint8_t type) {
  // Only quitting ends the page's game; the other kinds never come here.
  if (type != kInterruptQuit || g_interrupted.exchange(true)) return;
  ThreeImpactExit();
  PageLeaveTo(HomePageUrl());
}

bool InterruptMade() { return g_interrupted; }

void ResetInterrupt() { g_interrupted = false; }

void RequestRestart(RestartKind kind) {
  if (InterruptMade()) return;
  switch (kind) {
    case RestartKind::HideFullScreen:
      PageSetFullscreen(false);
      MinimiseSequence();
      if (GameState == gsPlaying) GameState = gsPaused;
      break;
    case RestartKind::NewDisplayMode:
      // The options wrote the settings; the page follows them now.
      PageSetFullscreen(Settings.Display == 0);
      break;
    case RestartKind::HomePage: OpenHomePage(); break;
    case RestartKind::ScorePage: OpenScorePage(); break;
  }
}

void SwitchDisplayMode() {
  if (InterruptMade()) return;
  const bool full = !PageFullscreen();
  PageSetFullscreen(full);
  Settings.Display = full ? 0 : 1;
  WriteSettings(Settings);
}

void QuitGame() { Interrupt(kInterruptQuit); }

// The page watches a replay of its address without ending after it (the
// table comes back); were it asked to end, it leaves as quitting does.
void EndProgram() { Interrupt(kInterruptQuit); }

bool StartProgramAgain() { return false; }

void CloseAndStartAgainTimerFired() { MainForm->Close(); }
void QuitTimerFired() { MainForm->Close(); }
