#include "menus/record_input_menu.h"

#include "gameplay/asset_pack.h"
#include "gameplay/game.h"
#include "menus/exit_menu.h"
#include "menus/main_menu.h"
#include "menus/menu_text.h"
#include "online/pending_submission.h"
#include "platform/engine_api.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/music.h"
#include "shell/records.h"
#include "shell/startup_resources.h"

TRecordInputMenu* RecordInputMenu = nullptr;
int32_t RecordSlot = 0;

namespace {
const char kUnderline[] = "____________________";
}

void TRecordInputMenu::Init() {
  FrameSprite = iSpriteCreate("data\\sprite.x", MainCamera);
  iSpriteTextureSwap(FrameSprite, LoadPackTexture("data\\Forms.dat", 2, 1000001));
  const float scale[2] = {12.0f, 12.0f};
  iSpriteScaleSet(FrameSprite, scale);
  const float origin[2] = {0.0f, 0.0f};
  iSpriteLocationSet(FrameSprite, origin);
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
  Game->RaiseHeroPriority();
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

void TRecordInputMenu::Draw() {
  const uint8_t state = GameState;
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
  GameState = gsConfirmSubmit;
  Hide();
  ExitMenu->Show();
  WriteHighScoreTable();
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
