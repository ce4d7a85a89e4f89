// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "title.h"

#include <cmath>

#include "creatures.h"
#include "draw.h"
#include "geometry.h"
#include "hero.h"
#include "scenery.h"

namespace art {
namespace {

constexpr const char* kTitle = "MORV WORLD";

// Takes over the pattern: sets it as the source, fills the current path once and destroys it, so
// each Fill needs a fresh pattern.
void Fill(cairo_t* cr, cairo_pattern_t* pat) {
  cairo_set_source(cr, pat);
  cairo_fill(cr);
  cairo_pattern_destroy(pat);
}

// The big title lettering: yellow to orange, thick dark outline, a soft glow.
void TitleText(cairo_t* cr, double size, double cx, double cy) {
  // The glow goes first so the label drawn next covers its middle; at size 92 its radius truncates
  // to 11 and its stroke is 23 wide, well past the label's outline of about 6.4.
  Glow(cr, static_cast<int>(size * 0.12), 0.55, [&](cairo_t* g) {
    TextPath(g, kTitle, size, cx, cy);
    SetRgb(g, Hex(0xffb43a));
    cairo_set_line_width(g, size * 0.25);
    cairo_stroke_preserve(g);
    cairo_fill(g);
  });
  Label(cr, kTitle, size, cx, cy,
        {.top = Hex(0xfff27a),
         .bottom = Hex(0xff8a1f),
         .outline_width = size * 0.07,
         .letter_shadow = size * 0.06});
}

}  // namespace

void DrawTitleBackdrop(cairo_t* cr) {
  const int w = 800, h = 600;
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.05, 0.03, 0.16);
  cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.16, 0.08, 0.34);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.42, 0.16, 0.42);
  Fill(cr, sky);
  // A fixed seed gives the same sky on every call. Each star takes four numbers in turn, x, y,
  // radius and opacity, so changing that order moves every later star.
  Lcg rng(99);
  for (int i = 0; i < 220; ++i) {
    const double x = rng.Next() * w, y = rng.Next() * h * 0.8, r = 0.5 + rng.Next() * 1.3;
    EllipsePath(cr, x, y, r, r);
    FillFlat(cr, kWhite, 0.3 + 0.6 * rng.Next());
  }
  // A big ringed planet at the upper left and a small moon.
  Glow(cr, 12, 0.5, [](cairo_t* g) {
    EllipsePath(g, 110, 150, 92, 92);
    SetRgb(g, Hex(0xff7ad0));
    cairo_fill(g);
  });
  EllipsePath(cr, 110, 150, 85, 85);
  // The bright inner circle at (80, 120) lies up and left of the centre, so the light seems to
  // come from there.
  cairo_pattern_t* pl = cairo_pattern_create_radial(80, 120, 10, 110, 150, 85);
  cairo_pattern_add_color_stop_rgb(pl, 0, 1.0, 0.6, 0.75);
  cairo_pattern_add_color_stop_rgb(pl, 1, 0.45, 0.15, 0.45);
  Fill(cr, pl);
  // The ring's path is built under a squashed, tilted transform that is restored before stroking;
  // cairo keeps the path's shape but takes the line width at stroke time, so the line stays an
  // even 9 pixels. The arc from -0.1 to pi + 0.1 covers the ellipse's lower half, in front of the
  // planet.
  cairo_save(cr);
  cairo_translate(cr, 110, 150);
  cairo_rotate(cr, -0.35);
  cairo_scale(cr, 1.0, 0.24);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 140, -0.1, M_PI + 0.1);
  cairo_restore(cr);
  SetRgb(cr, Hex(0xffd0f0), 0.7);
  cairo_set_line_width(cr, 9);
  cairo_stroke(cr);
  EllipsePath(cr, 690, 110, 24, 24);
  FillFlat(cr, Hex(0xbfc8ff), 0.8);
  EllipsePath(cr, 683, 103, 6, 5);
  FillFlat(cr, Hex(0x9aa4e0), 0.8);
  // Alien hills along the bottom with a warm glow behind them.
  cairo_rectangle(cr, 0, 380, w, 220);
  // Cairo pads linear gradients by default, so rows 560 to 600 stay at the last stop's 45%.
  cairo_pattern_t* haze = cairo_pattern_create_linear(0, 380, 0, 560);
  cairo_pattern_add_color_stop_rgba(haze, 0, 1.0, 0.55, 0.3, 0.0);
  cairo_pattern_add_color_stop_rgba(haze, 1, 1.0, 0.55, 0.3, 0.45);
  Fill(cr, haze);
  // Layer 1, the near ridge, is drawn over layer 0. Each outline is base minus two sines, so it
  // stays within base plus or minus 1.4 amp: 478 to 562 for the far ridge, about 535 to 585 for
  // the near one.
  for (int layer = 0; layer < 2; ++layer) {
    const double base = layer ? 560 : 520, amp = layer ? 18 : 30;
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= w; x += 8)
      cairo_line_to(cr, x,
                    base - amp * std::sin(x * 0.012 + layer * 2) - amp * 0.4 * std::sin(x * 0.031 + 1));
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    FillFlat(cr, layer ? Hex(0x2a0f3a) : Hex(0x4a1d5a), 0.95);
  }
}

