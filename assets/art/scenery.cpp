// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scenery.h"

#include <cmath>

#include "draw.h"
#include "geometry.h"
#include "hero.h"
#include "pickups.h"

namespace art {
namespace {

// Fills the current path, and so consumes it, with a vertical gradient from y0 to y1. Stop
// positions are fractions of that span, and alpha applies to every stop. The pattern can be
// destroyed right after the fill because the source holds its own reference.
void VerticalGradient(cairo_t* cr, double y0, double y1, std::initializer_list<std::pair<double, Rgb>> stops,
                      double alpha = 1.0) {
  cairo_pattern_t* pat = cairo_pattern_create_linear(0, y0, 0, y1);
  for (const auto& [t, c] : stops) cairo_pattern_add_color_stop_rgba(pat, t, c.r, c.g, c.b, alpha);
  cairo_set_source(cr, pat);
  cairo_fill(cr);
  cairo_pattern_destroy(pat);
}

// Each star draws four numbers from rng in a fixed order, so count changes every later value taken
// from the same generator. Stars with a radius over 1.7 also get a star-shaped glint 3.5 times
// their radius, at half alpha.
void Stars(cairo_t* cr, Lcg& rng, int w, double h, int count, double alpha) {
  for (int i = 0; i < count; ++i) {
    const double x = rng.Next() * w, y = rng.Next() * h, r = 0.6 + rng.Next() * 1.4;
    const double a = alpha * (0.4 + 0.6 * rng.Next());
    EllipsePath(cr, x, y, r, r);
    FillFlat(cr, kWhite, a);
    if (r > 1.7) {
      StarPath(cr, x, y, r * 3.5, r * 0.5, 4, 0);
      FillFlat(cr, kWhite, a * 0.5);
    }
  }
}

// A soft ridge of hills across the whole width: a sum of waves.
void Ridge(cairo_t* cr, int w, int h, double base, double amp, double seed, Rgb top, Rgb bottom,
           double alpha) {
  cairo_move_to(cr, 0, h);
  // Samples come every 8 pixels; 2048 is a multiple of 8, so the last sample falls on x = w.
  for (int x = 0; x <= w; x += 8) {
    // Whole numbers of waves across the width, so the ridge joins up at the seams.
    const double t = 2 * M_PI * x / w;
    // The wave weights add up to 1, so y stays within base ± amp, and the gradient below starts at
    // the highest crest possible, base - amp.
    const double y = base - amp * (0.55 * std::sin(3 * t + seed) + 0.3 * std::sin(7 * t + seed * 2.3) +
                                   0.15 * std::sin(17 * t + seed * 0.7));
    cairo_line_to(cr, x, y);
  }
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  VerticalGradient(cr, base - amp, h, {{0.0, top}, {1.0, bottom}}, alpha);
}

// A halo, then the disc with a radial gradient whose light centre sits 0.4 r up and to the left of
// the middle. The ring is only the lower half of an ellipse, so it crosses in front of the disc,
// and the half behind is not drawn.
void Planet(cairo_t* cr, double x, double y, double r, Rgb c, double alpha, bool ring) {
  Glow(cr, static_cast<int>(r * 0.25) + 2, 0.5 * alpha, [&](cairo_t* g) {
    EllipsePath(g, x, y, r * 1.15, r * 1.15);
    SetRgb(g, Lighter(c, 0.3));
    cairo_fill(g);
  });
  EllipsePath(cr, x, y, r, r);
  cairo_pattern_t* pat = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.4, r * 0.1, x, y, r);
  const Rgb l = Lighter(c, 0.25), d = Darker(c, 0.45);
  cairo_pattern_add_color_stop_rgba(pat, 0, l.r, l.g, l.b, alpha);
  cairo_pattern_add_color_stop_rgba(pat, 1, d.r, d.g, d.b, alpha);
  cairo_set_source(cr, pat);
  cairo_fill(cr);
  cairo_pattern_destroy(pat);
  if (ring) {
    // The arc is built under a squash to a quarter of its height. Restoring before the stroke
    // keeps the line width even, since cairo applies the current transform to the width when it
    // strokes.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -0.3);
    cairo_scale(cr, 1.0, 0.25);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, r * 1.7, -0.05, M_PI + 0.05);
    cairo_restore(cr);
    SetRgb(cr, Lighter(c, 0.45), 0.6 * alpha);
    cairo_set_line_width(cr, r * 0.12);
    cairo_stroke(cr);
  }
}

