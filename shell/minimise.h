// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Leaving the game's window without a restart (windowed mode): the boss key
// and Alt+Tab minimise the window and silence the game until the window is
// normal again. The settings are not touched: the silence is the engine's
// mute and a held song (shell/silence.h, menus/music.h).
#pragma once

// Windowed: minimises the window, mutes the engine and stops and holds the
// song. Engine thread.
void MinimiseSequence();
// The Alt+Tab path: windowed, the minimise sequence (the state is kept);
// full screen, a restart that starts minimised.
void LeaveGameWindow();
// Once a frame, last: the sound and the song come back once the window that the
// minimise sequence hid has been seen minimised and is normal again. The
// window goes down only in a later frame, so the frame of the request
// itself gives nothing back. With no window manager the window never goes
// down: after the wait of a start minimised it counts as back.
void ReturnFromMinimised();
// The window was seen minimised (its event); engine thread.
void NoteWindowMinimised();
// Forgets a minimise in progress (tests, a new engine).
void ResetMinimise();
