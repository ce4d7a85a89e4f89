// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Quitting and the self-restarts: the restart record and the snapshot are
// written first, then the engine is told to stop and a close timer of the
// main form closes the program 100 ms later (and starts it again).
#include "shell/restart.h"

#include <atomic>
#include <string>

#include "gameplay/game.h"
#include "gameplay/snapshot.h"
#include "menus/game_state.h"
#include "menus/record_input_menu.h"
#include "menus/records.h"
#include "online/pending_submission.h"
#include "shell/main_form.h"
#include "shell/quit_page.h"

namespace {

std::atomic<bool> g_interrupted{false};

// A restart that keeps the game: the snapshot while a game is in progress,
// and the record with the start mode. A snapshot that cannot be written is
// reported and removed by SaveSnapshot; the next process then opens the main
// menu instead of a game it cannot rebuild. The record goes last: it is what
// makes the next process look for a game, so a crash before it leaves an
// ordinary start, never a record that names a state over an older game.
void SaveForNextProcess(uint8_t start_mode) {
  if (IsSnapshotState(GameState)) SaveGameSnapshot();
  // A result waiting to be sent is not part of the game's snapshot.
  if (IsSubmissionState(GameState)) SavePendingResult();
  WriteRestartRecord(start_mode);
}

TFormTimer& CloseTimer(uint8_t type) {
  switch (type) {
    case kInterruptHide: return MainForm->HideCloseTimer;
    case kInterruptDisplay: return MainForm->DisplayCloseTimer;
    case kInterruptQuit:
    case kInterruptEnd: return MainForm->QuitCloseTimer;
    default: return MainForm->WebPageCloseTimer;
  }
}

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
  if (g_interrupted.exchange(true)) return;
  ThreeImpactExit();  // the engine host leaves its loop
  if (type == kInterruptQuit) OpenQuitPageWhenItAnswers();
  CloseTimer(type).SetEnabled(true);
}

bool InterruptMade() { return g_interrupted; }

void ResetInterrupt() { g_interrupted = false; }

void RequestRestart(RestartKind kind) {
  if (InterruptMade()) return;
  switch (kind) {
    case RestartKind::HideFullScreen:
      SaveForNextProcess(0);
      Interrupt(kInterruptHide);
      break;
    case RestartKind::NewDisplayMode:
      // The settings were written by APPLY; the next start is an ordinary one.
      Interrupt(kInterruptDisplay);
      break;
    case RestartKind::HomePage:
    case RestartKind::ScorePage:
      WriteRestartRecordForWebPage(kind == RestartKind::ScorePage);
      Interrupt(kInterruptWebPage);
      break;
  }
}

void SwitchDisplayMode() {
  if (InterruptMade()) return;
  SaveForNextProcess(1);
  Interrupt(kInterruptDisplay);
  Settings.Display = Settings.Display == 0 ? 1 : 0;
  WriteSettings(Settings);
}

void QuitGame() { Interrupt(kInterruptQuit); }

void EndProgram() { Interrupt(kInterruptEnd); }
