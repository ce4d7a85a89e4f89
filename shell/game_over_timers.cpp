// The form's two end-of-game timers: one second after the last life the
// game-over picture, two seconds later the high-score check. The timers fire
// on the user-interface thread; what touches the game, the menus or the
// engine is handed to the engine thread.
#include "shell/game_over_timers.h"

#include "gameplay/end_of_game.h"
#include "gameplay/game.h"
#include "menus/main_menu.h"
#include "menus/record_input_menu.h"
#include "platform/engine_api.h"
#include "shell/engine_tasks.h"
#include "shell/game_state.h"
#include "shell/main_form.h"
#include "shell/music.h"
#include "shell/startup_resources.h"

int32_t FindRecordSlot(int32_t score, const THighScoreTable& table) {
  int32_t slot = 0;
  for (int32_t place = 10; place >= 1; --place)
    if (score > table.Entries[place - 1].Score) slot = place;
  return slot;
}

bool RunHighScoreCheck() {
  iSpriteHide(GameOverSprite);
  const int32_t slot = FindRecordSlot(Game->GetScore(), HighScoreTable);
  if (slot != 0) {
    RecordSlot = slot;
    GameState = gsNameEntry;
    RecordInputMenu->Country = Settings.Country.str().substr(0, 10);
    RecordInputMenu->Show();  // typing the name: GameState 18
    return true;
  }
  Game->HideGameSprites();
  ShowTitleBackdrops();
  Game->NewGame();
  GameState = gsMainMenu;
  MainMenu->Show();
  InMenus = 1;
  return false;
}

void SwitchOnEndOfGameTimer() {
  if (MainForm != nullptr) MainForm->Timer6.SetEnabled(true);
}

void Timer6Timer() {
  MainForm->Timer7.SetEnabled(true);
  GameState = gsGameOver;
  MainForm->Timer6.SetEnabled(false);
}

void Timer7Timer() {
  // Off at once, so that it cannot fire again before the engine has run the
  // check.
  MainForm->Timer7.SetEnabled(false);
  PostToEngine([] {
    if (!RunHighScoreCheck()) {
      StopMusic("1");
      PlayMusic("1");
    }
    iSpriteShow(CursorSprite);
  });
}
