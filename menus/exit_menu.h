// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The YES/NO dialog of six situations, told apart by GameState: quit (9),
// clear the table (11), leave the game (14), send the result (22), waiting
// for the server (24) and the server not reached (25).
#pragma once
#include <cstdint>

#include "menus/screen.h"

class TExitMenu : public TScreen {
 public:
  enum : uint8_t { kYes = 1, kNo = 2 };

  void Init();
  void Show();
  void Hide();
  // Switches between YES and NO; plays the change sound.
  void Toggle();
  // The question and the answers of `state`, every frame.
  void Draw(TGameState state) override;

  // The screen of the six dialog states: the arrows, Return and Esc and the
  // two answers under the mouse, except while waiting for the server (24).
  // "Exit To Menu?" stands over the frozen level with its HUD.
  void Keys(TGameState state) override;
  bool Hover(TGameState state, const WorldPoint& at) override;
  void Click(TGameState state, const WorldPoint& at) override;
  void Overlay(TGameState state) override;
  void Restore(TGameState state) override;
  bool ShowsLevel(TGameState state) const override { return state == gsConfirmExitToMenu; }
  // Of the dialogs, only "clear the table?" gives way to the quit dialog.
  bool AsksBeforeClosing(TGameState state) const override { return state == gsConfirmClearTable; }
  // The answer chosen with Return or a click; Esc answers NO.
  void Answer(uint8_t answer);
  void Yes();
  void No();

  uint8_t Selection = kYes;
  int32_t FrameSprite = 0;

 private:
  void StartSubmission();
};

extern TExitMenu* ExitMenu;
