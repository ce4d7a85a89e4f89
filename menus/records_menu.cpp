// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menus/records_menu.h"

#include <cstdio>

#include "gameplay/asset_pack.h"
#include "gameplay/stage.h"
#include "menus/exit_menu.h"
#include "menus/front_end_host.h"
#include "menus/game_state.h"
#include "menus/hit_box.h"
#include "menus/main_menu.h"
#include "menus/menu_input.h"
#include "menus/menu_text.h"
#include "menus/replay_store.h"
#include "menus/title_screen.h"
#include "platform/browser.h"
#include "platform/engine_api.h"
#include "platform/engine_face.h"

TRecordsMenu* RecordsMenu = nullptr;

std::string FormatRecordLine(const THighScoreEntry& entry) {
  char line[64];
  // str() clamps the name to 10 characters, so %10s only pads: "Anonymous" with 1000 gives "
  // Anonymous", three spaces and "  1000". Longer scores widen the line, and the 64-byte buffer
  // holds any int.
  std::snprintf(line, sizeof line, "%10s   %6d", entry.Name.str().c_str(), static_cast<int>(entry.Score));
  return line;
}

void TRecordsMenu::Init() {
  FrameSprite = face::MakeSprite(MainCamera, [] { return LoadPackTexture("data\\Forms.dat", 2, 1000001); },
                                 {.scale = {16.0f, 16.0f}, .at = face::Point{0.0f, 0.0f}});
  Selected = 1;
}

void TRecordsMenu::Show() {
  iSpriteShow(FrameSprite);
  // The replay index is read again each time the table shows, so a replay noted since the last
  // visit gets its mark. Any pending failure message is dropped.
  Replays = TableReplays();
  MessageFrames = 0;
}

void TRecordsMenu::Hide() { iSpriteHide(FrameSprite); }

void TRecordsMenu::Select(bool up) {
  Selected = SelectWrap(Selected, up, kItems);
  // The change sound plays only when the sound setting is exactly 1.
  if (Settings.Sound == 1) iSoundPlay(MenuChangeSound, 0);
}

namespace {

// The items under the mouse, around their texts below.
constexpr ItemBox kItemBoxes[] = {
    {1, {-6.6, -4.9, -6.4, -5.6}},
    {3, {-2.2, 7.2, -6.4, -5.6}},
    {2, {-3.6, 3, -7.4, -6.6}},
};

// The lines of the table: place i is printed at y = 6.5 - 1.12 i.
constexpr double kLineStep = 1.12;
constexpr double LineY(int place) { return 6.5 - kLineStep * place; }
// Place 1 lies at y = 5.38 and place 10 at y = -4.7, so the box's last two bounds span y from
// -5.26 to 5.94, half a step beyond each outer line.
constexpr HitBox kLinesBox{-6.8, 1.5, LineY(10) - kLineStep / 2, LineY(1) + kLineStep / 2};

// The place of the line under `at`, 0 when none.
int PlaceAt(const WorldPoint& at) {
  if (!kLinesBox.Contains(at)) return 0;
  for (int place = 1; place <= 10; ++place)
    if (at.y > LineY(place) - kLineStep / 2 && at.y <= LineY(place) + kLineStep / 2) return place;
  return 0;
}

// The keys that watch a place: 1..9, and 0 for place 10.
constexpr int kPlaceKeys[10] = {KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9, KEY_0};

constexpr int32_t kMessageFrames = 225;  // 3 s

}  // namespace

void TRecordsMenu::Draw(TGameState) {
  iPrintsHide();
  for (int i = 1; i <= 10; ++i) {
    PrintMenuText(FormatRecordLine(HighScoreTable.Entries[i - 1]), -5.5f, static_cast<float>(LineY(i)), 0.5f,
                  kRedColor);
    // A small mark in the margin: this line's game can be watched.
    if (!Replays[static_cast<size_t>(i - 1)].empty())
      PrintMenuText(">", -6.4f, static_cast<float>(LineY(i)), 0.3f, kHighlightColor);
  }
  if (MessageFrames > 0) {
    --MessageFrames;
    PrintMenuText("This replay cannot be played", -4.6f, -8.0f, 0.3f, kPlainColor);
  }
  PrintMenuText("BACK", -6.5f, -6.0f, 0.3f, ItemColor(Selected == 1));
  PrintMenuText("Clear High Score", -3.5f, -7.0f, 0.3f, ItemColor(Selected == 2));
  PrintMenuText("View World's High Score", -2.0f, -6.0f, 0.3f, ItemColor(Selected == 3));
}

void TRecordsMenu::RunItem(uint8_t item) {
  switch (item) {
    case 1: Back(); break;
    case 2: Clear(); break;
    case 3: ViewWorldScores(); break;
    default: break;
  }
}

void TRecordsMenu::Back() {
  iPrintsHide();
  Hide();
  MainMenu->Show();
  GameState = gsMainMenu;
}

// Nothing is erased here. The confirmation screen takes over with No preselected, so an immediate
// Return keeps the table.
void TRecordsMenu::Clear() {
  iPrintsHide();
  Hide();
  GameState = gsConfirmClearTable;
  ExitMenu->Selection = TExitMenu::kNo;
  ExitMenu->Show();
}

void TRecordsMenu::ViewWorldScores() {
  // Display 0 is full screen. There the score page is reached through a restart request instead of
  // by minimising the window.
  if (Settings.Display != 0) {
    engWindowMinimize();
    OpenScorePage();
  } else {
    FrontEndHost().RequestRestart(RestartKind::ScorePage);
  }
}

void TRecordsMenu::Watch(int place) {
  // Out-of-range places (such as the 0 that PlaceAt gives for a click off the lines) and places
  // without a replay do nothing.
  if (place < 1 || place > 10) return;
  const std::string& file = Replays[static_cast<size_t>(place - 1)];
  if (file.empty()) return;
  std::string why;
  if (FrontEndHost().WatchReplay(ReplayPath(file), why)) return;
  std::fprintf(stderr, "MorvWorld: the replay of place %d cannot be played: %s.\n", place, why.c_str());
  // A failure is reported on standard error. The table stays and shows its message for
  // kMessageFrames frames, counted down by Draw.
  MessageFrames = kMessageFrames;
}

void TRecordsMenu::Keys(TGameState) {
  // The digit keys are checked first, and the first one pressed ends the call, so that frame's
  // arrows, Return and Esc are ignored.
  for (int place = 1; place <= 10; ++place)
    if (KeyClicked(kPlaceKeys[place - 1])) {
      Watch(place);
      return;
    }
  if (KeyClicked(KEY_UP) || KeyClicked(KEY_RIGHT)) Select(true);
  if (KeyClicked(KEY_DOWN) || KeyClicked(KEY_LEFT)) Select(false);
  if (KeyClicked(KEY_RETURN)) RunItem(Selected);
  if (KeyClicked(KEY_ESCAPE)) Back();
}

bool TRecordsMenu::Hover(TGameState, const WorldPoint& at) {
  const uint8_t before = Selected;
  Selected = ItemAt(kItemBoxes, before, at);
  return Selected != before;
}

void TRecordsMenu::Click(TGameState, const WorldPoint& at) {
  ForItemsAt(kItemBoxes, at, [this](uint8_t item) { RunItem(item); });
  // Back and Clear change GameState, so a click that ran one of them does not also try to watch a
  // line.
  if (GameState == gsHighScores) Watch(PlaceAt(at));
}
