// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pickups.h"

#include <cmath>
#include <functional>
#include <string>

#include "draw.h"
#include "geometry.h"

namespace art {
namespace {

constexpr double kC = 32.0;  // centre of a 64-pixel item picture

// Wraps a single item-sized drawing into a one-entry list, the form the picture makers below
// return.
std::vector<Picture> One(void (*draw)(cairo_t*)) {
  std::vector<Picture> out;
  out.emplace_back(kItemSize, kItemSize);
  draw(out.back().cr());
  return out;
}

// The white glint shared by the coins and the crystals, filled flat at the given alpha.
void Sparkle(cairo_t* cr, double x, double y, double r, double alpha) {
  StarPath(cr, x, y, r, r * 0.22, 4, 0);
  FillFlat(cr, kWhite, alpha);
}

}  // namespace

// which indexes kFace and kText, so it must be 0..3. Only 3 takes the cracked branch and the red
// figures, and it gets no glint. The coin's centre sits one radius above kItemGround, so its
// bottom touches that line.
void DrawCoin(cairo_t* cr, int which) {
  static const Rgb kFace[4] = {Hex(0xffc81e), Hex(0xd6dde8), Hex(0xd98a46), Hex(0x4a3d52)};
  static const char* kText[4] = {"+100", "+50", "+10", "-10"};
  const Rgb face = kFace[which];
  const double r = 14.0, cy = kItemGround - r;
  // Rim and face.
  EllipsePath(cr, kC, cy, r, r);
  // The rim fills the full radius, and the face is drawn 2.8 pixels smaller over it, leaving the
  // darker band.
  Paint(cr, Darker(face, 0.18), {.line = 2.4, .highlight = false});
  EllipsePath(cr, kC, cy, r - 2.8, r - 2.8);
  Paint(cr, face, {.line = 1.2});
  if (which == 3) {
    // Cracks across the dark coin.
    PolyPath(cr, {{kC - 9, cy - 6}, {kC - 3, cy - 2}, {kC - 5, cy + 3}, {kC + 1, cy + 9}}, false);
    PolyPath(cr, {{kC + 10, cy - 4}, {kC + 5, cy - 1}, {kC + 7, cy + 4}}, false);
    SetRgb(cr, Hex(0x120a18));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
  }
  // Only the four-character "+100" gets 9.2; the three-character labels use 10.5.
  const double size = which == 0 ? 9.2 : 10.5;
  if (which == 3) {
    // Glowing red figures on the dark coin.
    TextPath(cr, kText[which], size, kC, cy + 0.3);
    SetRgb(cr, Hex(0x2a0a12));
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    SetRgb(cr, Hex(0xff4a4a));
    cairo_fill(cr);
  } else {
    // Dark stamped figures with a light edge below: they read on the bright
    // face at the coin's small size.
    const auto figures = [&](double dy, Rgb c) {
      TextPath(cr, kText[which], size, kC, cy + dy);
      SetRgb(cr, c);
      cairo_set_line_width(cr, 0.9);  // a little bolder than the face
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke_preserve(cr);
      cairo_fill(cr);
    };
    // The light copy is drawn 1.1 pixels low, then the dark copy 0.3 pixels low over it, so 0.8
    // pixels of the light copy show beneath the figures.
    figures(1.1, Lighter(face, 0.6));
    figures(0.3, Darker(face, 0.72));
  }
  if (which != 3) Sparkle(cr, kC + 8, cy - 9, 4, 0.9);
}

// kind picks kGem[kind - 1], so it must be 1..3; kinds 2 and 3 have their own outlines and kind 1
// falls to the default. glow is 1.0 at frame 0 and about 0.25 at frames 1 and 2, where cos 2.1 and
// cos 4.2 are both near -0.5, so the first frame is the bright one.
void DrawCrystal(cairo_t* cr, int kind, int frame) {
  static const Rgb kGem[3] = {Hex(0x3ee6ff), Hex(0xff4fd8), Hex(0x8aff3a)};
  const Rgb gem = kGem[kind - 1];
  // cx is the middle of the 43-pixel picture; the gem stands h pixels tall on g.
  const double cx = 21.5, g = kCrystalGround, h = 17, w = 7.5;
  const double glow = 0.5 + 0.5 * std::cos(frame * 2.1);
  // The halo's alpha is 0.70 at frame 0 and about 0.44 on the dim frames.
  Glow(cr, 3, 0.35 + 0.35 * glow, [&](cairo_t* c) {
    EllipsePath(c, cx, g - h / 2, w + 2, h / 2 + 1);
    SetRgb(c, gem);
    cairo_fill(c);
  });
  if (kind == 2) {
    // A round-cut gem.
    PolyPath(cr, {{cx - w, g - h * 0.62},
                  {cx - w * 0.5, g - h},
                  {cx + w * 0.5, g - h},
                  {cx + w, g - h * 0.62},
                  {cx, g}});
  } else if (kind == 3) {
    // A tall twin shard.
    PolyPath(cr, {{cx - w * 0.9, g - h * 0.45},
                  {cx - w * 0.35, g - h},
                  {cx + w * 0.2, g - h * 0.55},
                  {cx + w * 0.55, g - h * 0.9},
                  {cx + w * 0.95, g - h * 0.4},
                  {cx + w * 0.4, g},
                  {cx - w * 0.5, g}});
  } else {
    PolyPath(
        cr,
        {{cx, g - h}, {cx + w, g - h * 0.55}, {cx + w * 0.6, g}, {cx - w * 0.6, g}, {cx - w, g - h * 0.55}});
  }
  Paint(cr, Lighter(gem, 0.1 * glow), {.line = 2.0});
  // Facets.
  PolyPath(cr,
           {{cx - w * 0.5, g - h * 0.6}, {cx, g - h * 0.85}, {cx + w * 0.5, g - h * 0.6}, {cx, g - h * 0.1}});
  // The facet alpha follows the glow: 0.45 at frame 0, about 0.30 on the other frames.
  FillFlat(cr, kWhite, 0.25 + 0.2 * glow);
  // The twinkle moves round the crystal from frame to frame.
  const P spots[3] = {{cx + 5, g - h + 2}, {cx - 5, g - h * 0.5}, {cx + 3, g - 4}};
  // frame % 3 picks the spot. Kind 2 is drawn in only two frames, so its twinkle uses just the
  // first two spots.
  const P s = spots[frame % 3];
  Sparkle(cr, s.x, s.y, 4.5 + 1.5 * glow, 0.95);
}

// Each frame turns the flake by a fifth of the 60-degree spacing between arms, so a sixth frame
// would match frame 0 and the five frames loop. The vertical squash, 1.0 at frame 0, repeats over
// the same five frames.
void DrawSnowflake(cairo_t* cr, int frame) {
  const double cy = kItemGround - 12.5;
  cairo_save(cr);
  cairo_translate(cr, kC, cy);
  cairo_rotate(cr, frame * (M_PI / 3) / 5);
  cairo_scale(cr, 1.0, 0.9 + 0.1 * std::cos(frame * 2 * M_PI / 5));
  // cairo_stroke clears the path, so each pass rebuilds the arms: a wide dark stroke first, then a
  // narrow light one on the same lines, leaving a 1.4-pixel dark outline.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 6; ++i) {
      // Each arm is built under its own rotation. cairo fixes path points when they are added, so
      // restoring afterwards leaves the arm where it was drawn.
      cairo_save(cr);
      cairo_rotate(cr, i * M_PI / 3);
      cairo_move_to(cr, 0, 0);
      cairo_line_to(cr, 0, -11.5);
      cairo_move_to(cr, 0, -6.5);
      cairo_line_to(cr, -3.5, -9.5);
      cairo_move_to(cr, 0, -6.5);
      cairo_line_to(cr, 3.5, -9.5);
      cairo_restore(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, pass == 0 ? 5.0 : 2.2);
    SetRgb(cr, pass == 0 ? Hex(0x1a3a6a) : Hex(0xeaf8ff));
    cairo_stroke(cr);
  }
  // This is still in the flake's own frame, so 0, 0 is its centre; the restore below undoes the
  // translation, the rotation and the squash together.
  EllipsePath(cr, 0, 0, 3, 3);
  Paint(cr, Hex(0xbfeaff), {.line = 1.5, .highlight = false});
  cairo_restore(cr);
}

