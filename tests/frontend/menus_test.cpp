// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The menus: the highlight fade, the help pages, the options' APPLY and
// CANCEL, the dialogs' texts, the table and the storing of a new record.
#include <cmath>
#include <fstream>
#include <vector>

#include "gameplay/game.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/music.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records.h"
#include "menus/records_menu.h"
#include "menus/title_screen.h"
#include "platform/paths.h"
#include "shell/game_over_timers.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

class MenusTest : public FrontEndTest {};

// With the system timer still under a tenth of a second the first Frame leaves both items unfaded:
// item 1 stays at 0 and item 2 at 1.
TEST_F(MenusTest, HighlightOfANewItemFadesInBySteps) {
  eng->SetSystemTimer(0.05f);  // before the first tenth of a second: no fade
  Frame();
  EXPECT_EQ(MainMenu->HighlightAlpha[0], 0.0);
  EXPECT_EQ(MainMenu->HighlightAlpha[1], 1.0);

  // Past the first tenth, each Frame raises item 1's alpha by 0.05 and lowers item 2's by the same
  // amount; 25 frames cover the 20 steps to 1.0 and five more that must hold it there.
  eng->SetSystemTimer(0.5f);
  std::vector<double> seen;
  for (int i = 0; i < 25; ++i) {
    Frame();
    seen.push_back(MainMenu->HighlightAlpha[0]);
    // The stored alpha and the alpha of the highlight sprite must agree on every frame, not just
    // at the end.
    EXPECT_FLOAT_EQ(eng->Sprite(MainMenu->HighlightSprites[0]).a,
                    static_cast<float>(MainMenu->HighlightAlpha[0]));
  }
  // 0.05, 0.1, ... until the first value not below 1, then it stays.
  for (size_t i = 0; i < seen.size(); ++i) {
    // Once a value has reached 1, every later value must equal it; until then value i is 0.05 × (i
    // + 1), so index 19 is 1.0.
    if (i > 0 && seen[i - 1] >= 1) {
      EXPECT_EQ(seen[i], seen[i - 1]);
    } else {
      EXPECT_NEAR(seen[i], 0.05 * static_cast<double>(i + 1), 1e-9) << i;
    }
  }
  // Twenty float additions of 0.05 can end a hair off 1.0, so the last value is checked against a
  // narrow band instead of exact equality.
  EXPECT_GE(seen.back(), 1.0);
  EXPECT_LT(seen.back(), 1.0 + 1e-9);
  // Item 2 faded out in the same frames and stopped at (about) 0.
  EXPECT_LE(MainMenu->HighlightAlpha[1], 1e-9);
  // The lower bound allows item 2 to overshoot zero by less than one 0.05 step.
  EXPECT_GT(MainMenu->HighlightAlpha[1], -0.05);
}

TEST_F(MenusTest, FadeFollowsANewSelection) {
  eng->SetSystemTimer(1.0f);
  // Thirty frames at timer 1.0 are more than the 20 steps the first fade needs, so item 1 starts
  // this test at full highlight.
  for (int i = 0; i < 30; ++i) Frame();
  PressFrame(KEY_DOWN);  // item 2; this frame's fade already counts
  EXPECT_NEAR(MainMenu->HighlightAlpha[1], 0.05, 1e-9);
  EXPECT_NEAR(MainMenu->HighlightAlpha[0], 0.95, 1e-9);
}

