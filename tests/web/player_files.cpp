// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Writes, with the native game's own writer, a high-score table whose every
// place scores 0 below <folder> (data/, as the game keeps it). The page's
// test puts it into the page's saves, so that any game with a score earns a
// place and goes on to the name entry and the send dialog.
//   web_player_files <folder>
#include <cstdio>

#include "menus/records.h"
#include "platform/paths.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  SetUserDir(argv[1]);
  HighScoreTable = DefaultHighScoreTable();
  for (THighScoreEntry& e : HighScoreTable.Entries) e.Score = 0;
  WriteHighScoreTable();
  return 0;
}
