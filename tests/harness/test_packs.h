// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A game folder for tests: every pack file of the game written with small
// made-up entries, so that pack readers find their entries and each texture
// made from a pack is a distinct handle on the recording engine.
//
// Use: harness::InstallTestGameDir();  // once per process; SetGameDir to it
#pragma once
#include <string>

namespace harness {

// Writes data/<pack> for every pack of the game into `dir` (created as
// needed). Entry i of a pack holds 8 bytes: the pack's first letters and i.
void WriteTestPacks(const std::string& dir);

// Makes a temporary game folder with the packs (once per process), points
// the game's file names at it and returns it.
const std::string& InstallTestGameDir();

}  // namespace harness
