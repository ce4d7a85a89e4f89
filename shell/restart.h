// The ways the game stops its engine: quitting, and the self-restarts that
// change the display mode, hide the game in full screen or open a web page
// from full screen.
#pragma once
#include <cstdint>

// Why the program restarts itself.
enum class RestartKind : uint8_t {
  HideFullScreen,  // boss key or Alt+Tab in full screen: start minimised
  NewDisplayMode,  // options APPLY with a changed display: ordinary start
  HomePage,        // web page from full screen: the new process opens it
  ScorePage,
};

// The restart sequence: save what the next process needs, stop the engine,
// close and start the program again.
void RequestRestart(RestartKind kind);
// The display switch (Alt+Enter in the front end, caption double-click,
// maximise): restart in the other display mode, keeping the game.
void SwitchDisplayMode();
// Quit ("Exit The Game?" YES): stop the engine, open "play.url" beside the
// program, and close the window 100 ms later.
void QuitGame();
