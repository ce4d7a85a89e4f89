// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The font file: header, glyph records and the atlas picture.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "font_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  eng::FontData font;
  if (!eng::ParseFont(bytes, &font)) return 0;
  // Every glyph the parser accepted lies inside the atlas.
  for (const eng::FontGlyph& g : font.glyphs)
    if (g.present && (g.x + g.width > font.atlas.width || g.y + g.height > font.atlas.height))
      __builtin_trap();
  return 0;
}
