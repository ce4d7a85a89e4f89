// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Hovering and clicking: the boxes of every screen (open intervals, later
// matches win), the change sound, and the cursor outside the window.
#include <vector>

#include "gameplay/game.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/menu_input.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records.h"
#include "menus/records_menu.h"
#include "menus/title_screen.h"
#include "shell/game_over_timers.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

// Each test starts from the fixture's fresh front end and feeds mouse positions in canvas units,
// the same numbers the screens' boxes are checked against.
class MouseTest : public FrontEndTest {
 protected:
  // Moves the mouse first somewhere neutral, then to (x, y), so that the
  // hover sees a change of position.
  void HoverAt(double x, double y) {
    // The neutral point sits near a canvas corner, away from the boxes these tests hit. The first
    // frame registers a move that selects nothing, so the second frame sees a real change to (x,
    // y). A hover with no change of position is ignored.
    MouseAt(-15.5, 11.5);
    Frame();
    MouseAt(x, y);
    Frame();
  }
};

// One hover check has a screen, a canvas point, a highlight forced before the move and the one
// expected after. Cases where before equals after show that the point lies outside every box.
struct HoverCase {
  const char* name;
  uint8_t state;
  double x, y;
  uint8_t before;  // highlighted item before the move
  uint8_t after;
};

// Returns a reference, so a case can both seed and read its screen's highlight. Any state not
// listed, the dialog states included, falls to the exit menu's Selection.
uint8_t& HighlightOf(uint8_t state) {
  switch (state) {
    case gsMainMenu: return MainMenu->Selected;
    case gsOptions:
    case gsOptionsCountry:
    case gsOptionsBossKey: return OptMenu->Selected;
    case gsHelp: return HelpMenu->Selected;
    case gsHighScores: return RecordsMenu->Selected;
    case gsNameEntry:
    case gsNameEntryName:
    case gsNameEntryCountry: return RecordInputMenu->Selected;
    default: return ExitMenu->Selection;
  }
}

TEST_F(MouseTest, HoverBoxesSelectTheirItem) {
  // x = -6, 5 and y = 0 are exact on the canvas grid, so edges can be hit.
  const std::vector<HoverCase> cases = {
      {"menu: new game", 3, 0, 3.5, 2, 1},
      {"menu: options", 3, 3.9, 1, 1, 2},
      {"menu: high scores", 3, -5.9, -1, 1, 3},
      {"menu: help", 3, 0, -4, 1, 4},
      {"menu: web page", 3, 5.9, -7, 1, 5},
      {"menu: exit", 3, 0, -10, 1, 6},
      {"menu: left edge of high scores is outside", 3, -6, -1, 1, 1},
      {"menu: beside the options box", 3, 5, 1, 1, 1},
      {"options: display row", 4, -5.9, 4.5, 7, 1},
      {"options: sound row", 4, 0, 2.5, 1, 2},
      {"options: music row", 4, 4.9, 0.5, 1, 3},
      {"options: lower edge of music row is outside", 4, 0, 0, 1, 1},
      {"options: right edge of rows is outside", 4, 5, 0.5, 1, 1},
      {"options: country", 4, 0, -1.4, 1, 4},
      {"options: boss key", 4, 0, -3.2, 1, 5},
      {"options: APPLY", 4, -3, -5.5, 1, 6},
      {"options: CANCEL", 4, -1, -7, 1, 7},
      {"options while typing the country", 7, 0, 2.5, 1, 2},
      {"help: PREVIOUS", 6, -2, -7, 3, 1},
      {"help: NEXT", 6, 1, -7, 1, 2},
      {"help: BACK", 6, 5, -7, 1, 3},
      {"help: between NEXT and BACK", 6, 3, -7, 1, 1},
      {"quit dialog: NO", 9, 2, -2.5, 1, 2},
      {"quit dialog: YES", 9, -1, -2.5, 2, 1},
      {"quit dialog: between the answers", 9, 0.5, -2.5, 2, 2},
      {"high scores: BACK", 10, -5.5, -6, 2, 1},
      {"high scores: View", 10, 2, -6, 1, 3},
      {"high scores: Clear", 10, 0, -7, 1, 2},
      {"name entry: OK", 17, -5, -5.5, 1, 3},
      {"name entry: CANCEL", 17, -3, -7, 1, 4},
  };
  // Each case rebuilds the fixture with TearDown then SetUp, so no highlight or state leaks from
  // the previous case. States with no branch below keep what SetUp leaves.
  for (const HoverCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    switch (c.state) {
      case gsOptions: MainMenu->Options(); break;
      case gsOptionsCountry:
        MainMenu->Options();
        GameState = gsOptionsCountry;
        break;
      case gsHelp: MainMenu->Help(); break;
      case gsConfirmQuit: MainMenu->Exit(); break;
      case gsHighScores: MainMenu->HighScores(); break;
      case gsNameEntry:
        StartGameFromMenu();
        Game->SetScore(5000);
        RunHighScoreCheck();
        // RunHighScoreCheck leaves the name being typed. Forcing the plain entry state lets a
        // hover move the highlight without the typing switch.
        GameState = gsNameEntry;
        break;
      default: break;
    }
    // Seeding a highlight that differs from the expected one shows that the hover, not the
    // starting value, produced the result.
    HighlightOf(c.state) = c.before;
    HoverAt(c.x, c.y);
    EXPECT_EQ(HighlightOf(c.state), c.after);
  }
}

