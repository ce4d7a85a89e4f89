// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text_queue.h"

namespace eng {

void TextQueue::Print(const char* text, float x, float y, float scale_x, float scale_y, float spacing,
                      int font, bool centred, TextColor color) {
  // A null or empty text queues nothing.
  if (text == nullptr || *text == '\0') return;
  // The text is copied into a std::string, so the caller's buffer may change after Print returns.
  items_.push_back(Item{text, x, y, scale_x, scale_y, spacing, font, centred, color});
}

void TextQueue::Draw(SDL_Renderer* renderer, const HandleTable<Font>& fonts, const View& view) const {
  for (const Item& item : items_) {
    Font* font = fonts.Get(item.font);
    // An item whose font handle is not found is skipped.
    if (font == nullptr) continue;
    float x = view.CanvasX(item.x);
    // A centred item is shifted left by half its measured width, at the same scale and spacing, so
    // item.x marks the middle horizontally only.
    if (item.centred) x -= font->Width(item.text, item.scale_x, item.scale_y, item.spacing) / 2.f;
    font->Draw(renderer, item.text, x, view.CanvasY(item.y), item.scale_x, item.scale_y, item.spacing,
               item.color);
  }
}

}  // namespace eng
