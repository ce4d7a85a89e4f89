/*
 * Holds the shared state bytes; a process starts in the main menu.
 */
#include "shell/game_state.h"

std::atomic<uint8_t> GameState{gsMainMenu};
std::atomic<uint8_t> InMenus{1};
std::atomic<uint8_t> RestorePending{0};
