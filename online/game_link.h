// What the submission reads from and does to the rest of the game: the
// player's name, score and country, and the return to the main menu.
#pragma once
#include <cstdint>
#include <string>

struct SubmissionInputs {
  std::string name;     // as typed on the name-entry screen
  int32_t score = 0;    // the finished game's score
  std::string country;  // the country of the settings
};

// Read on the submission thread while GameState is 24, when nothing writes them.
SubmissionInputs ReadSubmissionInputs();

// Clears the texts, hides the dialog, shows the main menu, starts a new game
// and sets GameState 3 and InMenus 1. Runs on the engine thread.
void ReturnToMainMenu();
