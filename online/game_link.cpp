#include "online/game_link.h"

#include "gameplay/game.h"
#include "menus/exit_menu.h"
#include "menus/main_menu.h"
#include "menus/record_input_menu.h"
#include "platform/engine_api.h"
#include "shell/game_state.h"
#include "shell/records.h"

SubmissionInputs ReadSubmissionInputs() {
  return SubmissionInputs{RecordInputMenu->Name, Game->GetScore(), Settings.Country.str()};
}

void ReturnToMainMenu() {
  iPrintsHide();
  ExitMenu->Hide();
  MainMenu->Show();
  Game->HideGameSprites();
  Game->NewGame();
  GameState = gsMainMenu;
  MainMenu->Show();
  InMenus = 1;
}
