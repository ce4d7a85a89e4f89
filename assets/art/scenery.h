// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The playing field's scenery: level backdrops, platform blocks, the UFO,
// the HUD frame and life icon, and the red flash of a hit.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "picture.h"

namespace art {

// A small fixed-seed generator, so that every build draws the same stars.
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : s_(seed) {}
  double Next() {
    s_ = s_ * 1664525u + 1013904223u;
    return (s_ >> 8) / 16777216.0;
  }

 private:
  std::uint32_t s_;
};

void DrawBlock(cairo_t* cr, int kind);           // kind 1..4 in a 64-pixel picture
void DrawUfo(cairo_t* cr, double lights_phase);  // in a 256-pixel picture

std::vector<Picture> GameBackPictures();
std::vector<Picture> BlockPictures();
std::vector<Picture> UfoPicture();
std::vector<Picture> SplashPicture();
std::vector<Picture> InterfacePictures();

}  // namespace art
