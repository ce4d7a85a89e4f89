// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keymap.h"

#include "engine_constants.h"

namespace eng {

// SDL scancodes name physical key positions, so the code depends on where a key is, not on its
// label: on an AZERTY keyboard the key labelled A sits at SDL_SCANCODE_Q and gives KEY_Q. Keys
// with no case below give 0, which Input::Key drops.
int DirectInputCode(SDL_Scancode sc) {
  // The offset from the first key of the run picks the code: SDL_SCANCODE_5 gives KEY_1 + 4.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return KEY_1 + (sc - SDL_SCANCODE_1);
  // The same offset arithmetic for F1 to F10; F11 and F12 are mapped one by one below.
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return KEY_F1 + (sc - SDL_SCANCODE_F1);
  switch (sc) {
    case SDL_SCANCODE_ESCAPE: return KEY_ESCAPE;
    // In SDL's order 0 follows 9, so it falls outside the run above and is mapped on its own.
    case SDL_SCANCODE_0: return KEY_0;
    case SDL_SCANCODE_MINUS: return KEY_MINUS;
    case SDL_SCANCODE_EQUALS: return KEY_EQUALS;
    case SDL_SCANCODE_BACKSPACE: return KEY_BACK;
    case SDL_SCANCODE_TAB: return KEY_TAB;
    case SDL_SCANCODE_Q: return KEY_Q;
    case SDL_SCANCODE_W: return KEY_W;
    case SDL_SCANCODE_E: return KEY_E;
    case SDL_SCANCODE_R: return KEY_R;
    case SDL_SCANCODE_T: return KEY_T;
    case SDL_SCANCODE_Y: return KEY_Y;
    case SDL_SCANCODE_U: return KEY_U;
    case SDL_SCANCODE_I: return KEY_I;
    case SDL_SCANCODE_O: return KEY_O;
    case SDL_SCANCODE_P: return KEY_P;
    case SDL_SCANCODE_LEFTBRACKET: return KEY_LBRACKET;
    case SDL_SCANCODE_RIGHTBRACKET: return KEY_RBRACKET;
    case SDL_SCANCODE_RETURN: return KEY_RETURN;
    // Left and right Ctrl, Shift, Alt and Windows keys each get their own code, so the game can
    // tell the two sides apart.
    case SDL_SCANCODE_LCTRL: return KEY_LCONTROL;
    case SDL_SCANCODE_A: return KEY_A;
    case SDL_SCANCODE_S: return KEY_S;
    case SDL_SCANCODE_D: return KEY_D;
    case SDL_SCANCODE_F: return KEY_F;
    case SDL_SCANCODE_G: return KEY_G;
    case SDL_SCANCODE_H: return KEY_H;
    case SDL_SCANCODE_J: return KEY_J;
    case SDL_SCANCODE_K: return KEY_K;
    case SDL_SCANCODE_L: return KEY_L;
    case SDL_SCANCODE_SEMICOLON: return KEY_SEMICOLON;
    case SDL_SCANCODE_APOSTROPHE: return KEY_APOSTROPHE;
    case SDL_SCANCODE_GRAVE: return KEY_GRAVE;
    case SDL_SCANCODE_LSHIFT: return KEY_LSHIFT;
    case SDL_SCANCODE_BACKSLASH: return KEY_BACKSLASH;
    case SDL_SCANCODE_Z: return KEY_Z;
    case SDL_SCANCODE_X: return KEY_X;
    case SDL_SCANCODE_C: return KEY_C;
    case SDL_SCANCODE_V: return KEY_V;
    case SDL_SCANCODE_B: return KEY_B;
    case SDL_SCANCODE_N: return KEY_N;
    case SDL_SCANCODE_M: return KEY_M;
    case SDL_SCANCODE_COMMA: return KEY_COMMA;
    case SDL_SCANCODE_PERIOD: return KEY_PERIOD;
    case SDL_SCANCODE_SLASH: return KEY_SLASH;
    case SDL_SCANCODE_RSHIFT: return KEY_RSHIFT;
    case SDL_SCANCODE_KP_MULTIPLY: return KEY_MULTIPLY;
    case SDL_SCANCODE_LALT: return KEY_LMENU;
    case SDL_SCANCODE_SPACE: return KEY_SPACE;
    case SDL_SCANCODE_CAPSLOCK: return KEY_CAPITAL;
    case SDL_SCANCODE_NUMLOCKCLEAR: return KEY_NUMLOCK;
    case SDL_SCANCODE_SCROLLLOCK: return KEY_SCROLL;
    // Keypad keys map to keypad codes, never to the arrows or Home and End, whatever the Num Lock
    // state, since scancodes do not change with it.
    case SDL_SCANCODE_KP_7: return KEY_NUMPAD7;
    case SDL_SCANCODE_KP_8: return KEY_NUMPAD8;
    case SDL_SCANCODE_KP_9: return KEY_NUMPAD9;
    case SDL_SCANCODE_KP_MINUS: return KEY_SUBTRACT;
    case SDL_SCANCODE_KP_4: return KEY_NUMPAD4;
    case SDL_SCANCODE_KP_5: return KEY_NUMPAD5;
    case SDL_SCANCODE_KP_6: return KEY_NUMPAD6;
    case SDL_SCANCODE_KP_PLUS: return KEY_ADD;
    case SDL_SCANCODE_KP_1: return KEY_NUMPAD1;
    case SDL_SCANCODE_KP_2: return KEY_NUMPAD2;
    case SDL_SCANCODE_KP_3: return KEY_NUMPAD3;
    case SDL_SCANCODE_KP_0: return KEY_NUMPAD0;
    case SDL_SCANCODE_KP_PERIOD: return KEY_DECIMAL;
    case SDL_SCANCODE_F11: return KEY_F11;
    case SDL_SCANCODE_F12: return KEY_F12;
    // Keypad Enter has a code of its own and does not act as KEY_RETURN.
    case SDL_SCANCODE_KP_ENTER: return KEY_NUMPADENTER;
    case SDL_SCANCODE_RCTRL: return KEY_RCONTROL;
    case SDL_SCANCODE_KP_DIVIDE: return KEY_DIVIDE;
    case SDL_SCANCODE_RALT: return KEY_RMENU;
    case SDL_SCANCODE_PAUSE: return KEY_PAUSE;
    case SDL_SCANCODE_HOME: return KEY_HOME;
    case SDL_SCANCODE_UP: return KEY_UP;
    case SDL_SCANCODE_PAGEUP: return KEY_PRIOR;
    case SDL_SCANCODE_LEFT: return KEY_LEFT;
    case SDL_SCANCODE_RIGHT: return KEY_RIGHT;
    case SDL_SCANCODE_END: return KEY_END;
    case SDL_SCANCODE_DOWN: return KEY_DOWN;
    case SDL_SCANCODE_PAGEDOWN: return KEY_NEXT;
    case SDL_SCANCODE_INSERT: return KEY_INSERT;
    case SDL_SCANCODE_DELETE: return KEY_DELETE;
    case SDL_SCANCODE_LGUI: return KEY_LWIN;
    case SDL_SCANCODE_RGUI: return KEY_RWIN;
    // Any other key, such as Print Screen or the menu key, gives 0.
    default: return 0;
  }
}

}  // namespace eng
