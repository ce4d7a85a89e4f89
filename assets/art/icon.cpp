// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Draws the program's icon: the cosmonaut's helmeted head on a round-cornered
// dusk sky with a ringed planet. Writes the desktop's icon theme folders:
//
//   morv_icon <output folder> <icon name>
//
// gives <output>/hicolor/<n>x<n>/apps/<icon name>.png for every size of the
// theme and <output>/hicolor/scalable/apps/<icon name>.svg. Below 32 pixels the
// planet and the stars go and the head fills the square, so that the helmet
// and its face still read at 16 pixels.
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "draw.h"
#include "hero.h"

namespace {

using namespace art;

constexpr double kUnits = 256;  // the icon is drawn on a 256-unit square
const int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

void Sky(cairo_t* cr, bool small) {
  const double inset = small ? 4 : 10;
  const double side = kUnits - 2 * inset;
  RoundRectPath(cr, inset, inset, side, side, small ? 40 : 52);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, inset, 0, inset + side);
  cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.27, 0.16, 0.47);
  cairo_pattern_add_color_stop_rgb(sky, 0.62, 0.69, 0.30, 0.52);
  cairo_pattern_add_color_stop_rgb(sky, 1.0, 1.00, 0.58, 0.30);
  cairo_set_source(cr, sky);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(sky);
  SetRgb(cr, kInk);
  cairo_set_line_width(cr, small ? 12 : 8);
  cairo_stroke(cr);
}

void StarsAndPlanet(cairo_t* cr) {
  const P stars[] = {{48, 52}, {86, 30}, {40, 112}, {214, 150}, {70, 84}};
  for (const P& s : stars) {
    StarPath(cr, s.x, s.y, 7, 2.6, 4, 0);
    FillFlat(cr, Hex(0xfff4c8), 0.95);
  }
  // A ringed planet in the upper right corner, behind the helmet.
  const double px = 188, py = 66, pr = 30;
  EllipsePath(cr, px, py, pr, pr);
  Paint(cr, Hex(0x5fd0c0), {.line = 5});
  cairo_save(cr);
  cairo_translate(cr, px, py);
  cairo_rotate(cr, -0.35);
  cairo_scale(cr, 1, 0.28);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, pr * 1.7, 0, M_PI);
  cairo_restore(cr);
  SetRgb(cr, Hex(0xffe08a));
  cairo_set_line_width(cr, 7);
  cairo_stroke_preserve(cr);
  SetRgb(cr, kInk);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

// The white suit's shoulders and the orange collar under the helmet.
void Shoulders(cairo_t* cr, double cx, double top) {
  cairo_move_to(cr, cx - 96, kUnits - 12);
  cairo_curve_to(cr, cx - 92, top + 8, cx + 92, top + 8, cx + 96, kUnits - 12);
  cairo_close_path(cr);
  Paint(cr, Hex(0xf2f5fb), {.line = 7});
  EllipsePath(cr, cx, top + 14, 62, 16);
  Paint(cr, Hex(0xff8a1f), {.line = 6, .highlight = false});
}

void DrawIcon(cairo_t* cr, int pixels) {
  const bool small = pixels < 32;
  cairo_save(cr);
  cairo_scale(cr, pixels / kUnits, pixels / kUnits);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Sky(cr, small);
  // Everything inside the sky stays inside its rounded corners.
  const double inset = small ? 4 : 10;
  RoundRectPath(cr, inset, inset, kUnits - 2 * inset, kUnits - 2 * inset, small ? 40 : 52);
  cairo_clip(cr);
  if (!small) StarsAndPlanet(cr);
  const double cx = 128, cy = small ? 122 : 128, r = small ? 98 : 80;
  Shoulders(cr, cx, cy + r * 0.72);
  DrawHeroHead(cr, cx, cy, r, 0.15);
  if (small) {
    // A heavier rim: the helmet's outline is what reads at 16 pixels.
    EllipsePath(cr, cx, cy, r, r);
    Outline(cr, 16);
  }
  cairo_restore(cr);
}

bool WritePng(const std::filesystem::path& file, int pixels) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
  cairo_t* cr = cairo_create(surface);
  DrawIcon(cr, pixels);
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

bool WriteSvg(const std::filesystem::path& file) {
  cairo_surface_t* surface = cairo_svg_surface_create(file.c_str(), kUnits, kUnits);
  cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
  cairo_t* cr = cairo_create(surface);
  DrawIcon(cr, static_cast<int>(kUnits));
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <output folder> <icon name>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = std::filesystem::path(argv[1]) / "hicolor";
  const std::string name = argv[2];
  std::error_code ec;
  for (int pixels : kSizes) {
    const std::string size = std::to_string(pixels) + "x" + std::to_string(pixels);
    const std::filesystem::path dir = root / size / "apps";
    std::filesystem::create_directories(dir, ec);
    if (ec || !WritePng(dir / (name + ".png"), pixels)) {
      std::fprintf(stderr, "cannot write the %s icon in %s\n", size.c_str(), dir.c_str());
      return 1;
    }
  }
  const std::filesystem::path dir = root / "scalable" / "apps";
  std::filesystem::create_directories(dir, ec);
  if (ec || !WriteSvg(dir / (name + ".svg"))) {
    std::fprintf(stderr, "cannot write the scalable icon in %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
