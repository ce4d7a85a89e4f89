// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "enemies.h"

#include <algorithm>
#include <cmath>

#include "draw.h"
#include "geometry.h"

namespace art {
namespace {

constexpr Rgb kRed = Hex(0xe8322e);
constexpr Rgb kAcid = Hex(0xc4ef2a);
// Dark teal, light enough to stand out from the deep blue starfield.
constexpr Rgb kTeal = Hex(0x1f7f79);
// The beetle's legs and mandibles: amber, so that its feet read on every backdrop.
constexpr Rgb kBeetleLimb = Hex(0xc8883a);
constexpr Rgb kSteel = Hex(0x9aa6b4);
constexpr Rgb kTooth = Hex(0xfffbea);

// Per-kind picture plan: how many walking facings (1 or 2) and frames, eating and dying frames,
// the square picture size, and the ground line `ground` that every drawer receives as `g` and
// stands its feet on.
struct Layout {
  int walk_facings, walk_frames, eat_frames, die_frames;
  int size;
  double ground;
};

// Kinds 1 to 3 use the figure size. Any other value, 4 or not, falls to the big robot layout. Kind
// 2, for example, gives one facing of six walk frames plus five eat and four die frames: 15
// pictures.
Layout LayoutOf(int kind) {
  switch (kind) {
    case 1: return {2, 7, 3, 3, kFigureSize, kEnemy1Ground};
    case 2: return {1, 6, 5, 4, kFigureSize, kEnemy23Ground};
    case 3: return {2, 4, 3, 3, kFigureSize, kEnemy23Ground};
    default: return {2, 4, 3, 3, kBigSize, kEnemy4Ground};
  }
}

// A row of sharp teeth along a line from (x0, y) to (x1, y), pointing by dir (+1 down).
void Teeth(cairo_t* cr, double x0, double x1, double y, int n, double len, double dir) {
  // w is one tooth's width. Each tooth rises from the base line to an apex at half its width,
  // `len` away in the direction `dir`. For x0 = 31.5, x1 = 53.5 and n = 6, w is about 3.67, and
  // the first apex sits at x ≈ 33.3.
  const double w = (x1 - x0) / n;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x0, y);
  for (int i = 0; i < n; ++i) {
    cairo_line_to(cr, x0 + w * (i + 0.5), y + dir * len);
    cairo_line_to(cr, x0 + w * (i + 1), y);
  }
  cairo_close_path(cr);
  // The fill keeps the zigzag path so that Outline can stroke the same teeth in ink; Outline then
  // clears the path.
  SetRgb(cr, kTooth);
  cairo_fill_preserve(cr);
  Outline(cr, 1.3);
}

// ---- Enemy 1: a red, sharp-toothed walker (side view faces right). ----
void Walker(cairo_t* cr, double g, double phase, int mouth, bool front) {
  const double cx = 42.5;
  // fabs(sin) repeats every half cycle, so the body rises by up to 1.5 twice per stride, at
  // mid-step of each leg.
  const double bob = -std::fabs(std::sin(phase)) * 1.5;
  // Legs with claws.
  for (int i = 0; i < 2; ++i) {
    // The two legs are half a cycle apart (i * pi). The front view has no swing, and its hips sit
    // symmetric at ±6.
    const double sw = front ? 0 : std::sin(phase + i * M_PI) * 4.5;
    const double hx = cx + (front ? (i ? 6 : -6) : (i ? 4 : -5));
    const double fx = hx + sw;
    // A foot lifts, by up to 2.5, only in the half of its cycle where cos is positive. At phase 0,
    // leg 0 is raised 2.5 and leg 1 is flat.
    const double fy = g - 1.5 - (front ? 0 : std::max(0.0, std::cos(phase + i * M_PI)) * 2.5);
    Limb(cr, {{hx, g - 8 + bob}, {fx, fy - 2.5}}, 3.6, Darker(kRed, 0.3), 1.8);
    // A foot block whose toe reaches further towards +x, so the side view faces right.
    PolyPath(cr, {{fx - 3.5, fy + 1.5}, {fx + 4.5, fy + 1.5}, {fx + 2.5, fy - 2}, {fx - 2, fy - 2}});
    Paint(cr, Hex(0x3a1a24), {.line = 1.4, .highlight = false});
  }
  // The body spans 20 units and ends 7 above the ground. bob shifts both edges, so the body moves
  // without stretching.
  const double top = g - 27 + bob, bot = g - 7 + bob;
  // Body: an angular lump with spikes along the back.
  if (front) {
    // The front view has three symmetric spikes. The side view puts its spikes on the back (-x)
    // and a blunt snout on the right.
    PolyPath(cr, {{cx - 15, bot},
                  {cx - 16, top + 8},
                  {cx - 10, top + 1},
                  {cx - 5, top - 4},
                  {cx, top + 1},
                  {cx + 5, top - 4},
                  {cx + 10, top + 1},
                  {cx + 16, top + 8},
                  {cx + 15, bot}});
  } else {
    PolyPath(cr, {{cx - 14, bot},
                  {cx - 16, top + 8},
                  {cx - 13, top + 3},
                  {cx - 11, top - 3},
                  {cx - 7, top + 1},
                  {cx - 4, top - 5},
                  {cx, top},
                  {cx + 6, top},
                  {cx + 14, top + 4},
                  {cx + 17, top + 11},
                  {cx + 15, bot}});
  }
  Paint(cr, kRed, {.line = 2.4});
  // Mouth with teeth: mouth 0 closed grin, 1 wide open, 2 half open.
  const double mx0 = front ? cx - 11 : cx - 3, mx1 = front ? cx + 11 : cx + 16;
  const double my = top + 15;
  // Mouth height: 8 wide open, 4 half open. The closed grin keeps a 0.6 sliver, so the two tooth
  // rows nearly touch. With mouth 1, the edges are at my - 4 and my + 4.
  const double open = mouth == 1 ? 8 : (mouth == 2 ? 4 : 0.6);
  cairo_move_to(cr, mx0, my - open / 2);
  cairo_line_to(cr, mx1, my - open / 2);
  // The lower edge is inset by 1 at each end, giving a trapezoid. The lower tooth row at 216 is
  // inset by the same amount.
  cairo_line_to(cr, mx1 - 1, my + open / 2);
  cairo_line_to(cr, mx0 + 1, my + open / 2);
  cairo_close_path(cr);
  FillFlat(cr, Hex(0x4a0a1a));
  const int n = front ? 6 : 4;
  // The upper teeth hang down from the top edge and the lower teeth point up from the bottom edge.
  // Each row sits 0.3 outside the dark mouth, so the teeth cover its rim.
  Teeth(cr, mx0, mx1, my - open / 2 - 0.3, n, 3.6, 1);
  Teeth(cr, mx0 + 1, mx1 - 1, my + open / 2 + 0.3, n, 3.6, -1);
  // Angry eyes.
  if (front) {
    // Opposite brow_dir values make both brows slant in towards the middle of the face.
    Eye(cr, cx - 5.5, top + 6, 3.2, 3.4,
        {.look_y = 0.2, .brow = 1.5, .brow_dir = 1, .iris = Hex(0x2a0000), .line = 1.5});
    Eye(cr, cx + 5.5, top + 6, 3.2, 3.4,
        {.look_y = 0.2, .brow = 1.5, .brow_dir = -1, .iris = Hex(0x2a0000), .line = 1.5});
  } else {
    Eye(cr, cx + 7, top + 6, 3.4, 3.6,
        {.look_x = 0.6, .brow = 1.5, .brow_dir = 1, .iris = Hex(0x2a0000), .line = 1.5});
  }
}

// ---- Enemy 2: an acid blob with dark spots (one facing; the game makes it hop). ----
void Blob(cairo_t* cr, double g, double squash, int mouth, double look) {
  const double cx = 42.5;
  // Positive squash widens the blob by up to 25% and flattens it by 30% per unit. Negative squash
  // makes it narrow and tall. squash 0.8 gives w = 18, h ≈ 14.4; squash -0.5 gives w ≈ 13.1, h ≈
  // 21.9.
  const double w = 15 * (1 + squash * 0.25), h = 19 * (1 - squash * 0.3);
  cairo_move_to(cr, cx - w, g - 1);
  cairo_curve_to(cr, cx - w - 2, g - h * 0.7, cx - w * 0.6, g - h, cx, g - h);
  cairo_curve_to(cr, cx + w * 0.6, g - h, cx + w + 2, g - h * 0.7, cx + w, g - 1);
  // The three curves run from the left foot to the crown (cx, g - h), down to the right foot, and
  // back along a base that bulges 0.5 below the ground.
  cairo_curve_to(cr, cx + w * 0.5, g + 0.5, cx - w * 0.5, g + 0.5, cx - w, g - 1);
  cairo_close_path(cr);
  // The outline is copied before Paint clears it, so the spots can be clipped to the same shape.
  // The copy is freed only after the clip's restore.
  cairo_path_t* body = cairo_copy_path(cr);
  Paint(cr, kAcid, {.line = 2.4});
  // Dark spots, clipped to the body.
  cairo_save(cr);
  cairo_append_path(cr, body);
  cairo_clip(cr);
  // Spot offsets are relative to (cx, g). They are scaled by the same factors as w and h, so the
  // spots squash along with the body.
  const P spots[] = {{-10, -5}, {9, -12}, {-3, -15}, {12, -3}, {-12, -13}};
  const double rs[] = {2.6, 2.0, 1.6, 2.2, 1.5};
  for (int i = 0; i < 5; ++i) {
    EllipsePath(cr, cx + spots[i].x * (1 + squash * 0.25), g + spots[i].y * (1 - squash * 0.3), rs[i] * 1.1,
                rs[i]);
    FillFlat(cr, Hex(0x4a6a10), 0.85);
  }
  cairo_restore(cr);
  cairo_path_destroy(body);
  // Dripping bit of acid.
  EllipsePath(cr, cx - w * 0.7, g - 1, 2, 1.4);
  FillFlat(cr, Lighter(kAcid, 0.3));
  // One big angry eye and a mouth.
  const double ey = g - h * 0.62;
  // look shifts both the eye centre (up to 3) and the pupil. Walking passes 0.5, which is mirrored
  // for the left facing, and Eating passes 0.
  Eye(cr, cx + look * 3, ey, 5.2, 5.4,
      {.look_x = look, .look_y = 0.2, .brow = 1.2, .brow_dir = 1, .iris = Hex(0x5a0010), .line = 1.7});
  // Mouth height is 7 open and 3.5 half open; any other value draws the closed, smirking mouth.
  const double my = g - h * 0.28, open = mouth == 1 ? 7 : (mouth == 2 ? 3.5 : 0);
  if (open > 0) {
    EllipsePath(cr, cx + look * 2, my, 8, open / 2 + 0.5);
    SetRgb(cr, Hex(0x3a0a10));
    cairo_fill_preserve(cr);
    Outline(cr, 1.5);
    // The tooth row is 12 wide, centred under the open mouth's upper edge, and points down.
    Teeth(cr, cx + look * 2 - 6, cx + look * 2 + 6, my - open / 2 + 0.5, 4, 2.6, 1);
  } else {
    cairo_move_to(cr, cx - 6 + look * 2, my);
    cairo_curve_to(cr, cx - 2, my + 2.5, cx + 3, my + 2.5, cx + 7 + look * 2, my - 1);
    Outline(cr, 1.7);
    // The closed mouth shows two small fangs hanging below the curve.
    Teeth(cr, cx - 3 + look * 2, cx + 4 + look * 2, my + 1.2, 2, 2.4, 1);
  }
}

// ---- Enemy 3: a dark-teal beetle with mandibles (side view faces right). ----
void Beetle(cairo_t* cr, double g, double phase, double jaws, bool front) {
  const double cx = 42.5;
  const double body_y = g - 10;
  // Six little legs.
  for (int i = 0; i < 3; ++i) {
    // The front view spreads the three legs 12 apart, the side view 8 apart.
    const double lx = front ? cx - 12 + i * 12 : cx - 9 + i * 8;
    // A step of 2.1 rad is close to a third of a cycle, so the three legs swing out of step.
    const double sw = front ? 0 : std::sin(phase + i * 2.1) * 2.5;
    // Each leg goes from the hip, bends back 2 at the knee, and ends 1.2 above the ground.
    Limb(cr, {{lx, body_y + 2}, {lx + sw - 2, body_y + 6}, {lx + sw - 3, g - 1.2}}, 1.8,
         Darker(kBeetleLimb, 0.15), 1.2);
  }
  // The front view is drawn whole here and returns early, skipping the side-view shell, pincers
  // and feelers.
  if (front) {
    EllipsePath(cr, cx, body_y - 3, 15, 10.5);
    Paint(cr, kTeal, {.line = 2.4});
    Limb(cr, {{cx, body_y - 13}, {cx, body_y + 5}}, 1.2, Hex(0x0c2c2a), 0);
    EllipsePath(cr, cx, body_y + 3, 7.5, 5.5);
    Paint(cr, Darker(kTeal, 0.25), {.line = 2.0, .highlight = false});
    Eye(cr, cx - 3.5, body_y + 2, 2.4, 2.4,
        {.look_y = 0.3, .brow = 1.0, .brow_dir = 1, .iris = Hex(0x600000), .line = 1.3});
    Eye(cr, cx + 3.5, body_y + 2, 2.4, 2.4,
        {.look_y = 0.3, .brow = 1.0, .brow_dir = -1, .iris = Hex(0x600000), .line = 1.3});
    // Mandibles on both sides of the head, closing with `jaws` 0 open .. 1 shut.
    for (int s = -1; s <= 1; s += 2) {
      const P base{cx + s * 6.5, body_y + 5};
      // jaws moves the bend in from s*14 to s*11 and the tip in from s*11 to s*2. At jaws 1, the
      // two tips nearly meet under the face.
      const P out{cx + s * (14 - 3 * jaws), body_y + 6.5};
      const P tip{cx + s * (11 - 9 * jaws), body_y + 8.2};
      Limb(cr, {base, out, tip}, 3.2, kBeetleLimb, 1.5);
    }
    return;
  }
  // Shell and head.
  EllipsePath(cr, cx - 3, body_y - 2, 13, 9);
  Paint(cr, kTeal, {.line = 2.4});
  cairo_move_to(cr, cx - 15, body_y - 2);
  cairo_line_to(cr, cx + 9, body_y - 4);
  SetRgb(cr, Hex(0x0c2c2a));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  EllipsePath(cr, cx - 6, body_y - 6, 2.0, 1.3);
  FillFlat(cr, Hex(0x8af4e4), 0.85);
  const double hx = cx + 11, hy = body_y;
  // Mandibles: an upper and a lower pincer opening and closing.
  const double a = 0.5 - jaws * 0.45;
  for (int s = -1; s <= 1; s += 2) {
    const P base{hx + 4, hy + s * 1.5};
    const P mid{base.x + 5 * std::cos(s * a), base.y + 5 * std::sin(s * a)};
    const P tip{mid.x + 3, mid.y - s * 3};
    Limb(cr, {base, mid, tip}, 3.0, kBeetleLimb, 1.4);
  }
  // The head is painted after the mandibles, so it covers their bases.
  EllipsePath(cr, hx, hy, 6.5, 5.8);
  Paint(cr, Darker(kTeal, 0.2), {.line = 2.2, .highlight = false});
  Eye(cr, hx + 1.5, hy - 1.5, 2.4, 2.6,
      {.look_x = 0.6, .brow = 1.0, .brow_dir = 1, .iris = Hex(0x600000), .line = 1.3});
  // Feelers.
  Limb(cr, {{hx + 1, hy - 5}, {hx + 3, hy - 11}, {hx + 7, hy - 12}}, 1.1, kInk, 0);
}

// ---- Enemy 4: a big steel robot with a red eye (171 picture; side view faces right). ----
void Robot(cairo_t* cr, double g, int step, int jaw, bool front) {
  const double cx = 85.5;
  // Stomp: legs 0 both down, 1 front leg up, 2 both down (body low), 3 back leg up.
  const double up[2] = {step == 3 ? 9.0 : 0.0, step == 1 ? 9.0 : 0.0};
  // Steps 0 and 2 have both feet down, so the whole robot sits 2 lower.
  const double sink = (step == 0 || step == 2) ? 2.0 : 0.0;
  const double top = g - 64 + sink;
  const Rgb dark = Darker(kSteel, 0.35);
  // Legs.
  for (int i = 0; i < 2; ++i) {
    const double lx = front ? cx + (i ? 12 : -12)
                            : cx + (i ? 9 : -9) + (step == 1 && i ? 4 : 0) + (step == 3 && !i ? -4 : 0);
    const double fy = g - up[front ? 0 : i];
    Limb(cr, {{lx, top + 44}, {lx, fy - 6}}, 8, dark, 2.4);
    RoundRectPath(cr, lx - 10, fy - 8, 20, 8, 3);
    Paint(cr, Hex(0x5b6470), {.line = 2.4, .highlight = false});
  }
  // Arms with clamps.
  for (int s = -1; s <= 1; s += 2) {
    const double ax = cx + s * 24;
    const double swing = front ? 0 : (step == 1 ? s * 4 : (step == 3 ? -s * 4 : 0));
    Limb(cr, {{ax, top + 22}, {ax + s * 4 + swing, top + 36}, {ax + s * 2 + swing, top + 46}}, 6, dark, 2.4);
    // A five-point clamp with a notch in its middle, hanging from the hand at top + 46.
    PolyPath(cr, {{ax + s * 2 + swing - 5, top + 46},
                  {ax + s * 2 + swing + 5, top + 46},
                  {ax + s * 2 + swing + 3, top + 53},
                  {ax + s * 2 + swing, top + 49},
                  {ax + s * 2 + swing - 3, top + 53}});
    Paint(cr, Hex(0x5b6470), {.line = 2.0, .highlight = false});
  }
  // Body.
  RoundRectPath(cr, cx - 22, top + 18, 44, 30, 6);
  Paint(cr, kSteel, {.line = 2.8});
  // Rivets and a belly grill.
  for (int i = 0; i < 4; ++i) {
    // Four rivets 10.6 apart, from cx - 16 to about cx + 15.8.
    EllipsePath(cr, cx - 16 + i * 10.6, top + 22, 1.3, 1.3);
    FillFlat(cr, dark);
  }
  for (int i = 0; i < 3; ++i) {
    RoundRectPath(cr, cx - 10, top + 30 + i * 5, 20, 2.4, 1.2);
    FillFlat(cr, Hex(0x3d4450));
  }
  // Head with antenna and a visor eye.
  Limb(cr, {{cx + (front ? 0 : -4), top + 2}, {cx + (front ? 0 : -6), top - 8}}, 2.2, dark, 1.6);
  EllipsePath(cr, cx + (front ? 0 : -6), top - 9, 3.2, 3.2);
  Paint(cr, Hex(0xff3030), {.line = 1.8, .highlight = false});
  RoundRectPath(cr, cx - 17, top, 34, 20, 7);
  Paint(cr, Lighter(kSteel, 0.1), {.line = 2.8});
  const double ex = front ? cx : cx + 7;
  RoundRectPath(cr, ex - 10, top + 5, 20, 7, 3.5);
  FillFlat(cr, Hex(0x2a0a10));
  // The blurred halo goes down first, then the sharper red eye and its pale glint on top of it.
  Glow(cr, 3, 0.9, [&](cairo_t* c) {
    EllipsePath(c, ex + (front ? 0 : 3), top + 8.5, 5, 3.6);
    SetRgb(c, Hex(0xff2a1a));
    cairo_fill(c);
  });
  EllipsePath(cr, ex + (front ? 0 : 3), top + 8.5, 4, 2.8);
  FillFlat(cr, Hex(0xff3a28));
  EllipsePath(cr, ex + (front ? -1 : 2), top + 7.5, 1.3, 1);
  FillFlat(cr, Hex(0xffd0c0));
  // Angry brow plate.
  PolyPath(cr, {{ex - 11, top + 3}, {ex + 11, top + 5.5}, {ex + 11, top + 3.5}, {ex - 11, top + 1}});
  FillFlat(cr, kInk);
  // Jaw: a grill that drops open when eating.
  const double open = jaw == 1 ? 9 : (jaw == 2 ? 4 : 0);
  const double jx = front ? cx : cx + 5;
  if (open > 0) {
    // The dark box is open + 3 tall. The lower teeth start from its bottom edge at top + 17 + open
    // and point up.
    RoundRectPath(cr, jx - 11, top + 14, 22, open + 3, 2);
    FillFlat(cr, Hex(0x1a0a10));
    Teeth(cr, jx - 10, jx + 10, top + 14, 5, 3.2, 1);
    Teeth(cr, jx - 10, jx + 10, top + 17 + open, 5, 3.2, -1);
  } else {
    for (int i = 0; i < 5; ++i) {
      RoundRectPath(cr, jx - 9 + i * 4, top + 14, 2.4, 3.6, 1);
      FillFlat(cr, Hex(0x3d4450));
    }
  }
}

// The robot in profile, facing right, stomping: each leg in turn is lifted
// high and slammed down, the body dipping as it lands.
void RobotSide(cairo_t* cr, double g, int step) {
  const double cx = 85.5;
  // Each step is a quarter cycle, so steps 0..3 make one full stomp.
  const double phase = step * M_PI / 2;
  // On even steps a foot lands, and the body drops 2.5.
  const double sink = (step % 2 == 0) ? 2.5 : 0.0;
  const double top = g - 64 + sink;
  const Rgb dark = Darker(kSteel, 0.35);
  auto leg = [&](double fwd, double up, Rgb c) {
    const P hip{cx - 2, top + 44};
    const P foot{cx - 2 + fwd, g - up};
    // The knee sits forward of the hip-foot midpoint by 5 + 0.4 * up, and is raised 0.2 * up. A
    // foot lifted 14 thus bends the knee 10.6 forward and 2.8 higher.
    const P knee{(hip.x + foot.x) / 2 + 5 + up * 0.4, (hip.y + foot.y) / 2 - up * 0.2};
    Limb(cr, {hip, knee, {foot.x, foot.y - 6}}, 8, c, 2.4);
    RoundRectPath(cr, foot.x - 9, foot.y - 8, 22, 8, 3);
    Paint(cr, Hex(0x5b6470), {.line = 2.4, .highlight = false});
  };
  // The legs move in opposition, and only one is raised at a time. Step 0: feet at ±15, both down.
  // Step 1: the near leg is mid-stride and 14 up. Step 2: the feet have swapped, both down. Step
  // 3: the far leg is up.
  const double fa = 15 * std::cos(phase), ua = std::max(0.0, std::sin(phase)) * 14;
  const double fb = -15 * std::cos(phase), ub = std::max(0.0, -std::sin(phase)) * 14;
  // The far arm uses +arm and the near arm -arm, so the arms counter-swing by up to 0.5 rad.
  const double arm = 0.5 * std::cos(phase);
  auto arm_at = [&](double a, Rgb c) {
    const P sh{cx - 2, top + 24};
    // The angle is measured from straight down: sin moves the elbow forward and cos moves it down.
    // At a = 0, the elbow hangs 12 below the shoulder.
    const P el{sh.x + 9 * std::sin(a), sh.y + 12 * std::cos(a)};
    const P ha{el.x + 7 * std::sin(a + 0.6), el.y + 7 * std::cos(a + 0.6)};
    Limb(cr, {sh, el, ha}, 6, c, 2.4);
    EllipsePath(cr, ha.x, ha.y, 4.5, 4.5);
    Paint(cr, Hex(0x5b6470), {.line = 2.0, .highlight = false});
  };
  // Far arm and leg, body and head, near leg and arm.
  arm_at(arm, Darker(dark, 0.2));
  leg(fb, ub, Darker(dark, 0.2));
  // Back pack with an exhaust.
  RoundRectPath(cr, cx - 27, top + 20, 10, 22, 3);
  Paint(cr, Hex(0x6b7484), {.line = 2.4, .highlight = false});
  RoundRectPath(cr, cx - 19, top + 18, 36, 30, 7);
  Paint(cr, kSteel, {.line = 2.8});
  for (int i = 0; i < 3; ++i) {
    RoundRectPath(cr, cx - 12, top + 27 + i * 5, 20, 2.4, 1.2);
    FillFlat(cr, Hex(0x3d4450));
  }
  Limb(cr, {{cx - 6, top + 2}, {cx - 9, top - 8}}, 2.2, dark, 1.6);
  EllipsePath(cr, cx - 9, top - 9, 3.2, 3.2);
  Paint(cr, Hex(0xff3030), {.line = 1.8, .highlight = false});
  RoundRectPath(cr, cx - 15, top, 32, 20, 7);
  Paint(cr, Lighter(kSteel, 0.1), {.line = 2.8});
  // Visor on the front of the head, the red eye glowing in it.
  RoundRectPath(cr, cx + 4, top + 5, 16, 7, 3.5);
  FillFlat(cr, Hex(0x2a0a10));
  Glow(cr, 3, 0.9, [&](cairo_t* c) {
    EllipsePath(c, cx + 13, top + 8.5, 5, 3.6);
    SetRgb(c, Hex(0xff2a1a));
    cairo_fill(c);
  });
  EllipsePath(cr, cx + 13, top + 8.5, 4, 2.8);
  FillFlat(cr, Hex(0xff3a28));
  EllipsePath(cr, cx + 12, top + 7.5, 1.3, 1);
  FillFlat(cr, Hex(0xffd0c0));
  PolyPath(cr, {{cx + 3, top + 2}, {cx + 21, top + 5.5}, {cx + 21, top + 3.5}, {cx + 3, top}});
  FillFlat(cr, kInk);
  for (int i = 0; i < 3; ++i) {
    RoundRectPath(cr, cx + 6 + i * 4, top + 14, 2.4, 3.6, 1);
    FillFlat(cr, Hex(0x3d4450));
  }
  leg(fa, ua, dark);
  arm_at(-arm, dark);
  // Dust where a foot has just stomped down.
  if (step % 2 == 0) {
    // Dust appears under whichever foot is forward and has just landed: the near foot (fa = 15) on
    // step 0, the far foot (fb = 15) on step 2. Puffs sit 15 to each side.
    const double fx = cx - 2 + (step == 0 ? fa : fb);
    for (int s = -1; s <= 1; s += 2) {
      EllipsePath(cr, fx + 2 + s * 15, g - 3, 4, 2.6);
      FillFlat(cr, Hex(0xd8d0c0), 0.7);
    }
  }
}

// Scales the following drawing about the feet so that enemies 1-3 keep close
// to their 27-pixel box (enemy 4 is meant to tower over it).
void FitToBox(cairo_t* cr, int kind, double g) {
  // The table is indexed by kind directly, so kinds must be 1..4; entry 0 goes unread. The scale
  // factors shrink kinds 1 to 3 and leave the robot at full size.
  static const double kFit[5] = {1, 0.86, 0.9, 0.8, 1};
  const double cx = kind == 4 ? 85.5 : 42.5;
  // Translating, scaling and translating back scales about the feet at (cx, g), so the figure
  // stays on the ground line.
  cairo_translate(cr, cx, g);
  cairo_scale(cr, kFit[kind], kFit[kind]);
  cairo_translate(cr, -cx, -g);
}

void Walking(cairo_t* cr, int kind, int frame, bool right, double g) {
  // Every drawer draws facing right, so a left facing is a flip about the figure's centre.
  MirrorAbout(cr, kind == 4 ? 85.5 : 42.5, !right);
  switch (kind) {
    // Frames 0..6 step pi/3, so frame 6 repeats frame 0's pose but with the mouth half open.
    case 1: Walker(cr, g, frame * M_PI / 3, frame == 6 ? 2 : 0, false); break;
    case 2: {
      static const double kSquash[6] = {0.8, 0.2, -0.4, -0.5, 0.0, 0.6};
      // The blob has one facing and only hops, so its squash is taken from a six-frame table.
      Blob(cr, g, kSquash[frame % 6], 0, 0.5);
      break;
    }
    // Four frames cover one leg cycle, with the jaws alternating nearly open (0.1) and nearly shut
    // (0.9).
    case 3: Beetle(cr, g, frame * M_PI / 2, frame % 2 ? 0.9 : 0.1, false); break;
    default: RobotSide(cr, g, frame % 4); break;
  }
}

// Eating frames face the viewer: the first ones bite wide open, then chomp.
void Eating(cairo_t* cr, int kind, int frame, double g) {
  switch (kind) {
    // Frame 0 bites wide open, frame 1 closes, and any later frame is half open.
    case 1: Walker(cr, g, 0, frame == 0 ? 1 : (frame == 1 ? 0 : 2), true); break;
    case 2: {
      static const int kMouth[5] = {1, 0, 2, 0, 2};
      static const double kSquash[5] = {-0.3, 0.5, 0.1, 0.5, 0.2};
      Blob(cr, g, kSquash[frame % 5], kMouth[frame % 5], 0);
      break;
    }
    case 3: Beetle(cr, g, 0, frame == 0 ? 0.0 : (frame == 1 ? 1.0 : 0.5), true); break;
    default: Robot(cr, g, 0, frame == 0 ? 1 : (frame == 1 ? 0 : 2), true); break;
  }
  // Crumbs flying from the bite.
  if (frame % 2 == 1) {
    // s doubles the crumb offsets and sizes for the robot's double-size picture.
    const double cx = kind == 4 ? 85.5 : 42.5, s = kind == 4 ? 2.0 : 1.0;
    const double y = kind == 4 ? g - 50 : (kind == 1 ? g - 14 : g - 10);
    const P crumbs[] = {{-14, -4}, {13, -7}, {-10, -11}, {16, 0}};
    for (const P& c : crumbs) {
      StarPath(cr, cx + c.x * s, y + c.y * s, 2.2 * s, 1.0 * s, 4, 0.3);
      Paint(cr, Hex(0xffe070), {.line = 1.0, .highlight = false});
    }
  }
}

// Dying frames: the eating pose squashed flat onto the ground and fading out,
// with crossed-out eyes drawn over it.
void Dying(cairo_t* cr, int kind, int frame, int frames, double g) {
  // k reaches exactly 1 on the last frame. With 3 frames: k = 1/3, 2/3, 1; alpha = 0.77, 0.53,
  // 0.3; height scale = 0.72, 0.43, 0.15 (the 0.12 floor is not hit).
  const double k = (frame + 1.0) / frames;  // 0..1 towards gone
  const double cx = kind == 4 ? 85.5 : 42.5;
  WithAlpha(cr, 1.0 - 0.7 * k, [&] {
    cairo_save(cr);
    cairo_translate(cr, cx, g);
    cairo_scale(cr, 1.0 + 0.45 * k, std::max(0.12, 1.0 - 0.85 * k));
    cairo_translate(cr, -cx, -g);
    // The squashed pose is eating frame 1, closed-mouthed and with its crumbs, drawn inside the
    // flattening transform.
    Eating(cr, kind, 1, g);
    cairo_restore(cr);
    // Dizzy stars over the flattened body.
    const double s = kind == 4 ? 2.0 : 1.0;
    // The star ring sits 24 above the ground (60 for the robot) and sinks with the same 0.7 * k as
    // the fade. The shorter blob and beetle use 80% of that height.
    const double sy = g - (kind == 4 ? 60 : 24) * (1.0 - 0.7 * k) * (kind == 2 || kind == 3 ? 0.8 : 1.0);
    for (int i = 0; i < 3; ++i) {
      // The three stars are 2.1 rad apart on a flat ellipse and advance 1.3 rad per frame; each is
      // also turned by its own angle.
      const double a = frame * 1.3 + i * 2.1;
      StarPath(cr, cx + std::cos(a) * 10 * s, sy + std::sin(a) * 2.5 * s, 3 * s, 1.3 * s, 5, a);
      Paint(cr, Hex(0xffe94a), {.line = 1.2, .highlight = false});
    }
  });
}

}  // namespace

