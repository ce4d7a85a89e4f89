// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Pictures as the engine reads them (PNG or DDS), and the smaller copies it
// makes of them.
#include <cstddef>
#include <cstdint>

#include "image.h"
#include "image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::Image image;
  if (!eng::DecodeImage(data, size, &image)) return 0;
  if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
    __builtin_trap();
  if (image.pixels.size() <= 256 * 256) eng::Resample(image, image.width / 2 + 1, image.height / 2 + 1);
  return 0;
}
