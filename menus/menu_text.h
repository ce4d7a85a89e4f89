// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The texts of the menus: their colours and one print call.
#pragma once
#include <string>

struct TextColor {
  float r, g, b, a;
};

inline constexpr TextColor kPlainColor{1.0f, 0.2f, 0.2f, 1.0f};
inline constexpr TextColor kHighlightColor{0.65f, 0.2f, 0.6f, 1.0f};
inline constexpr TextColor kRedColor{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr TextColor kWhiteColor{1.0f, 1.0f, 1.0f, 1.0f};

// Sets the print colour and prints `text` with MenuFont at (x, y), scale
// (s, s), spacing 0.1.
void PrintMenuText(const std::string& text, float x, float y, float scale, TextColor color);
// Has the engine make the font's copy for every size the game prints at
// (the menus, the name entry, the replay's label, the HUD, the messages of
// play, the pause) now, behind the loading picture: the first text of a size
// would make it in the middle of play. Call once MenuFont is made.
void PrepareTextSizes();

// The plain or highlighted colour.
inline TextColor ItemColor(bool highlighted) { return highlighted ? kHighlightColor : kPlainColor; }
