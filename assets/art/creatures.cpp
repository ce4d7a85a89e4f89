// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "creatures.h"

#include <cmath>

#include "geometry.h"

namespace art {
namespace {

// Horizontal centre of the 85-pixel creature picture; mirroring and scaling both pivot on it.
constexpr double kCx = 42.5;
// Ground line the feet stand on; DrawCreature scales about this line so that the feet stay on it.
constexpr double kG = kCreatureGround;

// Each creature's main colour; CreatureColour hands these to the demutators, so a change here
// recolours both.
constexpr Rgb kHogBack = Hex(0x8a4f22);
constexpr Rgb kHogFace = Hex(0xf6c85a);
constexpr Rgb kCatGreen = Hex(0x62d444);
constexpr Rgb kCatBelly = Hex(0xc6f27a);
constexpr Rgb kFishBlue = Hex(0x3f8cf0);
constexpr Rgb kFishFin = Hex(0x7fd0ff);
constexpr Rgb kShell = Hex(0x8a3cc8);
constexpr Rgb kSnailBody = Hex(0xff9cc8);

// A spiky arc: spikes from angle a0 to a1 (radians, screen orientation).
void SpikyPath(cairo_t* cr, double cx, double cy, double rx, double ry, double a0, double a1, int spikes,
               double len, double jitter) {
  // Emits 2 * spikes + 1 points evenly spaced from a0 to a1. Even points lie on the ellipse and
  // odd points are spike tips pushed out by 1 + len plus a sine wobble scaled by jitter. With len
  // 0.38 the tips reach about 1.38 times the radius. The path is left open, so the caller closes
  // it or continues drawing from its last point.
  cairo_new_sub_path(cr);
  for (int i = 0; i <= 2 * spikes; ++i) {
    const double a = a0 + (a1 - a0) * i / (2 * spikes);
    const double k = (i % 2) ? 1.0 + len + jitter * std::sin(i * 1.7) : 1.0;
    const double x = cx + rx * k * std::cos(a), y = cy + ry * k * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
}

// Only f % 3 is used to pick from the three-entry tables, so any frame number maps to one of three
// poses.
void Hedgehog(cairo_t* cr, bool moving, int f) {
  if (!moving) {
    // Curled up in a spiky ball, breathing, its snout peeking out.
    const double breathe[3] = {0, 0.8, 0.4};
    // The breathing ball radius ranges over 12.5, 12.9 and 12.7 for the three frames.
    const double r = 12.5 + breathe[f % 3] * 0.5;
    // With r = 12.5, cy = kG - 17.05, so the spike tips at about 1.38 r land just above the ground
    // line.
    const double cy = kG - r * 1.3 - 0.8;  // the lowest spikes rest on the ground
    // Jitter grows with f, so each breathing frame's spikes wobble a little differently.
    SpikyPath(cr, kCx, cy, r, r, 0, 2 * M_PI, 14, 0.38, 0.04 * (f + 1));
    cairo_close_path(cr);
    Paint(cr, kHogBack, {.line = 2.3});
    EllipsePath(cr, kCx + 4, cy + 4, 7.5, 6);
    Paint(cr, kHogFace, {.line = 2.0, .highlight = false});
    EllipsePath(cr, kCx + 10, cy + 4.5, 2.2, 1.8);
    FillFlat(cr, kInk);
    // Closed eye, sleeping.
    cairo_new_sub_path(cr);
    cairo_arc(cr, kCx + 5, cy + 1.5, 2, 0.1 * M_PI, 0.9 * M_PI);
    Outline(cr, 1.4);
    // Two paws at plus and minus 6 from the centre, tucked under the ball.
    for (int s = -1; s <= 1; s += 2) {
      EllipsePath(cr, kCx + s * 6, kG - 1.5, 3.5, 2);
      Paint(cr, Darker(kHogBack, 0.3), {.line = 1.6, .highlight = false});
    }
    return;
  }
  // Trotting, facing right: a bob and legs that swap.
  const double bob[3] = {0, -1.5, -0.7};
  const double b = bob[f % 3];
  const double cy = kG - 12.5 + b;
  // The step is 0, 2.5 and -2.5 over the three frames; the two legs take it with opposite signs,
  // so they swing apart and together.
  const double step = (f % 3 == 1) ? 2.5 : (f % 3 == 2 ? -2.5 : 0);
  for (int i = 0; i < 2; ++i) {
    const double lx = kCx + (i ? 6 : -7) + (i ? step : -step);
    Limb(cr, {{lx, cy + 6}, {lx + 0.5, kG - 2}}, 3.6, Darker(kHogBack, 0.25), 1.8);
    EllipsePath(cr, lx + 1.2, kG - 1.6, 3.2, 1.8);
    Paint(cr, Darker(kHogBack, 0.35), {.line = 1.6, .highlight = false});
  }
  // Body with the spiky back.
  SpikyPath(cr, kCx - 1, cy, 14, 11, M_PI * 0.92, M_PI * 2.12, 9, 0.42, 0.05);
  // Continues from the last spike point at 2.12 pi, curves under the belly to the left side, and
  // close_path joins it back to the first spike at 0.92 pi. The result is one outline for back and
  // belly.
  cairo_curve_to(cr, kCx + 8, cy + 12, kCx - 10, cy + 12, kCx - 14.5, cy + 3);
  cairo_close_path(cr);
  Paint(cr, kHogBack, {.line = 2.3});
  // Face and belly.
  cairo_move_to(cr, kCx + 2, cy - 6);
  // The face is a closed curve from the top of the head, out to the snout at x + 19, and back
  // under the chin.
  cairo_curve_to(cr, kCx + 10, cy - 8, kCx + 16, cy - 2, kCx + 19, cy + 3);
  cairo_curve_to(cr, kCx + 16, cy + 8, kCx + 8, cy + 10, kCx - 6, cy + 9);
  cairo_curve_to(cr, kCx - 2, cy + 4, kCx - 1, cy - 2, kCx + 2, cy - 6);
  cairo_close_path(cr);
  Paint(cr, kHogFace, {.line = 2.2});
  EllipsePath(cr, kCx + 19, cy + 2.8, 2.4, 2.1);
  FillFlat(cr, kInk);
  Eye(cr, kCx + 9.5, cy - 1.5, 2.6, 3.2, {.look_x = 0.5, .line = 1.5});
  EllipsePath(cr, kCx + 12, cy + 4, 2, 1.2);
  // The pink cheek is filled at 60 percent opacity so the face colour shows through it.
  FillFlat(cr, Hex(0xff7a7a), 0.6);
}

void Caterpillar(cairo_t* cr, bool moving, int f) {
  // Side view facing right: five body segments and a big head.
  const int n = 5;
  const double r = 5.6;
  // Each frame advances a quarter period, so the four caterpillar frames cover one full sine
  // cycle.
  const double phase = f * M_PI / 2;
  for (int i = 0; i < n; ++i) {
    const double x = kCx - 13.5 + i * 5.4 + (moving ? 1.2 * std::sin(phase) : 0);
    double lift = 0;
    // The wave reaches each segment 1.1 radians later than the one before it, and only the
    // positive half of the sine lifts a segment, by at most 5. Segments therefore rest on the
    // ground for half the cycle. At rest only the middle segment rises slightly.
    if (moving)
      lift = std::max(0.0, std::sin(phase - i * 1.1)) * 5.0;
    else
      lift = (i == 2 ? 0.6 * std::sin(phase) : 0);
    // With no lift, the segment's bottom sits 1.8 above the ground, leaving room for the feet.
    const double y = kG - r - 1.8 - lift;
    // Little feet under each segment.
    Limb(cr, {{x, y + r - 1}, {x, kG - 1.2}}, 2.0, Darker(kCatGreen, 0.35), 1.2);
    EllipsePath(cr, x, y, r, r);
    Paint(cr, i % 2 ? kCatGreen : Lighter(kCatGreen, 0.12), {.line = 2.1});
    EllipsePath(cr, x, y + 1.8, r * 0.55, r * 0.35);
    FillFlat(cr, kCatBelly, 0.8);
  }
  // The head lifts as if it were a sixth segment (index 5), but by at most 3.
  const double hl = moving ? std::max(0.0, std::sin(phase - 5 * 1.1)) * 3.0 : 0.5 * std::sin(phase);
  const double hx = kCx + 13.5 + (moving ? 1.2 * std::sin(phase) : 0), hy = kG - 12 - hl;
  // Antennae.
  for (int s = 0; s < 2; ++s) {
    const double ax = hx - 3 + s * 5, tip = hy - 14 + (s ? 1 : 0) + (moving ? std::sin(phase + s) : 0);
    Limb(cr, {{ax, hy - 6}, {ax + 1 + s, tip}}, 1.4, kInk, 0);
    EllipsePath(cr, ax + 1 + s, tip, 1.9, 1.9);
    Paint(cr, Hex(0xffd23a), {.line = 1.2, .highlight = false});
  }
  EllipsePath(cr, hx, hy, 8.4, 8.0);
  Paint(cr, kCatGreen, {.line = 2.3});
  // Only resting frame 2 blinks, with the lids 85 percent closed.
  const bool blink = !moving && f == 2;
  Eye(cr, hx - 1, hy - 2.5, 3.4, 4.2, {.look_x = 0.55, .lid = blink ? 0.85 : 0.0, .line = 1.5});
  Eye(cr, hx + 5, hy - 2.5, 3.0, 4.0, {.look_x = 0.55, .lid = blink ? 0.85 : 0.0, .line = 1.5});
  cairo_new_sub_path(cr);
  cairo_arc(cr, hx + 3.5, hy + 3.2, 2.6, 0.1 * M_PI, 0.85 * M_PI);
  Outline(cr, 1.5);
}

void Fish(cairo_t* cr, bool moving, int f) {
  // A fish on two little legs, facing right; the fins flap each frame.
  const double flap[3] = {0.0, 1.0, 0.5};
  const double fl = flap[f % 3];
  // The body rises only in the middle frame of the moving cycle.
  const double bob = moving ? (f % 3 == 1 ? -1.2 : 0) : 0;
  const double cy = kG - 17 + bob;
  // Legs.
  const double step = moving ? (f % 3 == 0 ? 3 : (f % 3 == 1 ? 0 : -3)) : 0;
  for (int i = 0; i < 2; ++i) {
    const double hx = kCx - 2 + i * 7;
    const double fx = hx + (i ? step : -step);
    Limb(cr, {{hx, cy + 7}, {fx, kG - 2.2}}, 2.6, Hex(0xffa23a), 1.6);
    EllipsePath(cr, fx + 1.5, kG - 1.6, 3.2, 1.7);
    Paint(cr, Hex(0xff8a1f), {.line = 1.5, .highlight = false});
  }
  // Tail.
  PolyPath(cr, {{kCx - 10, cy}, {kCx - 20, cy - 8 - fl * 2}, {kCx - 17, cy}, {kCx - 20, cy + 8 + fl * 2}});
  Paint(cr, kFishFin, {.line = 2.1, .highlight = false});
  // Top fin.
  PolyPath(cr, {{kCx - 6, cy - 8}, {kCx - 1 - fl, cy - 14}, {kCx + 5, cy - 8}});
  Paint(cr, kFishFin, {.line = 2.0, .highlight = false});
  // Body.
  EllipsePath(cr, kCx + 1, cy, 14, 9.5);
  Paint(cr, kFishBlue, {.line = 2.3});
  // Scales hint and side fin that flaps.
  cairo_new_sub_path(cr);
  cairo_arc(cr, kCx - 3, cy + 1, 4, -0.5 * M_PI, 0.5 * M_PI);
  SetRgb(cr, Lighter(kFishBlue, 0.35));
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  PolyPath(cr, {{kCx + 1, cy + 2}, {kCx - 6, cy + 4 + fl * 4}, {kCx - 2, cy + 7 - fl}});
  Paint(cr, kFishFin, {.line = 1.7, .highlight = false});
  Eye(cr, kCx + 8, cy - 2.5, 3.8, 4.2, {.look_x = 0.5, .line = 1.6});
  // Mouth, opening and closing.
  cairo_new_sub_path(cr);
  // Mouth height grows with the flap value, from 0.8 up to 1.7.
  EllipsePath(cr, kCx + 13.5, cy + 3, 1.6, 0.8 + fl * 0.9);
  FillFlat(cr, kInk);
}

void Snail(cairo_t* cr, bool moving, int f) {
  // Facing right: a soft pink body along the ground, a purple spiral shell, stalk eyes.
  const double stretch[3] = {0.0, 4.0, 2.0};
  // Stretch pushes the front edge x1, and with it the head, forward by 0, 4 and 2 over the three
  // moving frames.
  const double s = moving ? stretch[f % 3] : 0.0;
  // The sway of the eye stalks follows sin(f * 2.1); it is stronger at rest than when moving.
  const double wig = std::sin(f * 2.1) * (moving ? 1.0 : 1.6);
  const double x0 = kCx - 15, x1 = kCx + 13 + s;
  const double head_x = x1 - 2;
  // Body.
  cairo_move_to(cr, x0, kG);
  cairo_curve_to(cr, x0 + 3, kG - 6, head_x - 10, kG - 6.5, head_x - 6, kG - 13);
  cairo_curve_to(cr, head_x - 4, kG - 18, head_x + 5, kG - 17, head_x + 5, kG - 10);
  cairo_curve_to(cr, head_x + 5, kG - 4, x1 + 3, kG - 1, x1 + 3, kG);
  cairo_close_path(cr);
  Paint(cr, kSnailBody, {.line = 2.2});
  // Stalk eyes.
  const double stalk = moving ? 9 : 6 + (f % 3) * 1.2;
  for (int i = 0; i < 2; ++i) {
    const double bx = head_x - 1 + i * 4, by = kG - 15;
    const double tx = bx + 2 + i * 1.5 + wig * (i ? 0.6 : -0.4), ty = by - stalk;
    Limb(cr, {{bx, by}, {tx, ty}}, 1.8, kSnailBody, 1.3);
    Eye(cr, tx, ty, 2.6, 2.8, {.look_x = 0.5, .line = 1.3});
  }
  cairo_new_sub_path(cr);
  cairo_arc(cr, head_x + 1.5, kG - 11, 2.2, 0.15 * M_PI, 0.85 * M_PI);
  Outline(cr, 1.3);
  // Shell with its spiral, resting on the back.
  const double sx = kCx - 4 + s * 0.35, sy = kG - 14;
  EllipsePath(cr, sx, sy, 12, 11.5);
  Paint(cr, kShell, {.line = 2.4});
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(cr);
  // 41 points, 0.42 radians apart (about 2.7 turns), with the radius shrinking linearly from 9.5
  // to about 0.86.
  for (int i = 0; i <= 40; ++i) {
    const double a = i * 0.42 - 0.3;
    const double rr = 9.5 * (1.0 - i / 44.0);
    const double x = sx + rr * std::cos(a), y = sy + rr * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  SetRgb(cr, Hex(0xffb0e0));
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

// The switch covers all four kinds. The trailing return only handles values outside the enum.
Rgb CreatureColour(Creature kind) {
  switch (kind) {
    case Creature::Hedgehog: return kHogBack;
    case Creature::Caterpillar: return kCatGreen;
    case Creature::Fish: return kFishBlue;
    case Creature::Snail: return kShell;
  }
  return kHogBack;
}

void DrawCreature(cairo_t* cr, Creature kind, bool moving, int frame, bool right) {
  // Everything below is wrapped in save and restore, so the caller's transform and line cap come
  // back unchanged.
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Mirrors about the centre for left-facing frames; the poses are all drawn facing right.
  MirrorAbout(cr, kCx, !right);
  // Drawn a little large, then fitted to the 27-pixel box, feet kept on the ground.
  const double fit = kind == Creature::Caterpillar ? 0.8 : 0.86;
  // Translate, scale, translate back scales about (kCx, kG), which stays fixed. With a fit of
  // 0.86, a point 10 above the ground ends up 8.6 above it.
  cairo_translate(cr, kCx, kG);
  cairo_scale(cr, fit, fit);
  cairo_translate(cr, -kCx, -kG);
  switch (kind) {
    case Creature::Hedgehog: Hedgehog(cr, moving, frame); break;
    case Creature::Caterpillar: Caterpillar(cr, moving, frame); break;
    case Creature::Fish: Fish(cr, moving, frame); break;
    case Creature::Snail: Snail(cr, moving, frame); break;
  }
  cairo_restore(cr);
}

std::vector<Picture> CreaturePictures(Creature kind) {
  // The nesting is facing, then moving, then frame, so entry index = (d * 2 + moving) * frames +
  // f. That gives 6 pictures for the hedgehog, 16 for the caterpillar and 12 for the fish and the
  // snail.
  const int frames = kind == Creature::Caterpillar ? 4 : 3;
  const int facings = kind == Creature::Hedgehog ? 1 : 2;
  std::vector<Picture> out;
  for (int d = 0; d < facings; ++d)
    for (int moving = 0; moving < 2; ++moving)
      for (int f = 0; f < frames; ++f) {
        Picture pic(kFigureSize, kFigureSize);
        // The hedgehog's one facing looks right; facing 0 of the others looks left.
        DrawCreature(pic.cr(), kind, moving != 0, f, kind == Creature::Hedgehog ? true : d == 1);
        out.push_back(std::move(pic));
      }
  return out;
}

}  // namespace art