// Turn(true) from page 1 wraps back to the last of eight pages and Turn(false) from page 8 wraps
// to page 1; PageSprites is indexed by page minus one.
TEST_F(MenusTest, HelpPagesTurnWithWrapAndReopenAtPageOne) {
  MainMenu->Help();
  EXPECT_TRUE(eng->Sprite(HelpMenu->PageSprites[0]).visible);
  HelpMenu->Turn(true);
  EXPECT_EQ(HelpMenu->Page, 8);
  EXPECT_TRUE(eng->Sprite(HelpMenu->PageSprites[7]).visible);
  EXPECT_FALSE(eng->Sprite(HelpMenu->PageSprites[0]).visible);
  HelpMenu->Turn(false);
  EXPECT_EQ(HelpMenu->Page, 1);
  HelpMenu->Turn(false);
  HelpMenu->Turn(false);
  // The menu is left on page 3, so the check after reopening shows that the page resets and is not
  // remembered.
  PressFrame(KEY_ESCAPE);
  EXPECT_EQ(int(GameState), int(gsMainMenu));
  for (int32_t page : HelpMenu->PageSprites) EXPECT_FALSE(eng->Sprite(page).visible);
  MainMenu->Help();
  EXPECT_EQ(HelpMenu->Page, 1);
  EXPECT_TRUE(eng->Sprite(HelpMenu->PageSprites[0]).visible);
}

TEST_F(MenusTest, HelpButtonsAreDrawnWithTheSelectedOneHighlighted) {
  MainMenu->Help();
  PressFrame(KEY_RIGHT);  // NEXT
  RunFrame();
  // The selected button is printed with red 0.65 and the other with red 1.0, and NEXT sits at
  // (0.7, -7) at half width.
  const harness::PrintRec* next = FindPrint("NEXT");
  const harness::PrintRec* back = FindPrint("BACK");
  ASSERT_NE(next, nullptr);
  ASSERT_NE(back, nullptr);
  EXPECT_FLOAT_EQ(next->r, 0.65f);
  EXPECT_FLOAT_EQ(back->r, 1.0f);
  EXPECT_FLOAT_EQ(next->x, 0.7f);
  EXPECT_FLOAT_EQ(next->y, -7.0f);
  EXPECT_FLOAT_EQ(next->scaleX, 0.5f);
  // Return on NEXT turns the page.
  eng->NextFrame();
  PressFrame(KEY_RETURN);
  EXPECT_EQ(HelpMenu->Page, 2);
}

// Return on the display row flips the edited value, and DisplayChanged follows whether the edit
// differs from where it started: 1 after one press, back to 0 after two.
TEST_F(MenusTest, OptionsReturnTwiceOnDisplayIsNoChange) {
  MainMenu->Options();
  PressFrame(KEY_RETURN);
  EXPECT_EQ(SettingsEdit.Display, 0);
  EXPECT_EQ(OptMenu->DisplayChanged, 1);
  PressFrame(KEY_RETURN);
  EXPECT_EQ(SettingsEdit.Display, 1);
  EXPECT_EQ(OptMenu->DisplayChanged, 0);
}

TEST_F(MenusTest, ApplySavesTheEditAndSwitchesTheMusic) {
  MainMenu->Options();
  // Row 3 is the music row, and row 6 is the one whose Return applies the edit and returns to the
  // main menu.
  OptMenu->Selected = 3;
  PressFrame(KEY_LEFT);  // music off
  SettingsEdit.Country.assign("Norway");
  OptMenu->Selected = 6;
  PressFrame(KEY_RETURN);
  EXPECT_EQ(int(GameState), int(gsMainMenu));
  EXPECT_EQ(Settings.Music, 0);
  // With music off after APPLY, CurrentSong is 0, meaning no song is playing.
  EXPECT_EQ(CurrentSong, 0);
  // On disk as well.
  std::ifstream in(UserFile("data\\settings.dat"), std::ios::binary);
  TSettings saved{};
  // The settings file is read back as a raw TSettings; in.good() fails if the file is shorter than
  // the struct.
  in.read(reinterpret_cast<char*>(&saved), sizeof saved);
  ASSERT_TRUE(in.good());
  EXPECT_EQ(saved.Music, 0);
  EXPECT_EQ(saved.Country.str(), "Norway");

  // Music on again starts song "1" at once.
  MainMenu->Options();
  OptMenu->Selected = 3;
  PressFrame(KEY_RIGHT);
  // Apply is called directly here, and turning music back on must start song 1 straight away.
  OptMenu->Apply();
  EXPECT_EQ(Settings.Music, 1);
  ASSERT_NE(CurrentSong, 0);
  EXPECT_EQ(eng->songs.at(CurrentSong).file, "sound\\1.xm");
}

