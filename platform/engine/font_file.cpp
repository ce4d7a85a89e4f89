// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "font_file.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "image_codec.h"

namespace eng {

namespace {

// Header and glyph record sizes from the layout in font_file.h.
constexpr size_t kHeaderSize = 24;
constexpr size_t kRecordSize = 16;

// Little-endian reads; ParseFont casts U16 results to int16_t where a field is signed.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void Put32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>* out, uint16_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}

// Always returns false, so that a check can return Fail(...) directly.
bool Fail(std::string* why, const char* reason) {
  if (why != nullptr) *why = reason;
  return false;
}

}  // namespace

// out is written only when the whole file passes, so a failed parse leaves it as it was.
bool ParseFont(const std::vector<uint8_t>& bytes, FontData* out, std::string* why) {
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kFontMagic, 4) != 0)
    return Fail(why, "not a font file");
  const uint8_t* p = bytes.data();
  if (U32(p + 4) != kFontVersion) return Fail(why, "a font file of another version");
  FontData font;
  font.cap_height = U32(p + 8);
  font.line_height = U32(p + 12);
  const uint32_t count = U32(p + 16);
  const uint32_t png_size = U32(p + 20);
  // count is at most 256, one record per 8-bit character, which also keeps glyphs_end small.
  if (font.cap_height == 0 || count > 256) return Fail(why, "font header out of range");
  const size_t glyphs_end = kHeaderSize + kRecordSize * count;
  // The test is written as a subtraction so a huge png_size cannot overflow a sum. For example,
  // 100 glyphs end at byte 1624, and at least png_size bytes must follow. Any bytes past the PNG
  // are ignored.
  if (bytes.size() < glyphs_end || bytes.size() - glyphs_end < png_size)
    return Fail(why, "font file cut short");
  std::string atlas_why;
  if (!DecodePng(p + glyphs_end, png_size, &font.atlas, &atlas_why)) {
    if (why != nullptr) *why = "font atlas: " + atlas_why;
    return false;
  }
  // The atlas is decoded before the records so that each rectangle can be checked against the
  // atlas size.
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* r = p + kHeaderSize + kRecordSize * i;
    FontGlyph g;
    g.present = true;
    g.x = U16(r + 2);
    g.y = U16(r + 4);
    g.width = U16(r + 6);
    g.height = U16(r + 8);
    g.left = static_cast<int16_t>(U16(r + 10));
    g.top = static_cast<int16_t>(U16(r + 12));
    g.advance = U16(r + 14);
    if (g.x + g.width > font.atlas.width || g.y + g.height > font.atlas.height)
      return Fail(why, "a glyph outside the font atlas");
    // r[1] is skipped, and a character given twice keeps its last record.
    font.glyphs[r[0]] = g;
  }
  *out = std::move(font);
  return true;
}

bool ReadFontFile(const std::string& path, FontData* out, std::string* why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(why, "cannot be opened");
  // The whole file is read into memory before parsing.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseFont(bytes, out, why);
}

std::vector<uint8_t> SerializeFont(const FontData& font, const std::vector<uint8_t>& atlas_png) {
  std::vector<uint8_t> out(kFontMagic, kFontMagic + 4);
  uint32_t count = 0;
  // The count comes before the records in the file, so the present glyphs are counted first.
  for (const FontGlyph& g : font.glyphs) count += g.present ? 1 : 0;
  Put32(&out, kFontVersion);
  Put32(&out, font.cap_height);
  Put32(&out, font.line_height);
  Put32(&out, count);
  Put32(&out, static_cast<uint32_t>(atlas_png.size()));
  for (size_t c = 0; c < font.glyphs.size(); ++c) {
    const FontGlyph& g = font.glyphs[c];
    if (!g.present) continue;
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(0);
    Put16(&out, g.x);
    Put16(&out, g.y);
    Put16(&out, g.width);
    Put16(&out, g.height);
    // Negative offsets are stored as their two's complement bits, which ParseFont casts back to
    // int16_t.
    Put16(&out, static_cast<uint16_t>(g.left));
    Put16(&out, static_cast<uint16_t>(g.top));
    Put16(&out, g.advance);
  }
  out.insert(out.end(), atlas_png.begin(), atlas_png.end());
  return out;
}

}  // namespace eng
