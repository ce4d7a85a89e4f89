// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menus/menu_input.h"

#include "platform/engine_api.h"
#include "platform/engine_constants.h"

namespace {

// Both wrappers turn the engine's integer answers into bools. Click is true only in the frame the
// key went down. Down is true for as long as the key is held.
bool Click(int code) { return iKeyClick(code) != 0; }
bool Down(int code) { return iKeyDown(code) != 0; }

// Letters of the scan codes 16-25, 30-38 and 44-50.
char LetterOf(int code) {
  // Each row is indexed by the code minus the row's first code, so code 17 gives kRow1[1], 'w'.
  // Each range ends on its string's last letter, never on the terminating zero.
  static const char kRow1[] = "qwertyuiop";
  static const char kRow2[] = "asdfghjkl";
  static const char kRow3[] = "zxcvbnm";
  if (code >= 16 && code <= 25) return kRow1[code - 16];
  if (code >= 30 && code <= 38) return kRow2[code - 30];
  if (code >= 44 && code <= 50) return kRow3[code - 44];
  // Every other code, digits and F keys included, gives 0, and callers read 0 as "not a letter".
  return 0;
}

}  // namespace

bool TypeKey(int code, bool shift, std::string& text) {
  // Backspace is checked first and counts as consumed even on an empty text, so the caller never
  // treats it as an unhandled key.
  if (code == KEY_BACK) {
    if (!text.empty()) text.pop_back();
    return true;
  }
  const char letter = LetterOf(code);
  if (letter == 0) return false;
  // At 10 characters the letter is still consumed (true) but not appended. Upper case comes from
  // moving within the alphabet, so 'q' with shift becomes 'Q'.
  if (text.size() < 10) text.push_back(shift ? static_cast<char>(letter - 'a' + 'A') : letter);
  return true;
}

bool KeyClicked(int code) { return Click(code); }

// The scan stops at the first click, so when two keys go down in the same frame only the lower
// code is seen in that frame.
int LowestKeyClicked() {
  for (int code = 1; code <= 255; ++code)
    if (Click(code)) return code;
  return 0;
}

// Either side's key sets the bit, and the bits combine: Ctrl and Shift held together give modCtrl
// | modShift = 5.
uint8_t HeldModifiers() {
  uint8_t held = 0;
  if (Down(KEY_LMENU) || Down(KEY_RMENU)) held |= modAlt;
  if (Down(KEY_LCONTROL) || Down(KEY_RCONTROL)) held |= modCtrl;
  if (Down(KEY_LSHIFT) || Down(KEY_RSHIFT)) held |= modShift;
  return held;
}

void KeyName(uint16_t code, std::string& text) {
  struct NamedKey {
    uint16_t code;
    const char* name;
  };
  static const NamedKey kNames[] = {
      {1, "ESCAPE"}, {2, "1"},          {3, "2"},    {4, "3"},    {5, "4"},    {6, "5"},
      {7, "6"},      {8, "7"},          {9, "8"},    {10, "9"},   {11, "0"},   {12, "-"},
      {13, "="},     {14, "BACKSPACE"}, {15, "TAB"}, {26, "["},   {27, "]"},   {59, "F1"},
      {60, "F2"},    {61, "F3"},        {62, "F4"},  {63, "F5"},  {64, "F6"},  {65, "F7"},
      {66, "F8"},    {67, "F9"},        {68, "F10"}, {87, "F11"}, {88, "F12"},
  };
  // Letters are named first, in upper case, so code 30 gives "A". The table holds only keys that
  // are not letters.
  if (const char letter = LetterOf(code); letter != 0) {
    text.assign(1, static_cast<char>(letter - 'a' + 'A'));
    return;
  }
  // A key without a name leaves the text as it is.
  for (const NamedKey& key : kNames)
    if (key.code == code) text = key.name;
}

// With count 7: up from 1 gives 7, down from 7 gives 1, down from 3 gives 4. A current of 0 going
// up also wraps to count, and one above count going down wraps to 1.
uint8_t SelectWrap(uint8_t current, bool up, uint8_t count) {
  if (up) return current <= 1 ? count : static_cast<uint8_t>(current - 1);
  return current >= count ? 1 : static_cast<uint8_t>(current + 1);
}
