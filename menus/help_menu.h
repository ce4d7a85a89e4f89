// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The help pages: eight pictures in a frame with PREVIOUS, NEXT and BACK.
#pragma once
#include <cstdint>

#include "menus/screen.h"

class THelpMenu : public TScreen {
 public:
  static constexpr int kPages = 8;
  static constexpr int kButtons = 3;  // 1 PREVIOUS, 2 NEXT, 3 BACK

  void Init();
  // Shows the frame and page 1.
  void Show();
  // Hides the frame and page 1.
  void Hide();
  void Select(bool up);
  // One page back (previous) or on, wrapping between 1 and 8.
  void Turn(bool previous);
  // Back to the main menu.
  void Back();
  // The action of the selected button.
  void RunButton(uint8_t button);
  // The button texts, every frame on the help screen.
  void Draw(TGameState) override;

  // The screen of state 6: Left, Right, Return and Esc; the three buttons
  // under the mouse.
  void Keys(TGameState) override;
  bool Hover(TGameState, const WorldPoint& at) override;
  void Click(TGameState, const WorldPoint& at) override;
  void Restore(TGameState) override { Show(); }
  bool AsksBeforeClosing(TGameState) const override { return true; }

  uint8_t Selected = 1;
  uint8_t Page = 1;
  int32_t FrameSprite = 0;
  int32_t PageSprites[kPages] = {};
};

extern THelpMenu* HelpMenu;
