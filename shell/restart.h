// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The ways the game stops its engine: quitting, and the self-restarts that
// change the display mode, hide the game in full screen or open a web page
// from full screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "menus/front_end_host.h"  // RestartKind

// The kinds of interrupt, each with its close timer of the main form.
enum : uint8_t {
  kInterruptHide = 1,     // HideCloseTimer: close and start again (minimised)
  kInterruptDisplay = 2,  // DisplayCloseTimer: close and start again (other display mode)
  kInterruptQuit = 3,     // QuitCloseTimer: close, and the program ends
  kInterruptWebPage = 4,  // WebPageCloseTimer: close and start again (the page opens)
  kInterruptEnd = 5,      // QuitCloseTimer: close, and the program ends (no page)
};

// Stops the engine (its host leaves the loop and runs its exit sequence) and
// switches on the close timer of `type`; type 3 also opens "play.url" when
// its server answers (shell/quit_page.h). Only
// the first interrupt of a process acts: the program closes 100 ms later, and
// a second request in the meantime (Alt+Enter and a maximise in one frame)
// must not save or flip anything again.
void Interrupt(uint8_t type);
// True once an interrupt was made.
bool InterruptMade();
// Forgets the interrupt (tests that play several runs in one process).
void ResetInterrupt();

// The restart sequence of each kind: save what the next process needs, stop
// the engine, close and start the program again. Engine thread.
void RequestRestart(RestartKind kind);
// The display switch (Alt+Enter in the front end, caption double-click,
// maximise): restart in the other display mode, keeping the game; Display
// is flipped and the settings written. Engine thread.
void SwitchDisplayMode();
// Quit ("Exit The Game?" YES): interrupt type 3.
void QuitGame();
// The program ends without opening a page (the end of --replay): the close
// of interrupt type 3 without its page.
void EndProgram();

// The snapshot of the game in progress (Game) with what the name entry holds
// of it: RecordSlot and the name typed in RecordInputMenu. The restore gives
// both back; see gameplay/snapshot.h for what a failure leaves. Engine thread.
bool SaveGameSnapshot();
bool RestoreGameSnapshot();
// Puts the sprites of a restored game where its objects are
// (startup_resources.cpp). Engine thread.
void PlaceRestoredGame();

// Starts the program again in this same process: its image is replaced
// (exec) by its own executable with the options of this run
// (RestartCommandLine, shell/run_options.h), so the process id, the
// standard streams and the environment stay and a terminal, a launcher or a
// desktop's task list sees the game go on. The new image reads the restart
// record. Returns only when the exec failed, false, with a report on
// standard error. Call once no other thread of the game runs (the engine
// host has finished).
bool StartProgramAgain();
// The exec itself: `command` is the executable's path, then its arguments
// (argv[0] is the path). Descriptors other than the standard streams close
// with the old image. Returns false (reported) when it failed.
bool ExecProgram(const std::vector<std::string>& command);
