// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/harness/front_end.h"

#include "gameplay/game.h"
#include "menus/exit_menu.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"

namespace harness {

namespace {
// The pointer is taken by reference and cleared after delete, so freeing it again deletes null,
// which does nothing.
template <typename T>
void Free(T*& p) {
  delete p;
  p = nullptr;
}
}  // namespace

// The menus are freed first and the game last.
void FreeFrontEndGlobals() {
  Free(MainMenu);
  Free(HelpMenu);
  Free(ExitMenu);
  Free(RecordsMenu);
  Free(OptMenu);
  Free(RecordInputMenu);
  Free(Game);
}

}  // namespace harness