TEST_F(MenusTest, CancelDropsTheEdit) {
  MainMenu->Options();
  OptMenu->Selected = 2;
  // Right on the sound row (row 2) takes the edit from on to off, and Escape must leave Settings
  // as it was and reload the edit from it on the next visit.
  PressFrame(KEY_RIGHT);
  EXPECT_EQ(SettingsEdit.Sound, 0);
  PressFrame(KEY_ESCAPE);
  EXPECT_EQ(int(GameState), int(gsMainMenu));
  EXPECT_EQ(Settings.Sound, 1);
  MainMenu->Options();
  EXPECT_EQ(SettingsEdit.Sound, 1);
}

TEST_F(MenusTest, OptionsRowsShowTheEditedValues) {
  MainMenu->Options();
  SettingsEdit.BossKey = KEY_Q;
  SettingsEdit.BossKeyShift = 1;
  SettingsEdit.BossKeyAlt = 1;
  SettingsEdit.BossKeyCtrl = 1;
  SettingsEdit.Sound = 0;
  RunFrame();
  // The boss key is shown as the key followed by its modifiers in the order SHIFT, ALT, CTRL.
  EXPECT_TRUE(Printed("Q+SHIFT+ALT+CTRL"));
  // FindPrint returns the first match, and the first "Off" is the sound row's.
  EXPECT_FLOAT_EQ(FindPrint("Off")->r, 0.65f);   // sound off highlighted (first "Off")
  EXPECT_TRUE(Printed("____________________"));  // under the selected row
  eng->NextFrame();
  // While the boss key is being captured its row shows "..." in place of the current key.
  GameState = gsOptionsBossKey;
  RunFrame();
  EXPECT_TRUE(Printed("..."));
  EXPECT_FALSE(Printed("Q+SHIFT+ALT+CTRL"));
}

TEST_F(MenusTest, DialogTextsOfEachState) {
  const struct {
    uint8_t state;
    std::vector<const char*> lines;
    bool answers;
  } cases[] = {
      {gsConfirmQuit, {"Exit The Game?"}, true},
      {gsConfirmExitToMenu, {"Exit To Menu?"}, true},
      {gsConfirmSubmit, {"Send The Result", "To World's", "Highscores page?"}, true},
      {gsConfirmClearTable, {"Do You Want To", "Clear The High", "Scores Table?"}, true},
      {gsSubmitting, {"Please wait..."}, false},
      {gsSubmitFailed, {"Can't connect", "to server!"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.state));
    GameState = c.state;
    ExitMenu->Draw(GameState);
    for (const char* line : c.lines) EXPECT_TRUE(Printed(line)) << line;
    EXPECT_EQ(Printed(" YES"), c.answers);
    EXPECT_EQ(Printed(" NO"), c.answers);
    // The waiting line is drawn in red (green 0), and the print colour must be white again after
    // it.
    if (c.state == gsSubmitting) {
      EXPECT_FLOAT_EQ(FindPrint("Please wait...")->g, 0.0f);  // red
      EXPECT_FLOAT_EQ(eng->printColor[1], 1.0f);              // white again after the red line
    }
    // With NO selected, NO takes the highlight red 0.65 and YES is drawn at red 1.0, green 0.2;
    // Selection is then put back to kYes for the next case.
    if (c.answers) {
      ExitMenu->Selection = TExitMenu::kNo;
      eng->NextFrame();
      ExitMenu->Draw(GameState);
      EXPECT_FLOAT_EQ(FindPrint(" NO")->r, 0.65f);
      EXPECT_FLOAT_EQ(FindPrint(" YES")->r, 1.0f);
      EXPECT_FLOAT_EQ(FindPrint(" YES")->g, 0.2f);
      ExitMenu->Selection = TExitMenu::kYes;
    }
    eng->NextFrame();
  }
}

