// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "help_pages.h"

#include <cmath>

#include "creatures.h"
#include "demutators.h"
#include "draw.h"
#include "enemies.h"
#include "geometry.h"
#include "hero.h"
#include "pickups.h"
#include "scenery.h"

namespace art {
namespace {

constexpr Rgb kText = Hex(0xf4eeff);
constexpr Rgb kGold = Hex(0xffd84a);
constexpr Rgb kGood = Hex(0x8aff7a);
constexpr Rgb kBad = Hex(0xff7a7a);

// The page's panel ends 8 pixels above the picture's bottom, so that the help
// screen's buttons just below the picture stay clear of it.
void Background(cairo_t* cr, const char* title) {
  // The panel covers x 2..398 and y 2..270 of the 400 x 280 picture, with 16-pixel corners;
  // fill_preserve keeps the path so that Outline strokes the same rounded edge after the fill.
  RoundRectPath(cr, 2, 2, 396, 268, 16);
  // The gradient spans the whole picture height, 0..280, not just the panel, so the panel's bottom
  // at 270 ends just short of the darkest shade; cairo keeps its own reference once the source is
  // set, so the pattern can be destroyed right after.
  cairo_pattern_t* pat = cairo_pattern_create_linear(0, 0, 0, 280);
  cairo_pattern_add_color_stop_rgb(pat, 0, 0.16, 0.24, 0.52);
  cairo_pattern_add_color_stop_rgb(pat, 1, 0.08, 0.1, 0.3);
  cairo_set_source(cr, pat);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(pat);
  Outline(cr, 3);
  Label(cr, title, 24, 200, 24, {.top = kWhite, .bottom = kGold, .outline_width = 2.5, .letter_shadow = 1.5});
}

// Draws `draw` (made for a picture whose figure centre is (fx, fy)) scaled by
// `s` with that centre at (x, y).
template <typename F>
void Place(cairo_t* cr, double x, double y, double s, double fx, double fy, F draw) {
  // The translate, scale, translate order maps the figure point (fx, fy) onto (x, y) and scales
  // around it. For the goal page's hero at scale 1.65, his ground point (42.5, 71) lands on (212,
  // 190), and a point 10 units above his feet lands 16.5 pixels above g; save and restore keep the
  // transforms from reaching the next figure.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  cairo_translate(cr, -fx, -fy);
  draw();
  cairo_restore(cr);
}

// A thin platform strip for figures to stand on.
void Ground(cairo_t* cr, double x0, double x1, double y) {
  // The strip is 9 pixels tall and starts at y, so a figure placed with its ground at y stands on
  // its top edge; the orange inset line keeps 3 pixels clear at each end.
  RoundRectPath(cr, x0, y, x1 - x0, 9, 4);
  Paint(cr, Hex(0x7a4ab0), {.line = 2.0, .highlight = false});
  RoundRectPath(cr, x0 + 3, y + 1.5, x1 - x0 - 6, 3, 1.5);
  FillFlat(cr, Hex(0xffa53a));
}

void Arrow(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c) {
  // a is the shaft's direction, and the shaft stops 6 pixels short of the tip so its round end
  // lies under the head, whose back corners sit 11 pixels back at 0.5 radians either side. For the
  // arrow from (150, 172) to (150, 212), a is pi/2, the shaft ends at (150, 206) and the corners
  // fall near (144.7, 202.3) and (155.3, 202.3).
  const double a = std::atan2(y1 - y0, x1 - x0);
  Limb(cr, {{x0, y0}, {x1 - 6 * std::cos(a), y1 - 6 * std::sin(a)}}, 3.5, c, 1.8);
  PolyPath(cr, {{x1, y1},
                {x1 - 11 * std::cos(a - 0.5), y1 - 11 * std::sin(a - 0.5)},
                {x1 - 11 * std::cos(a + 0.5), y1 - 11 * std::sin(a + 0.5)}});
  Paint(cr, c, {.line = 1.8, .highlight = false});
}

void Key(cairo_t* cr, double x, double y, double w, const char* label, int arrow) {
  RoundRectPath(cr, x - w / 2, y - 15, w, 30, 7);
  Paint(cr, Hex(0xe8e4f4), {.line = 2.2});
  RoundRectPath(cr, x - w / 2 + 4, y - 12, w - 8, 20, 5);
  FillFlat(cr, kWhite, 0.6);
  // A non-negative arrow draws the glyph, which points up at 0, and ignores the label; each step
  // turns it a quarter clockwise in cairo's downward y, so 1 points right. -1 writes the label
  // instead, which is why the arrow keys pass an empty string.
  if (arrow >= 0) {
    // 0 up, 1 right, 2 down, 3 left.
    cairo_save(cr);
    cairo_translate(cr, x, y - 1);
    cairo_rotate(cr, arrow * M_PI / 2);
    PolyPath(cr, {{0, -8}, {7, 1}, {2.5, 1}, {2.5, 8}, {-2.5, 8}, {-2.5, 1}, {-7, 1}});
    FillFlat(cr, kInk);
    cairo_restore(cr);
  } else {
    TextPath(cr, label, 13, x, y - 1);
    FillFlat(cr, kInk);
  }
}

void Goal(cairo_t* cr) {
  Background(cr, "THE GOAL");
  const double g = 190;
  Ground(cr, 16, 384, g);
  // The cosmonaut leading a chain of creatures to their demutator.
  Place(cr, 322, g, 1.0, 85.5, kDemutatorGround, [&] { DrawDemutator(cr, Creature::Hedgehog, 2); });
  Place(cr, 212, g, 1.65, kHeroCentre, kHeroGround, [&] { DrawHero(cr, {HeroLook::Run, 0, true}); });
  Place(cr, 134, g, 1.5, 42.5, kCreatureGround, [&] { DrawCreature(cr, Creature::Hedgehog, true, 1, true); });
  Place(cr, 56, g, 1.5, 42.5, kCreatureGround, [&] { DrawCreature(cr, Creature::Hedgehog, true, 0, true); });
  // Dotted leashes from each follower to the one ahead.
  for (int i = 0; i < 6; ++i) {
    // Each leash is six dots stepping right, and sin(i * 0.6) stays positive for i up to 5, so the
    // dots rise by up to about 5 pixels (0.97 x 5 at i = 3) and come back down, forming an arch.
    // The first leash spans the creatures at 56 and 134, the second the creature at 134 and the
    // hero at 212.
    EllipsePath(cr, 84 + i * 6, g - 20 - std::sin(i * 0.6) * 5, 1.8, 1.8);
    FillFlat(cr, Hex(0x9ad8ff));
    EllipsePath(cr, 162 + i * 5.5, g - 24 - std::sin(i * 0.6) * 5, 1.8, 1.8);
    FillFlat(cr, Hex(0x9ad8ff));
  }
  Caption(cr, "Touch the mutated creatures: they follow you.", 12.5, 200, 215, kText, 0);
  Caption(cr, "Lead each one into the machine of its kind", 12.5, 200, 234, kText, 0);
  Caption(cr, "to turn it back. Then the level is done!", 12.5, 200, 253, kText, 0);
}

void Keys(cairo_t* cr) {
  Background(cr, "THE KEYS");
  // The left and right keys at 70 and 112 flank column 91, where the single keys sit; rows step 36
  // pixels from 62, and the last argument picks the glyph: 3 left, 1 right, 0 up, 2 down.
  Key(cr, 70, 62, 36, "", 3);
  Key(cr, 112, 62, 36, "", 1);
  Caption(cr, "run left and right", 14, 150, 62, kText);
  Key(cr, 91, 98, 36, "", 0);
  Caption(cr, "jump with the jet pack", 14, 150, 98, kText);
  Key(cr, 91, 134, 36, "", 2);
  Caption(cr, "drop down faster", 14, 150, 134, kText);
  Key(cr, 91, 170, 56, "Esc", -1);
  Caption(cr, "leave the game or go back", 14, 150, 170, kText);
  Key(cr, 91, 206, 66, "Pause", -1);
  Caption(cr, "pause the game", 14, 150, 206, kText);
  // The gamepad reads as the keys above.
  Caption(cr, "Gamepad: stick or D-pad for the arrows,", 12.5, 200, 236, kGold, 0);
  Caption(cr, "A confirms, B goes back; pulled out, it pauses.", 12.5, 200, 254, kGold, 0);
}

void Creatures(cairo_t* cr) {
  Background(cr, "CREATURES");
  // The names are indexed by the same i that is cast to Creature, so their order must follow that
  // enum's.
  static const char* kNames[4] = {"hedgehog", "caterpillar", "fish", "snail"};
  for (int i = 0; i < 4; ++i) {
    const double x = 52 + i * 99;
    const Creature k = static_cast<Creature>(i);
    // The caterpillar's machine has its ground 25 pixels higher in its picture (111.7 against
    // 136.7), so moving it down by 25 x 0.55 = 13.75, to y 118.75, puts its base at 133.16, the
    // same as the other machines'.
    const double dy = k == Creature::Caterpillar ? kCaterpillarDemutatorGround - kDemutatorGround : 0;
    Place(cr, x, 105 - dy * 0.55, 0.55, 85.5, 85.5, [&] { DrawDemutator(cr, k, 0); });
    Place(cr, x, 196, 1.0, 42.5, kCreatureGround - 10, [&] { DrawCreature(cr, k, true, 0, false); });
    Caption(cr, kNames[i], 13, x, 226, kGold, 0);
  }
  Caption(cr, "Each creature goes into the machine above it.", 12.5, 200, 254, kText, 0);
}

void Enemies(cairo_t* cr) {
  Background(cr, "ENEMIES");
  Ground(cr, 14, 386, 112);
  // Each anchor is the enemy's ground minus an offset, placed at 112 minus the same offset, so at
  // scale 1 the ground lands on the strip's top at 112 whatever the offset.
  Place(cr, 52, 112 - 20, 1.0, 42.5, kEnemy1Ground - 20,
        [&] { DrawEnemy(cr, 1, EnemyAction::Walk, 0, false); });
  Place(cr, 130, 112 - 18, 1.0, 42.5, kEnemy23Ground - 18,
        [&] { DrawEnemy(cr, 2, EnemyAction::Walk, 1, true); });
  Place(cr, 208, 112 - 14, 1.0, 42.5, kEnemy23Ground - 14,
        [&] { DrawEnemy(cr, 3, EnemyAction::Walk, 0, false); });
  // At scale 0.95 the offset is divided by the scale: 33 / 0.95 = 34.7 picture pixels shrink back
  // to 33 page pixels, so enemy 4 also stands at 112.
  Place(cr, 318, 112 - 33, 0.95, 85.5, kEnemy4Ground - 33 / 0.95,
        [&] { DrawEnemy(cr, 4, EnemyAction::Walk, 0, false); });
  Caption(cr, "They walk their platform and eat creatures.", 12.5, 200, 132, kBad, 0);
  Caption(cr, "Touching one on the ground costs a life.", 12.5, 200, 150, kBad, 0);
  // The stomp: the cosmonaut landing on an enemy.
  Ground(cr, 30, 200, 238);
  Place(cr, 110, 238 - 10, 0.9, 42.5, kEnemy1Ground - 10,
        [&] { DrawEnemy(cr, 1, EnemyAction::Die, 0, true); });
  Place(cr, 110, 186, 0.75, kHeroCentre, 42, [&] { DrawHero(cr, {HeroLook::Fall, 0, true}); });
  Arrow(cr, 150, 172, 150, 212, kGold);
  Caption(cr, "Land on an enemy", 14, 212, 196, kGood);
  Caption(cr, "to stomp it: +50", 14, 212, 218, kGood);
}

void Coins(cairo_t* cr) {
  Background(cr, "PICK-UPS");
  static const char* kLabels[4] = {"+100", "+50", "+10", "-10"};
  for (int i = 0; i < 4; ++i) {
    // The coins stand 93 apart from 60, and kItemGround - 12.5 is 32, the 64-pixel picture's
    // centre, so each coin is centred on y 82; i picks both the coin and its label, and the fourth
    // label (-10) is drawn in kBad.
    const double x = 60 + i * 93;
    Place(cr, x, 82, 1.5, 32, kItemGround - 12.5, [&] { DrawCoin(cr, i); });
    Caption(cr, kLabels[i], 16, x, 118, i == 3 ? kBad : kGood, 0);
  }
  for (int k = 1; k <= 3; ++k)
    Place(cr, 60 + (k - 1) * 40, 178, 1.6, 21.5, 21.5, [&] { DrawCrystal(cr, k, k - 1); });
  Caption(cr, "crystals: +5 each", 15, 160, 178, kGood);
  Caption(cr, "Run through a pick-up to take it.", 12.5, 200, 226, kText, 0);
  Caption(cr, "Mind the dark coin: it takes 10 points.", 12.5, 200, 248, kText, 0);
}

void PowerUps(cairo_t* cr) {
  Background(cr, "POWER-UPS");
  Place(cr, 60, 80, 1.6, 32, 32, [&] { DrawLifePlus(cr); });
  Caption(cr, "an extra life (three at most)", 14, 100, 80, kText);
  Place(cr, 60, 144, 1.6, 32, 32, [&] { DrawClock(cr); });
  Caption(cr, "the level clock stops a while", 14, 100, 144, kText);
  Place(cr, 60, 208, 1.6, 32, 32, [&] { DrawSnowflake(cr, 0); });
  Caption(cr, "the enemies freeze a while", 14, 100, 208, kText);
  Caption(cr, "Each lasts about five seconds.", 12.5, 200, 256, kGold, 0);
}

void LivesAndTime(cairo_t* cr) {
  Background(cr, "LIVES AND TIME");
  for (int i = 0; i < 3; ++i)
    Place(cr, 40 + i * 34, 74, 1.0, 32, 32, [&] { DrawHeroHead(cr, 32, 32, 15, 0.3); });
  Caption(cr, "You start with three lives.", 14, 150, 74, kText);
  Place(cr, 74, 138, 1.2, 32, 20, [&] { DrawSandclock(cr, 2); });
  Caption(cr, "The sand-glass runs down;", 14, 150, 128, kText);
  Caption(cr, "when it is empty, a life is lost.", 14, 150, 148, kText);
  Place(cr, 74, 208, 0.7, kHeroCentre, 42, [&] { DrawHero(cr, {HeroLook::Fall, 0, true}); });
  Arrow(cr, 108, 196, 108, 232, kBad);
  Caption(cr, "Falling off the field", 14, 150, 198, kText);
  Caption(cr, "or being caught costs a life.", 14, 150, 218, kText);
  Caption(cr, "No lives left: GAME OVER.", 13, 200, 258, kBad, 0);
}

void Scores(cairo_t* cr) {
  Background(cr, "SCORES");
  struct Row {
    const char* what;
    const char* points;
    bool good;
  };
  const Row rows[] = {{"creature turned back", "+100", true},
                      {"enemy stomped", "+50", true},
                      {"crystal", "+5", true},
                      {"creature eaten by an enemy", "-10", false},
                      {"caught by an enemy", "-10", false}};
  for (int i = 0; i < 5; ++i) {
    // The rows run 30 apart from 66 to 186; each 24-pixel band alternates opacity 0.09 and 0.04
    // for even and odd rows, and the points are drawn with the last argument 1 at 364, 12 inside
    // the band's right end.
    const double y = 66 + i * 30;
    RoundRectPath(cr, 24, y - 12, 352, 24, 10);
    FillFlat(cr, kWhite, i % 2 ? 0.04 : 0.09);
    Caption(cr, rows[i].what, 14, 36, y, kText);
    Caption(cr, rows[i].points, 15, 364, y, rows[i].good ? kGood : kBad, 1);
  }
  Caption(cr, "Beat the top ten to enter your name,", 12.5, 200, 232, kGold, 0);
  Caption(cr, "then send your score to the world table!", 12.5, 200, 252, kGold, 0);
}

}  // namespace

std::vector<Picture> HelpPage(int n) {
  std::vector<Picture> out;
  out.emplace_back(400, 280);
  cairo_t* cr = out.back().cr();
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Pages 1 to 7 each have their own case; any other n, whether 8, 0 or 9, falls through to the
  // scores page.
  switch (n) {
    case 1: Goal(cr); break;
    case 2: Keys(cr); break;
    case 3: Creatures(cr); break;
    case 4: Enemies(cr); break;
    case 5: Coins(cr); break;
    case 6: PowerUps(cr); break;
    case 7: LivesAndTime(cr); break;
    default: Scores(cr); break;
  }
  return out;
}

}  // namespace art
