// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The main form: the program's one window on the user-interface thread. It
// reads the start-up files, creates the global objects, starts the engine
// host and owns the form's timers. On Linux the engine makes and places the
// window itself; the form is the user-interface thread's loop around it.
#pragma once
#include <array>
#include <atomic>
#include <functional>

#include "shell/engine_host.h"
#include "shell/form_timer.h"
#include "shell/ui_loop.h"

class TMainForm {
 public:
  // Makes the form's parts (engine host, timers); nothing is read or started.
  TMainForm();
  // Stops the engine host.
  ~TMainForm();
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // Start-up: files, global objects, engine host. Raises an error when the
  // engine host cannot start (no engine library).
  void FormCreate();
  // The form became active for the first time after a self-restart: the
  // engine host is started if it does not run yet (the engine's window is
  // the form's, so a running host keeps it), and song "1" starts. Call on
  // the user-interface thread.
  void FormActivate();
  // The application became active: in windowed mode the window comes back
  // from the task bar. Call on the user-interface thread.
  void ApplicationEvents1Activate();

  // Runs the user-interface loop until the form is closed. After
  // CloseAndStartAgain it then stops the engine host (its exit sequence has
  // closed the window) and starts the program again through Relaunch, which
  // replaces this process's image; it returns only when that failed.
  void Run();
  // From any thread: the form closes and Run returns.
  void Close();
  // The close timers of a self-restart: the form closes, and the program is
  // started again once the engine host has finished.
  void CloseAndStartAgain();

  // How the program is started again (tests put a recorder here).
  std::function<bool()> Relaunch;

  TThreeImpact ThreeImpact;
  // 100 ms after the engine was told to stop (see the restart code):
  TFormTimer HideCloseTimer;     // close and start again minimised
  TFormTimer DisplayCloseTimer;  // close and start again in the other mode
  TFormTimer QuitCloseTimer;     // close: the program ends
  TFormTimer WebPageCloseTimer;  // close and start again, opening a page
  // The end of a game (see game_over_timers.h):
  TFormTimer GameOverPictureTimer;  // 1 s from the last life to the picture
  TFormTimer HighScoreCheckTimer;   // 2 s more to the high-score check

  // Every timer of the form, in the order above.
  std::array<TFormTimer*, 6> AllTimers() {
    return {&HideCloseTimer,    &DisplayCloseTimer,    &QuitCloseTimer,
            &WebPageCloseTimer, &GameOverPictureTimer, &HighScoreCheckTimer};
  }

 private:
  // Starts the engine host in the display mode of the settings and hides the
  // system cursor over the window (the game draws its own).
  void Placement();

  // The window starts minimised after a restart taken by the boss key in
  // full screen; the form is activated when the window comes back.
  bool start_minimised_ = false;
  // FormActivate acts once: at the first activation after a self-restart.
  bool activated_ = false;
  std::atomic<bool> start_again_{false};
};

// After a restart that was asked to open a web page: opens it, and forgets
// the request so that a later restart of this process does not open it
// again. User-interface thread (FormCreate).
void OpenPagesOfRestart();

// The menus and the game object, made once a process (a new process after a
// self-restart makes them anew), with the shell's hosts for play and the
// front end installed first (shell/hosts.h); their engine resources come
// later, from ThreeImpactInit.
void CreateGameObjects();
// Deletes what CreateGameObjects made and clears the globals (a host that
// opens the form again, the tests).
void DeleteGameObjects();

// The one main form, made by the program's entry point.
extern TMainForm* MainForm;

// The engine host's handlers (engine thread).
// OnInit: makes the shared engine objects (gameplay/stage.h) and the front
// end's (menus/title_screen.h), has the game and the menus make theirs and
// shows the screen that GameState names (startup_resources.cpp).
void ThreeImpactInit();
void ThreeImpactRun();   // one frame
void ThreeImpactExit();  // the engine is ending: iExit

// The close timers' handlers (user-interface thread, close_timers.cpp); the
// end-of-game timers' handlers are in game_over_timers.h.
void CloseAndStartAgainTimerFired();  // hide, display and web-page restarts
void QuitTimerFired();                // close the form (quit)
