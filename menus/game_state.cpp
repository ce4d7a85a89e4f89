#include "menus/game_state.h"

TGameStateCell GameState;
std::atomic<uint8_t> InMenus{1};
std::atomic<uint8_t> RestorePending{0};
