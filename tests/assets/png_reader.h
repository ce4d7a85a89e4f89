// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Small readers for the tests: whole files, pack entries, PNG headers and
// decoded pixels.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test_assets {

using Bytes = std::vector<std::uint8_t>;

std::optional<Bytes> ReadWhole(const std::string& path);

// The 32-bit number at `at`, least or most significant byte first.
std::uint32_t LittleU32(const Bytes& b, std::size_t at);
std::uint32_t BigU32(const Bytes& b, std::size_t at);

// Entry `index` of a pack image in memory, by its index record; nullopt when
// the record or the entry lies outside the file.
std::optional<Bytes> PackEntry(const Bytes& pack, std::size_t index);

struct PngSize {
  std::uint32_t width, height;
};
// Width and height from the IHDR chunk; nullopt when the bytes are no PNG.
std::optional<PngSize> PngHeader(const Bytes& png);

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Image = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
// Decodes a PNG into an ARGB32 image; null when it cannot be decoded.
Image DecodePng(const Bytes& png);

// Alpha (0..255) of the pixel at (x, y).
int AlphaAt(cairo_surface_t* image, int x, int y);
// The pixel's own colour at (x, y) (0..255 each), whatever its alpha.
struct Rgb {
  int r, g, b;
};
Rgb ColourAt(cairo_surface_t* image, int x, int y);

// A picture of the build's game folder as the game names it (entry `entry`
// of a pack); null when the file or the entry is missing.
Image LoadGamePicture(const std::string& game_name, bool pack, int entry);

}  // namespace test_assets