std::vector<Picture> LoadingPicture() {
  std::vector<Picture> out;
  out.emplace_back(800, 600);
  cairo_t* cr = out.back().cr();
  DrawTitleBackdrop(cr);
  TitleText(cr, 92, 400, 230);
  // The UFO arriving with the cosmonaut.
  cairo_save(cr);
  // Shifting by 400 minus 128 x 0.6 puts the UFO's x 128 at canvas x 400 after scaling, centring
  // it under the title.
  cairo_translate(cr, 400 - 128 * 0.6, 300);
  cairo_scale(cr, 0.6, 0.6);
  DrawUfo(cr, 1);
  cairo_restore(cr);
  Label(cr, "LOADING...", 30, 400, 520, {.top = Hex(0xd8f8ff), .bottom = Hex(0x7ad8ff), .outline_width = 3});
  return out;
}

std::vector<Picture> BackgroundPictures() {
  std::vector<Picture> out;
  // Entry 0: the lower left corner: the cosmonaut and the four creatures on a hill.
  out.emplace_back(512, 256);
  {
    cairo_t* cr = out.back().cr();
    // Only the picture's top 178 rows show above the canvas's bottom edge.
    const P hill[2][4] = {{{10, 256}, {40, 170}, {150, 158}, {300, 163}},
                          {{300, 163}, {400, 166}, {470, 172}, {512, 178}}};
    cairo_move_to(cr, hill[0][0].x, hill[0][0].y);
    for (const auto& c : hill) cairo_curve_to(cr, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y);
    cairo_line_to(cr, 512, 256);
    cairo_close_path(cr);
    Paint(cr, Hex(0x5ac83a), {.line = 3});
    // The hill's top at x, from its two curves.
    const auto hill_y = [&](double x) {
      // Brute force: each curve is sampled at 401 values of t, and the y of the sample whose x
      // lies nearest the asked x, over both curves, wins.
      double y = 256, best = 1e9;
      for (const auto& c : hill)
        for (int i = 0; i <= 400; ++i) {
          const double t = i / 400.0, u = 1 - t;
          const double px =
              u * u * u * c[0].x + 3 * u * u * t * c[1].x + 3 * u * t * t * c[2].x + t * t * t * c[3].x;
          if (std::abs(px - x) < best) {
            best = std::abs(px - x);
            y = u * u * u * c[0].y + 3 * u * u * t * c[1].y + 3 * u * t * t * c[2].y + t * t * t * c[3].y;
          }
        }
      return y;
    };
    struct Fig {
      double x;
      int who;  // 0 hero, 1.. creatures
    };
    const Fig figs[] = {{150, 0}, {238, 1}, {308, 2}, {378, 3}, {452, 4}};
    for (const Fig& fig : figs) {
      // Each stands on the hill where it is, its soles on the outline.
      const struct {
        double x, ground;
        int who;
      } f{fig.x, hill_y(fig.x) - 0.5, fig.who};
      // The 1.35 scale is about (x, ground), so each figure grows up and out with its feet kept on
      // the hill; then the hero's point (kHeroCentre, kHeroGround), or the creature's (42.5,
      // kCreatureGround), is moved onto that ground point.
      cairo_save(cr);
      cairo_translate(cr, f.x, f.ground);
      cairo_scale(cr, 1.35, 1.35);
      cairo_translate(cr, -f.x, -f.ground);
      if (f.who == 0) {
        cairo_translate(cr, f.x - kHeroCentre, f.ground - kHeroGround);
        DrawHero(cr, {HeroLook::Cheer, 0, true});
      } else {
        cairo_translate(cr, f.x - 42.5, f.ground - kCreatureGround);
        DrawCreature(cr, static_cast<Creature>(f.who - 1), f.who != 1, 0, false);
      }
      cairo_restore(cr);
    }
  }
  // Entry 1: the lower right corner: the UFO with its light beam.
  out.emplace_back(256, 256);
  {
    cairo_t* cr = out.back().cr();
    // A trapezoid centred on x 120, 40 wide at y 110 and 160 at the bottom, filled before the UFO
    // so the craft covers its top; 120 minus 128 x 0.72 below centres the craft on it too.
    cairo_move_to(cr, 100, 110);
    cairo_line_to(cr, 140, 110);
    cairo_line_to(cr, 200, 256);
    cairo_line_to(cr, 40, 256);
    cairo_close_path(cr);
    cairo_pattern_t* beam = cairo_pattern_create_linear(0, 110, 0, 256);
    cairo_pattern_add_color_stop_rgba(beam, 0, 0.6, 1.0, 0.9, 0.6);
    cairo_pattern_add_color_stop_rgba(beam, 1, 0.6, 1.0, 0.9, 0.0);
    Fill(cr, beam);
    cairo_save(cr);
    cairo_translate(cr, 120 - 128 * 0.72, 20);
    cairo_scale(cr, 0.72, 0.72);
    DrawUfo(cr, 0);
    cairo_restore(cr);
  }
  // Entry 2: the title backdrop.
  out.emplace_back(800, 600);
  DrawTitleBackdrop(out.back().cr());
  return out;
}

