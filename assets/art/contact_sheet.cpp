// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Lays every generated picture out on one labelled sheet, at its own size,
// over a checkerboard that shows the transparent parts.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalog.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Cursor over one PNG held in memory, given to cairo's stream reader as its closure; pos counts
// the bytes already handed out.
struct Reader {
  const Bytes* bytes;
  size_t pos;
};

// Read callback for cairo_image_surface_create_from_png_stream. It copies exactly length bytes or
// none at all, so a truncated entry makes the decode report an error rather than read past the end
// of the buffer.
cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<Reader*>(closure);
  if (r->pos + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(r->bytes->begin() + static_cast<long>(r->pos), length, data);
  r->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

// Little-endian 32-bit read at offset at; the caller must keep at + 3 inside b. For example, bytes
// 18 00 00 00 give 24. The top byte is widened before the 24-bit shift so that it does not go
// through signed int.
std::uint32_t U32(const Bytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// One decoded picture and its label on the sheet. The surface belongs to this item until the paint
// loop draws it and destroys it.
struct Item {
  std::string label;
  cairo_surface_t* image;
};

// Entries of a pack: the index ends where the first entry begins.
std::vector<Bytes> SplitPack(const Bytes& file) {
  // Files under 8 bytes yield no entries at all.
  std::vector<Bytes> out;
  if (file.size() < 8) return out;
  // The index holds 8-byte records of offset then size. Since the first entry begins where the
  // index ends, its offset divided by 8 is the record count; an offset of 24 means 3 entries.
  const size_t count = U32(file, 0) / 8;
  for (size_t i = 0; i < count && 8 * i + 8 <= file.size(); ++i) {
    const size_t off = U32(file, 8 * i), size = U32(file, 8 * i + 4);
    // An entry that would run past the end of the file stops the split, and the entries already
    // read are kept.
    if (off + size > file.size()) break;
    out.emplace_back(file.begin() + static_cast<long>(off), file.begin() + static_cast<long>(off + size));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <data folder> <sheet.png> [zoom [file ...]]\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  // A zoom and a list of files make a close-up sheet of just those pictures.
  const int zoom = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
  // File names come after the zoom argument. With 3 or 4 arguments this range is empty and every
  // catalog file is shown.
  const std::vector<std::string> only(argv + std::min(argc, 4), argv + argc);
  std::vector<Item> items;
  for (const art::Output& out : art::Catalog()) {
    // Names must match catalog entries exactly; a name that matches none is silently ignored.
    if (!only.empty() && std::find(only.begin(), only.end(), out.file) == only.end()) continue;
    std::ifstream in(dir + "/" + out.file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "missing %s\n", out.file.c_str());
      continue;
    }
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A single PNG is wrapped as a one-entry list, so packs and plain files go through the same
    // decoding loop.
    const std::vector<Bytes> entries = out.pack ? SplitPack(file) : std::vector<Bytes>{file};
    for (size_t i = 0; i < entries.size(); ++i) {
      Reader r{&entries[i], 0};
      cairo_surface_t* img = cairo_image_surface_create_from_png_stream(ReadBytes, &r);
      if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot decode %s entry %zu\n", out.file.c_str(), i);
        cairo_surface_destroy(img);
        continue;
      }
      // Pack entries are labelled with their index, as in "Blocks.dat #0", so a picture can be
      // traced back to its place in the pack.
      const std::string label = out.pack ? out.file + " #" + std::to_string(i) : out.file;
      items.push_back({label, img});
    }
  }

  // Flow layout: left to right, wrapping at the sheet width.
  const int sheet_w = 2120, pad = 8, label_h = 14;
  struct Place {
    int x, y;
  };
  std::vector<Place> places;
  int x = pad, y = pad, row_h = 0;
  for (const Item& it : items) {
    // Each cell is at least 90 pixels wide so that short pictures still leave room for their
    // label. The cell height adds the label strip above the picture.
    const int w = std::max(zoom * cairo_image_surface_get_width(it.image), 90);
    const int h = zoom * cairo_image_surface_get_height(it.image) + label_h;
    // A row wraps only when it already holds a cell (x > pad), so a picture wider than the sheet
    // starts its own row instead of leaving an empty one.
    if (x + w + pad > sheet_w && x > pad) {
      x = pad;
      y += row_h + pad;
      row_h = 0;
    }
    places.push_back({x, y});
    x += w + pad;
    row_h = std::max(row_h, h);
  }
  // y is the top of the last row, so the height adds that row's tallest cell and a bottom margin;
  // with no items the sheet is 16 pixels tall.
  const int sheet_h = y + row_h + pad;

  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheet_w, sheet_h);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.16, 0.16, 0.2);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 11);
  for (size_t i = 0; i < items.size(); ++i) {
    const int w = zoom * cairo_image_surface_get_width(items[i].image);
    const int h = zoom * cairo_image_surface_get_height(items[i].image);
    // py is the top of the picture, below the label strip; the label's baseline sits 3 pixels
    // above it.
    const int px = places[i].x, py = places[i].y + label_h;
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.9);
    cairo_move_to(cr, px, py - 3);
    cairo_show_text(cr, items[i].label.c_str());
    for (int cy = 0; cy < h; cy += 8)
      for (int cx = 0; cx < w; cx += 8) {
        // Squares are 8 pixels and alternate by the parity of (cx + cy) / 8; for example cx = 8,
        // cy = 0 gives 1, dark. The min calls trim the last squares to the picture's edge.
        const bool dark = ((cx + cy) / 8) % 2;
        cairo_set_source_rgb(cr, dark ? 0.3 : 0.38, dark ? 0.32 : 0.4, dark ? 0.36 : 0.45);
        cairo_rectangle(cr, px + cx, py + cy, std::min(8, w - cx), std::min(8, h - cy));
        cairo_fill(cr);
      }
    cairo_save(cr);
    cairo_translate(cr, px, py);
    cairo_scale(cr, zoom, zoom);
    cairo_set_source_surface(cr, items[i].image, 0, 0);
    // The nearest filter keeps zoomed pixels as hard-edged blocks instead of smoothing them.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    // The surface is freed as soon as it is painted, so items holds dangling pointers after this
    // loop.
    cairo_surface_destroy(items[i].image);
  }
  cairo_destroy(cr);
  const cairo_status_t st = cairo_surface_write_to_png(sheet, argv[2]);
  cairo_surface_destroy(sheet);
  // Exit code 1 means the sheet could not be written; 2 is kept for bad usage.
  if (st != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("contact sheet: %zu pictures in %s\n", items.size(), argv[2]);
  return 0;
}
