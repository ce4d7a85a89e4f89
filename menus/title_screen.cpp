// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menus/title_screen.h"

#include "menus/green_label.h"
#include "platform/engine_api.h"

// These stay 0 and null until start-up makes the sprites, the sound and the banner; the show and
// hide functions below dereference GreenLabel, so they need it set.
int32_t CursorSprite = 0;
int32_t MenuChangeSound = 0;
int32_t BackdropSprites[3] = {};
TGreenLabel* GreenLabel = nullptr;

void ShowTitleBackdrops() {
  for (int32_t sprite : BackdropSprites) iSpriteShow(sprite);
  iSpriteShow(GreenLabel->Sprite);
}

// Hides exactly what ShowTitleBackdrops shows.
void HideTitleBackdrops() {
  for (int32_t sprite : BackdropSprites) iSpriteHide(sprite);
  iSpriteHide(GreenLabel->Sprite);
}
