// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Shared drawing helpers of the picture generator: colours, path builders,
// the cartoon paint (soft shade, one highlight, dark outline), outlined limbs
// and eyes, outlined display text and blurred glows.
#pragma once
#include <cairo.h>

#include <functional>
#include <initializer_list>

namespace art {

struct Rgb {
  double r, g, b;
};

constexpr Rgb Hex(unsigned v) {
  return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb c, double t);
Rgb Darker(Rgb c, double t);

// The outline colour of every figure and its width at figure size.
inline constexpr Rgb kInk = Hex(0x1c1427);
inline constexpr double kLine = 2.5;
inline constexpr Rgb kWhite{1, 1, 1};

struct P {
  double x, y;
};

void SetRgb(cairo_t* cr, Rgb c, double alpha = 1.0);

// Path builders: they add to the current path and paint nothing.
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void PolyPath(cairo_t* cr, std::initializer_list<P> pts, bool close = true);
void StarPath(cairo_t* cr, double cx, double cy, double r_out, double r_in, int points, double turn);

struct Style {
  double line = kLine;    // outline width; 0 for none
  bool shade = true;      // soft darker side away from the light
  bool highlight = true;  // one light spot towards the upper left
  double alpha = 1.0;
};

// Paints the current path as a cartoon shape and clears the path.
void Paint(cairo_t* cr, Rgb base, const Style& style = {});
// Fills the current path in one flat colour and clears it.
void FillFlat(cairo_t* cr, Rgb c, double alpha = 1.0);
// Strokes the current path in the outline colour and clears it.
void Outline(cairo_t* cr, double width = kLine);

// A stroked limb or tube with round ends: dark outline under a coloured core.
void Limb(cairo_t* cr, std::initializer_list<P> pts, double width, Rgb c, double line = kLine);

// A cartoon eye: white, pupil looking towards (look_x, look_y) in -1..1, a
// glint; lid 0 open .. 1 shut; brow > 0 draws an angry brow slanting inwards
// towards +x when brow_dir is +1, towards -x when -1.
struct EyeStyle {
  double look_x = 0, look_y = 0;
  double lid = 0;
  double brow = 0;
  double brow_dir = 1;
  Rgb iris = kInk;
  double line = 2.0;
};
void Eye(cairo_t* cr, double cx, double cy, double rx, double ry, const EyeStyle& s = {});

// Selects the display face (Comfortaa Bold) on the context.
void UseDisplayFont(cairo_t* cr);

// Display text in the bold rounded face, centred on (cx, cy) by its ink.
void TextPath(cairo_t* cr, const char* text, double size, double cx, double cy);
struct LabelStyle {
  Rgb top{1, 1, 1};
  Rgb bottom{0.8, 0.8, 0.8};
  Rgb outline = kInk;
  double outline_width = 4.0;
  double letter_shadow = 2.0;  // drop of the dark shadow under the letters
};
void Label(cairo_t* cr, const char* text, double size, double cx, double cy, const LabelStyle& s);

// The largest size up to `size` at which `text` is at most `max_width` wide.
double FitSize(cairo_t* cr, const char* text, double size, double max_width);

// Plain caption text in the display face with a soft dark shadow; align -1
// left (x is the left end), 0 centred, +1 right; y is the middle of the capitals.
void Caption(cairo_t* cr, const char* text, double size, double x, double y, Rgb colour, int align = -1);

// Blurs an ARGB32 image in place: `passes` box blurs of the given radius.
void BoxBlur(cairo_surface_t* surface, int radius, int passes = 3);

// Draws `shape` (in the target's current user space) into a scratch layer,
// blurs it by `radius` and lays it over the target with `alpha`: a soft glow
// or shadow. The shape comes last so that a call reads as a block.
void Glow(cairo_t* target, int radius, double alpha, const std::function<void(cairo_t*)>& shape);

// Runs `draw` into a group and paints it with the given alpha.
void WithAlpha(cairo_t* cr, double alpha, const std::function<void()>& draw);

// Mirrors the following drawing left-right about x = axis when `mirror` is set.
void MirrorAbout(cairo_t* cr, double axis, bool mirror);

}  // namespace art
