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
#include "menus/music.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records.h"
#include "menus/records_menu.h"
#include "menus/screen.h"
#include "menus/title_screen.h"
#include "online/pending_submission.h"
#include "platform/engine_api.h"
#include "shell/game_over_timers.h"
#include "shell/main_form.h"
#include "shell/restart.h"
#include "shell/screens.h"
#include "shell/window_events.h"

namespace {

void SetScale(int32_t sprite, float x, float y) {
  const float scale[2] = {x, y};
  iSpriteScaleSet(sprite, scale);
}

void SetLocation(int32_t sprite, float x, float y) {
  const float at[2] = {x, y};
  iSpriteLocationSet(sprite, at);
}

int32_t MakeBackdrop(uint16_t entry, int32_t texture_id) {
  const int32_t sprite = iSpriteCreate("data\\sprite.x", MainCamera);
  iSpriteTextureSwap(sprite, LoadPackTexture("data\\Background.dat", entry, texture_id));
  return sprite;
}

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

void ThreeImpactInit() {
  iEscEnable(0);  // Esc is the game's key
  // The game draws its own cursor, in a window and in full screen alike.
  iWindowsMouseHide(1);

  MainCamera = iCameraCreate(0, 0, 1, 1);
  CameraLocation[0] = 0;
  CameraLocation[1] = 0;
  CameraLocation[2] = -10;
  iCameraLocationSet(MainCamera, CameraLocation);
  iCameraFovSet(MainCamera, 45);

  iTextureMipLevelsSet(1);

  LoadingSprite = iSpriteCreate("data\\sprite.x", MainCamera);
  iSpriteTextureSwap(LoadingSprite, iTextureCreate("data\\loading.png"));
  SetScale(LoadingSprite, 20, 15);
  iSpritePrioritySet(LoadingSprite, 1);
  if (!WaitingForWindow()) iSpriteShow(LoadingSprite);
  DrawLoadingPicture();

  BackdropSprites[0] = MakeBackdrop(2, 1000005);
  SetScale(BackdropSprites[0], 20, 15);
  iSpritePrioritySet(BackdropSprites[0], 2);

  if (GreenLabel == nullptr) GreenLabel = new TGreenLabel();
  GreenLabel->CreateSprites();

  BackdropSprites[1] = MakeBackdrop(1, 1000006);
  SetScale(BackdropSprites[1], 6.4f, 6.4f);
  SetLocation(BackdropSprites[1], 12, -8);

  BackdropSprites[2] = MakeBackdrop(0, 1000007);
  SetScale(BackdropSprites[2], 12.8f, 6.4f);
  SetLocation(BackdropSprites[2], -9, -10);

  GameOverSprite = CreateTexturedSprite("data\\sprite.x", "data\\gameover.png", 1, 1);
  SetScale(GameOverSprite, 18, 8);
  SetLocation(GameOverSprite, 0, 0);

  DrawLoadingPicture();

  // A game interrupted by a self-restart: its engine objects are made again
  // and the game is read back from the snapshot. A snapshot that cannot be
  // read (reported by RestoreSnapshot) opens the main menu instead of a game
  // that is not there.
  if (IsSnapshotState(GameState)) {
    Game->CreateGameResources();
    if (RestoreGameSnapshot()) {
      PlaceRestoredGame();
    } else {
      std::fprintf(stderr, "MorvWorld: the interrupted game is lost; the main menu opens.\n");
      GameState = gsMainMenu;
      InMenus = 1;
    }
  }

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
  DrawLoadingPicture();
  iTextureMipLevelsSet(1);

  CursorSprite = CreateTexturedSprite("data\\sprite.x", "data\\cursor.png", 1, 1);
  iSpritePrioritySet(CursorSprite, 1);

  const float middle[2] = {0.5f, 0.5f};
  iMouseReset(middle);

  // The screen of the restored state.
  const TGameState restored = GameState;
  if (TScreen* screen = ScreenOf(restored)) screen->Restore(restored);
  ResumeSubmission();

  DrawLoadingPicture();

  if (InMenus == 1) ShowTitleBackdrops();

  SetLocation(CursorSprite, 0.5f, 0.5f);
  iSpritePrioritySet(CursorSprite, 1);
  // The cursor shows where the restored screen shows it, not over play.
  if (TScreen* screen = ScreenOf(GameState); screen == nullptr || screen->ShowsCursor(GameState))
    iSpriteShow(CursorSprite);

  MenuChangeSound = iSoundCreate("sound\\mainmenuchg.WAV", 0);

  iSpriteHide(LoadingSprite);

  const TGameState s = GameState;
  if (TScreen* screen = ScreenOf(s); screen != nullptr && screen->ShowsLevel(s))
    Game->ShowGameSprites();

  // The timers did not survive the restart: a game whose last life is gone
  // goes on to the game-over picture, and the picture to the high-score
  // check, as before.
  if (s == gsPlaying && GameIsOver()) SwitchOnEndOfGameTimer();
  if (s == gsGameOver) ArmHighScoreCheck();

  if (InMenus == 1) PlayMusic("1");
}
