// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The name entry after a game that beat a place of the local table: the
// score, the player's name and country, OK and CANCEL.
#pragma once
#include <cstdint>
#include <string>

#include "menus/screen.h"

class TRecordInputMenu : public TScreen {
 public:
  static constexpr int kItems = 4;  // 1 name, 2 country, 3 OK, 4 CANCEL

  void Init();
  // Shows the frame over the finished level and starts typing the name.
  void Show();
  // Hides the frame and the level; the title screen comes back.
  void Hide();
  // Moves the selection, wrapping; typing follows the selected item.
  void Select(bool up);
  void Draw(TGameState state) override;

  // The screen of states 17 (choosing an item), 18 (typing the name) and 19
  // (typing the country); the items under the mouse.
  void Keys(TGameState state) override;
  bool Hover(TGameState, const WorldPoint& at) override;
  void Click(TGameState, const WorldPoint& at) override;
  void Restore(TGameState) override { Show(); }
  // OK: the new entry goes into place RecordSlot of the table.
  void Store();
  void Cancel();

  uint8_t Selected = 1;
  int32_t FrameSprite = 0;
  double LastBlinkTime = 0;
  double BlinkInterval = 0.5;
  uint8_t CaretVisible = 1;
  std::string Country;  // at most 10 characters, filled from Settings
  std::string Name;     // at most 10 characters, kept from the last entry

 private:
  void CaretStep();
  // Select, with the change sound.
  void SelectWithSound(bool up);
};

extern TRecordInputMenu* RecordInputMenu;

// The place 1..10 that the current score takes, set by the high-score check.
extern int32_t RecordSlot;
