// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "particle_texture.h"

#include <algorithm>
#include <cmath>

eng::Image MakeParticleSpot(int size) {
  eng::Image image;
  image.width = image.height = size;
  image.pixels.resize(static_cast<size_t>(size) * static_cast<size_t>(size));
  const float centre = static_cast<float>(size) / 2.f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - centre) / centre,
                  dy = (static_cast<float>(y) + 0.5f - centre) / centre;
      const float r2 = std::min(1.f, dx * dx + dy * dy);
      // A bright core fading smoothly to nothing at the rim.
      const float a = (1.f - r2) * (1.f - r2);
      const uint32_t alpha = static_cast<uint32_t>(std::lround(a * 255.f));
      image.At(x, y) = (alpha << 24) | 0x00FFFFFFu;
    }
  }
  return image;
}
