// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menus/record_input_menu.h"

#include "gameplay/asset_pack.h"
#include "gameplay/game.h"
#include "gameplay/stage.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/hit_box.h"
#include "menus/main_menu.h"
#include "menus/menu_input.h"
#include "menus/menu_text.h"
#include "menus/music.h"
#include "menus/records.h"
#include "menus/replay_store.h"
#include "menus/title_screen.h"
#include "online/pending_submission.h"
#include "platform/engine_api.h"
#include "platform/engine_face.h"

TRecordInputMenu* RecordInputMenu = nullptr;
int32_t RecordSlot = 0;

namespace {

const char kUnderline[] = "____________________";

// The items under the mouse, around the texts that Draw prints; hovering the
// name or the country starts typing it.
constexpr ItemBox kHoverBoxes[] = {
    {1, {-4, 2.5, -0.3, 0.3}},
    {2, {-4, 2.5, -3.4, -1.8}},
    {3, {-5.8, -4.2, -6, -5}},
    {4, {-5.8, -2, -7.5, -6.5}},
};
// A click types into the name or the country, or runs OK or CANCEL.
constexpr ItemBox kClickBoxes[] = {
    {1, {-2, 2.5, -0.3, 0.3}},
    {2, {-3.5, 2.5, -3.4, -1.8}},
    {3, {-5.8, -4.2, -6, -5}},
    {4, {-5.8, -2, -7.5, -6.5}},
};

}  // namespace

void TRecordInputMenu::Init() {
  FrameSprite = face::MakeSprite(MainCamera, [] { return LoadPackTexture("data\\Forms.dat", 2, 1000001); },
                                 {.scale = {12.0f, 12.0f}, .at = face::Point{0.0f, 0.0f}});
  Selected = 1;
  LastBlinkTime = 0;
  BlinkInterval = 0.5;
  CaretVisible = 1;
}

void TRecordInputMenu::Show() {
  iSpriteShow(FrameSprite);
  // Typing the name: the name is the selected item (underlined), whatever
  // the previous entry ended on.
  Selected = 1;
  Game->SendHeroBehind();
  GameState = gsNameEntryName;
}

void TRecordInputMenu::Hide() {
  iSpriteHide(FrameSprite);
  Game->HideGameSprites();
  ShowTitleBackdrops();
}

void TRecordInputMenu::Select(bool up) {
  Selected = SelectWrap(Selected, up, kItems);
  GameState = Selected == 1 ? gsNameEntryName : Selected == 2 ? gsNameEntryCountry : gsNameEntry;
}

void TRecordInputMenu::CaretStep() {
  const double now = iSystemTimer();
  if (now - LastBlinkTime > BlinkInterval) {
    LastBlinkTime = now;
    CaretVisible = CaretVisible == 0 ? 1 : 0;
  }
}

void TRecordInputMenu::Draw(TGameState state) {
  const float s = 0.3f;
  iPrintsHide();
  PrintMenuText("Your score is " + std::to_string(Game->GetScore()), -5.5f, 4.0f, s, kPlainColor);
  PrintMenuText("Please enter your name:", -5.5f, 1.0f, s, kPlainColor);
  if (Selected == 1) PrintMenuText(kUnderline, -5.5f, 0.0f, s, kPlainColor);
  if (state == gsNameEntryName) {
    CaretStep();
    PrintMenuText(CaretVisible == 1 ? Name + "I" : Name, -5.5f, 0.0f, s, kHighlightColor);
  } else {
    PrintMenuText(Name, -5.5f, 0.0f, s, ItemColor(Selected == 1));
  }
  PrintMenuText("Your country:", -5.5f, -1.0f, s, kPlainColor);
  if (Selected == 2) PrintMenuText(kUnderline, -5.5f, -2.0f, s, kPlainColor);
  if (state == gsNameEntryCountry) {
    CaretStep();
    PrintMenuText(CaretVisible == 1 ? Country + "I" : Country, -5.5f, -2.0f, s, kHighlightColor);
  } else {
    PrintMenuText(Country, -5.5f, -2.0f, s, ItemColor(Selected == 2));
  }
  PrintMenuText("OK", -5.5f, -5.5f, 0.5f, ItemColor(Selected == 3));
  PrintMenuText("CANCEL", -5.5f, -7.0f, 0.5f, ItemColor(Selected == 4));
}

