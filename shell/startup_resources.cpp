// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Start-up of the engine side (OnInit of the engine host): camera, loading
// picture, title backdrops, banner, game-over picture, the game's and the
// menus' engine objects, font, cursor and the screen of the current state.
// The shared objects it makes are declared in gameplay/stage.h, the front
// end's own in menus/title_screen.h.
#include <cstdio>

#include "creatures/demutator.h"
#include "creatures/enemy.h"
#include "creatures/morv.h"
#include "gameplay/asset_pack.h"
#include "gameplay/game.h"
#include "gameplay/level_platform.h"
#include "gameplay/stage.h"
#include "hero/hero.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/green_label.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/menu_text.h"
#include "menus/music.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records.h"
#include "menus/records_menu.h"
#include "menus/screen.h"
#include "menus/title_screen.h"
#include "online/pending_submission.h"
#include "platform/engine_api.h"
#include "platform/engine_face.h"
#include "shell/game_over_timers.h"
#include "shell/main_form.h"
#include "shell/restart.h"
#include "shell/screens.h"
#include "shell/window_events.h"

namespace {

// A title backdrop: a picture of the background pack, made after its sprite.
int32_t MakeBackdrop(uint16_t entry, int32_t texture_id, const face::SpriteLook& look) {
  return face::MakeSprite(
      MainCamera, [=] { return LoadPackTexture("data\\Background.dat", entry, texture_id); }, look);
}

// The loading picture is drawn at once, except while a start minimised
// waits for its window: that window is not to be seen.
void DrawLoadingPicture() {
  if (!WaitingForWindow()) iSpriteRender(LoadingSprite, -1);
}

// The send dialogs after a restart: the result read back from its own
// file is offered again (a submission that was running is reported as not
// sent, so that it can be tried again). Without it nothing can be sent: the
// dialog ends as with NO, at the high-score table.
void ResumeSubmission() {
  const uint8_t s = GameState;
  if (!IsSubmissionState(s)) return;
  if (!LoadPendingResult()) {
    GameState = gsSubmitFailed;
    ExitMenu->No();
    return;
  }
  if (s == gsSubmitting) GameState = gsSubmitFailed;
  // The dialog stands over the title screen, as when it was opened.
  Game->HideGameSprites();
  ShowTitleBackdrops();
}

}  // namespace

// The sprites of a restored game stand where its objects are. Play places
// them as it moves them, but a paused game does not move, and the hero is
// placed only when he moves. Sliding platforms are placed without the step
// of motion that MoveAndPlace also makes.
void PlaceRestoredGame() {
  for (TPlatform* p : Game->Platforms) {
    const bool moving = p->Moving;
    p->Moving = false;
    p->MoveAndPlace();
    p->Moving = moving;
  }
  for (TMorv* m : Game->Morvs) m->PlaceSprite();
  for (TEnemy* e : Game->Enemies) e->PlaceSprite();
  for (TDemutator* d : Game->Demutators) d->PlaceSprite();
  Game->Hero->PlaceHero();
}

void ThreeImpactInit() {
  iEscEnable(0);  // Esc is the game's key
  // The game draws its own cursor, in a window and in full screen alike.
  iWindowsMouseHide(1);

  MakeMainCamera();

  iTextureMipLevelsSet(1);

  LoadingSprite = face::MakeSprite(MainCamera, [] { return iTextureCreate("data\\loading.png"); },
                                   {.scale = {20, 15}, .layer = face::Layer::Top});
  if (!WaitingForWindow()) iSpriteShow(LoadingSprite);
  DrawLoadingPicture();

  BackdropSprites[0] = MakeBackdrop(2, 1000005, {.scale = {20, 15}, .layer = face::Layer::Level});

  if (GreenLabel == nullptr) GreenLabel = new TGreenLabel();
  GreenLabel->CreateSprites();

  BackdropSprites[1] = MakeBackdrop(1, 1000006, {.scale = {6.4f, 6.4f}, .at = face::Point{12, -8}});
  BackdropSprites[2] = MakeBackdrop(0, 1000007, {.scale = {12.8f, 6.4f}, .at = face::Point{-9, -10}});

  const face::Sprite game_over(CreateTexturedSprite("data\\gameover.png", 1, 1));
  game_over.Scale(18, 8);
  game_over.Move(0, 0);
  GameOverSprite = game_over;

  DrawLoadingPicture();

  // A game interrupted by a self-restart: its engine objects are made again
  // and the game is read back from the snapshot. A snapshot that cannot be
  // read (reported by RestoreSnapshot) opens the main menu instead of a game
  // that is not there.
  // The playing screen's objects are made here too, behind the loading
  // picture, so that no frame of the game has to.
  if (!Game->ResourcesCreated) Game->CreateGameResources(!WaitingForWindow());
  if (IsSnapshotState(GameState)) {
    if (RestoreGameSnapshot()) {
      PlaceRestoredGame();
    } else if (IsSubmissionState(GameState)) {
      // The game has ended; what the send dialogs need is the result in its
      // own file, so they go on without the game.
      std::fprintf(stderr, "MorvWorld: the ended game is lost; its result still waits to be sent.\n");
    } else {
      std::fprintf(stderr, "MorvWorld: the interrupted game is lost; the main menu opens.\n");
      GameState = gsMainMenu;
      InMenus = 1;
    }
  }
  // The restart record has acted: the game is back or refused.
  FinishRestartRecord();

  DrawLoadingPicture();

  MainMenu->Init();
  HelpMenu->Init();
  RecordsMenu->Init();
  OptMenu->Init();
  RecordInputMenu->Init();
  ExitMenu->Init();

  DrawLoadingPicture();

  // The font's textures are made without mip levels.
  iTextureMipLevelsSet(0);
  MenuFont = iFontCreate("data\\_font\\Bountiful.wid", MainCamera);
  PrepareTextSizes();
  DrawLoadingPicture();
  iTextureMipLevelsSet(1);

  const face::Sprite cursor(CreateTexturedSprite("data\\cursor.png", 1, 1));
  cursor.SetLayer(face::Layer::Top);
  CursorSprite = cursor;

  const float middle[2] = {0.5f, 0.5f};
  iMouseReset(middle);

  // The screen of the restored state.
  const TGameState restored = GameState;
  if (TScreen* screen = ScreenOf(restored)) screen->Restore(restored);
  ResumeSubmission();

  DrawLoadingPicture();

  if (InMenus == 1) ShowTitleBackdrops();

  cursor.Move(0.5f, 0.5f);
  cursor.SetLayer(face::Layer::Top);
  // The cursor shows where the restored screen shows it, not over play.
  if (TScreen* screen = ScreenOf(GameState); screen == nullptr || screen->ShowsCursor(GameState))
    iSpriteShow(CursorSprite);

  MenuChangeSound = iSoundCreate("sound\\mainmenuchg.WAV", 0);

  iSpriteHide(LoadingSprite);

  const TGameState s = GameState;
  if (TScreen* screen = ScreenOf(s); screen != nullptr && screen->ShowsLevel(s)) {
    Game->ShowGameSprites();
    // A game whose last life is gone shows its game-over picture over the
    // level, as it did before the restart.
    if (GameIsOver()) iSpriteShow(GameOverSprite);
  }

  // The timers did not survive the restart: a game whose last life is gone
  // goes on to the game-over picture, and the picture to the high-score
  // check, as before.
  if (s == gsPlaying && GameIsOver()) SwitchOnEndOfGameTimer();
  if (s == gsGameOver) ArmHighScoreCheck();

  if (InMenus == 1) PlayMusic("1");
}
