// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "demutators.h"

#include <cmath>

#include "draw.h"
#include "geometry.h"

namespace art {

void DrawDemutator(cairo_t* cr, Creature kind, int step) {
  const bool tall = kind == Creature::Caterpillar;
  const double g = tall ? kCaterpillarDemutatorGround : kDemutatorGround;
  const double top = tall ? kCaterpillarDemutatorTop : kDemutatorTop;
  const double cx = 85.5, r = 25;  // dome radius
  const double dome_y = top + r;   // base line of the dome
  const double body_top = dome_y, body_bot = g - 11;
  const Rgb c = CreatureColour(kind);
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

  // Feet and plinth.
  for (int s = -1; s <= 1; s += 2) {
    RoundRectPath(cr, cx + s * 24 - 8, g - 6, 16, 6, 2.5);
    Paint(cr, Hex(0x4a5262), {.line = 2.2, .highlight = false});
  }
  RoundRectPath(cr, cx - 34, g - 13, 68, 9, 4);
  Paint(cr, Hex(0x7a8698), {.line = 2.5});
  // Blinking lamps on the plinth: more of them lit as the dome opens.
  for (int i = 0; i < 5; ++i) {
    const bool lit = i <= step * 2;
    EllipsePath(cr, cx - 22 + i * 11, g - 8.5, 2.4, 2.4);
    FillFlat(cr, lit ? Hex(0x6aff6a) : Hex(0x2a4a2a));
  }
  // Body in the creature's colour with a badge showing the creature.
  RoundRectPath(cr, cx - 29, body_top - 2, 58, body_bot - body_top + 2, 8);
  Paint(cr, c, {.line = 2.8});
  // Side pipes.
  for (int s = -1; s <= 1; s += 2) {
    Limb(cr,
         {{cx + s * 29, body_top + 8},
          {cx + s * 33, body_top + 8},
          {cx + s * 33, body_bot - 4},
          {cx + s * 29, body_bot - 4}},
         3.2, Hex(0xc8d0dc), 1.8);
  }
  const double badge_y = (body_top + body_bot) / 2 + 1, br = std::min(19.0, (body_bot - body_top) / 2 - 3);
  EllipsePath(cr, cx, badge_y, br, br);
  Paint(cr, Hex(0xfff8e8), {.line = 2.2, .highlight = false});
  cairo_save(cr);
  EllipsePath(cr, cx, badge_y, br - 1, br - 1);
  cairo_clip(cr);
  const double s = br / 19.0 * 0.82;
  cairo_translate(cr, cx, badge_y);
  cairo_scale(cr, s, s);
  cairo_translate(cr, -42.5, -(kCreatureGround - 13.5));
  DrawCreature(cr, kind, false, 0, true);
  if (kind == Creature::Hedgehog) {
    // The hedgehog's resting look is a ball; show it trotting on the badge.
    cairo_restore(cr);
    cairo_save(cr);
    EllipsePath(cr, cx, badge_y, br - 1, br - 1);
    cairo_clip(cr);
    EllipsePath(cr, cx, badge_y, br - 1, br - 1);
    FillFlat(cr, Hex(0xfff8e8));
    cairo_translate(cr, cx, badge_y);
    cairo_scale(cr, s, s);
    cairo_translate(cr, -42.5, -(kCreatureGround - 13.5));
    DrawCreature(cr, kind, true, 0, true);
  }
  cairo_restore(cr);
  EllipsePath(cr, cx, badge_y, br, br);
  Outline(cr, 2.2);

  // Inside of the dome: a swirl of light that shows as the dome opens.
  if (step > 0) {
    Glow(cr, 5, 0.5 + 0.25 * step, [&](cairo_t* gc) {
      EllipsePath(gc, cx, dome_y - r * 0.5, r * 0.9, r * 0.7);
      SetRgb(gc, Lighter(c, 0.6));
      cairo_fill(gc);
    });
    for (int i = 0; i < 3; ++i) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, dome_y - r * 0.45, r * (0.25 + 0.2 * i), i * 1.3 + step, i * 1.3 + step + 3.6);
      SetRgb(cr, kWhite, 0.85);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
  }
  // The dome: two glass halves that swing open about their outer hinges.
  const double open = step * 0.55;  // radians per half
  for (int side = -1; side <= 1; side += 2) {
    cairo_save(cr);
    const double hx = cx + side * r;
    cairo_translate(cr, hx, dome_y);
    cairo_rotate(cr, side * open);
    cairo_translate(cr, -hx, -dome_y);
    cairo_new_sub_path(cr);
    if (side < 0) {
      cairo_arc(cr, cx, dome_y, r, M_PI, 1.5 * M_PI);
      cairo_line_to(cr, cx, dome_y);
    } else {
      cairo_arc(cr, cx, dome_y, r, 1.5 * M_PI, 2 * M_PI);
      cairo_line_to(cr, cx, dome_y);
    }
    cairo_close_path(cr);
    Paint(cr, Hex(0xa8f0ff), {.line = 2.6, .highlight = false, .alpha = 0.85});
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, dome_y, r * 0.72, side < 0 ? 1.1 * M_PI : 1.6 * M_PI,
              side < 0 ? 1.4 * M_PI : 1.75 * M_PI);
    SetRgb(cr, kWhite, 0.85);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  // Rim of the dome on the body.
  RoundRectPath(cr, cx - r - 4, dome_y - 3, 2 * r + 8, 6, 3);
  Paint(cr, Hex(0xc8d0dc), {.line = 2.2, .highlight = false});
  cairo_restore(cr);
}

std::vector<Picture> DemutatorPictures() {
  std::vector<Picture> out;
  for (Creature k : {Creature::Hedgehog, Creature::Caterpillar, Creature::Fish, Creature::Snail})
    for (int step = 0; step < 3; ++step) {
      out.emplace_back(kBigSize, kBigSize);
      DrawDemutator(out.back().cr(), k, step);
    }
  return out;
}

}  // namespace art