// Hovering the name or country row also switches which text is typed. OK changes only the item, so
// typing stays on the name.
TEST_F(MouseTest, NameEntryHoverSwitchesTyping) {
  StartGameFromMenu();
  Game->SetScore(5000);
  RunHighScoreCheck();
  ASSERT_EQ(int(GameState), int(gsNameEntryName));
  HoverAt(0, -2.5);
  EXPECT_EQ(RecordInputMenu->Selected, 2);
  EXPECT_EQ(int(GameState), int(gsNameEntryCountry));
  HoverAt(-3, 0);
  EXPECT_EQ(RecordInputMenu->Selected, 1);
  EXPECT_EQ(int(GameState), int(gsNameEntryName));
  HoverAt(-5, -5.5);  // OK: the item only
  EXPECT_EQ(RecordInputMenu->Selected, 3);
  EXPECT_EQ(int(GameState), int(gsNameEntryName));
}

// The change sound plays once per change of item. Moving from (0, -4) to (0, -4.5) stays on help
// and adds nothing. The quit dialog moves from YES to NO without the sound.
TEST_F(MouseTest, HoverChangePlaysTheSoundExceptInDialogs) {
  const int before = eng->Sound(MenuChangeSound).playNowCount;
  HoverAt(0, -4);  // help
  EXPECT_EQ(eng->Sound(MenuChangeSound).playNowCount, before + 1);
  HoverAt(0, -4.5);  // same item: no sound
  EXPECT_EQ(eng->Sound(MenuChangeSound).playNowCount, before + 1);
  MainMenu->Exit();
  ExitMenu->Selection = TExitMenu::kYes;
  HoverAt(2, -2.5);
  EXPECT_EQ(ExitMenu->Selection, TExitMenu::kNo);
  EXPECT_EQ(eng->Sound(MenuChangeSound).playNowCount, before + 1);
}

// After HoverAt the mouse stays put. The hover of later frames sees no move and keeps the item
// that Down chose.
TEST_F(MouseTest, AStillMouseDoesNotOverrideTheKeys) {
  HoverAt(0, 3.5);
  ASSERT_EQ(MainMenu->Selected, 1);
  PressFrame(KEY_DOWN);
  Frame();
  EXPECT_EQ(MainMenu->Selected, 2);
}

TEST_F(MouseTest, TheCursorSpriteFollowsTheMouse) {
  HoverAt(8, -6);
  EXPECT_FLOAT_EQ(eng->Sprite(CursorSprite).x, 8);
  EXPECT_FLOAT_EQ(eng->Sprite(CursorSprite).y, -6);
}

TEST_F(MouseTest, OutsideTheWindowNoHoverAndNoClick) {
  eng->SetMouse(1.2f, 0.3f);  // right of the window, at the height of new game
  eng->ClickMouse(0);
  Frame();
  EXPECT_EQ(int(GameState), int(gsMainMenu));
  EXPECT_EQ(MainMenu->Selected, 1);
  EXPECT_FLOAT_EQ(eng->Sprite(CursorSprite).x, 0.5f);  // not moved since start
}

// "to" is the state expected once the click has run; where it equals the starting state, the click
// must do nothing.
struct ClickCase {
  const char* name;
  uint8_t state;
  double x, y;
  uint8_t to;
};

