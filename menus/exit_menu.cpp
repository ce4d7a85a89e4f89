// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menus/exit_menu.h"

#include "gameplay/asset_pack.h"
#include "gameplay/game.h"
#include "gameplay/indicators.h"
#include "gameplay/stage.h"
#include "menus/front_end_host.h"
#include "menus/game_state.h"
#include "menus/help_menu.h"
#include "menus/hit_box.h"
#include "menus/main_menu.h"
#include "menus/menu_text.h"
#include "menus/music.h"
#include "menus/opt_menu.h"
#include "menus/records.h"
#include "menus/records_menu.h"
#include "menus/replay_store.h"
#include "menus/title_screen.h"
#include "online/conn_thread.h"
#include "online/game_link.h"
#include "online/pending_submission.h"
#include "platform/engine_api.h"
#include "platform/engine_face.h"

TExitMenu* ExitMenu = nullptr;

void TExitMenu::Init() {
  FrameSprite = face::MakeSprite(MainCamera, [] { return LoadPackTexture("data\\Forms.dat", 3, 1000001); },
                                 {.scale = {10.0f, 8.0f}, .at = face::Point{0.0f, 0.0f}});
  Selection = kYes;
}

void TExitMenu::Show() { iSpriteShow(FrameSprite); }

void TExitMenu::Hide() { iSpriteHide(FrameSprite); }

void TExitMenu::Toggle() {
  if (Selection == kYes)
    Selection = kNo;
  else if (Selection == kNo)
    Selection = kYes;
  if (Settings.Sound == 1) iSoundPlayNow(MenuChangeSound, 0);
}

namespace {

// YES and NO under the mouse, around their texts below.
constexpr ItemBox kAnswerBoxes[] = {
    {TExitMenu::kYes, {-3, 0, -3, -2}},
    {TExitMenu::kNo, {1, 4, -3, -2}},
};

}  // namespace

void TExitMenu::Draw(TGameState state) {
  iPrintsHide();
  switch (state) {
    case gsConfirmQuit: PrintMenuText("Exit The Game?", -3.5f, 1.0f, 0.5f, kPlainColor); break;
    case gsConfirmExitToMenu: PrintMenuText("Exit To Menu?", -3.5f, 1.0f, 0.5f, kPlainColor); break;
    case gsConfirmSubmit:
      PrintMenuText("Send The Result", -3.5f, 2.0f, 0.4f, kPlainColor);
      PrintMenuText("To World's", -3.5f, 1.0f, 0.4f, kPlainColor);
      PrintMenuText("Highscores page?", -3.5f, 0.0f, 0.4f, kPlainColor);
      break;
    case gsConfirmClearTable:
      PrintMenuText("Do You Want To", -3.5f, 2.0f, 0.5f, kPlainColor);
      PrintMenuText("Clear The High", -3.5f, 1.0f, 0.5f, kPlainColor);
      PrintMenuText("Scores Table?", -3.5f, 0.0f, 0.5f, kPlainColor);
      break;
    case gsSubmitting:
      PrintMenuText("Please wait...", -3.5f, 0.0f, 0.5f, kRedColor);
      iPrintColorSet(1, 1, 1, 1);
      return;  // no answers while waiting
    case gsSubmitFailed:
      PrintMenuText("Can't connect", -3.5f, 1.0f, 0.4f, kRedColor);
      PrintMenuText("to server!", -3.5f, 0.0f, 0.4f, kRedColor);
      iPrintColorSet(1, 1, 1, 1);
      break;
    default: return;
  }
  PrintMenuText(" YES", -3.0f, -2.5f, 0.5f, ItemColor(Selection == kYes));
  PrintMenuText(" NO", 1.5f, -2.5f, 0.5f, ItemColor(Selection == kNo));
}

void TExitMenu::Answer(uint8_t answer) {
  if (answer == kYes)
    Yes();
  else if (answer == kNo)
    No();
}

void TExitMenu::Yes() {
  switch (GameState.load()) {
    case gsConfirmQuit: FrontEndHost().QuitGame(); break;
    case gsConfirmClearTable:
      HighScoreTable = DefaultHighScoreTable();
      WriteHighScoreTable();
      NoteTableCleared();
      iPrintsHide();
      Hide();
      GameState = gsHighScores;
      RecordsMenu->Show();
      break;
    case gsConfirmExitToMenu:
      // The game ends as at game over, with the score of the abandoned game.
      FrontEndHost().RunHighScoreCheck();
      Hide();
      if (Settings.Music == 1) PlayMusic("1");
      break;
    case gsConfirmSubmit:
    case gsSubmitFailed:
      // Only a result that is known is sent; with none (its file was lost
      // in a restart) the dialog ends as with NO.
      if (PendingResult())
        StartSubmission();
      else
        No();
      break;
    default: break;
  }
}

void TExitMenu::No() {
  switch (GameState.load()) {
    case gsConfirmQuit:
      iPrintsHide();
      Hide();
      MainMenu->Show();
      GameState = gsMainMenu;
      RecordsMenu->Hide();
      OptMenu->Hide();
      HelpMenu->Hide();
      break;
    case gsConfirmClearTable:
      iPrintsHide();
      GameState = gsHighScores;
      Hide();
      RecordsMenu->Show();
      break;
    case gsConfirmExitToMenu:
      iPrintsHide();
      Hide();
      FrontEndHost().ResumePlay();
      Game->ResetHeroPriority();
      iSpriteHide(CursorSprite);
      break;
    case gsConfirmSubmit:
    case gsSubmitFailed:
      // Not sent: the game ends and the table is shown.
      ClearPendingResult();
      iPrintsHide();
      Hide();
      MainMenu->Show();
      Game->HideGameSprites();
      Game->NewGame();
      GameState = gsMainMenu;
      InMenus = 1;
      if (Settings.Music == 1) PlayMusic("1");
      GameState = gsHighScores;
      RecordsMenu->Show();
      break;
    default: break;
  }
}

void TExitMenu::StartSubmission() {
  // Each attempt gets a fresh submission thread; GameState 24 shows "Please
  // wait..." until it reports back.
  ::StartSubmission();
  SubmissionStarted();
}

void TExitMenu::Keys(TGameState state) {
  if (state == gsSubmitting) return;  // waiting for the server
  // The arrows: one toggle a frame.
  if (KeyClicked(KEY_UP) || KeyClicked(KEY_DOWN) || KeyClicked(KEY_LEFT) || KeyClicked(KEY_RIGHT)) Toggle();
  if (KeyClicked(KEY_RETURN)) Answer(Selection);
  if (KeyClicked(KEY_ESCAPE)) No();
}

bool TExitMenu::Hover(TGameState state, const WorldPoint& at) {
  if (state != gsSubmitting) Selection = ItemAt(kAnswerBoxes, Selection, at);
  return false;  // the dialogs change their answer without the sound
}

void TExitMenu::Click(TGameState state, const WorldPoint& at) {
  if (state == gsSubmitting) return;
  ForItemsAt(kAnswerBoxes, at, [this](uint8_t answer) { Answer(answer); });
}

void TExitMenu::Overlay(TGameState state) {
  if (state == gsConfirmExitToMenu) DrawHud();
}

void TExitMenu::Restore(TGameState state) {
  // "Exit To Menu?" comes back over the frozen level, with its frame as when
  // Esc opened it.
  if (state == gsConfirmExitToMenu) Game->SendHeroBehind();
  Show();
}
