// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hero.h"

#include <algorithm>
#include <cmath>

#include "draw.h"
#include "geometry.h"

namespace art {
namespace {

constexpr Rgb kSuit = Hex(0xf2f5fb);
constexpr Rgb kOrange = Hex(0xff8a1f);
constexpr Rgb kSkin = Hex(0xffcfa0);
constexpr Rgb kGlass = Hex(0xaee8ff);
constexpr Rgb kFlame = Hex(0xffb21f);

void Flame(cairo_t* cr, double x, double y, double len, double width) {
  // A zero or negative length draws nothing, so the fall and cheer poses, which keep flame at 0,
  // show no flame.
  if (len <= 0) return;
  // The outer teardrop hangs from y, width wide at the top, and its curves meet at (x, y + len);
  // the pale core is half as wide and reaches 0.62 of the length, so for the jump's len 11 and
  // width 5 its tip is at y + 6.82.
  cairo_move_to(cr, x - width / 2, y);
  cairo_curve_to(cr, x - width / 2, y + len * 0.5, x - width * 0.15, y + len * 0.8, x, y + len);
  cairo_curve_to(cr, x + width * 0.15, y + len * 0.8, x + width / 2, y + len * 0.5, x + width / 2, y);
  cairo_close_path(cr);
  Paint(cr, kFlame, {.line = 1.5, .highlight = false});
  cairo_move_to(cr, x - width / 4, y);
  cairo_curve_to(cr, x - width / 4, y + len * 0.4, x, y + len * 0.6, x, y + len * 0.62);
  cairo_curve_to(cr, x, y + len * 0.6, x + width / 4, y + len * 0.4, x + width / 4, y);
  cairo_close_path(cr);
  FillFlat(cr, Hex(0xfff4b0));
}

void Boot(cairo_t* cr, double ax, double ay, double toe_dir) {
  // ax, ay: ankle; the sole ends 3.5 below it.
  RoundRectPath(cr, ax - 3.6 + toe_dir * 1.2, ay - 1.2, 7.2, 4.7, 2.0);
  Paint(cr, kOrange, {.line = 2.0, .highlight = false});
}

}  // namespace

void DrawHeroHead(cairo_t* cr, double cx, double cy, double r, double look_x) {
  // Glass bubble: dark inside, the face, then the glass shine and the rim.
  EllipsePath(cr, cx, cy, r, r);
  FillFlat(cr, Hex(0x2b3f73));
  // The face moves 0.28 r toward look_x, and the eyes, cheeks and mouth move a little further (by
  // 0.1 r, 0.08 r and 0.12 r), so a nonzero look_x turns the face sideways inside the bubble.
  const double fx = cx + look_x * r * 0.28, fy = cy + r * 0.12;
  EllipsePath(cr, fx, fy, r * 0.66, r * 0.62);
  Paint(cr, kSkin, {.line = r * 0.1, .highlight = false});
  // Hair fringe.
  cairo_move_to(cr, fx - r * 0.62, fy - r * 0.12);
  cairo_curve_to(cr, fx - r * 0.55, fy - r * 0.75, fx + r * 0.55, fy - r * 0.75, fx + r * 0.62,
                 fy - r * 0.12);
  cairo_curve_to(cr, fx + r * 0.2, fy - r * 0.42, fx - r * 0.2, fy - r * 0.3, fx - r * 0.62, fy - r * 0.12);
  cairo_close_path(cr);
  Paint(cr, Hex(0x7a3f1c), {.line = r * 0.08, .highlight = false});
  const double ex = r * 0.24;
  for (int s = -1; s <= 1; s += 2) {
    EllipsePath(cr, fx + s * ex + look_x * r * 0.1, fy + r * 0.02, r * 0.09, r * 0.15);
    FillFlat(cr, kInk);
    EllipsePath(cr, fx + s * ex + look_x * r * 0.1 - r * 0.03, fy - r * 0.05, r * 0.035, r * 0.035);
    FillFlat(cr, kWhite);
    EllipsePath(cr, fx + s * r * 0.4 + look_x * r * 0.08, fy + r * 0.26, r * 0.1, r * 0.06);
    FillFlat(cr, Hex(0xff7a7a), 0.7);
  }
  cairo_new_sub_path(cr);
  // Angles grow clockwise in cairo's downward y, so the arc from 0.25 pi to 0.75 pi is the bottom
  // of the circle: a smile.
  cairo_arc(cr, fx + look_x * r * 0.12, fy + r * 0.2, r * 0.2, 0.25 * M_PI, 0.75 * M_PI);
  SetRgb(cr, kInk);
  cairo_set_line_width(cr, r * 0.08);
  // The round cap is set here without a save, so it stays set on the caller's context.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // Glass tint and shine.
  EllipsePath(cr, cx, cy, r, r);
  FillFlat(cr, kGlass, 0.22);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r * 0.78, 1.08 * M_PI, 1.42 * M_PI);
  SetRgb(cr, kWhite, 0.85);
  cairo_set_line_width(cr, r * 0.16);
  cairo_stroke(cr);
  EllipsePath(cr, cx + r * 0.5, cy - r * 0.45, r * 0.08, r * 0.08);
  FillFlat(cr, kWhite, 0.9);
  EllipsePath(cr, cx, cy, r, r);
  // The rim is 0.17 r wide but never under 1.5, which gives about 2.1 for the run's head of radius
  // 12.5 and 1.5 for any radius below about 8.8.
  Outline(cr, std::max(1.5, r * 0.17));
}

