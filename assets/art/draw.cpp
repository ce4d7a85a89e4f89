// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "draw.h"

#ifdef MORV_DISPLAY_FONT
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace art {

// Per-channel linear interpolation: t = 0 gives a and 1 gives b. t is not clamped.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Lighter(Rgb c, double t) { return Mix(c, kWhite, t); }
// Darkening mixes toward a deep purple rather than black; Darker(c, 0.3) keeps 70 percent of c.
Rgb Darker(Rgb c, double t) { return Mix(c, Hex(0x14081e), t); }

void SetRgb(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // A zero or negative radius adds nothing, which avoids a degenerate scale.
  if (rx <= 0 || ry <= 0) return;
  // The unit circle is scaled inside save and restore. The path keeps its ellipse shape in user
  // coordinates, while later strokes use the unscaled matrix, so their width is not stretched.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is clamped to half the width and height so corners never overlap; a height of 6
  // with r = 4 gives r = 3.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Starts a new sub-path at the first point, so consecutive calls build separate shapes in one
// path.
void PolyPath(cairo_t* cr, std::initializer_list<P> pts, bool close) {
  bool first = true;
  for (const P& p : pts) {
    if (first) {
      cairo_new_sub_path(cr);
      cairo_move_to(cr, p.x, p.y);
      first = false;
    } else {
      cairo_line_to(cr, p.x, p.y);
    }
  }
  if (close) cairo_close_path(cr);
}

// Builds 2 * points vertices, alternating outer and inner radius, starting straight up and rotated
// by turn; five points gives 36-degree steps.
void StarPath(cairo_t* cr, double cx, double cy, double r_out, double r_in, int points, double turn) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 2 * points; ++i) {
    const double a = turn + M_PI * i / points - M_PI / 2;
    const double r = (i % 2) ? r_in : r_out;
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

// Consumes the current path: fills it shaded or flat, adds a highlight, strokes the ink outline,
// and leaves the path empty. The path is copied first because the highlight's clip clears it, and
// the outline needs it back.
void Paint(cairo_t* cr, Rgb base, const Style& style) {
  cairo_path_t* path = cairo_copy_path(cr);
  double x0, y0, x1, y1;
  cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
  const double w = x1 - x0, h = y1 - y0;
  cairo_save(cr);
  // With alpha below 1, fill, highlight and outline are composed in a group and painted once at
  // alpha. Where the outline overlaps the fill, transparency is not doubled.
  if (style.alpha < 1.0) cairo_push_group(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // Radial gradient centred at 36 percent across and 30 percent down the bounding box, with a
  // radius of 0.95 of the longer side. It runs from slightly light, to base at 0.55, to dark at
  // the rim.
  if (style.shade && w > 0 && h > 0) {
    const double r = std::max(w, h);
    cairo_pattern_t* pat =
        cairo_pattern_create_radial(x0 + 0.36 * w, y0 + 0.3 * h, 0, x0 + 0.36 * w, y0 + 0.3 * h, r * 0.95);
    const Rgb l = Lighter(base, 0.08), d = Darker(base, 0.3);
    cairo_pattern_add_color_stop_rgb(pat, 0.0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(pat, 0.55, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(pat, 1.0, d.r, d.g, d.b);
    cairo_set_source(cr, pat);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(pat);
  } else {
    SetRgb(cr, base);
    cairo_fill_preserve(cr);
  }
  // The highlight is drawn only on shapes over 7 pixels in both directions. It is clipped to the
  // shape, and the inner save and restore drop that clip again.
  if (style.highlight && w > 7 && h > 7) {
    cairo_save(cr);
    cairo_clip(cr);
    cairo_translate(cr, x0 + 0.32 * w, y0 + 0.25 * h);
    cairo_rotate(cr, -0.55);
    EllipsePath(cr, 0, 0, std::max(1.2, 0.19 * w), std::max(0.9, 0.1 * h));
    SetRgb(cr, kWhite, 0.55);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // Empties the path on both branches, so only the copied outline is stroked.
  cairo_new_path(cr);
  if (style.line > 0) {
    cairo_append_path(cr, path);
    SetRgb(cr, kInk);
    cairo_set_line_width(cr, style.line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
  if (style.alpha < 1.0) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, style.alpha);
  }
  cairo_restore(cr);
  cairo_path_destroy(path);
  cairo_new_path(cr);
}

// Fills and consumes the current path with no outline.
void FillFlat(cairo_t* cr, Rgb c, double alpha) {
  SetRgb(cr, c, alpha);
  cairo_fill(cr);
}

void Outline(cairo_t* cr, double width) {
  SetRgb(cr, kInk);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void Limb(cairo_t* cr, std::initializer_list<P> pts, double width, Rgb c, double line) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  PolyPath(cr, pts, false);
  if (line > 0) {
    SetRgb(cr, kInk);
    cairo_set_line_width(cr, width + 2 * line);
    cairo_stroke_preserve(cr);
  }
  SetRgb(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Eye(cairo_t* cr, double cx, double cy, double rx, double ry, const EyeStyle& s) {
  cairo_save(cr);
  EllipsePath(cr, cx, cy, rx, ry);
  cairo_path_t* white = cairo_copy_path(cr);
  SetRgb(cr, kWhite);
  cairo_fill(cr);
  cairo_append_path(cr, white);
  cairo_save(cr);
  // The pupil, glint and lid are clipped to the white, so none of them spills outside the eye.
  cairo_clip(cr);
  const double pr = std::min(rx, ry) * 0.58;
  // The pupil radius is 0.58 of the smaller radius, and look_x and look_y shift it by up to the
  // radius minus 0.8 pr. For rx 2.6 and ry 3.2, pr is about 1.51, and look_x 0.5 moves it right by
  // about 0.70.
  const double px = cx + s.look_x * (rx - pr * 0.8), py = cy + s.look_y * (ry - pr * 0.8);
  EllipsePath(cr, px, py, pr, pr * 1.1);
  SetRgb(cr, s.iris);
  cairo_fill(cr);
  EllipsePath(cr, px - pr * 0.35, py - pr * 0.4, pr * 0.36, pr * 0.36);
  SetRgb(cr, kWhite);
  cairo_fill(cr);
  if (s.lid > 0) {
    // The upper lid comes down over the eye in the outline colour's lighter tone.
    cairo_rectangle(cr, cx - rx - 1, cy - ry - 1, 2 * rx + 2, (2 * ry + 2) * s.lid);
    SetRgb(cr, Hex(0x5a4a6a));
    cairo_fill(cr);
  }
  cairo_restore(cr);
  cairo_append_path(cr, white);
  Outline(cr, s.line);
  cairo_path_destroy(white);
  // The brow is a short slanted line above the eye; brow_dir swaps which end sits higher.
  if (s.brow > 0) {
    const double d = s.brow_dir;
    Limb(cr, {{cx - d * rx * 1.1, cy - ry * 1.25 - s.brow}, {cx + d * rx * 0.9, cy - ry * 0.55}}, 1.6, kInk,
         0);
  }
  cairo_restore(cr);
}

namespace {

// Comfortaa Bold, loaded from its file through FreeType so that no other
// face can stand in for it; without the file, fontconfig's match is used.
cairo_font_face_t* DisplayFace() {
#ifdef MORV_DISPLAY_FONT
  // The static is built once, on first use; a missing font file throws instead of falling back.
  static cairo_font_face_t* const face = [] {
    FT_Library lib = nullptr;
    FT_Face ft = nullptr;
    if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, MORV_DISPLAY_FONT, 0, &ft) != 0)
      throw std::runtime_error("cannot load the display font " MORV_DISPLAY_FONT);
    // The face and the library live as long as the program.
    return cairo_ft_font_face_create_for_ft_face(ft, 0);
  }();
  return face;
#else
  // The toy face names the family, and the matching is left to the system.
  static cairo_font_face_t* const face =
      cairo_toy_font_face_create("Comfortaa", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  return face;
#endif
}

}  // namespace

void UseDisplayFont(cairo_t* cr) { cairo_set_font_face(cr, DisplayFace()); }

// Centres the ink box of the text on (cx, cy), not the baseline, using the measured bearing and
// size.
void TextPath(cairo_t* cr, const char* text, double size, double cx, double cy) {
  UseDisplayFont(cr);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text, &ext);
  cairo_move_to(cr, cx - (ext.x_bearing + ext.width / 2), cy - (ext.y_bearing + ext.height / 2));
  cairo_text_path(cr, text);
}

// Draws a shadow offset by (0.5, 1) times letter_shadow, then the outline. The outline is stroked
// at twice outline_width, so outline_width shows outside the letters. The fill is a vertical
// gradient spanning the text's own top to bottom.
void Label(cairo_t* cr, const char* text, double size, double cx, double cy, const LabelStyle& s) {
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (s.letter_shadow > 0) {
    TextPath(cr, text, size, cx + s.letter_shadow * 0.5, cy + s.letter_shadow);
    SetRgb(cr, kInk, 0.55);
    cairo_set_line_width(cr, s.outline_width * 2);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  TextPath(cr, text, size, cx, cy);
  SetRgb(cr, s.outline);
  cairo_set_line_width(cr, s.outline_width * 2);
  cairo_stroke_preserve(cr);
  double x0, y0, x1, y1;
  cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
  cairo_pattern_t* pat = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(pat, 0.0, s.top.r, s.top.g, s.top.b);
  cairo_pattern_add_color_stop_rgb(pat, 1.0, s.bottom.r, s.bottom.g, s.bottom.b);
  cairo_set_source(cr, pat);
  cairo_fill(cr);
  cairo_pattern_destroy(pat);
  cairo_restore(cr);
}

double FitSize(cairo_t* cr, const char* text, double size, double max_width) {
  cairo_save(cr);
  UseDisplayFont(cr);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text, &ext);
  cairo_restore(cr);
  // Shrinks the size in proportion so the text fits; a width of 200 at size 40 with a maximum of
  // 150 gives 30. Text that already fits keeps its size.
  return ext.width > max_width ? size * max_width / ext.width : size;
}

void Caption(cairo_t* cr, const char* text, double size, double x, double y, Rgb colour, int align) {
  cairo_save(cr);
  UseDisplayFont(cr);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text, &ext);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  // A negative align starts the text at x, 0 centres it on x, and a positive align ends it at x.
  double left = x - ext.x_bearing;
  if (align == 0) left = x - (ext.x_bearing + ext.width / 2);
  if (align > 0) left = x - (ext.x_bearing + ext.width);
  const double base = y + size * 0.36;  // capitals are about 0.72 of the size
  // The first pass draws a dark shadow offset down and right; the second pass draws the coloured
  // text over it.
  for (int pass = 0; pass < 2; ++pass) {
    const double d = pass ? 0 : std::max(1.0, size * 0.08);
    cairo_move_to(cr, left + d * 0.5, base + d);
    cairo_text_path(cr, text);
    if (pass == 0) {
      SetRgb(cr, kInk, 0.8);
      cairo_set_line_width(cr, std::max(1.5, size * 0.12));
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke_preserve(cr);
      cairo_fill(cr);
    } else {
      SetRgb(cr, colour);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

namespace {

// One box blur along rows (dx = 1) or columns of 4-byte pixels.
void BlurLine(std::uint8_t* base, int count, size_t step, int radius, std::vector<int>& tmp) {
  // Running sum over a window of 2 * radius + 1 pixels, with indices clamped so edge pixels
  // repeat. Results go to tmp and are written back afterwards, so the sum never reads pixels
  // already blurred.
  tmp.assign(static_cast<size_t>(count) * 4, 0);
  for (size_t c = 0; c < 4; ++c) {
    int sum = 0;
    const int win = 2 * radius + 1;
    for (int i = -radius; i <= radius; ++i) {
      const int k = std::clamp(i, 0, count - 1);
      sum += base[static_cast<size_t>(k) * step + c];
    }
    for (int i = 0; i < count; ++i) {
      // Integer division truncates, so each pass can only round values down.
      tmp[static_cast<size_t>(i) * 4 + c] = sum / win;
      const int out = std::clamp(i - radius, 0, count - 1);
      const int in = std::clamp(i + radius + 1, 0, count - 1);
      sum += base[static_cast<size_t>(in) * step + c] - base[static_cast<size_t>(out) * step + c];
    }
  }
  for (int i = 0; i < count; ++i)
    for (size_t c = 0; c < 4; ++c)
      base[static_cast<size_t>(i) * step + c] =
          static_cast<std::uint8_t>(tmp[static_cast<size_t>(i) * 4 + c]);
}

}  // namespace

void BoxBlur(cairo_surface_t* surface, int radius, int passes) {
  if (radius <= 0) return;
  // Flush before touching the pixel data and mark it dirty afterwards, as cairo requires for
  // direct access. Each pass blurs rows, then columns.
  cairo_surface_flush(surface);
  std::uint8_t* data = cairo_image_surface_get_data(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::vector<int> tmp;
  for (int p = 0; p < passes; ++p) {
    for (int y = 0; y < h; ++y)
      BlurLine(data + static_cast<size_t>(y) * static_cast<size_t>(stride), w, 4, radius, tmp);
    for (int x = 0; x < w; ++x)
      BlurLine(data + static_cast<size_t>(x) * 4, h, static_cast<size_t>(stride), radius, tmp);
  }
  cairo_surface_mark_dirty(surface);
}

void Glow(cairo_t* target, int radius, double alpha, const std::function<void(cairo_t*)>& shape) {
  // Record the shape to learn its extent, then blur only that patch.
  cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  cairo_t* rc = cairo_create(rec);
  cairo_matrix_t m;
  cairo_get_matrix(target, &m);
  cairo_set_matrix(rc, &m);
  shape(rc);
  cairo_destroy(rc);
  double ex, ey, ew, eh;
  cairo_recording_surface_ink_extents(rec, &ex, &ey, &ew, &eh);
  if (ew > 0 && eh > 0) {
    // The patch is widened by 3 * radius + 2 on each side so the spreading blur is not cut off at
    // the patch edge.
    const int margin = 3 * radius + 2;
    const int lx = static_cast<int>(std::floor(ex)) - margin, ly = static_cast<int>(std::floor(ey)) - margin;
    const int lw = static_cast<int>(std::ceil(ew)) + 2 * margin + 1,
              lh = static_cast<int>(std::ceil(eh)) + 2 * margin + 1;
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, lw, lh);
    cairo_t* lc = cairo_create(layer);
    cairo_set_source_surface(lc, rec, -lx, -ly);
    cairo_paint(lc);
    cairo_destroy(lc);
    BoxBlur(layer, radius);
    cairo_save(target);
    // The identity matrix is needed because the layer and its offset are in device pixels.
    cairo_identity_matrix(target);
    cairo_set_operator(target, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(target, layer, lx, ly);
    cairo_paint_with_alpha(target, alpha);
    cairo_restore(target);
    cairo_surface_destroy(layer);
  }
  cairo_surface_destroy(rec);
}

void WithAlpha(cairo_t* cr, double alpha, const std::function<void()>& draw) {
  // The group makes overlapping parts of draw composite once at alpha instead of stacking.
  cairo_push_group(cr);
  draw();
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

// Maps x to 2 * axis - x, so with axis 42.5 a point at 50 moves to 35. The call does nothing
// unless mirror is set.
void MirrorAbout(cairo_t* cr, double axis, bool mirror) {
  if (!mirror) return;
  cairo_translate(cr, 2 * axis, 0);
  cairo_scale(cr, -1, 1);
}

}  // namespace art
