// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The keys of the options menu: choosing an item (4), typing the country (7)
// and waiting for the boss key (8).
#include "menus/opt_menu.h"

#include <string>

#include "menus/game_state.h"
#include "menus/menu_input.h"
#include "menus/records.h"
#include "platform/engine_api.h"

namespace {

// The keys the player may choose as the boss key.
bool AcceptedBossKey(int code) {
  // Every accepted code except 69 has a display name in KeyName, which is why Draw names 69
  // itself.
  return (code >= 2 && code <= 27) || (code >= 30 && code <= 38) || (code >= 44 && code <= 50) ||
         (code >= 59 && code <= 69) || code == 87 || code == 88;
}

void ItemKeys(TOptMenu& menu) {
  // Each check is independent, so several keys clicked in one frame all act in this order. Left
  // and Right toggle only items 1 to 3.
  if (KeyClicked(KEY_ESCAPE)) menu.Cancel();
  if (KeyClicked(KEY_UP)) menu.Select(true);
  if (KeyClicked(KEY_DOWN)) menu.Select(false);
  if ((KeyClicked(KEY_LEFT) || KeyClicked(KEY_RIGHT)) && menu.Selected <= 3) menu.ToggleItem();
  if (KeyClicked(KEY_RETURN)) menu.RunItem();
}

void CountryKeys(TOptMenu& menu) {
  if (KeyClicked(KEY_ESCAPE)) menu.Cancel();
  // Only the lowest key clicked in this frame is handled.
  const int code = LowestKeyClicked();
  if (code == 0) return;
  // Letters and Backspace edit a copy of the country, which is then assigned back.
  std::string country = SettingsEdit.Country.str();
  if (TypeKey(code, (HeldModifiers() & modShift) != 0, country)) {
    SettingsEdit.Country.assign(country);
  } else if (code == KEY_UP || code == KEY_DOWN) {
    GameState = gsOptions;
    // Up and Down both end the typing and move the selection one item up, from 4 to 3 when the
    // country row was selected.
    menu.Select(true);
  } else if (code == KEY_RETURN) {
    GameState = gsOptions;
  }
}

void BossKeyCaptureKeys(TOptMenu& menu) {
  const int code = LowestKeyClicked();
  if (code != 0 && AcceptedBossKey(code)) {
    // Modifiers are read in the frame the key goes down, so F5 pressed with Ctrl held stores code
    // F5 with BossKeyCtrl 1.
    const uint8_t held = HeldModifiers();
    SettingsEdit.BossKey = static_cast<uint16_t>(code);
    SettingsEdit.BossKeyShift = (held & modShift) != 0 ? 1 : 0;
    SettingsEdit.BossKeyAlt = (held & modAlt) != 0 ? 1 : 0;
    SettingsEdit.BossKeyCtrl = (held & modCtrl) != 0 ? 1 : 0;
    GameState = gsOptions;
  }
  // Up, Down and Return also end the wait, keeping any key stored in this frame or the previous
  // choice.
  if (KeyClicked(KEY_UP) || KeyClicked(KEY_DOWN)) {
    GameState = gsOptions;
    menu.Select(true);
  }
  if (KeyClicked(KEY_RETURN)) GameState = gsOptions;
}

}  // namespace

void TOptMenu::Keys(TGameState state) {
  // Only the three options states are handled here. Keys does nothing in any other state.
  switch (state) {
    case gsOptions: ItemKeys(*this); break;
    case gsOptionsCountry: CountryKeys(*this); break;
    case gsOptionsBossKey: BossKeyCaptureKeys(*this); break;
    default: break;
  }
}