void DrawHero(cairo_t* cr, const HeroPose& pose) {
  const double cx = kHeroCentre;
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const int f = pose.frame;

  if (pose.look == HeroLook::Run) {
    // Running left mirrors the right-running drawing about the picture's centre, so only one
    // direction has to be drawn.
    MirrorAbout(cr, cx, !pose.right);
    // Four run keyframes, legs as (thigh, shin) angles from the vertical,
    // positive forward: contact, passing, contact on the other leg, passing.
    struct Leg {
      double thigh, shin;
    };
    static const Leg kNear[4] = {{0.6, 0.2}, {0.0, 0.05}, {-0.5, -1.0}, {0.75, -0.55}};
    // kFar is kNear shifted by two frames, and the far arm swings by minus kArm, so the legs and
    // the arms alternate; f & 3 wraps any frame number into the four keyframes.
    static const Leg kFar[4] = {{-0.5, -1.0}, {0.75, -0.55}, {0.6, 0.2}, {0.0, 0.05}};
    static const double kArm[4] = {-0.8, 0.0, 0.8, 0.0};
    const double hip_y = 55.5, seg = 6.3;
    const P hip{cx + 1.0, hip_y};
    // A segment at angle t from the vertical moves seg sin t along x and seg cos t down, so
    // positive angles point ahead in the run.
    auto knee_of = [&](const Leg& l) {
      return P{hip.x + seg * std::sin(l.thigh), hip.y + seg * std::cos(l.thigh)};
    };
    auto ankle_of = [&](const Leg& l) {
      const P k = knee_of(l);
      return P{k.x + seg * std::sin(l.shin), k.y + seg * std::cos(l.shin)};
    };
    const Leg near = kNear[f & 3], far = kFar[f & 3];
    // The lowest sole stands on the ground.
    const double lowest = std::max(ankle_of(near).y, ankle_of(far).y) + 3.5;
    cairo_translate(cr, 0, kHeroGround - lowest);
    auto leg = [&](const Leg& l, Rgb c) {
      const P k = knee_of(l), a = ankle_of(l);
      Limb(cr, {hip, k, a}, 5.2, c, 2.0);
      Boot(cr, a.x, a.y, 1);
    };
    auto arm = [&](double a, Rgb suit, Rgb glove) {
      const P sh{cx + 2.5, 44.5};
      const P el{sh.x + 5 * std::sin(a), sh.y + 5 * std::cos(a)};
      const P ha{el.x + 4.5 * std::sin(a + 1.0), el.y + 4.5 * std::cos(a + 1.0)};
      Limb(cr, {sh, el, ha}, 4.6, suit, 2.0);
      EllipsePath(cr, ha.x, ha.y, 2.8, 2.8);
      Paint(cr, glove, {.line = 2.0, .highlight = false});
    };
    // Far arm and leg, then the jet pack, the body leaning into the run, the
    // near leg, the head and the near arm.
    arm(-kArm[f & 3], Darker(kSuit, 0.15), Darker(kOrange, 0.2));
    leg(far, Darker(kSuit, 0.15));
    cairo_save(cr);
    cairo_translate(cr, hip.x, hip.y);
    // The pack and body turn 0.14 radians about the hip, so the joint the legs hang from stays put
    // while the torso leans into the run.
    cairo_rotate(cr, 0.14);
    cairo_translate(cr, -hip.x, -hip.y);
    RoundRectPath(cr, cx - 13, 38.5, 9.5, 19, 3.5);
    Paint(cr, kOrange, {.line = 2.2});
    RoundRectPath(cr, cx - 12, 56, 6.5, 3, 1);
    Paint(cr, Hex(0x6b6f80), {.line = 1.8, .highlight = false});
    RoundRectPath(cr, cx - 6, 39.5, 16.5, 19, 6);
    Paint(cr, kSuit, {.line = 2.4});
    RoundRectPath(cr, cx + 2, 44.5, 6.5, 6, 1.5);
    Paint(cr, kOrange, {.line = 1.6, .highlight = false});
    RoundRectPath(cr, cx - 6, 53, 16.5, 3.2, 1.5);
    FillFlat(cr, kOrange);
    cairo_restore(cr);
    leg(near, kSuit);
    DrawHeroHead(cr, cx + 4, 28.5, 12.5, 0.75);
    arm(kArm[f & 3], kSuit, kOrange);
    cairo_restore(cr);
    return;
  }

  // Front views: standing (breathing, a pilot flame flickering), jump, fall, cheer.
  double breath = 0, flame = 0, arm_l = 0.35, arm_r = 0.35, leg_spread = 0, knee_up = 0;
  switch (pose.look) {
    case HeroLook::Idle: {
      static const double kBreath[4] = {0, 0.6, 1.0, 0.6};
      static const double kFlame[4] = {4.5, 7.0, 3.5, 6.0};
      breath = kBreath[f & 3];
      flame = kFlame[f & 3];
      break;
    }
    case HeroLook::Jump:
      flame = 11;
      arm_l = arm_r = 2.6;
      knee_up = 4;
      break;
    case HeroLook::Fall:
      arm_l = arm_r = 1.9;
      leg_spread = 3;
      break;
    case HeroLook::Cheer:
      arm_l = 0.35;
      arm_r = 2.8;
      break;
    default: break;
  }
  const double lift = knee_up;  // the jump pose is drawn with the knees pulled up, soles still at the ground
  // Jet pack tanks behind the shoulders with their flames.
  for (int s = -1; s <= 1; s += 2) {
    // The flames are drawn before the tanks so that each tank's bottom, at 58, covers the top of
    // its flame, which starts at 57.5.
    Flame(cr, cx + s * 11.5, 57.5 + breath * 0.3 - lift, flame, 5);
    RoundRectPath(cr, cx + s * 11.5 - 4, 38 + breath * 0.3 - lift, 8, 20, 3.5);
    Paint(cr, kOrange, {.line = 2.2});
  }
  // Legs and boots.
  for (int s = -1; s <= 1; s += 2) {
    // The hips sit 4.2 either side of the centre and the ankles 4.6 plus leg_spread, so the fall's
    // spread of 3 puts the ankles 7.6 out.
    const double hx = cx + s * 4.2, ax = cx + s * (4.6 + leg_spread);
    const double ay = kHeroGround - 3.5 - lift;
    Limb(cr, {{hx, 56}, {ax, ay}}, 5.4, kSuit, 2.0);
    Boot(cr, ax, ay, s * 0.4);
  }
  // Body.
  cairo_translate(cr, 0, breath * 0.5 - lift);
  for (int s = -1; s <= 1; s += 2) {
    const double a = (s < 0 ? arm_l : arm_r);
    const P sh{cx + s * 8.5, 44};
    // Multiplying the x offsets by s mirrors the arms, so a larger angle raises each arm outward
    // on its own side; arm_l is the arm on the picture's left.
    const P el{sh.x + s * 5 * std::sin(a), sh.y + 5 * std::cos(a)};
    const P ha{el.x + s * 4.5 * std::sin(a * 0.85), el.y + 4.5 * std::cos(a * 0.85)};
    Limb(cr, {sh, el, ha}, 4.6, kSuit, 2.0);
    EllipsePath(cr, ha.x, ha.y, 2.9, 2.9);
    Paint(cr, kOrange, {.line = 2.0, .highlight = false});
  }
  RoundRectPath(cr, cx - 10, 39.5, 20, 19.5 - breath * 0.3, 7);
  Paint(cr, kSuit, {.line = 2.4});
  RoundRectPath(cr, cx - 4.5, 44, 9, 7, 2);
  Paint(cr, kOrange, {.line = 1.6, .highlight = false});
  EllipsePath(cr, cx - 1.8, 47.5, 1.1, 1.1);
  FillFlat(cr, Hex(0xff3b3b));
  EllipsePath(cr, cx + 1.8, 47.5, 1.1, 1.1);
  FillFlat(cr, Hex(0x3bff7a));
  // Collar and head.
  RoundRectPath(cr, cx - 8, 38, 16, 4, 2);
  Paint(cr, kOrange, {.line = 1.8, .highlight = false});
  DrawHeroHead(cr, cx, 28.5 - breath * 0.3, 12.8, 0);
  cairo_restore(cr);
}

std::vector<Picture> CosmonautPictures() {
  std::vector<Picture> out;
  auto add = [&](HeroPose pose) {
    Picture pic(kFigureSize, kFigureSize);
    DrawHero(pic.cr(), pose);
    out.push_back(std::move(pic));
  };
  // The push order sets the pack's indices: 0-3 standing, 4-7 running left, 8-11 running right, 12
  // jump, 13 fall, 14 cheer.
  for (int i = 0; i < 4; ++i) add({HeroLook::Idle, i, true});
  for (int i = 0; i < 4; ++i) add({HeroLook::Run, i, false});
  for (int i = 0; i < 4; ++i) add({HeroLook::Run, i, true});
  add({HeroLook::Jump, 0, true});
  add({HeroLook::Fall, 0, true});
  add({HeroLook::Cheer, 0, true});
  return out;
}

}  // namespace art
