// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms.h"

#include <cmath>

#include "draw.h"

namespace art {

void DrawPanel(cairo_t* cr, double x, double y, double w, double h, double r, double alpha) {
  cairo_save(cr);
  // Soft drop shadow.
  Glow(cr, 6, 0.45, [&](cairo_t* g) {
    RoundRectPath(g, x + 4, y + 8, w, h, r);
    SetRgb(g, Hex(0x000000));
    cairo_fill(g);
  });
  // Body.
  RoundRectPath(cr, x, y, w, h, r);
  cairo_path_t* body = cairo_copy_path(cr);
  cairo_pattern_t* pat = cairo_pattern_create_linear(0, y, 0, y + h);
  // A light body: the menus print their texts in red and purple over it.
  cairo_pattern_add_color_stop_rgba(pat, 0, 0.97, 0.95, 1.0, alpha);
  cairo_pattern_add_color_stop_rgba(pat, 1, 0.8, 0.76, 0.94, alpha);
  cairo_set_source(cr, pat);
  cairo_fill(cr);
  cairo_pattern_destroy(pat);
  // Bevel: a light rim along the top left, a dark one along the bottom right.
  cairo_save(cr);
  cairo_append_path(cr, body);
  cairo_clip(cr);
  RoundRectPath(cr, x + 4, y + 4, w - 8, h - 8, r - 3);
  cairo_pattern_t* bevel = cairo_pattern_create_linear(x, y, x + w * 0.3, y + h);
  cairo_pattern_add_color_stop_rgba(bevel, 0, 1.0, 1.0, 1.0, 0.95);
  cairo_pattern_add_color_stop_rgba(bevel, 0.5, 0.8, 0.74, 1.0, 0.4);
  cairo_pattern_add_color_stop_rgba(bevel, 1, 0.36, 0.26, 0.62, 0.85);
  cairo_set_source(cr, bevel);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  cairo_pattern_destroy(bevel);
  // A gloss along the top.
  RoundRectPath(cr, x + 12, y + 8, w - 24, std::min(26.0, h * 0.12), 12);
  FillFlat(cr, kWhite, 0.35);
  cairo_restore(cr);
  cairo_append_path(cr, body);
  Outline(cr, 3.5);
  cairo_path_destroy(body);
  // Golden studs in the corners.
  const double k = r * 0.45 + 5;
  for (int i = 0; i < 4; ++i) {
    const double sx = (i % 2) ? x + w - k : x + k, sy = (i / 2) ? y + h - k : y + k;
    EllipsePath(cr, sx, sy, 4.5, 4.5);
    Paint(cr, Hex(0xffc83a), {.line = 2.0, .highlight = false});
    EllipsePath(cr, sx - 1.2, sy - 1.2, 1.4, 1.4);
    FillFlat(cr, kWhite, 0.8);
  }
  cairo_restore(cr);
}

namespace {

// A title tab sitting on the panel's top edge.
void Tab(cairo_t* cr, const char* text, double cx, double cy) {
  const double w = 150;
  RoundRectPath(cr, cx - w / 2, cy - 17, w, 34, 17);
  Paint(cr, Hex(0xff5ab0), {.line = 3});
  Label(cr, text, 22, cx, cy,
        {.top = Hex(0xffffff), .bottom = Hex(0xffe06a), .outline_width = 2.5, .letter_shadow = 1.5});
}

}  // namespace

std::vector<Picture> FormPictures() {
  std::vector<Picture> out;
  // The panels keep below the green title banner and, for the frames shown
  // over a level, below the HUD band. The main menu's labels stay shown under
  // the options, the help and the high scores, so those panels are opaque.
  // 0: options, 640 x 640 shown 1:1; its rows run from canvas y +112 to -175.
  out.emplace_back(640, 640);
  DrawPanel(out.back().cr(), 100, 165, 440, 380, 30, 1.0);
  // 1: help, 640 x 480: the page picture shows at texture 120..520 x 125..405
  // (its panel ends at 397), the buttons below it at y 415 (letters 407..423).
  out.emplace_back(640, 480);
  {
    cairo_t* cr = out.back().cr();
    DrawPanel(cr, 86, 84, 468, 362, 30, 1.0);
    RoundRectPath(cr, 116, 121, 408, 280, 12);
    FillFlat(cr, Hex(0x0a0620), 0.7);
    RoundRectPath(cr, 116, 121, 408, 280, 12);
    SetRgb(cr, Hex(0xffc83a), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Tab(cr, "HELP", 320, 92);
  }
  // 2: high scores (640 x 640 shown 1:1; texts at picture y 175..505) and
  // name entry (the same at 480 x 480 over the level; texts at picture y
  // 176..564): the panel holds both with a margin.
  out.emplace_back(640, 640);
  {
    cairo_t* cr = out.back().cr();
    DrawPanel(cr, 96, 146, 448, 440, 30, 1.0);
  }
  // 3: the dialog, 400 x 320. It shows over the main menu too, whose labels
  // must not show through behind its texts: only a faint trace of the level
  // shows through during play.
  out.emplace_back(400, 320);
  DrawPanel(out.back().cr(), 22, 40, 356, 240, 28, 0.96);
  return out;
}

}  // namespace art
