// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menus/help_menu.h"

#include <string>

#include "gameplay/asset_pack.h"
#include "gameplay/stage.h"
#include "menus/game_state.h"
#include "menus/hit_box.h"
#include "menus/main_menu.h"
#include "menus/menu_input.h"
#include "menus/menu_text.h"
#include "menus/records.h"
#include "menus/title_screen.h"
#include "platform/engine_api.h"
#include "platform/engine_face.h"

THelpMenu* HelpMenu = nullptr;

void THelpMenu::Init() {
  FrameSprite = face::MakeSprite(MainCamera, [] { return LoadPackTexture("data\\Forms.dat", 1, 1000001); },
                                 {.scale = {16.0f, 12.0f}, .at = face::Point{0.0f, 0.0f}});
  for (int i = 0; i < kPages; ++i) {
    // Page i is read from data\over<i+1>.png, so the sprites hold over1 to over8 in order.
    const std::string file = "data\\over" + std::to_string(i + 1) + ".png";
    PageSprites[i] = CreateTexturedSprite(file, 10.0f, 7.0f);
    const float at[2] = {0.0f, -1.0f};
    iSpriteLocationSet(PageSprites[i], at);
  }
  // Page counts from 1 while PageSprites counts from 0, so page n is PageSprites[n - 1].
  Selected = 1;
  Page = 1;
}

void THelpMenu::Show() {
  iSpriteShow(FrameSprite);
  // Show always starts over at page 1 and shows its sprite; it hides no other page.
  Page = 1;
  iSpriteShow(PageSprites[0]);
}

void THelpMenu::Hide() {
  iSpriteHide(FrameSprite);
  // Whichever page is shown, not only the first.
  for (int i = 0; i < kPages; ++i) iSpriteHide(PageSprites[i]);
}

void THelpMenu::Select(bool up) {
  Selected = SelectWrap(Selected, up, kButtons);
  if (Settings.Sound == 1) iSoundPlayNow(MenuChangeSound, 0);
}

void THelpMenu::Turn(bool previous) {
  // Turning wraps: previous from page 1 gives 8, and next from page 8 gives 1.
  if (previous)
    Page = Page == 1 ? kPages : Page - 1;
  else
    Page = Page == kPages ? 1 : Page + 1;
  // Every page is hidden first, so only the new one stays visible, whichever page was up before.
  for (int i = 0; i < kPages; ++i) iSpriteHide(PageSprites[i]);
  iSpriteShow(PageSprites[Page - 1]);
}

void THelpMenu::Back() {
  // Back also clears the printed texts, which Hide leaves; state 3 is set only after the main menu
  // is shown.
  iPrintsHide();
  iSpriteHide(FrameSprite);
  for (int i = 0; i < kPages; ++i) iSpriteHide(PageSprites[i]);
  MainMenu->Show();
  GameState = gsMainMenu;
}

void THelpMenu::RunButton(uint8_t button) {
  switch (button) {
    case 1: Turn(true); break;
    case 2: Turn(false); break;
    case 3: Back(); break;
    default: break;
  }
}

namespace {

// The buttons under the mouse, around their texts below.
constexpr ItemBox kButtonBoxes[] = {
    {1, {-5, -0.5, -8, -6}},
    {2, {0.3, 2.8, -8, -6}},
    {3, {3.5, 6, -8, -6}},
};

}  // namespace

void THelpMenu::Draw(TGameState) {
  iPrintsHide();
  PrintMenuText("PREVIOUS", -5.0f, -7.0f, 0.5f, ItemColor(Selected == 1));
  PrintMenuText("NEXT", 0.7f, -7.0f, 0.5f, ItemColor(Selected == 2));
  PrintMenuText("BACK", 3.7f, -7.0f, 0.5f, ItemColor(Selected == 3));
}

void THelpMenu::Keys(TGameState) {
  // Both arrows may be read in one frame; Return runs the selected button and Esc goes back
  // whatever is selected.
  if (KeyClicked(KEY_RIGHT)) Select(false);
  if (KeyClicked(KEY_LEFT)) Select(true);
  if (KeyClicked(KEY_RETURN)) RunButton(Selected);
  if (KeyClicked(KEY_ESCAPE)) Back();
}

bool THelpMenu::Hover(TGameState, const WorldPoint& at) {
  const uint8_t before = Selected;
  // The three boxes share the y range -8 to -6 but leave gaps in x, so a point at x 0 falls in
  // none and keeps the selection; true means the mouse changed it.
  Selected = ItemAt(kButtonBoxes, before, at);
  return Selected != before;
}

void THelpMenu::Click(TGameState, const WorldPoint& at) {
  // The boxes do not overlap, so a click runs at most one button.
  ForItemsAt(kButtonBoxes, at, [this](uint8_t button) { RunButton(button); });
}
