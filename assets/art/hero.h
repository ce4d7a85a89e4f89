// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The cosmonaut: his pack of pictures and his drawing, reused by the help
// pages, the title pictures and the HUD life icon.
#pragma once
#include <cairo.h>

#include <vector>

#include "picture.h"

namespace art {

enum class HeroLook { Idle, Run, Jump, Fall, Cheer };

struct HeroPose {
  HeroLook look = HeroLook::Idle;
  int frame = 0;      // 0-based frame of the look
  bool right = true;  // running direction
};

// Draws the hero in his 85-pixel picture's coordinates, feet on kHeroGround.
void DrawHero(cairo_t* cr, const HeroPose& pose);

// Just the helmeted head, centred on (cx, cy) with the given helmet radius.
void DrawHeroHead(cairo_t* cr, double cx, double cy, double radius, double look_x);

// 15 pictures: standing 1-4, running left 1-4, running right 1-4, jump, fall, cheer.
std::vector<Picture> CosmonautPictures();

}  // namespace art