// Row 2 of the records menu asks to clear the table; the dialog opens with NO preselected, so a
// plain Return goes back to the table and changes nothing.
TEST_F(MenusTest, ClearingTheTableNeedsYes) {
  HighScoreTable.Entries[0].Score = 123456;
  MainMenu->HighScores();
  RecordsMenu->Selected = 2;
  PressFrame(KEY_RETURN);
  ASSERT_EQ(int(GameState), int(gsConfirmClearTable));
  EXPECT_EQ(ExitMenu->Selection, TExitMenu::kNo);  // NO preselected
  PressFrame(KEY_RETURN);
  EXPECT_EQ(int(GameState), int(gsHighScores));
  EXPECT_EQ(HighScoreTable.Entries[0].Score, 123456);
  RecordsMenu->Clear();
  // After reopening the dialog with Clear, Left moves the choice to YES, and Return then resets
  // the table to its defaults, 1000 down to 100.
  PressFrame(KEY_LEFT);
  PressFrame(KEY_RETURN);
  EXPECT_EQ(HighScoreTable.Entries[0].Score, 1000);
  RunFrame();
  EXPECT_TRUE(Printed(" Anonymous     1000"));
  EXPECT_TRUE(Printed(" Anonymous      100"));
}

TEST(RecordLineTest, NameAndScoreAreRightAligned) {
  THighScoreEntry e{};
  e.Name.assign("Bob");
  e.Score = 42;
  // The name is right-aligned in ten columns, then come three spaces and the score padded to six
  // columns; 42 gives seven spaces between the two.
  EXPECT_EQ(FormatRecordLine(e), "       Bob       42");
  e.Score = 12345678;  // wider than six columns: the line grows
  EXPECT_EQ(FormatRecordLine(e), "       Bob   12345678");
}

// --- the high-score check and storing a record ---

