// The main form: the program's one window on the user-interface thread. It
// reads the start-up files, creates the global objects, starts the engine
// host and owns the form's timers. On Linux the engine makes and places the
// window itself; the form is the user-interface thread's loop around it.
#pragma once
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
  // closed the window) and starts the program again through Relaunch; the
  // caller ends the process right after.
  void Run();
  // From any thread: the form closes and Run returns.
  void Close();
  // The close timers of a self-restart: the form closes, and the program is
  // started again once the engine host has finished.
  void CloseAndStartAgain();

  // How the program is started again (tests put a recorder here).
  std::function<bool()> Relaunch;

  TThreeImpact ThreeImpact;
  // Close, or close and start again (100 ms each; see the restart code).
  TFormTimer Timer1, Timer2, Timer3, Timer4;
  TFormTimer Timer6;  // game over: 1 s to the game-over picture
  TFormTimer Timer7;  // game over: 2 s more to the high-score check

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

// The one main form, made by the program's entry point.
extern TMainForm* MainForm;

// The engine host's handlers (engine thread).
void ThreeImpactInit();  // start-up resources
void ThreeImpactRun();   // one frame
void ThreeImpactExit();  // the engine is ending: iExit

// The form's timer handlers (user-interface thread). Switch a timer on with
// MainForm->TimerN.SetEnabled(true) from any thread; the close timers are in
// close_timers.cpp, the game-over timers with the front end.
void Timer1Timer();  // close the form, then start the program again
void Timer2Timer();  // close the form, then start the program again
void Timer3Timer();  // close the form (quit)
void Timer4Timer();  // close the form, then start the program again
void Timer6Timer();  // Timer7 on, game-over picture, Timer6 off
void Timer7Timer();  // the high-score check at the end of a game
