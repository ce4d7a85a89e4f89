// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The boxes of the menus' items under the mouse, in world units.
#pragma once
#include <cstddef>
#include <cstdint>

#include "menus/menu_input.h"

// A box; its edges do not belong to it.
struct HitBox {
  double left, right, bottom, top;
  constexpr bool Contains(const WorldPoint& p) const {
    return p.x > left && p.x < right && p.y > bottom && p.y < top;
  }
};

struct ItemBox {
  uint8_t item;
  HitBox box;
};

// The item whose box holds `p`, the later of several; else `current`.
template <size_t N>
uint8_t ItemAt(const ItemBox (&boxes)[N], uint8_t current, const WorldPoint& p) {
  for (const ItemBox& b : boxes)
    if (b.box.Contains(p)) current = b.item;
  return current;
}

// Runs `action` with the item of every box that holds `p`, in order.
template <size_t N, typename Action>
void ForItemsAt(const ItemBox (&boxes)[N], const WorldPoint& p, Action action) {
  for (const ItemBox& b : boxes)
    if (b.box.Contains(p)) action(b.item);
}
