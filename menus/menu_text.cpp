// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menus/menu_text.h"

#include "gameplay/stage.h"
#include "platform/engine_api.h"

void PrintMenuText(const std::string& text, float x, float y, float scale, TextColor color) {
  iPrintColorSet(color.r, color.g, color.b, color.a);
  const float xy[2] = {x, y};
  const float s[2] = {scale, scale};
  iPrint(text.c_str(), xy, s, 0.1f, MenuFont);
}
