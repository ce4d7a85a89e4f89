// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The local high-score table with BACK, "Clear High Score" and "View World's
// High Score".
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "menus/records.h"
#include "menus/screen.h"

class TRecordsMenu : public TScreen {
 public:
  static constexpr int kItems = 3;  // 1 BACK, 2 clear, 3 world's scores

  void Init();
  void Show();
  void Hide();
  void Select(bool up);
  void Draw(TGameState) override;

  // The screen of state 10: the arrows, Return and Esc; the three items
  // under the mouse. A line of the table with a replay is watched with a
  // click on it or the digit of its place (0 for place 10).
  void Keys(TGameState) override;
  bool Hover(TGameState, const WorldPoint& at) override;
  void Click(TGameState, const WorldPoint& at) override;
  void Restore(TGameState) override { Show(); }
  bool AsksBeforeClosing(TGameState) const override { return true; }
  // The action of item 1..3.
  void RunItem(uint8_t item);
  void Back();
  void Clear();
  void ViewWorldScores();
  // Watches the replay of table place 1..10, if it has one; a replay that
  // cannot be played leaves the table with a message.
  void Watch(int place);

  // The replay file of each place (empty: none), read when the table shows.
  std::array<std::string, 10> Replays;
  // Frames left of the message that a replay cannot be played.
  int32_t MessageFrames = 0;

  uint8_t Selected = 1;
  int32_t FrameSprite = 0;
};

extern TRecordsMenu* RecordsMenu;

// One line of the table: the name right-aligned in 10 columns, three spaces,
// the score right-aligned in 6 columns ("%10s   %6d").
std::string FormatRecordLine(const THighScoreEntry& entry);
