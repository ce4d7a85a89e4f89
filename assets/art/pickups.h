// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Pick-ups and small indicators: score coins, crystals, the snowflake, the
// extra life, the clock, the sand-glass and the HUD life icon.
#pragma once
#include <cairo.h>

#include <vector>

#include "picture.h"

namespace art {

// Coin i: 0 = +100 gold, 1 = +50 silver, 2 = +10 bronze, 3 = -10 dark and
// cracked; drawn in the 64-pixel item picture, resting on kItemGround.
void DrawCoin(cairo_t* cr, int which);
// Crystal kind 1..3, frame 0-based, in the 43-pixel crystal picture.
void DrawCrystal(cairo_t* cr, int kind, int frame);
void DrawSnowflake(cairo_t* cr, int frame);
void DrawLifePlus(cairo_t* cr);
void DrawClock(cairo_t* cr);
// Sand-glass: fill 0 empty .. 6 full, in a 64-pixel picture, standing in its
// upper part (x 16..48, y 0..40) where the HUD's slot holds it.
void DrawSandclock(cairo_t* cr, int fill);
// Clears the sand-glass's shape (glass, caps and posts, as DrawSandclock
// places them) and `margin` pixels around it from the target.
void CutSandclockShape(cairo_t* cr, double margin);

std::vector<Picture> ScorePictures();
std::vector<Picture> CrystalPictures(int kind);
std::vector<Picture> SnowPictures();
std::vector<Picture> LifePlusPicture();
std::vector<Picture> ClockPicture();
std::vector<Picture> SandclockPictures();

}  // namespace art