void TRecordInputMenu::Store() {
  // A slot outside 1..10 cannot come from the check; it stores nothing.
  if (RecordSlot >= 1 && RecordSlot <= 10) {
    for (int place = 9; place >= RecordSlot; --place)
      HighScoreTable.Entries[place] = HighScoreTable.Entries[place - 1];
    THighScoreEntry& entry = HighScoreTable.Entries[RecordSlot - 1];
    entry.Name.assign(Name.substr(0, 10));
    entry.Score = Game->GetScore();
  }
  Settings.Country.assign(Country.substr(0, 10));
  // The result the send dialog offers, kept apart from the game and the
  // texts, which a restart does not keep.
  SetPendingResult({Name, Game->GetScore(), Settings.Country.str()});
  // Its replay goes with it, so that the server can play the game again.
  SetPendingReplay(FinishedGameReplay());
  GameState = gsConfirmSubmit;
  Hide();
  ExitMenu->Show();
  WriteHighScoreTable();
  // The entry keeps the replay of its game.
  if (RecordSlot >= 1 && RecordSlot <= 10) NoteTableInsert(RecordSlot, KeepFinishedReplay());
}

void TRecordInputMenu::Cancel() {
  Game->HideGameSprites();
  Hide();
  Game->NewGame();
  GameState = gsMainMenu;
  MainMenu->Show();
  InMenus = 1;
  if (Settings.Music == 1) PlayMusic("1");
}

void TRecordInputMenu::SelectWithSound(bool up) {
  Select(up);
  if (Settings.Sound == 1) iSoundPlayNow(MenuChangeSound, 0);
}

void TRecordInputMenu::Keys(TGameState state) {
  if (state == gsNameEntry) {
    if (KeyClicked(KEY_ESCAPE)) Cancel();
    if (KeyClicked(KEY_UP)) SelectWithSound(true);
    if (KeyClicked(KEY_DOWN)) SelectWithSound(false);
    if (KeyClicked(KEY_RETURN)) {
      switch (Selected) {
        case 1: GameState = gsNameEntryName; break;
        case 2: GameState = gsNameEntryCountry; break;
        case 3: Store(); break;
        case 4: Cancel(); break;
        default: break;
      }
    }
    return;
  }
  // Typing the name (18) or the country (19).
  std::string& text = state == gsNameEntryName ? Name : Country;
  if (KeyClicked(KEY_UP)) SelectWithSound(true);
  if (KeyClicked(KEY_DOWN)) SelectWithSound(false);
  if (KeyClicked(KEY_ESCAPE)) Cancel();
  const int code = LowestKeyClicked();
  if (code == 0) return;
  if (!TypeKey(code, (HeldModifiers() & modShift) != 0, text) && code == KEY_RETURN) GameState = gsNameEntry;
}

bool TRecordInputMenu::Hover(TGameState, const WorldPoint& at) {
  const uint8_t before = Selected;
  ForItemsAt(kHoverBoxes, at, [this](uint8_t item) {
    Selected = item;
    if (item == 1) GameState = gsNameEntryName;
    if (item == 2) GameState = gsNameEntryCountry;
  });
  return Selected != before;
}

void TRecordInputMenu::Click(TGameState, const WorldPoint& at) {
  ForItemsAt(kClickBoxes, at, [this](uint8_t item) {
    switch (item) {
      case 1: GameState = gsNameEntryName; break;
      case 2: GameState = gsNameEntryCountry; break;
      case 3: Store(); break;
      case 4: Cancel(); break;
      default: break;
    }
  });
}