// The four curves run from the tip on kItemGround up the left lobe to the dip at top + 5, then
// down the right lobe back to the tip. top lies 22 pixels above the ground.
void DrawLifePlus(cairo_t* cr) {
  const double g = kItemGround, top = g - 22;
  cairo_move_to(cr, kC, g);
  cairo_curve_to(cr, kC - 6, g - 6, kC - 14, top + 12, kC - 13, top + 6);
  cairo_curve_to(cr, kC - 12, top - 1, kC - 3, top - 2, kC, top + 5);
  cairo_curve_to(cr, kC + 3, top - 2, kC + 12, top - 1, kC + 13, top + 6);
  cairo_curve_to(cr, kC + 14, top + 12, kC + 6, g - 6, kC, g);
  cairo_close_path(cr);
  Paint(cr, Hex(0xff3a5a), {.line = 2.5});
  // The plus.
  const double px = kC, py = top + 10;
  // Two passes: a 6-pixel ink stroke, then a 3.2-pixel white one on the same lines, which leaves
  // 1.4 pixels of ink on each side.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_move_to(cr, px - 5, py);
    cairo_line_to(cr, px + 5, py);
    cairo_move_to(cr, px, py - 5);
    cairo_line_to(cr, px, py + 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, pass == 0 ? 6.0 : 3.2);
    SetRgb(cr, pass == 0 ? kInk : kWhite);
    cairo_stroke(cr);
  }
}

