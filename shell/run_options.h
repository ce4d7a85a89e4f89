// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The command line of the program: options that hold for one run only (the
// display mode, a data folder elsewhere), what they change on the way into
// and out of the settings file, and what the self-restart passes on.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "menus/records.h"

struct RunOptions {
  int display = -1;      // -1: as the settings say; 1 = windowed, 0 = full screen
  std::string data_dir;  // absolute folder holding data/ and sound/, or empty
  std::string renderer;  // software, opengl or auto; empty: as the environment says
  std::string replay;    // a replay file to watch (the program ends after it), or empty
};

// Reads argv. Returns -1 when the program should run with `options`, else the
// exit status: 0 after --help or --version (printed on `out`), 2 after a
// wrong command line (a message on `err`).
int ParseCommandLine(int argc, const char* const* argv, RunOptions* options, std::FILE* out, std::FILE* err);

// Makes `options` the options of this run: the data folder is given to the
// file-name mapping and, through the environment, to the engine library; the
// display mode to the settings (SetRunDisplay, menus/records.h).
// Called once, before any thread starts.
void SetRunOptions(const RunOptions& options);
const RunOptions& CurrentRunOptions();

// The command line of the program started again by the self-restart: the
// executable first, then --data-dir, and the display option unless the
// display mode was switched in this run.
std::vector<std::string> RestartCommandLine();
