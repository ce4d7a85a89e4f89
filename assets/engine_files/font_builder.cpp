// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "font_builder.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// FreeType takes the radius in 26.6 fixed point, hence the times 64 in OpenFace.
constexpr int kOutlineRadius = 6;  // atlas pixels: about 2.3 canvas pixels at print scale 1
constexpr int kPadding = 10;       // empty pixels around each glyph, so smaller copies do not bleed
constexpr int kAdvancePad = 3;     // extra pen step for the outline
// Set as the transform's x scale in 16.16 fixed point; heights are left alone, so the cap height
// stays exact.
constexpr double kCondense = 0.9;  // glyphs drawn a little narrower than the face
constexpr int kAtlasWidth = 1024;
constexpr uint32_t kOutlineRgb = 0x1E1432;  // dark violet
constexpr float kShadeBottom = 0.86f;       // the fill darkens a little towards the baseline

// Windows-1252, the game's 8-bit characters, to Unicode (0: no character).
uint32_t ToUnicode(int c) {
  static const uint16_t k80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  // Control codes and 127 map to 0 and are skipped by BuildFont; 0x80 to 0x9F come from the table,
  // where 0 marks an unused code; all other codes are returned as they are.
  if (c < 32 || c == 127) return 0;
  if (c >= 0x80 && c < 0xA0) return k80[c - 0x80];
  return static_cast<uint32_t>(c);
}

