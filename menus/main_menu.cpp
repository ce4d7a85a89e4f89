// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menus/main_menu.h"

#include "gameplay/asset_pack.h"
#include "gameplay/game.h"
#include "gameplay/stage.h"
#include "menus/exit_menu.h"
#include "menus/front_end_host.h"
#include "menus/game_state.h"
#include "menus/help_menu.h"
#include "menus/hit_box.h"
#include "menus/menu_input.h"
#include "menus/music.h"
#include "menus/opt_menu.h"
#include "menus/records.h"
#include "menus/records_menu.h"
#include "menus/title_screen.h"
#include "platform/browser.h"
#include "platform/engine_api.h"
#include "platform/engine_face.h"

TMainMenu* MainMenu = nullptr;

namespace {

// The pack entries and texture ids of an item's plain and lit pictures, and the height both are
// placed at.
struct ItemArt {
  uint16_t normal_entry;
  int32_t normal_id;
  uint16_t highlight_entry;
  int32_t highlight_id;
  float y;
};

// Row i belongs to item i + 1, the number RunItem and kItemBoxes use; the items are stacked from y
// 3.5 down to -9.7.
constexpr ItemArt kItemArt[TMainMenu::kItems] = {
    {0, 1000010, 1, 1000016, 3.5f},  {2, 1000011, 3, 1000011, 0.9f},  {4, 1000012, 5, 1000018, -1.7f},
    {6, 1000013, 7, 1000019, -4.4f}, {8, 1000014, 9, 1000020, -7.0f}, {10, 1000015, 11, 1000021, -9.7f},
};

// The items under the mouse, beside the pictures above.
constexpr ItemBox kItemBoxes[] = {
    {1, {-6, 6, 2, 5}},     {2, {-4, 4, -0.5, 2}},    {3, {-6, 6, -3, -0.5}},
    {4, {-3, 3, -5.5, -3}}, {5, {-6, 6, -8.5, -5.5}}, {6, {-3, 3, -11, -8.5}},
};

// Every item picture is 10 by 2 world units, centred at x -0.1, with its y taken from its row.
int32_t MakeItemSprite(uint16_t entry, int32_t id, float y) {
  return face::MakeSprite(MainCamera, [&] { return LoadPackTexture("data\\MainMenu.dat", entry, id); },
                          {.scale = {10.0f, 2.0f}, .at = face::Point{-0.1f, y}});
}

}  // namespace

void TMainMenu::Init() {
  for (int i = 0; i < kItems; ++i)
    NormalSprites[i] = MakeItemSprite(kItemArt[i].normal_entry, kItemArt[i].normal_id, kItemArt[i].y);
  for (int i = 0; i < kItems; ++i) {
    HighlightSprites[i] =
        MakeItemSprite(kItemArt[i].highlight_entry, kItemArt[i].highlight_id, kItemArt[i].y);
    // Item 2 starts lit, so the first screen shows it fading out while item 1
    // fades in.
    HighlightAlpha[i] = (i == 1) ? 1.0 : 0.0;
    // The lit picture's alpha is all there is to its highlight; Show makes both pictures visible,
    // and Fade changes only this alpha.
    iSpriteColorSet(HighlightSprites[i], 1, 1, 1, static_cast<float>(HighlightAlpha[i]));
  }
  Selected = 1;
}

void TMainMenu::Show() {
  for (int i = 0; i < kItems; ++i) iSpriteShow(NormalSprites[i]);
  for (int i = 0; i < kItems; ++i) iSpriteShow(HighlightSprites[i]);
}

void TMainMenu::Hide() {
  for (int i = 0; i < kItems; ++i) iSpriteHide(NormalSprites[i]);
  for (int i = 0; i < kItems; ++i) iSpriteHide(HighlightSprites[i]);
}

void TMainMenu::Select(bool up) {
  Selected = SelectWrap(Selected, up, kItems);
  if (Settings.Sound == 1) iSoundPlayNow(MenuChangeSound, 0);
}

void TMainMenu::Fade() {
  // Nothing changes until more than 0.1 of iSystemTimer has passed since TimeReference.
  if (iSystemTimer() - TimeReference <= 0.1) return;
  for (int i = 0; i < kItems; ++i) {
    // No clamping: the value stops once it has reached or passed its bound.
    if (i + 1 == Selected) {
      // Selected counts from 1, so item i + 1 brightens by 0.05 a call while every other item
      // dims; starting from 0, about twenty calls reach full brightness.
      if (HighlightAlpha[i] < 1) HighlightAlpha[i] += 0.05;
    } else if (HighlightAlpha[i] > 0) {
      HighlightAlpha[i] -= 0.05;
    }
    iSpriteColorSet(HighlightSprites[i], 1, 1, 1, static_cast<float>(HighlightAlpha[i]));
  }
}

void TMainMenu::RunItem(uint8_t item) {
  switch (item) {
    case 1: NewGame(); break;
    case 2: Options(); break;
    case 3: HighScores(); break;
    case 4: Help(); break;
    case 5: WebPage(); break;
    case 6: Exit(); break;
    default: break;
  }
}

void TMainMenu::NewGame() {
  iSpriteHide(CursorSprite);
  Hide();
  iPrintsHide();
  // Level start is entered before the game resources are made, and InMenus drops to 0 last, after
  // every front-end screen is hidden.
  GameState = gsLevelStart;  // the level starts later in this frame
  HideTitleBackdrops();
  StopMusic("1");
  // Game resources are created once and kept for later games.
  if (!Game->ResourcesCreated) Game->CreateGameResources();
  HelpMenu->Hide();
  OptMenu->Hide();
  RecordsMenu->Hide();
  InMenus = 0;
}

void TMainMenu::Options() {
  // The options screen gets a copy of the settings, so Settings keeps its values while the copy is
  // edited.
  SettingsEdit = Settings;
  OptMenu->Show();
  GameState = gsOptions;
}

void TMainMenu::HighScores() {
  RecordsMenu->Show();
  GameState = gsHighScores;
}

void TMainMenu::Help() {
  HelpMenu->Show();
  GameState = gsHelp;
}

void TMainMenu::WebPage() {
  // With Display 0 the page is not opened here; the host restarts the program with
  // RestartKind::HomePage instead. Otherwise the window is minimised before the browser opens.
  if (Settings.Display != 0) {
    engWindowMinimize();
    OpenHomePage();
  } else {
    FrontEndHost().RequestRestart(RestartKind::HomePage);
  }
}

void TMainMenu::Exit() {
  ExitMenu->Show();
  GameState = gsConfirmQuit;
}

void TMainMenu::Keys(TGameState) {
  if (KeyClicked(KEY_UP)) Select(true);
  if (KeyClicked(KEY_DOWN)) Select(false);
  if (KeyClicked(KEY_RETURN)) RunItem(Selected);
  if (KeyClicked(KEY_ESCAPE)) Exit();
}

bool TMainMenu::Hover(TGameState, const WorldPoint& at) {
  const uint8_t before = Selected;
  // The boxes are open at their edges, and several of them touch: the point (0, 2) lies on the
  // border of items 1 and 2, is in neither, and leaves the selection as it was.
  Selected = ItemAt(kItemBoxes, before, at);
  return Selected != before;
}

void TMainMenu::Click(TGameState, const WorldPoint& at) {
  // No two boxes overlap, so one click runs at most one item.
  ForItemsAt(kItemBoxes, at, [this](uint8_t item) { RunItem(item); });
}