// The face centre sits r + 3 pixels above kItemGround, which leaves room for the feet. Bells and
// feet are drawn first so that the face covers their inner ends.
void DrawClock(cairo_t* cr) {
  const double r = 10.5, cy = kItemGround - r - 3;
  // Bells, feet, then the face.
  for (int s = -1; s <= 1; s += 2) {
    // s is -1 and then +1. The two bells are tilted by s * 0.6 radians, so they mirror each other.
    Limb(cr, {{kC + s * 5, cy + 6}, {kC + s * 8, kItemGround - 0.8}}, 2.2, Hex(0x8a2a1a), 1.4);
    cairo_save(cr);
    cairo_translate(cr, kC + s * 8, cy - 9);
    cairo_rotate(cr, s * 0.6);
    EllipsePath(cr, 0, 0, 5, 3.6);
    Paint(cr, Hex(0xffc21e), {.line = 2.0, .highlight = false});
    cairo_restore(cr);
  }
  EllipsePath(cr, kC, cy, r + 2, r + 2);
  Paint(cr, Hex(0xe8402a), {.line = 2.4});
  EllipsePath(cr, kC, cy, r - 1, r - 1);
  Paint(cr, Hex(0xfffbf0), {.line = 1.2});
  // Twelve hour dots, one every 30 degrees, on a circle of radius r - 3.2 = 7.3.
  for (int i = 0; i < 12; ++i) {
    const double a = i * M_PI / 6;
    EllipsePath(cr, kC + std::cos(a) * (r - 3.2), cy + std::sin(a) * (r - 3.2), 0.7, 0.7);
    FillFlat(cr, kInk);
  }
  // One hand points straight up for 6.5 pixels; the other runs to the lower right, about 4.7
  // pixels long.
  Limb(cr, {{kC, cy}, {kC, cy - 6.5}}, 1.6, kInk, 0);
  Limb(cr, {{kC, cy}, {kC + 4.5, cy + 1.5}}, 1.6, kInk, 0);
  EllipsePath(cr, kC, cy, 1.3, 1.3);
  FillFlat(cr, Hex(0xe8402a));
}