struct Bitmap {
  int left = 0, top = 0, width = 0, rows = 0;
  std::vector<uint8_t> alpha;
  uint8_t At(int x, int y) const {
    // Reads outside the bitmap give 0, so Compose can look up the fill at stroke positions beyond
    // the fill's edges.
    if (x < 0 || y < 0 || x >= width || y >= rows) return 0;
    return alpha[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// The glyph's coverage, or its outline stroke when a stroker is given.
bool Render(FT_Face face, FT_UInt index, FT_Stroker stroker, Bitmap* out) {
  // Unhinted outlines are loaded, never embedded bitmaps, because only an outline can be stroked.
  // Both the stroke and the bitmap conversion replace glyph in place, and FT_Done_Glyph frees
  // whichever one is left.
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return false;
  FT_Glyph glyph;
  if (FT_Get_Glyph(face->glyph, &glyph) != 0) return false;
  bool ok = true;
  if (stroker != nullptr) ok = FT_Glyph_Stroke(&glyph, stroker, 1) == 0;
  if (ok) ok = FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0;
  if (ok) {
    const auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
    out->left = bg->left;
    out->top = bg->top;
    out->width = static_cast<int>(bg->bitmap.width);
    out->rows = static_cast<int>(bg->bitmap.rows);
    out->alpha.resize(static_cast<size_t>(out->width) * static_cast<size_t>(out->rows));
    for (int y = 0; y < out->rows; ++y)
      for (int x = 0; x < out->width; ++x)
        out->alpha[static_cast<size_t>(y) * static_cast<size_t>(out->width) + static_cast<size_t>(x)] =
            bg->bitmap.buffer[y * bg->bitmap.pitch + x];
  }
  FT_Done_Glyph(glyph);
  return ok;
}

// A face scaled so that its capital H is kFontCapHeight pixels tall.
struct Face {
  FT_Face face = nullptr;
  FT_Stroker stroker = nullptr;
  int advance_pad = kAdvancePad;
};

// Measures H at 100 pixels and rescales to make it kFontCapHeight: an H 72 pixels tall at 100
// gives 100 x 64 / 72, rounded to 89. A face may be left open on a false return; CloseFace still
// releases it.
bool OpenFace(FT_Library lib, const std::string& path, Face* out) {
  if (FT_New_Face(lib, path.c_str(), 0, &out->face) != 0) return false;
  FT_Set_Pixel_Sizes(out->face, 0, 100);
  const FT_UInt h = FT_Get_Char_Index(out->face, 'H');
  if (h == 0 || FT_Load_Glyph(out->face, h, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return false;
  const double cap100 = static_cast<double>(out->face->glyph->metrics.height) / 64.0;
  if (cap100 <= 0) return false;
  FT_Set_Pixel_Sizes(out->face, 0, static_cast<FT_UInt>(std::lround(100.0 * kFontCapHeight / cap100)));
  FT_Matrix narrow{static_cast<FT_Fixed>(kCondense * 65536), 0, 0, 0x10000};
  FT_Set_Transform(out->face, &narrow, nullptr);
  FT_Stroker_New(lib, &out->stroker);
  FT_Stroker_Set(out->stroker, kOutlineRadius * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
  return true;
}

// Checks each handle, so it can run on a Face that never opened or opened only in part.
void CloseFace(Face* f) {
  if (f->stroker != nullptr) FT_Stroker_Done(f->stroker);
  if (f->face != nullptr) FT_Done_Face(f->face);
}

struct Cell {
  int code = 0;
  eng::Image image;
  int left = 0, top = 0, advance = 0;
};

// White fill over the dark outline.
Cell Compose(int code, const Bitmap& fill, const Bitmap& stroke, int advance) {
  // The cell takes the stroke's box, which holds the fill with the outline radius to spare. dx and
  // dy place the fill inside it; top counts up from the baseline, so a stroke top 70 and fill top
  // 64 give dy 6, fill row 0 at stroke row 6.
  Cell cell;
  cell.code = code;
  cell.left = stroke.left;
  cell.top = stroke.top;
  cell.advance = advance;
  cell.image.width = stroke.width;
  cell.image.height = stroke.rows;
  cell.image.pixels.assign(static_cast<size_t>(stroke.width) * static_cast<size_t>(stroke.rows), 0);
  const int dx = fill.left - stroke.left, dy = stroke.top - fill.top;
  const float orr = (kOutlineRgb >> 16) & 0xFF, og = (kOutlineRgb >> 8) & 0xFF, ob = kOutlineRgb & 0xFF;
  for (int y = 0; y < stroke.rows; ++y) {
    const float above_baseline = static_cast<float>(stroke.top - y);
    // Rows at or below the baseline get 0.86 of white, rows at cap height and above full white,
    // linear between: 32 rows up gives 0.93.
    const float shade =
        kShadeBottom + (1.f - kShadeBottom) * std::clamp(above_baseline / kFontCapHeight, 0.f, 1.f);
    const float fill_c = 255.f * shade;
    for (int x = 0; x < stroke.width; ++x) {
      const float o = stroke.At(x, y) / 255.f;
      const float f = fill.At(x - dx, y - dy) / 255.f;
      // Fill over outline: a is the combined coverage and mix divides the premultiplied sum by a
      // for a straight colour, so f 0.5 over o 1 gives a 1 and half fill, half outline. Pixels
      // with no coverage stay 0, avoiding a division by zero.
      const float a = f + o * (1.f - f);
      if (a <= 0.f) continue;
      auto mix = [&](float outline) {
        return static_cast<uint32_t>(std::lround((fill_c * f + outline * o * (1.f - f)) / a));
      };
      const uint32_t alpha = static_cast<uint32_t>(std::lround(a * 255.f));
      cell.image.At(x, y) = (alpha << 24) | (mix(orr) << 16) | (mix(og) << 8) | mix(ob);
    }
  }
  return cell;
}

}  // namespace

// For each code 32 to 255 the main face is tried first, then the fallback; the first that has the
// glyph and renders it supplies the cell, and a code neither has is left out.
bool BuildFont(const std::string& face_path, const std::string& fallback_path, eng::FontData* out) {
  FT_Library lib;
  if (FT_Init_FreeType(&lib) != 0) return false;
  Face faces[2];
  const bool have_main = OpenFace(lib, face_path, &faces[0]);
  const bool have_fallback = OpenFace(lib, fallback_path, &faces[1]);
  if (!have_main && !have_fallback) {
    std::fprintf(stderr, "make_engine_files: cannot read %s nor %s\n", face_path.c_str(),
                 fallback_path.c_str());
    CloseFace(&faces[0]);
    CloseFace(&faces[1]);
    FT_Done_FreeType(lib);
    return false;
  }

  std::vector<Cell> cells;
  int line_height = 0;
  for (int code = 32; code < 256; ++code) {
    const uint32_t u = ToUnicode(code);
    if (u == 0) continue;
    for (Face& f : faces) {
      if (f.face == nullptr) continue;
      const FT_UInt index = FT_Get_Char_Index(f.face, u);
      if (index == 0) continue;
      // The tallest line height among faces that have the character, converted from 26.6 to whole
      // pixels.
      line_height = std::max(line_height, static_cast<int>(f.face->size->metrics.height >> 6));
      Bitmap fill, stroke;
      if (!Render(f.face, index, nullptr, &fill)) continue;
      // Rounded pen step plus the pad, so outlined neighbours don't touch.
      const int advance =
          static_cast<int>(std::lround(static_cast<double>(f.face->glyph->advance.x) / 64.0)) + f.advance_pad;
      if (fill.width == 0 || fill.rows == 0) {  // a space
        Cell blank;
        blank.code = code;
        blank.advance = advance;
        cells.push_back(blank);
        break;
      }
      if (!Render(f.face, index, f.stroker, &stroke)) continue;
      cells.push_back(Compose(code, fill, stroke, advance));
      break;
    }
  }
  for (Face& f : faces) CloseFace(&f);
  FT_Done_FreeType(lib);

  // Digits share one advance, so that columns of numbers line up.
  int digit_advance = 0;
  // The widest digit's advance is given to all; each narrower digit moves right by half the gap,
  // so a 30-wide 1 next to a 40-wide widest gets left plus 5.
  for (const Cell& c : cells)
    if (c.code >= '0' && c.code <= '9') digit_advance = std::max(digit_advance, c.advance);
  for (Cell& c : cells)
    if (c.code >= '0' && c.code <= '9') {
      c.left += (digit_advance - c.advance) / 2;
      c.advance = digit_advance;
    }

  // Shelf packing, in character order.
  eng::FontData font;
  font.cap_height = kFontCapHeight;
  font.line_height = static_cast<uint32_t>(line_height);
  // Cells are placed left to right along a shelf; a glyph that would pass the 1024 edge with its
  // padding starts a new shelf below the tallest glyph so far. Blank cells are marked present with
  // their advance but take no space.
  int x = kPadding, y = kPadding, shelf = 0;
  for (Cell& c : cells) {
    eng::FontGlyph& g = font.glyphs[static_cast<size_t>(c.code)];
    g.present = true;
    g.advance = static_cast<uint16_t>(c.advance);
    if (c.image.Empty()) continue;
    if (x + c.image.width + kPadding > kAtlasWidth) {
      x = kPadding;
      y += shelf + kPadding;
      shelf = 0;
    }
    g.x = static_cast<uint16_t>(x);
    g.y = static_cast<uint16_t>(y);
    g.width = static_cast<uint16_t>(c.image.width);
    g.height = static_cast<uint16_t>(c.image.height);
    g.left = static_cast<int16_t>(c.left);
    g.top = static_cast<int16_t>(c.top);
    x += c.image.width + kPadding;
    shelf = std::max(shelf, c.image.height);
  }
  font.atlas.width = kAtlasWidth;
  // Bottom of the last shelf plus padding, rounded up to a multiple of 8: 601 becomes 608.
  font.atlas.height = (y + shelf + kPadding + 7) / 8 * 8;
  font.atlas.pixels.assign(static_cast<size_t>(font.atlas.width) * static_cast<size_t>(font.atlas.height), 0);
  for (const Cell& c : cells) {
    const eng::FontGlyph& g = font.glyphs[static_cast<size_t>(c.code)];
    for (int yy = 0; yy < c.image.height; ++yy)
      for (int xx = 0; xx < c.image.width; ++xx) font.atlas.At(g.x + xx, g.y + yy) = c.image.At(xx, yy);
  }

  double sum = 0;
  int n = 0;
  // Letters only, since isalpha skips the signs between Z and a; the average is given in cap
  // heights and only printed.
  for (int c = 'A'; c <= 'z'; ++c)
    if (std::isalpha(c) && font.glyphs[static_cast<size_t>(c)].present) {
      sum += font.glyphs[static_cast<size_t>(c)].advance;
      ++n;
    }
  std::printf("font: %zu glyphs, atlas %dx%d, average letter advance %.2f capital heights\n", cells.size(),
              font.atlas.width, font.atlas.height, n > 0 ? sum / n / kFontCapHeight : 0.0);
  *out = std::move(font);
  return true;
}