// Only the middle band (y 212..812) shows on the canvas, so the horizon and
// the planets sit inside it.
void Backdrop(cairo_t* cr, int which) {
  const int w = 2048, h = 1024;
  // Each backdrop has a fixed seed, so every build draws the same stars and spires.
  Lcg rng(1234u + static_cast<unsigned>(which) * 77u);
  // This rectangle is the path that the sky gradient fills.
  cairo_rectangle(cr, 0, 0, w, h);
  if (which == 0) {
    // Dusk: violet sky fading to orange over violet hills.
    VerticalGradient(cr, 0, h,
                     {{0, Hex(0x2a1850)}, {0.45, Hex(0x6a3a86)}, {0.75, Hex(0xd9786a)}, {1, Hex(0xf2a35a)}});
    Stars(cr, rng, w, h * 0.4, 160, 0.45);
    Planet(cr, 1450, 380, 120, Hex(0xffb46a), 0.55, false);
    Planet(cr, 520, 320, 40, Hex(0xd88ad8), 0.5, true);
    Ridge(cr, w, h, 590, 80, 0.3, Hex(0x8a4a8a), Hex(0xa45a7a), 0.75);
    Ridge(cr, w, h, 680, 60, 1.7, Hex(0x5a2e6a), Hex(0x7a3a6a), 0.85);
    Ridge(cr, w, h, 770, 45, 4.1, Hex(0x3a1c4a), Hex(0x4a2250), 0.9);
  } else if (which == 1) {
    // Cool teal world with cyan haze and tall rock spires.
    VerticalGradient(cr, 0, h, {{0, Hex(0x0c3a4a)}, {0.5, Hex(0x1f6f78)}, {1, Hex(0x7fd6d0)}});
    Stars(cr, rng, w, h * 0.35, 110, 0.35);
    Planet(cr, 600, 360, 90, Hex(0x9ff0ff), 0.45, true);
    for (int i = 0; i < 14; ++i) {
      // The spires take their numbers from rng after the stars, so their shapes also depend on the
      // star count above.
      const double x = 60 + i * 150 + rng.Next() * 60, top = 360 + rng.Next() * 180,
                   bw = 40 + rng.Next() * 40;
      cairo_move_to(cr, x - bw, h);
      cairo_curve_to(cr, x - bw * 0.6, top + 120, x - 10, top + 20, x, top);
      cairo_curve_to(cr, x + 10, top + 20, x + bw * 0.6, top + 120, x + bw, h);
      cairo_close_path(cr);
      VerticalGradient(cr, top, h, {{0, Hex(0x2f8c8c)}, {1, Hex(0x1a5a66)}}, 0.55);
    }
    Ridge(cr, w, h, 680, 55, 2.2, Hex(0x237a7e), Hex(0x1b5e6a), 0.8);
    Ridge(cr, w, h, 775, 40, 5.3, Hex(0x134a56), Hex(0x0f3a48), 0.9);
  } else {
    // Deep blue starfield with planets.
    VerticalGradient(cr, 0, h, {{0, Hex(0x050a24)}, {0.6, Hex(0x0f1f52)}, {1, Hex(0x233a7a)}});
    // A faint band of nebula.
    cairo_save(cr);
    // The ellipse is built under a 900 by 160 scale and a rotation. Restoring keeps the path but
    // returns to normal coordinates for the pattern, which fades to transparent at radius 900.
    cairo_translate(cr, 1000, 500);
    cairo_rotate(cr, -0.25);
    cairo_scale(cr, 900, 160);
    EllipsePath(cr, 0, 0, 1, 1);
    cairo_restore(cr);
    cairo_pattern_t* neb = cairo_pattern_create_radial(1000, 500, 0, 1000, 500, 900);
    cairo_pattern_add_color_stop_rgba(neb, 0, 0.45, 0.35, 0.8, 0.25);
    cairo_pattern_add_color_stop_rgba(neb, 1, 0.2, 0.2, 0.6, 0.0);
    cairo_set_source(cr, neb);
    cairo_fill(cr);
    cairo_pattern_destroy(neb);
    Stars(cr, rng, w, h, 420, 0.7);
    Planet(cr, 1600, 400, 150, Hex(0x4a7aff), 0.6, true);
    Planet(cr, 380, 560, 70, Hex(0xff7a5a), 0.5, false);
    Planet(cr, 980, 300, 28, Hex(0xd0d8ff), 0.55, false);
    Ridge(cr, w, h, 790, 35, 3.3, Hex(0x1a2a66), Hex(0x101a44), 0.85);
  }
}

}  // namespace

