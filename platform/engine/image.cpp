// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "image.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Alpha is the top byte; an image with no pixels counts as opaque.
bool IsOpaque(const Image& image) {
  for (uint32_t p : image.pixels)
    if ((p >> 24) != 0xFF) return false;
  return true;
}

namespace {

// For each destination index, the source indices it covers and their weights.
struct Tap {
  int first = 0;
  std::vector<float> weights;
};

// Each destination index d covers the source span [d*ratio, (d+1)*ratio), and each tap's weight is
// its overlap with that span, normalised to sum to 1. Shrinking 4 to 2 gives d=0 taps at 0 and 1
// of 0.5 each. Enlarging 2 to 4, d=1 has centre 0.75 and window 0.25..1.25, so taps 0 and 1 get
// 0.75 and 0.25.
std::vector<Tap> AreaTaps(int source_size, int dest_size) {
  std::vector<Tap> taps(static_cast<size_t>(dest_size));
  const double ratio = static_cast<double>(source_size) / dest_size;
  for (int d = 0; d < dest_size; ++d) {
    double lo = d * ratio;
    double hi = (d + 1) * ratio;
    if (ratio < 1.0) {  // enlarging: a one-pixel window around the centre
      const double centre = (d + 0.5) * ratio;
      lo = centre - 0.5;
      hi = centre + 0.5;
    }
    lo = std::max(0.0, lo);
    hi = std::min(static_cast<double>(source_size), hi);
    const int first = static_cast<int>(std::floor(lo));
    // Keeps at least one tap even when the clamped window is empty.
    const int last = std::max(first, static_cast<int>(std::ceil(hi)) - 1);
    Tap& tap = taps[static_cast<size_t>(d)];
    tap.first = first;
    float total = 0.f;
    for (int s = first; s <= last; ++s) {
      const double w = std::min<double>(s + 1, hi) - std::max<double>(s, lo);
      tap.weights.push_back(static_cast<float>(std::max(0.0, w)));
      total += tap.weights.back();
    }
    // When every overlap is zero, the first index takes the whole weight, so the division below
    // never divides by zero.
    if (total <= 0.f) {
      tap.weights.assign(1, 1.f);
      total = 1.f;
    }
    for (float& w : tap.weights) w /= total;
  }
  return taps;
}

}  // namespace

Image Resample(const Image& source, int new_width, int new_height) {
  Image out;
  // An empty source or a requested size below 1 gives an empty Image.
  if (source.Empty() || new_width <= 0 || new_height <= 0) return out;
  out.width = new_width;
  out.height = new_height;
  out.pixels.assign(static_cast<size_t>(new_width) * static_cast<size_t>(new_height), 0);

  // Premultiplied floats: r, g, b, a per pixel. Horizontal pass first.
  const std::vector<Tap> xt = AreaTaps(source.width, new_width);
  const std::vector<Tap> yt = AreaTaps(source.height, new_height);
  // Intermediate result of new_width x source.height pixels, four floats each, which the vertical
  // pass reads.
  std::vector<float> rows(static_cast<size_t>(new_width) * static_cast<size_t>(source.height) * 4);
  for (int y = 0; y < source.height; ++y) {
    const uint32_t* src = &source.pixels[static_cast<size_t>(y) * static_cast<size_t>(source.width)];
    float* dst = &rows[static_cast<size_t>(y) * static_cast<size_t>(new_width) * 4];
    for (int x = 0; x < new_width; ++x) {
      const Tap& tap = xt[static_cast<size_t>(x)];
      float r = 0, g = 0, b = 0, a = 0;
      for (size_t i = 0; i < tap.weights.size(); ++i) {
        const uint32_t p = src[tap.first + static_cast<int>(i)];
        // Each colour is multiplied by the pixel's alpha times the tap weight, so colour sums are
        // premultiplied and a pixel of alpha 0 adds nothing to them.
        const float pa = static_cast<float>(p >> 24) * tap.weights[i];
        a += pa;
        r += static_cast<float>((p >> 16) & 0xFF) * pa;
        g += static_cast<float>((p >> 8) & 0xFF) * pa;
        b += static_cast<float>(p & 0xFF) * pa;
      }
      dst[x * 4 + 0] = r;
      dst[x * 4 + 1] = g;
      dst[x * 4 + 2] = b;
      dst[x * 4 + 3] = a;
    }
  }
  for (int y = 0; y < new_height; ++y) {
    const Tap& tap = yt[static_cast<size_t>(y)];
    for (int x = 0; x < new_width; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (size_t i = 0; i < tap.weights.size(); ++i) {
        const float* s =
            &rows[(static_cast<size_t>(tap.first + static_cast<int>(i)) * static_cast<size_t>(new_width) +
                   static_cast<size_t>(x)) *
                  4];
        const float w = tap.weights[i];
        r += s[0] * w;
        g += s[1] * w;
        b += s[2] * w;
        a += s[3] * w;
      }
      uint32_t pixel = 0;
      // Dividing by the summed alpha undoes the premultiplying, and a result with no alpha stays
      // 0. Opaque red and fully transparent white at 0.5 each: a = 127.5, r = 32512.5, r / a =
      // 255, alpha rounds to 128, giving half-transparent full red.
      if (a > 0.f) {
        auto channel = [a](float v) { return static_cast<uint32_t>(std::clamp(v / a + 0.5f, 0.f, 255.f)); };
        const uint32_t alpha = static_cast<uint32_t>(std::clamp(a + 0.5f, 0.f, 255.f));
        pixel = (alpha << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
      }
      out.At(x, y) = pixel;
    }
  }
  return out;
}

}  // namespace eng
