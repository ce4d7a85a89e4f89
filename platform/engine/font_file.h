// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The font file ("data\_font\Bountiful.wid"), a format of ours. All numbers
// little-endian.
//
//   offset  size  what
//   0       4     magic "MWFT"
//   4       4     version, 1
//   8       4     cap height: pixels of a capital letter in the atlas
//   12      4     line height in atlas pixels
//   16      4     glyph count n
//   20      4     atlas PNG size s
//   24      16n   glyph records:
//                   u8 character (8-bit, Windows-1252), u8 0,
//                   u16 x, u16 y, u16 width, u16 height (atlas rectangle),
//                   i16 left (rectangle's left edge from the pen),
//                   i16 top (rectangle's top edge above the baseline),
//                   u16 advance (pen step)
//   24+16n  s     the atlas: a PNG, white glyphs with a dark outline on
//                 transparent, so that the print colour tints the fill.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

namespace eng {

struct FontGlyph {
  bool present = false;
  uint16_t x = 0, y = 0, width = 0, height = 0;
  int16_t left = 0, top = 0;
  uint16_t advance = 0;
};

struct FontData {
  uint32_t cap_height = 0;
  uint32_t line_height = 0;
  std::array<FontGlyph, 256> glyphs{};
  Image atlas;
};

constexpr char kFontMagic[4] = {'M', 'W', 'F', 'T'};
constexpr uint32_t kFontVersion = 1;

// False on a damaged file or atlas, with the reason in *why when given.
bool ParseFont(const std::vector<uint8_t>& bytes, FontData* out, std::string* why = nullptr);
bool ReadFontFile(const std::string& path, FontData* out, std::string* why = nullptr);
// The atlas is stored as the given PNG bytes.
std::vector<uint8_t> SerializeFont(const FontData& font, const std::vector<uint8_t>& atlas_png);

}  // namespace eng
