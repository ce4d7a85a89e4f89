// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menus/menu_text.h"

#include "gameplay/stage.h"
#include "platform/engine_api.h"

void PrepareTextSizes() {
  // 0.3 to 0.5 the menus and the name entry, 0.6 the replay's label, 0.8 the
  // HUD, 1 the messages of play, 2 the pause.
  for (const float s : {0.3f, 0.4f, 0.5f, 0.6f, 0.8f, 1.0f, 2.0f}) {
    const float scale[2] = {s, s};
    engFontPrepare(MenuFont, scale);
  }
}

void PrintMenuText(const std::string& text, float x, float y, float scale, TextColor color) {
  iPrintColorSet(color.r, color.g, color.b, color.a);
  const float xy[2] = {x, y};
  const float s[2] = {scale, scale};
  iPrint(text.c_str(), xy, s, 0.1f, MenuFont);
}