// The block is centred on 32, 32 of its picture. Kinds 1..3 draw soil, steel and ice; any other
// value, such as the 4 that BlockPictures passes, draws the start platform.
void DrawBlock(cairo_t* cr, int kind) {
  const double x = 32 - kBlockWidth / 2, y = 32 - kBlockHeight / 2;
  const double w = kBlockWidth, h = kBlockHeight;
  switch (kind) {
    case 1: {
      // Alien soil with a mossy green top.
      RoundRectPath(cr, x, y, w, h, 5);
      Paint(cr, Hex(0x9a6232), {.line = 2.4, .highlight = false});
      for (int i = 0; i < 3; ++i) {
        EllipsePath(cr, x + 9 + i * 13, y + 22 + (i % 2) * 7, 3.2, 2.4);
        FillFlat(cr, Hex(0x6e4020));
      }
      // The grass's lower edge dips 4 pixels at every odd eighth of the width; the arcs then round
      // the top corners with the block's own radius of 5.
      cairo_move_to(cr, x, y + 12);
      for (int i = 0; i <= 8; ++i) cairo_line_to(cr, x + i * w / 8, y + 12 + ((i % 2) ? 4 : 0));
      cairo_line_to(cr, x + w, y + 5);
      cairo_arc(cr, x + w - 5, y + 5, 5, 0, -M_PI / 2);
      cairo_arc_negative(cr, x + 5, y + 5, 5, -M_PI / 2, -M_PI);
      cairo_close_path(cr);
      Paint(cr, Hex(0x6ee03a), {.line = 2.2});
      break;
    }
    case 2: {
      // A steel plate with rivets and a yellow hazard edge.
      RoundRectPath(cr, x, y, w, h, 4);
      Paint(cr, Hex(0xa9b6c8), {.line = 2.4});
      RoundRectPath(cr, x + 2, y + 2, w - 4, 7, 2);
      FillFlat(cr, Hex(0xffd23a));
      cairo_save(cr);
      cairo_rectangle(cr, x + 2, y + 2, w - 4, 7);
      cairo_clip(cr);
      // The stripes start at i = -1 so that a slanted stripe also covers the band's left end; the
      // clip trims them to the band.
      for (int i = -1; i < 8; ++i) {
        PolyPath(
            cr, {{x + i * 7, y + 9}, {x + i * 7 + 4, y + 9}, {x + i * 7 + 9, y + 2}, {x + i * 7 + 5, y + 2}});
        FillFlat(cr, kInk, 0.85);
      }
      cairo_restore(cr);
      for (int i = 0; i < 4; ++i) {
        // Four rivets, one near each corner: x at 6 and w - 6, y at 15 and h - 6.
        EllipsePath(cr, x + 6 + (i % 2) * (w - 12), y + 15 + (i / 2) * (h - 21), 1.8, 1.8);
        Paint(cr, Hex(0x5b6678), {.line = 1.0, .highlight = false});
      }
      break;
    }
    case 3: {
      // Blue ice crystal with facets.
      RoundRectPath(cr, x, y, w, h, 6);
      Paint(cr, Hex(0x5ac8ff), {.line = 2.4});
      PolyPath(cr, {{x + 6, y + 4}, {x + 18, y + 4}, {x + 8, y + 20}});
      FillFlat(cr, kWhite, 0.45);
      PolyPath(cr, {{x + w - 10, y + h - 5}, {x + w - 4, y + h - 16}, {x + w - 4, y + h - 5}});
      FillFlat(cr, Hex(0x1a6ab0), 0.5);
      cairo_move_to(cr, x + 22, y + 8);
      cairo_line_to(cr, x + 30, y + 20);
      cairo_line_to(cr, x + 26, y + 30);
      SetRgb(cr, kWhite, 0.6);
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
      break;
    }
    default: {
      // Purple stone with an orange glowing seam: the start platforms.
      RoundRectPath(cr, x, y, w, h, 5);
      Paint(cr, Hex(0x7a4ab0), {.line = 2.4});
      RoundRectPath(cr, x + 3, y + 3, w - 6, 6, 3);
      FillFlat(cr, Hex(0xffa53a));
      cairo_move_to(cr, x + w / 2, y + 12);
      cairo_line_to(cr, x + w / 2, y + h);
      cairo_move_to(cr, x, y + 24);
      cairo_line_to(cr, x + w, y + 24);
      SetRgb(cr, Hex(0x4a2470));
      cairo_set_line_width(cr, 1.8);
      cairo_stroke(cr);
      break;
    }
  }
}

