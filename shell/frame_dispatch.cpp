// One frame of the front end: input, the texts of the current screen, one
// step of play, the highlight fade, the HUD texts and the music.
#include <string>

#include "gameplay/game.h"
#include "gameplay/indicators.h"
#include "menus/exit_menu.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"
#include "platform/engine_api.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/main_form.h"
#include "shell/minimise.h"
#include "shell/music.h"
#include "shell/records.h"
#include "shell/startup_resources.h"

namespace {

void PrintHudLine(const std::string& text, float x) {
  const float at[2] = {x, 10.5f};
  const float scale[2] = {0.8f, 0.8f};
  iPrint(text.c_str(), at, scale, 0.1f, MenuFont);
}

}  // namespace

void ThreeImpactRun() {
  // Each step reads GameState anew: an earlier step, or a timer on the other
  // thread, may have changed it.
  KeyboardHandler();
  MouseMoveHandler();
  MouseClickHandler();

  uint8_t s = GameState;
  if (s == gsHelp) HelpMenu->Draw();
  s = GameState;
  if (s == gsConfirmQuit || s == gsConfirmClearTable || s == gsConfirmExitToMenu ||
      s == gsConfirmSubmit || s == gsSubmitFailed || s == gsSubmitting)
    ExitMenu->Draw();
  if (GameState == gsHighScores) RecordsMenu->Draw();
  s = GameState;
  if (s == gsOptions || s == gsOptionsCountry || s == gsOptionsBossKey) OptMenu->Draw();
  s = GameState;
  if (s == gsNameEntry || s == gsNameEntryCountry || s == gsNameEntryName) RecordInputMenu->Draw();

  if (InMenus == 1) GreenLabel->Animate();

  if (GameState == gsPlaying) Game->UpdateGame();
  if (GameState == gsLevelStart) {
    Game->StartLevel();
    GameState = gsPlaying;
  }

  if (GameState == gsMainMenu) MainMenu->Fade();

  if (GameState == gsPaused) {
    iPrintColorSet(0.65f, 0.2f, 0.6f, 1);
    const float at[2] = {2, 0};
    const float scale[2] = {2, 2};
    iPrintCentered("P A U S E", at, scale, 1.0f, MenuFont, 0);
    iPrintColorSet(1, 1, 1, 1);
  }

  s = GameState;
  if ((s == gsPlaying || s == gsPaused || s == gsConfirmExitToMenu) && !Game->GameOver) {
    iPrintColorSet(1, 1, 0, 1);
    PrintHudLine("LEVEL" + std::to_string(Game->GetLevel()), 0.0f);
    PrintHudLine("SCORE" + std::to_string(Game->GetScore()), -9.0f);
    iPrintColorSet(1, 1, 1, 1);
  }

  ContinueMusic();
  ReturnFromMinimised();
}
