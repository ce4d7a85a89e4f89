// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The shell's side of the two host interfaces: what play
// (gameplay/play_host.h) and the front end (menus/front_end_host.h) ask of
// the program, answered with the settings, the screens, the music, the
// form's timers and the restarts.
#pragma once

// Installs the shell's hosts for play and the front end. Called at start
// (CreateGameObjects), before the engine host runs; tests that play without
// the main form's start-up call it themselves.
void InstallShellHosts();