TEST(RecordSlotTest, BestPlaceWhoseScoreIsStrictlyLower) {
  // FindRecordSlot returns a 1-based place, or 0 when no place is beaten; 900 ties place 2, so the
  // first strictly lower score is place 3 (800).
  const THighScoreTable table = DefaultHighScoreTable();  // 1000, 900, ... 100
  const struct {
    int32_t score;
    int32_t slot;
  } cases[] = {
      {100, 0},   // equal to place 10: no record
      {101, 10},  // beats place 10 only
      {850, 3},   // between places 2 and 3
      {900, 3},   // equal to place 2
      {1001, 1},  // above place 1
      {0, 0},    {-5, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FindRecordSlot(c.score, table), c.slot) << c.score;
}

// FinishGameWith takes a started game through the high-score check to name entry, with the
// settings country preset to Sweden.
class RecordStoreTest : public FrontEndTest {
 protected:
  // A finished game with `score`, through the check, to the name entry.
  void FinishGameWith(int32_t score) {
    StartGameFromMenu();
    Game->SetScore(score);
    Settings.Country.assign("Sweden");
    ASSERT_TRUE(RunHighScoreCheck());
    ASSERT_EQ(int(GameState), int(gsNameEntryName));
  }
  std::vector<int32_t> Scores() const {
    std::vector<int32_t> s;
    for (const THighScoreEntry& e : HighScoreTable.Entries) s.push_back(e.Score);
    return s;
  }
};

TEST_F(RecordStoreTest, StoringMovesTheLowerEntriesDown) {
  const struct {
    int32_t score;
    int32_t slot;
    std::vector<int32_t> after;
  } cases[] = {
      {850, 3, {1000, 900, 850, 800, 700, 600, 500, 400, 300, 200}},
      {5000, 1, {5000, 1000, 900, 800, 700, 600, 500, 400, 300, 200}},
      {150, 10, {1000, 900, 800, 700, 600, 500, 400, 300, 200, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    // Running TearDown and SetUp again gives every case a default table and fresh files.
    TearDown();
    SetUp();
    FinishGameWith(c.score);
    EXPECT_EQ(RecordSlot, c.slot);
    EXPECT_EQ(RecordInputMenu->Country, "Sweden");
    RecordInputMenu->Name = "Ann";
    // The first Return ends typing; row 3 is OK, which stores the record and opens the submit
    // dialog.
    PressFrame(KEY_RETURN);  // end typing
    RecordInputMenu->Selected = 3;
    PressFrame(KEY_RETURN);  // OK
    EXPECT_EQ(int(GameState), int(gsConfirmSubmit));
    EXPECT_EQ(Scores(), c.after);
    EXPECT_EQ(HighScoreTable.Entries[c.slot - 1].Name.str(), "Ann");
    // For place 1 the old top entry moves to index 1; otherwise index 0 is untouched, and in both
    // cases it is still named Anonymous.
    EXPECT_EQ(HighScoreTable.Entries[c.slot == 1 ? 1 : 0].Name.str(), "Anonymous");
    // Written to disk.
    std::ifstream in(UserFile("data\\records.dat"), std::ios::binary);
    THighScoreTable saved{};
    in.read(reinterpret_cast<char*>(&saved), sizeof saved);
    ASSERT_TRUE(in.good());
    EXPECT_EQ(saved.Entries[c.slot - 1].Score, c.score);
    EXPECT_TRUE(eng->Sprite(ExitMenu->FrameSprite).visible);
  }
}

TEST_F(RecordStoreTest, TheTypedCountryBecomesTheSettingsCountry) {
  FinishGameWith(2000);
  RecordInputMenu->Country = "Chile";
  RecordInputMenu->Store();
  EXPECT_EQ(Settings.Country.str(), "Chile");
}

// 100 only ties place 10, so the check fails and the game goes straight back to the main menu with
// a fresh game: score 0, 3 lives, the menu backdrop showing.
TEST_F(RecordStoreTest, NoPlaceBeatenReturnsToTheMenuWithANewGame) {
  StartGameFromMenu();
  Game->SetScore(100);
  EXPECT_FALSE(RunHighScoreCheck());
  EXPECT_EQ(int(GameState), int(gsMainMenu));
  EXPECT_EQ(InMenus, 1);
  EXPECT_EQ(Game->GetScore(), 0);
  EXPECT_EQ(Game->GetLives(), 3);
  EXPECT_TRUE(eng->Sprite(BackdropSprites[0]).visible);
  EXPECT_TRUE(eng->Sprite(MainMenu->NormalSprites[5]).visible);
}

// Escape during name entry stores nothing and starts the menu song again.
TEST_F(RecordStoreTest, CancelLeavesTheTableAndStartsTheMenuSong) {
  FinishGameWith(5000);
  PressFrame(KEY_ESCAPE);
  EXPECT_EQ(int(GameState), int(gsMainMenu));
  EXPECT_EQ(HighScoreTable.Entries[0].Score, 1000);
  ASSERT_NE(CurrentSong, 0);
  EXPECT_EQ(eng->songs.at(CurrentSong).file, "sound\\1.xm");
}

TEST_F(RecordStoreTest, NameEntryShowsScoreAndCaret) {
  FinishGameWith(4321);
  RecordInputMenu->Name = "Eve";
  // At 10.0 seconds the caret is off, so only the bare name is printed; at 10.6 it is on again,
  // appended as "I" in the highlight red.
  eng->SetSystemTimer(10.0f);  // past the blink interval: the caret flips off
  RunFrame();
  EXPECT_TRUE(Printed("Your score is 4321"));
  EXPECT_TRUE(Printed("Eve"));
  eng->NextFrame();
  eng->SetSystemTimer(10.6f);  // and on again
  RunFrame();
  EXPECT_TRUE(Printed("EveI"));
  EXPECT_FLOAT_EQ(FindPrint("EveI")->r, 0.65f);
}

}  // namespace
