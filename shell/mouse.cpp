// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The mouse handlers: the cursor sprite follows the mouse; the screen that
// GameState selects highlights the item under it and runs a clicked one.
#include "menus/game_state.h"
#include "menus/records.h"
#include "menus/screen.h"
#include "menus/title_screen.h"
#include "platform/engine_api.h"
#include "shell/input.h"
#include "shell/screens.h"

WorldPoint HoverPosition;
WorldPoint PreviousHoverPosition;

namespace {

// Reads the cursor into HoverPosition and moves the cursor sprite there.
// In a window, a cursor outside the window gives no position this frame.
bool UpdateCursor() {
  const double mx = iMouseX();
  const double my = iMouseY();
  if (Settings.Display != 0 && (mx < 0 || mx > 1 || my < 0 || my > 1)) return false;
  HoverPosition.x = mx * 32 - 16;
  HoverPosition.y = 12 - my * 24;
  const float at[2] = {static_cast<float>(HoverPosition.x), static_cast<float>(HoverPosition.y)};
  iSpriteLocationSet(CursorSprite, at);
  return true;
}

}  // namespace

void ResetInputState() {
  HoverPosition = WorldPoint{};
  PreviousHoverPosition = WorldPoint{};
}

void MouseMoveHandler() {
  if (!UpdateCursor()) return;
  const WorldPoint p = HoverPosition;
  if (p.x != PreviousHoverPosition.x || p.y != PreviousHoverPosition.y) {
    const TGameState s = GameState;
    TScreen* screen = ScreenOf(s);
    if (screen != nullptr && screen->Hover(s, p) && Settings.Sound == 1) iSoundPlayNow(MenuChangeSound, 0);
  }
  PreviousHoverPosition = p;
}

void MouseClickHandler() {
  if (!UpdateCursor()) return;
  if (iMouseButtonClick(0) == 0) return;
  const TGameState s = GameState;
  if (TScreen* screen = ScreenOf(s)) screen->Click(s, HoverPosition);
}
