// Keyboard and mouse dispatch: run at the start of every frame, they act on
// the screen that GameState selects.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

// Modifier bits of the held and the required set.
enum : uint8_t { modShift = 1, modAlt = 2, modCtrl = 4 };

void KeyboardHandler();
void MouseMoveHandler();
void MouseClickHandler();

// Display text of a key code; other codes leave `text` as it was.
void KeyName(uint16_t code, std::string& text);
// The highlight rule of every menu: up from 1 gives `count`, down from
// `count` gives 1, otherwise one up or down.
uint8_t SelectWrap(uint8_t current, bool up, uint8_t count);

// The modifiers held now (by iKeyDown) and those the boss key needs.
uint8_t HeldModifiers();
uint8_t BossKeyModifiers();

// Sound and music as they were when the boss key or Alt+Tab minimised the
// window; given back when the window is normal again.
extern std::atomic<uint8_t> SoundSaved;
extern std::atomic<uint8_t> MusicSaved;

// The cursor in world units (x -16..16 left to right, y 12..-12 top to
// bottom) and the position seen on the previous frame.
struct WorldPoint {
  double x = 0;
  double y = 0;
};
extern WorldPoint HoverPosition;
extern WorldPoint PreviousHoverPosition;
// Puts both positions back to (0, 0) (a new engine, or a test).
void ResetInputState();

// Typing into a name or country (at most 10 characters): a letter key is
// appended, upper case when `shift`, else lower case; Backspace removes the
// last character. Returns true when `code` was a letter or Backspace.
bool TypeKey(int code, bool shift, std::string& text);
// The lowest key code 1..255 pressed in this frame, 0 when none.
int LowestKeyClicked();
// True in the frame in which the key went down.
bool KeyClicked(int code);
