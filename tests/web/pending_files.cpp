// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Writes, with the native game's own writers, the player files of a game
// that stopped in the send dialog ("send your score?") with a result
// waiting: data/boss.dat and data/submit.dat below <folder>. The page's test
// puts them into the page's saves, so that the page starts in that dialog.
//   web_pending_files <folder> <name> <score> <country>
#include <cstdio>
#include <cstdlib>

#include "menus/game_state.h"
#include "menus/records.h"
#include "online/pending_submission.h"
#include "platform/paths.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <folder> <name> <score> <country>\n", argv[0]);
    return 2;
  }
  SetUserDir(argv[1]);
  SetPendingResult({argv[2], static_cast<int32_t>(std::strtol(argv[3], nullptr, 10)), argv[4]});
  SavePendingResult();
  GameState = gsConfirmSubmit;
  InMenus = 1;
  WriteRestartRecord(1);
  return 0;
}
