// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A picture in memory: 32-bit pixels 0xAARRGGBB (SDL's ARGB8888), row by row,
// and the resampling used for smaller copies of pictures and font atlases.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  bool Empty() const { return width <= 0 || height <= 0; }
  uint32_t& At(int x, int y) {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  uint32_t At(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// True when every pixel has alpha 255.
bool IsOpaque(const Image& image);

// Area-averaging resample to new_width x new_height (alpha-weighted, so that
// transparent pixels lend no colour to their neighbours).
Image Resample(const Image& source, int new_width, int new_height);

}  // namespace eng
