// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The options menu: display mode, sound, music, country and boss key, edited
// in SettingsEdit and made current by APPLY.
#pragma once
#include <cstdint>

#include "menus/screen.h"

class TOptMenu : public TScreen {
 public:
  static constexpr int kItems = 7;  // display, sound, music, country, boss key, APPLY, CANCEL

  void Init();
  void Show();
  void Hide();
  // Moves the selection, wrapping; plays the change sound.
  void Select(bool up);
  // Left, Right or Return on items 1-3: flips the choice of the selected item.
  void ToggleItem();
  // The mouse's choices: display 1 (window) or 0 (full screen), sound, music.
  void SetDisplay(uint8_t display);
  void SetSound(uint8_t sound);
  void SetMusic(uint8_t music);
  // Return on the selected item.
  void RunItem();
  void Apply();
  void Cancel();
  // The texts, every frame in states 4, 7 and 8.
  void Draw(TGameState state) override;

  // The screen of states 4 (choosing an item), 7 (typing the country) and 8
  // (waiting for the boss key); the choices under the mouse.
  void Keys(TGameState state) override;
  bool Hover(TGameState, const WorldPoint& at) override;
  void Click(TGameState, const WorldPoint& at) override;
  // The options after a restart edit the current settings, whichever of
  // their three states the restart came in.
  void Restore(TGameState) override;
  bool AsksBeforeClosing(TGameState) const override { return true; }

  uint8_t Selected = 1;
  int32_t FrameSprite = 0;
  uint8_t DisplayChanged = 0;  // APPLY must restart in the other display mode
  double LastBlinkTime = 0;
  double BlinkInterval = 0.5;
  uint8_t CaretVisible = 1;
};

extern TOptMenu* OptMenu;