TEST_F(MouseTest, ClickBoxesRunTheirActions) {
  const std::vector<ClickCase> cases = {
      {"menu: new game", 3, 0, 3.5, 2},
      {"menu: options", 3, 0, 1, 4},
      {"menu: high scores", 3, 0, -1, 10},
      {"menu: help", 3, 0, -4, 6},
      {"menu: exit", 3, 0, -10, 9},
      {"menu: nothing there", 3, 10, 3.5, 3},
      {"options: country", 4, 3, -1.4, 7},
      {"options: boss key", 4, 3, -3.2, 8},
      {"options: APPLY", 4, -3, -5.5, 3},
      {"options: CANCEL", 4, -1, -7, 3},
      {"options: a choice ends typing", 7, 0.5, 2.5, 4},
      {"options: label of a row does nothing", 4, -3, 2.5, 4},
      {"help: BACK", 6, 5, -7, 3},
      {"help: NEXT stays", 6, 1, -7, 6},
      {"quit dialog: NO", 9, 2, -2.5, 3},
      {"clear dialog: YES", 11, -1, -2.5, 10},
      {"leave dialog: NO", 14, 2, -2.5, 2},
      {"high scores: BACK", 10, -5.5, -6, 3},
      {"high scores: Clear", 10, 0, -7, 11},
      {"name entry: name", 17, 0, 0, 18},
      {"name entry: country", 17, 0, -2.5, 19},
      {"name entry: OK", 18, -5, -5.5, 22},
      {"name entry: CANCEL", 18, -3, -7, 3},
  };
  // As in the hover test, each case rebuilds the fixture and walks the menu calls a player would
  // use to reach its state.
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    switch (c.state) {
      case gsOptions: MainMenu->Options(); break;
      case gsOptionsCountry:
        MainMenu->Options();
        GameState = gsOptionsCountry;
        break;
      case gsHelp: MainMenu->Help(); break;
      case gsConfirmQuit: MainMenu->Exit(); break;
      case gsHighScores: MainMenu->HighScores(); break;
      // The clear dialog opens from the high-score screen's Clear.
      case gsConfirmClearTable:
        MainMenu->HighScores();
        RecordsMenu->Clear();
        break;
      case gsConfirmExitToMenu:
        // Esc in play opens the exit-to-menu dialog.
        StartGameFromMenu();
        PressFrame(KEY_ESCAPE);
        break;
      case gsNameEntry:
      case gsNameEntryName:
        StartGameFromMenu();
        Game->SetScore(5000);
        RunHighScoreCheck();
        // Both entry states come from the same check; c.state decides whether the name is being
        // typed.
        GameState = c.state;
        break;
      default: break;
    }
    // Guards the setup, so a wrong result points at the click and not at a screen that was never
    // reached.
    ASSERT_EQ(int(GameState), int(c.state));
    // The click comes in the frame the mouse arrives; the hover of that
    // frame may select an item first, as with a real mouse.
    ClickAt(c.x, c.y);
    EXPECT_EQ(int(GameState), int(c.to));
  }
}

// Mouse choices edit only SettingsEdit. DisplayChanged is 1 while the edited display differs from
// Settings (Full, 0, against the window, 1) and returns to 0 once they match.
TEST_F(MouseTest, OptionChoicesByMouse) {
  MainMenu->Options();
  ClickAt(5, 4.5);  // Full
  EXPECT_EQ(SettingsEdit.Display, 0);
  EXPECT_EQ(OptMenu->DisplayChanged, 1);
  ClickAt(0.5, 4.5);  // Win again: the same as the settings
  EXPECT_EQ(SettingsEdit.Display, 1);
  EXPECT_EQ(OptMenu->DisplayChanged, 0);
  ClickAt(5, 2.5);  // sound off
  ClickAt(5, 0.5);  // music off
  EXPECT_EQ(SettingsEdit.Sound, 0);
  EXPECT_EQ(SettingsEdit.Music, 0);
  ClickAt(0, 0.5);  // music on
  EXPECT_EQ(SettingsEdit.Music, 1);
  EXPECT_EQ(Settings.Sound, 1);  // nothing applied yet
}

// With Settings already at full screen (0), choosing Full matches the stored value, so
// DisplayChanged stays 0.
TEST_F(MouseTest, FullScreenChoiceWhileFullScreenIsNoChange) {
  Settings.Display = 0;
  MainMenu->Options();
  ClickAt(5, 4.5);
  EXPECT_EQ(SettingsEdit.Display, 0);
  EXPECT_EQ(OptMenu->DisplayChanged, 0);
}

}  // namespace