// The save/restore pair leaves the caller's context unchanged. Round caps and the box scale are
// set before the switch, so they apply to every action.
void DrawEnemy(cairo_t* cr, int kind, EnemyAction action, int frame, bool right) {
  const Layout l = LayoutOf(kind);
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  FitToBox(cr, kind, l.ground);
  switch (action) {
    case EnemyAction::Walk: Walking(cr, kind, frame, right, l.ground); break;
    case EnemyAction::Eat: Eating(cr, kind, frame, l.ground); break;
    case EnemyAction::Die: Dying(cr, kind, frame, l.die_frames, l.ground); break;
  }
  cairo_restore(cr);
}

std::vector<Picture> EnemyPictures(int kind) {
  const Layout l = LayoutOf(kind);
  std::vector<Picture> out;
  auto add = [&](EnemyAction a, int f, bool right) {
    Picture pic(l.size, l.size);
    // Each frame is drawn into its own square picture of the layout's size.
    DrawEnemy(pic.cr(), kind, a, f, right);
    out.push_back(std::move(pic));
  };
  for (int d = 0; d < l.walk_facings; ++d)
    for (int f = 0; f < l.walk_frames; ++f) add(EnemyAction::Walk, f, l.walk_facings == 1 || d == 1);
  // Eating and dying pass right = true, though those actions never read it.
  for (int f = 0; f < l.eat_frames; ++f) add(EnemyAction::Eat, f, true);
  for (int f = 0; f < l.die_frames; ++f) add(EnemyAction::Die, f, true);
  return out;
}

}  // namespace art
