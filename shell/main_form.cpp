// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/main_form.h"

#include <cstdio>

#include "gameplay/game.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/music.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records.h"
#include "menus/records_menu.h"
#include "platform/browser.h"
#include "platform/engine_api.h"
#include "platform/engine_tasks.h"
#include "platform/random.h"
#include "shell/game_over_timers.h"
#include "shell/hosts.h"
#include "shell/restart.h"
#include "shell/run_options.h"
#include "shell/window_events.h"

TMainForm* MainForm = nullptr;

TMainForm::TMainForm()
    : HideCloseTimer(100, [] { CloseAndStartAgainTimerFired(); }),
      DisplayCloseTimer(100, [] { CloseAndStartAgainTimerFired(); }),
      QuitCloseTimer(100, [] { QuitTimerFired(); }),
      WebPageCloseTimer(100, [] { CloseAndStartAgainTimerFired(); }),
      GameOverPictureTimer(1000, [] { GameOverPictureTimerFired(); }),
      HighScoreCheckTimer(2000, [] { HighScoreCheckTimerFired(); }) {
  ThreeImpact.OnInit = [] {
    WindowBeforeStartup();
    ThreeImpactInit();
  };
  // The window's events come first; no frame of the game runs while a start
  // minimised waits for its window.
  ThreeImpact.OnRun = [] {
    if (WindowEventsBeforeFrame()) ThreeImpactRun();
  };
  ThreeImpact.OnExit = [] { ThreeImpactExit(); };
  // An error that ends the engine host leaves no window behind on Linux, so
  // the program reports it and closes instead of running on invisibly.
  ThreeImpact.OnError = [this](const std::string& message) {
    std::fprintf(stderr, "MorvWorld: the engine stopped: %s\n", message.c_str());
    Close();
  };
  ThreeImpact.SkipSettingsPanel = true;
  Relaunch = [] { return StartProgramAgain(); };
  for (TFormTimer* t : AllTimers()) UiLoop().AddTimer(t);
}

TMainForm::~TMainForm() {
  ThreeImpact.Stop();
  for (TFormTimer* t : AllTimers()) UiLoop().RemoveTimer(t);
}

void CreateGameObjects() {
  InstallShellHosts();
  MainMenu = new TMainMenu();
  HelpMenu = new THelpMenu();
  ExitMenu = new TExitMenu();
  RecordsMenu = new TRecordsMenu();
  OptMenu = new TOptMenu();
  RecordInputMenu = new TRecordInputMenu();
  Game = new TGame();
}

void DeleteGameObjects() {
  delete MainMenu;
  delete HelpMenu;
  delete ExitMenu;
  delete RecordsMenu;
  delete OptMenu;
  delete RecordInputMenu;
  delete Game;
  MainMenu = nullptr;
  HelpMenu = nullptr;
  ExitMenu = nullptr;
  RecordsMenu = nullptr;
  OptMenu = nullptr;
  RecordInputMenu = nullptr;
  Game = nullptr;
}

void TMainForm::FormCreate() {
  // No HTTP client or idle submission thread is made here: the online code
  // makes a fresh thread object, with its own client, for every submission.
  RestorePending = 0;
  Randomize();
  InMenus = 1;

  // A run that watches a replay leaves a pending restart to the next start.
  const bool restarted = ReadStartupFiles(CurrentRunOptions().replay.empty());

  // The global objects, kept until the process ends; each makes its engine
  // resources later, from ThreeImpactInit, once the engine runs.
  CreateGameObjects();

  if (!restarted) {
    GameState = gsMainMenu;
    Placement();
    return;
  }
  // A restart: GameState and InMenus came from the restart record.
  if (RestartRecord.StartMode == 0) {
    // Hidden by the boss key in full screen. The engine makes the only
    // window, so the host starts now and sends it to the task bar before the
    // start-up resources; no frame runs until the window comes back, which
    // activates the form.
    start_minimised_ = true;
    StartMinimised();
    ThreeImpact.Start(nullptr);
  } else {
    Placement();
  }
  OpenPagesOfRestart();
}

void OpenPagesOfRestart() {
  // Each page opens once: the record in memory is written again by a later
  // restart of this process, which must not open the page again.
  if (RestartRecord.OpenHomePage != 0) OpenHomePage();
  if (RestartRecord.OpenScorePage != 0) OpenScorePage();
  RestartRecord.OpenHomePage = 0;
  RestartRecord.OpenScorePage = 0;
}

void TMainForm::Placement() {
  // The engine opens its window centred on the screen, or full screen by the
  // settings record it is given; the start-up resources hide the system
  // cursor there (the game draws its own).
  ThreeImpact.Start(nullptr);
}

void TMainForm::FormActivate() {
  if (RestartRecord.RestartedFlag != 1 || activated_) return;
  activated_ = true;
  // The original form started the host again here, to put the engine on the
  // window that had just come up. Here the engine's window is the form's:
  // a running host keeps it, and the start-up resources and the saved game
  // are made once.
  if (!ThreeImpact.Running()) Placement();
  // The song of the screen the restart came back to: the level's during a
  // game.
  PostToEngine([] { PlaySongOfScreen(); });
}

void TMainForm::ApplicationEvents1Activate() {
  // The display mode is read on the engine thread, which alone changes it.
  PostToEngine([] {
    if (Settings.Display != 0) engWindowRestore();
  });
}

void TMainForm::Run() {
  // The form shows and becomes active once the loop runs, unless it starts
  // minimised: then the window's return activates it.
  if (!start_minimised_) PostToUi([this] { FormActivate(); });
  UiLoop().Run();
  if (!start_again_.exchange(false)) return;
  // The old engine has closed its window and the restart record and the
  // snapshot are on disk before the program starts again; it replaces this
  // process's image, so two never run side by side. Should that fail, the
  // caller ends the process.
  ThreeImpact.Stop();
  if (Relaunch) Relaunch();
}

void TMainForm::Close() { UiLoop().Quit(); }

void TMainForm::CloseAndStartAgain() {
  start_again_ = true;
  Close();
}

void ThreeImpactExit() { iExit(); }