void DrawUfo(cairo_t* cr, double phase) {
  // cx is the middle of the 256-pixel picture. The legs come first so that the hull covers their
  // tops, and the rim ellipse goes over the foot of the dome.
  const double cx = 128, g = kUfoGround;
  // Landing legs.
  for (int s = -1; s <= 1; s += 2) {
    Limb(cr, {{cx + s * 45, g - 40}, {cx + s * 70, g - 6}}, 5, Hex(0x7a8494), 2.2);
    RoundRectPath(cr, cx + s * 70 - 10, g - 5, 20, 5, 2.5);
    Paint(cr, Hex(0x5b6470), {.line = 2.0, .highlight = false});
  }
  // Lower hull with a hatch, where the cosmonaut walks out.
  cairo_move_to(cr, cx - 78, g - 62);
  cairo_curve_to(cr, cx - 62, g - 22, cx + 62, g - 22, cx + 78, g - 62);
  cairo_close_path(cr);
  Paint(cr, Hex(0x8b95a8), {.line = 2.8});
  RoundRectPath(cr, cx + 6, g - 52, 30, 22, 6);
  Paint(cr, Hex(0x4a5466), {.line = 2.2, .highlight = false});
  // The dome.
  cairo_new_sub_path(cr);
  // Angles π to 2π give the upper half circle, since cairo's y axis points down.
  cairo_arc(cr, cx, g - 92, 44, M_PI, 2 * M_PI);
  cairo_close_path(cr);
  Paint(cr, Hex(0x7ff0ff), {.line = 2.8});
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, g - 92, 34, 1.15 * M_PI, 1.4 * M_PI);
  SetRgb(cr, kWhite, 0.8);
  cairo_set_line_width(cr, 6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // The saucer rim.
  EllipsePath(cr, cx, g - 76, 118, 22);
  Paint(cr, Hex(0xd5dde8), {.line = 3.0});
  EllipsePath(cr, cx, g - 70, 100, 10);
  FillFlat(cr, Hex(0x9aa6b8), 0.7);
  // Lights around the rim: every third one bright, moving with the phase.
  for (int i = 0; i < 9; ++i) {
    // Nine lights spread from 0.08π to 0.92π along the front of a 104 by 12 ellipse, starting at
    // the left. phase is cut to a whole number: phase 0 lights 0, 3 and 6, and phase 1 lights 2, 5
    // and 8.
    const double a = M_PI * (0.08 + 0.84 * i / 8.0);
    const double lx = cx - 104 * std::cos(a), ly = g - 72 + 12 * std::sin(a);
    const bool lit = (i + static_cast<int>(phase)) % 3 == 0;
    const Rgb c = i % 2 ? Hex(0xffe23a) : Hex(0x3affd8);
    if (lit) {
      Glow(cr, 4, 0.9, [&](cairo_t* gc) {
        EllipsePath(gc, lx, ly, 9, 9);
        SetRgb(gc, c);
        cairo_fill(gc);
      });
    }
    EllipsePath(cr, lx, ly, 5, 4.5);
    Paint(cr, lit ? Lighter(c, 0.3) : Darker(c, 0.3), {.line = 1.8, .highlight = false});
  }
}

std::vector<Picture> GameBackPictures() {
  std::vector<Picture> out;
  // Entry i is backdrop i: dusk, teal and deep blue, in that order.
  for (int i = 0; i < 3; ++i) {
    out.emplace_back(2048, 1024);
    Backdrop(out.back().cr(), i);
  }
  return out;
}

