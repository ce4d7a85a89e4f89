// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The screens of a game in progress that are no menu: play (2), pause (12),
// the level start (15) and the game-over picture (23).
#pragma once
#include "menus/screen.h"

// A level runs: Esc asks "Exit To Menu?", Pause pauses.
class TPlayScreen : public TScreen {
 public:
  void Keys(TGameState) override;
  void Step(TGameState) override;
  void Overlay(TGameState) override;
  bool ShowsLevel(TGameState) const override { return true; }
  bool ShowsCursor(TGameState) const override { return false; }
};

// The level frozen under "P A U S E"; only Pause leaves it.
class TPauseScreen : public TScreen {
 public:
  void Keys(TGameState) override;
  void Overlay(TGameState) override;
  bool ShowsLevel(TGameState) const override { return true; }
  bool ShowsCursor(TGameState) const override { return false; }
};

// One frame: the level is built and play starts in the next frame.
class TLevelStartScreen : public TScreen {
 public:
  void Step(TGameState) override;
  bool ShowsLevel(TGameState) const override { return true; }
  bool ShowsCursor(TGameState) const override { return false; }
};

// The game-over picture over the level: no input; the high-score check
// ends it.
class TGameOverScreen : public TScreen {
 public:
  bool ShowsLevel(TGameState) const override { return true; }
  bool ShowsCursor(TGameState) const override { return false; }
};