namespace {

// The sand-glass stands in the upper part of its picture: the sprite's centre
// lies 12 pixels below the middle of the HUD's slots, and the whole glass fits
// inside its slot.
constexpr double kGlassTop = 1.0, kGlassBot = 39.0, kGlassW = 14, kGlassNeck = 2.2;
constexpr double kGlassMid = (kGlassTop + kGlassBot) / 2;
// 38 / 52 is about 0.73, so the 9 * k bulb offset comes to about 6.6 pixels.
constexpr double kGlassK = (kGlassBot - kGlassTop) / 52;  // vertical scale of the curves

// The glass's two bulbs.
void GlassPath(cairo_t* cr) {
  // The outline runs 12 pixels to each side of kC, from y 6 just under the top cap down to y 34
  // just above the bottom cap. It pinches to 2.2 pixels on each side at the neck, y 20.
  const double top = kGlassTop, bot = kGlassBot, w = kGlassW, neck = kGlassNeck, mid = kGlassMid, k = kGlassK;
  cairo_move_to(cr, kC - w + 2, top + 5);
  cairo_curve_to(cr, kC - w + 2, mid - 9 * k, kC - neck, mid - 4 * k, kC - neck, mid);
  cairo_curve_to(cr, kC - neck, mid + 4 * k, kC - w + 2, mid + 9 * k, kC - w + 2, bot - 5);
  cairo_line_to(cr, kC + w - 2, bot - 5);
  cairo_curve_to(cr, kC + w - 2, mid + 9 * k, kC + neck, mid + 4 * k, kC + neck, mid);
  cairo_curve_to(cr, kC + neck, mid - 4 * k, kC + w - 2, mid - 9 * k, kC + w - 2, top + 5);
  cairo_close_path(cr);
}

}  // namespace

// CLEAR erases to transparent wherever the strokes and fills land. The save and restore put back
// the previous operator and line join.
void CutSandclockShape(cairo_t* cr, double margin) {
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Each piece on its own, with its outline, so that overlaps cannot cancel out.
  const auto cut = [&](double outline, const std::function<void()>& path) {
    path();
    cairo_set_line_width(cr, outline + 2 * margin);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  };
  // Widths 2.2 and 2.0 match the glass outline and the cap outlines in DrawSandclock.
  cut(2.2, [&] { GlassPath(cr); });
  for (int i = 0; i < 2; ++i) {
    const double y = i ? kGlassBot - 5 : kGlassTop;
    cut(2.0, [&] { RoundRectPath(cr, kC - kGlassW - 2, y, 2 * kGlassW + 4, 5, 2); });
  }
  for (int s = -1; s <= 1; s += 2) {
    // The posts lie at kC ± 13.5, as DrawSandclock places them; with an outline of 0, only the
    // margin widens them.
    const double x = kC + s * (kGlassW - 0.5);
    cut(0, [&] { cairo_rectangle(cr, x - 2.3, kGlassTop + 2.7, 4.6, kGlassBot - kGlassTop - 5.4); });
  }
  cairo_restore(cr);
}

