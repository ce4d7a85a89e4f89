// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The input helpers of the screens: a key clicked in this frame, typing a
// name or a country, the display names of keys, the highlight rule of every
// menu, the modifiers held, and the cursor's place in world units that the
// screens' hover and click are given. The dispatch of the keys and the mouse
// to the screen of the state is the shell's (shell/input.h).
#pragma once
#include <cstdint>
#include <string>

// Modifier bits of the held and the required set.
enum : uint8_t { modShift = 1, modAlt = 2, modCtrl = 4 };

// Display text of a key code; other codes leave `text` as it was.
void KeyName(uint16_t code, std::string& text);
// The highlight rule of every menu: up from 1 gives `count`, down from
// `count` gives 1, otherwise one up or down.
uint8_t SelectWrap(uint8_t current, bool up, uint8_t count);

// The modifiers held now (by iKeyDown).
uint8_t HeldModifiers();

// The cursor in world units (x -16..16 left to right, y 12..-12 top to
// bottom).
struct WorldPoint {
  double x = 0;
  double y = 0;
};

// Typing into a name or country (at most 10 characters): a letter key is
// appended, upper case when `shift`, else lower case; Backspace removes the
// last character. Returns true when `code` was a letter or Backspace.
bool TypeKey(int code, bool shift, std::string& text);
// The lowest key code 1..255 pressed in this frame, 0 when none.
int LowestKeyClicked();
// True in the frame in which the key went down.
bool KeyClicked(int code);
