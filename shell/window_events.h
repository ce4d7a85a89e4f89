// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What the window manager asks of the game's window (close, minimise,
// maximise, bring back) and the start minimised after the boss key in full
// screen. All of it runs on the engine thread, before each frame's work;
// what is the form's (its activation) is handed to the user-interface thread.
#pragma once

// Before each frame's work: reads every pending window event and acts on it.
// Returns false while a start minimised waits for its window to come back:
// no frame of the game runs until then.
bool WindowEventsBeforeFrame();

// One window event (ENG_EVENT_...):
// - close: from a front-end screen (states 3, 4, 6, 7, 8, 10, 11) the
//   "Exit The Game?" dialog opens with NO selected; elsewhere nothing, so the
//   window is never closed this way;
// - minimised by the player: a running level pauses;
// - maximise: the display switch (the window is never maximised);
// - brought back: the application's activation, and the end of a start
//   minimised;
// - focus lost during play: the pause, and silence until the focus is back
//   (nothing else: no minimise, no restart);
// - focus back: reported as brought back; a pause stays.
void HandleWindowEvent(int event);

// The next start is a minimised one: call before the engine host starts.
// The engine is asked at once to open its window minimised.
void StartMinimised();
// On the engine thread, once the engine is open and before the start-up
// resources: a start minimised mutes the sound until the window comes back.
void WindowBeforeStartup();
// True while a start minimised waits for its window.
bool WaitingForWindow();
// Forgets a start minimised (tests).
void ResetWindowEvents();

// Frames a start minimised waits for the window manager to minimise the
// window before it goes on as a normal start (there is no window manager).
inline constexpr int kMinimiseWaitFrames = 75;
