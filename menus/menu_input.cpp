#include "menus/menu_input.h"

#include "platform/engine_api.h"
#include "platform/engine_constants.h"

namespace {

bool Click(int code) { return iKeyClick(code) != 0; }
bool Down(int code) { return iKeyDown(code) != 0; }

// Letters of the scan codes 16-25, 30-38 and 44-50.
char LetterOf(int code) {
  static const char kRow1[] = "qwertyuiop";
  static const char kRow2[] = "asdfghjkl";
  static const char kRow3[] = "zxcvbnm";
  if (code >= 16 && code <= 25) return kRow1[code - 16];
  if (code >= 30 && code <= 38) return kRow2[code - 30];
  if (code >= 44 && code <= 50) return kRow3[code - 44];
  return 0;
}

}  // namespace

bool TypeKey(int code, bool shift, std::string& text) {
  if (code == KEY_BACK) {
    if (!text.empty()) text.pop_back();
    return true;
  }
  const char letter = LetterOf(code);
  if (letter == 0) return false;
  if (text.size() < 10) text.push_back(shift ? static_cast<char>(letter - 'a' + 'A') : letter);
  return true;
}

bool KeyClicked(int code) { return Click(code); }

int LowestKeyClicked() {
  for (int code = 1; code <= 255; ++code)
    if (Click(code)) return code;
  return 0;
}

uint8_t HeldModifiers() {
  uint8_t held = 0;
  if (Down(KEY_LMENU) || Down(KEY_RMENU)) held |= modAlt;
  if (Down(KEY_LCONTROL) || Down(KEY_RCONTROL)) held |= modCtrl;
  if (Down(KEY_LSHIFT) || Down(KEY_RSHIFT)) held |= modShift;
  return held;
}

void KeyName(uint16_t code, std::string& text) {
  static const char* const kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  static const char* const kRow1[] = {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"};
  static const char* const kRow2[] = {"A", "S", "D", "F", "G", "H", "J", "K", "L"};
  static const char* const kRow3[] = {"Z", "X", "C", "V", "B", "N", "M"};
  static const char* const kFunction[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
  // One assignment at the end: a key without a name leaves the text as it is.
  const char* name = nullptr;
  if (code == 1)
    name = "ESCAPE";
  else if (code >= 2 && code <= 11)
    name = kDigits[code - 2];
  else if (code == 12)
    name = "-";
  else if (code == 13)
    name = "=";
  else if (code == 14)
    name = "BACKSPACE";
  else if (code == 15)
    name = "TAB";
  else if (code >= 16 && code <= 25)
    name = kRow1[code - 16];
  else if (code == 26)
    name = "[";
  else if (code == 27)
    name = "]";
  else if (code >= 30 && code <= 38)
    name = kRow2[code - 30];
  else if (code >= 44 && code <= 50)
    name = kRow3[code - 44];
  else if (code >= 59 && code <= 68)
    name = kFunction[code - 59];
  else if (code == 87)
    name = "F11";
  else if (code == 88)
    name = "F12";
  if (name != nullptr) text = name;
}

uint8_t SelectWrap(uint8_t current, bool up, uint8_t count) {
  if (up) return current <= 1 ? count : static_cast<uint8_t>(current - 1);
  return current >= count ? 1 : static_cast<uint8_t>(current + 1);
}