std::vector<Picture> GreenLabelPictures() {
  // Only texture x 187..987 shows (the banner sits at x -3 on the canvas),
  // so the banner and its title are centred on x 587.
  std::vector<Picture> out;
  // cx is the middle of x0 and x1. The 16 pictures are frames: only the shine's place and the lit
  // bulbs change between them.
  const double x0 = 205, x1 = 970, y0 = 18, y1 = 110, cx = 587.5;
  for (int f = 0; f < 16; ++f) {
    out.emplace_back(1024, 128);
    cairo_t* cr = out.back().cr();
    // Ribbon tails.
    for (int s = -1; s <= 1; s += 2) {
      const double ex = s < 0 ? x0 : x1;
      PolyPath(cr, {{ex - s * 30, y0 + 22},
                    {ex + s * 14, y0 + 22},
                    {ex + s * 2, (y0 + y1) / 2 + 11},
                    {ex + s * 14, y1},
                    {ex - s * 30, y1}});
      Paint(cr, Hex(0x1f8a2a), {.line = 3});
    }
    RoundRectPath(cr, x0 + 12, y0, x1 - x0 - 24, y1 - y0 - 12, 26);
    // The copied band path is used twice more, as the clip for the shine and gloss and for the
    // outline drawn after the clip is lifted; it is freed at the end of the frame.
    cairo_path_t* band = cairo_copy_path(cr);
    Paint(cr, Hex(0x3ccf3a), {.line = 3.5, .highlight = false});
    cairo_save(cr);
    cairo_append_path(cr, band);
    cairo_clip(cr);
    // The shine: a slanted light band sweeping from left to right.
    const double sx = x0 - 120 + (x1 - x0 + 240) * f / 15.0;
    PolyPath(cr, {{sx, y0}, {sx + 50, y0}, {sx + 10, y1}, {sx - 40, y1}});
    FillFlat(cr, kWhite, 0.35);
    PolyPath(cr, {{sx + 62, y0}, {sx + 74, y0}, {sx + 34, y1}, {sx + 22, y1}});
    FillFlat(cr, kWhite, 0.25);
    // Upper gloss.
    RoundRectPath(cr, x0 + 24, y0 + 5, x1 - x0 - 48, 16, 8);
    FillFlat(cr, kWhite, 0.2);
    cairo_restore(cr);
    cairo_append_path(cr, band);
    Outline(cr, 3.5);
    cairo_path_destroy(band);
    // Lights along the edges, chasing: every fourth bulb lit, one step per frame.
    const int bulbs = 30;
    // A top bulb is lit when i + f is a multiple of 4; bottom bulbs count from the other end, so
    // top lights step left and bottom ones right each frame. 16 is a multiple of 4, so frame 15
    // leads straight into frame 0.
    for (int i = 0; i < bulbs; ++i) {
      const double bx = x0 + 36 + i * (x1 - x0 - 72) / (bulbs - 1);
      for (int row = 0; row < 2; ++row) {
        const double by = row ? y1 - 19 : y0 + 7;
        const bool lit = ((row ? bulbs - i : i) + f) % 4 == 0;
        if (lit) {
          Glow(cr, 3, 0.9, [&](cairo_t* g) {
            EllipsePath(g, bx, by, 6, 6);
            SetRgb(g, Hex(0xfff05a));
            cairo_fill(g);
          });
        }
        EllipsePath(cr, bx, by, 3.2, 3.2);
        Paint(cr, lit ? Hex(0xfffbd0) : Hex(0x8ab82a), {.line = 1.5, .highlight = false});
      }
    }
    Label(cr, kTitle, 56, cx, (y0 + y1 - 12) / 2 + 1,
          {.top = Hex(0xffffff), .bottom = Hex(0xfff07a), .outline_width = 4.5, .letter_shadow = 3});
  }
  return out;
}

