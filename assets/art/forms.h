// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The frames behind the menus' and dialogs' texts: rounded panels with a
// bevel (the dialog's faintly translucent), and the shared panel drawing of
// the help pages.
#pragma once
#include <cairo.h>

#include <vector>

#include "picture.h"

namespace art {

// A rounded bevelled panel filling the rectangle; `alpha` is the opacity of
// its body, so that a level shows through during play.
void DrawPanel(cairo_t* cr, double x, double y, double w, double h, double radius, double alpha);

// Options (640 x 640), help (640 x 480), high scores and name entry
// (640 x 640, also shown at 480 x 480) and the dialog (400 x 320).
std::vector<Picture> FormPictures();

}  // namespace art