void DrawSandclock(cairo_t* cr, int fill) {
  const double top = kGlassTop, bot = kGlassBot, w = kGlassW, mid = kGlassMid;
  // fill must be 0..6, so f runs from 0 (upper bulb empty) to 1 (upper bulb full).
  const double f = fill / 6.0;  // share of sand still in the upper bulb
  const Rgb sand = Hex(0xffc23a);
  // The glass is nearly opaque, so that it reads on the dark HUD as on a level.
  GlassPath(cr);
  FillFlat(cr, Hex(0xcff2ff), 0.8);
  // Clipping to the glass gives the sand rectangles the bulbs' shape. The restore lifts the clip
  // before the outline, so the outline is drawn whole.
  cairo_save(cr);
  GlassPath(cr);
  cairo_clip(cr);
  // Upper sand: a pile that sinks towards the neck as the time runs out.
  if (f > 0) {
    // level is 18.5 - 12f: 6.5 for fill 6 and 12.5 for fill 3. The rectangle fills from there down
    // to the neck.
    const double level = mid - 1.5 - (mid - top - 7) * f;
    cairo_rectangle(cr, kC - w, level, 2 * w, mid - level);
    FillFlat(cr, sand);
  }
  // Lower sand: a heap that grows.
  const double heap = (bot - 5 - mid - 2) * (1 - f);
  // heap is 12 * (1 - f): 12 pixels for fill 0, 2 for fill 5 and 0 for fill 6, which this test
  // skips.
  if (heap > 0.5) {
    cairo_move_to(cr, kC - w, bot - 5);
    cairo_line_to(cr, kC - w, bot - 5 - heap * 0.55);
    cairo_curve_to(cr, kC - 5, bot - 5 - heap * 0.7, kC - 2, bot - 5 - heap, kC, bot - 5 - heap);
    cairo_curve_to(cr, kC + 2, bot - 5 - heap, kC + 5, bot - 5 - heap * 0.7, kC + w, bot - 5 - heap * 0.55);
    cairo_line_to(cr, kC + w, bot - 5);
    cairo_close_path(cr);
    FillFlat(cr, Darker(sand, 0.08));
  }
  // The falling stream while sand is left.
  if (f > 0 && f < 1) {
    // Only fills 1..5 draw it: a 1.6-pixel stream from y 18 down to the bottom sand at y 32.
    cairo_rectangle(cr, kC - 0.8, mid - 2, 1.6, bot - 5 - mid);
    FillFlat(cr, sand);
  }
  cairo_move_to(cr, kC - w + 5, top + 7);
  cairo_curve_to(cr, kC - w + 5, mid - 8 * kGlassK, kC - 5, mid - 5 * kGlassK, kC - 4, mid - 2.5);
  SetRgb(cr, kWhite, 0.8);
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  cairo_restore(cr);
  GlassPath(cr);
  Outline(cr, 2.2);
  // Wooden caps and posts.
  for (int s = -1; s <= 1; s += 2) {
    // The posts come before the caps, so the caps cover the posts' ends.
    Limb(cr, {{kC + s * (w - 0.5), top + 4}, {kC + s * (w - 0.5), bot - 4}}, 2.0, Hex(0xb06a32), 1.3);
  }
  for (int i = 0; i < 2; ++i) {
    const double y = i ? bot - 5 : top;
    RoundRectPath(cr, kC - w - 2, y, 2 * w + 4, 5, 2);
    Paint(cr, Hex(0x9a5a2a), {.line = 2.0, .highlight = false});
  }
}

std::vector<Picture> ScorePictures() {
  std::vector<Picture> out;
  // Entry i is coin i, so the pack order follows DrawCoin's numbering.
  for (int i = 0; i < 4; ++i) {
    out.emplace_back(kItemSize, kItemSize);
    DrawCoin(out.back().cr(), i);
  }
  return out;
}

std::vector<Picture> CrystalPictures(int kind) {
  // Kind 2 gets two frames and the other kinds three, one frame for each twinkle spot they use.
  const int frames = kind == 2 ? 2 : 3;
  std::vector<Picture> out;
  for (int f = 0; f < frames; ++f) {
    out.emplace_back(kCrystalSize, kCrystalSize);
    DrawCrystal(out.back().cr(), kind, f);
  }
  return out;
}

std::vector<Picture> SnowPictures() {
  std::vector<Picture> out;
  // Five frames make one full period of the flake's turn and squash.
  for (int f = 0; f < 5; ++f) {
    out.emplace_back(kItemSize, kItemSize);
    DrawSnowflake(out.back().cr(), f);
  }
  return out;
}

std::vector<Picture> LifePlusPicture() { return One(DrawLifePlus); }
std::vector<Picture> ClockPicture() { return One(DrawClock); }

std::vector<Picture> SandclockPictures() {
  std::vector<Picture> out;
  // Seven entries: entry i shows fill i, from empty at 0 to full at 6.
  for (int i = 0; i <= 6; ++i) {
    out.emplace_back(kItemSize, kItemSize);
    DrawSandclock(out.back().cr(), i);
  }
  return out;
}

}  // namespace art