// Item k's plain picture is at 2k and its lit one at 2k + 1.
std::vector<Picture> MainMenuPictures() {
  static const char* kItems[6] = {"NEW GAME", "OPTIONS", "HIGH SCORES", "HELP", "WEB PAGE", "EXIT"};
  std::vector<Picture> out;
  for (const char* item : kItems) {
    for (int lit = 0; lit < 2; ++lit) {
      out.emplace_back(400, 80);
      cairo_t* cr = out.back().cr();
      const double size = FitSize(cr, item, lit ? 40 : 36, lit ? 300 : 270);
      // Both pills, lit 320 x 52 at (40, 14) and plain 308 x 44 at (46, 18), are centred on (200,
      // 40), the point the label is placed at.
      if (lit) {
        // The highlight: a glowing pill behind bright letters.
        Glow(cr, 8, 0.8, [&](cairo_t* g) {
          RoundRectPath(g, 40, 14, 320, 52, 26);
          SetRgb(g, Hex(0xff5ad0));
          cairo_fill(g);
        });
        Glow(cr, 5, 1.0, [&](cairo_t* g) {
          TextPath(g, item, size, 200, 40);
          SetRgb(g, Hex(0xfff07a));
          cairo_set_line_width(g, 10);
          cairo_stroke_preserve(g);
          cairo_fill(g);
        });
        Label(cr, item, size, 200, 40,
              {.top = Hex(0xffffff), .bottom = Hex(0xffe04a), .outline_width = 3.5, .letter_shadow = 2.5});
      } else {
        RoundRectPath(cr, 46, 18, 308, 44, 22);
        FillFlat(cr, Hex(0x1a0a3a), 0.35);
        Label(cr, item, size, 200, 40,
              {.top = Hex(0xe8dcff), .bottom = Hex(0x9a86e0), .outline_width = 3.0, .letter_shadow = 2});
      }
    }
  }
  return out;
}

std::vector<Picture> GameOverPicture() {
  std::vector<Picture> out;
  out.emplace_back(720, 320);
  cairo_t* cr = out.back().cr();
  Glow(cr, 12, 0.8, [](cairo_t* g) {
    TextPath(g, "GAME OVER", 96, 360, 160);
    SetRgb(g, Hex(0xff2a2a));
    cairo_set_line_width(g, 26);
    cairo_stroke_preserve(g);
    cairo_fill(g);
  });
  Label(cr, "GAME OVER", 96, 360, 160,
        {.top = Hex(0xffd24a), .bottom = Hex(0xff3a2a), .outline_width = 7, .letter_shadow = 6});
  return out;
}

std::vector<Picture> CursorPicture() {
  // The tip of the arrow is at the picture's centre, where the sprite is placed.
  std::vector<Picture> out;
  out.emplace_back(40, 40);
  cairo_t* cr = out.back().cr();
  PolyPath(cr, {{20, 20}, {20, 37}, {24.5, 32.5}, {28, 39}, {31, 37.5}, {27.5, 31}, {34, 31}});
  Paint(cr, Hex(0xfff07a), {.line = 2.2, .highlight = false});
  return out;
}

}  // namespace art
