// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The title screen's menu: six picture items with a fading highlight.
#pragma once
#include <cstdint>

#include "menus/screen.h"

class TMainMenu : public TScreen {
 public:
  static constexpr int kItems = 6;

  // Makes the twelve sprites (hidden); item 1 selected.
  void Init();
  void Show();
  void Hide();
  // Moves the selection one item up or down, wrapping; plays the change sound.
  void Select(bool up);
  // Once a frame on the main menu: the selected item's highlight fades in,
  // the others fade out, in steps of 0.05.
  void Fade();

  // The action of item 1..6.
  void RunItem(uint8_t item);
  void NewGame();
  void Options();
  void HighScores();
  void Help();
  void WebPage();
  void Exit();

  // The screen of state 3: Up, Down, Return and Esc; the six items under
  // the mouse; the highlight fade as the frame's step.
  void Keys(TGameState) override;
  bool Hover(TGameState, const WorldPoint& at) override;
  void Click(TGameState, const WorldPoint& at) override;
  void Step(TGameState) override { Fade(); }
  void Restore(TGameState) override { Show(); }
  bool AsksBeforeClosing(TGameState) const override { return true; }

  uint8_t Selected = 1;
  int32_t NormalSprites[kItems] = {};
  int32_t HighlightSprites[kItems] = {};
  double HighlightAlpha[kItems] = {};
  double TimeReference = 0;  // start of the fade clock (never moved)
};

extern TMainMenu* MainMenu;
