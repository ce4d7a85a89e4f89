// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The texts printed in the current frame: drawn at the end of the frame,
// then dropped.
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "font.h"
#include "handle_table.h"
#include "view.h"

namespace eng {

class TextQueue {
 public:
  void Print(const char* text, float x, float y, float scale_x, float scale_y, float spacing, int font,
             bool centred, TextColor color);
  void Clear() { items_.clear(); }
  size_t size() const { return items_.size(); }
  void Draw(SDL_Renderer* renderer, const HandleTable<Font>& fonts, const View& view) const;

 private:
  struct Item {
    std::string text;
    float x, y, scale_x, scale_y, spacing;
    int font;
    bool centred;
    TextColor color;
  };
  std::vector<Item> items_;
};

}  // namespace eng
