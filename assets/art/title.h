// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The front end's pictures: loading screen, title backdrop and corner
// decorations, the green title banner, the main menu items, GAME OVER and the
// mouse pointer.
#pragma once
#include <cairo.h>

#include <vector>

#include "picture.h"

namespace art {

// The title's space backdrop, 800 x 600.
void DrawTitleBackdrop(cairo_t* cr);

std::vector<Picture> LoadingPicture();
std::vector<Picture> BackgroundPictures();
std::vector<Picture> GreenLabelPictures();
std::vector<Picture> MainMenuPictures();
std::vector<Picture> GameOverPicture();
std::vector<Picture> CursorPicture();

}  // namespace art
