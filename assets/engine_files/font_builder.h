// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Draws the game's font: a bold, rounded face with white fill and a dark
// outline, glyphs at a large size, packed into one atlas.
#pragma once
#include <string>

#include "font_file.h"

// The capital height of the glyphs in the atlas, in pixels.
constexpr int kFontCapHeight = 64;

// False (with a message on stderr) when neither face can be read.
bool BuildFont(const std::string& face_path, const std::string& fallback_path, eng::FontData* out);
