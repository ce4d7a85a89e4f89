// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// One object per front-end screen: what the screen does with the keys, the
// mouse and the frame, and how a self-restart brings it back. ScreenOf
// (shell/screens.h) maps each state to its screen; several states may share
// one screen, which is then told the state it acts in.
#pragma once
#include <cstdint>

#include "menus/game_state.h"
#include "menus/menu_input.h"

class TScreen {
 public:
  virtual ~TScreen() = default;

  // The keys of the screen, after the global keys (boss key, Alt+Tab,
  // Alt+Enter).
  virtual void Keys(TGameState) {}
  // The cursor moved to `at`: the item under it is highlighted. True when the
  // highlight changed and the change sound is to play.
  virtual bool Hover(TGameState, const WorldPoint& /*at*/) { return false; }
  // A left click at `at`.
  virtual void Click(TGameState, const WorldPoint& /*at*/) {}

  // The screen's texts, once a frame after the input.
  virtual void Draw(TGameState) {}
  // The screen's step of the frame (play, the level start, the highlight
  // fade), after the texts and the green label.
  virtual void Step(TGameState) {}
  // Texts over the level (pause, HUD), the last of the frame's drawing.
  virtual void Overlay(TGameState) {}

  // A self-restart came back in this state: the screen's sprites are shown,
  // once the menus exist.
  virtual void Restore(TGameState) {}
  // Whether the level's sprites are seen on this screen (shown at the end of
  // a restart's start-up).
  virtual bool ShowsLevel(TGameState) const { return false; }
  // Whether the game's own cursor is seen on this screen: in the menus and
  // dialogs, not over a running, paused or ending level.
  virtual bool ShowsCursor(TGameState) const { return true; }
  // Whether closing the window from this screen asks "Exit The Game?" (the
  // front end's own screens; elsewhere the close is ignored).
  virtual bool AsksBeforeClosing(TGameState) const { return false; }
};
