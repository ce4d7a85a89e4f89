// The main form: the program's one window on the user-interface thread. It
// reads the start-up files, creates the global objects, starts the engine
// host and owns the form's timers. On Linux the engine makes and places the
// window itself; the form is the user-interface thread's loop around it.
#pragma once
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
  // The form became active: after a self-restart it starts the engine host
  // again and song "1". Call on the user-interface thread.
  void FormActivate();
  // The application became active: in windowed mode the window comes back
  // from the task bar. Call on the user-interface thread.
  void ApplicationEvents1Activate();

  // Runs the user-interface loop until the form is closed.
  void Run();
  // From any thread: the form closes and Run returns.
  void Close();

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
  // full screen; it is not activated at start then.
  bool start_minimised_ = false;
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