std::vector<Picture> BlockPictures() {
  std::vector<Picture> out;
  // Entry k - 1 is block kind k, so the fourth entry is the start platform.
  for (int k = 1; k <= 4; ++k) {
    out.emplace_back(kItemSize, kItemSize);
    DrawBlock(out.back().cr(), k);
  }
  return out;
}

std::vector<Picture> UfoPicture() {
  std::vector<Picture> out;
  out.emplace_back(256, 256);
  // A single frame, drawn with phase 0.
  DrawUfo(out.back().cr(), 0);
  return out;
}

std::vector<Picture> SplashPicture() {
  std::vector<Picture> out;
  out.emplace_back(800, 600);
  cairo_t* cr = out.back().cr();
  cairo_rectangle(cr, 0, 0, 800, 600);
  // A red radial wash, 35% opaque at the middle and 95% at the edge.
  cairo_pattern_t* pat = cairo_pattern_create_radial(400, 300, 80, 400, 300, 520);
  cairo_pattern_add_color_stop_rgba(pat, 0, 1, 0.15, 0.1, 0.35);
  cairo_pattern_add_color_stop_rgba(pat, 1, 0.85, 0.0, 0.05, 0.95);
  cairo_set_source(cr, pat);
  cairo_fill(cr);
  cairo_pattern_destroy(pat);
  return out;
}

std::vector<Picture> InterfacePictures() {
  std::vector<Picture> out;
  // The HUD frame: only its middle 800 x 600 shows; a band along the top of
  // that holds the lives, the score, the level and the sand-glass.
  out.emplace_back(1024, 1024);
  {
    cairo_t* cr = out.back().cr();
    // x0 and y0 centre the 800 x 600 view in the 1024 picture: (1024 - 800) / 2 = 112 and (1024 -
    // 600) / 2 = 212.
    const double x0 = 112, y0 = 212, w = 800, band = 84;
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x0 + w, y0);
    cairo_line_to(cr, x0 + w, y0 + band - 22);
    cairo_curve_to(cr, x0 + w, y0 + band - 4, x0 + w - 10, y0 + band - 8, x0 + w - 40, y0 + band - 8);
    cairo_line_to(cr, x0 + 40, y0 + band - 8);
    cairo_curve_to(cr, x0 + 10, y0 + band - 8, x0, y0 + band - 4, x0, y0 + band - 22);
    cairo_close_path(cr);
    // The bar's path is copied because the gradient fill consumes it and the stroke needs it
    // again.
    cairo_path_t* bar = cairo_copy_path(cr);
    VerticalGradient(cr, y0, y0 + band, {{0, Hex(0x1a1040)}, {1, Hex(0x3a2470)}}, 0.72);
    cairo_append_path(cr, bar);
    SetRgb(cr, Hex(0x9a7aff), 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_path_destroy(bar);
    // Recessed slots behind the lives, the score, the level and the sand-glass.
    struct Slot {
      double x, w;
    };
    const Slot slots[] = {{140, 118}, {280, 210}, {505, 170}, {822, 80}};
    for (const Slot& s : slots) {
      // Each slot is 52 pixels tall and starts 12 pixels below the top of the band.
      RoundRectPath(cr, s.x, y0 + 12, s.w, 52, 14);
      SetRgb(cr, Hex(0x0a0620), 0.55);
      cairo_fill_preserve(cr);
      SetRgb(cr, Hex(0xffd23a), 0.55);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
    // The game draws this frame over the sand-glass: a hole of the glass's
    // shape lets it show in its own colours (and its red pulse).
    cairo_save(cr);
    // Moves the origin so that the item-sized sand-glass picture, in the coordinates
    // CutSandclockShape uses, has its centre at x0 + kSandclockX, y0 + kSandclockY.
    cairo_translate(cr, x0 + kSandclockX - kItemSize / 2.0, y0 + kSandclockY - kItemSize / 2.0);
    CutSandclockShape(cr, 0.3);
    cairo_restore(cr);
  }
  // The life icon: the cosmonaut's helmet.
  out.emplace_back(kItemSize, kItemSize);
  DrawHeroHead(out.back().cr(), 32, 32, 15, 0.3);
  return out;
}

}  // namespace art
