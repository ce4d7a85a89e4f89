// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The keys of every screen: which state a frame with the given keys ends in,
// the boss key, Alt+Enter and typing.
#include <functional>
#include <vector>

#include "gameplay/game.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/main_menu.h"
#include "menus/music.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records.h"
#include "menus/records_menu.h"
#include "menus/title_screen.h"
#include "platform/engine_api.h"
#include "shell/game_over_timers.h"
#include "shell/input.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

// Adds Enter and EnterNameEntry, which bring a freshly set-up front end into a given state. The
// table tests below tear the fixture down and set it up again for each case, since Enter starts
// from the main menu.
class KeyTableTest : public FrontEndTest {
 protected:
  // Brings the front end into `state` the way the player gets there.
  void Enter(uint8_t state) {
    // Where no single key leads into a state, the screen that owns it is opened first and the
    // state is then written straight into GameState, as for the country and boss-key capture under
    // the options. A failing ASSERT_EQ or FAIL here returns only from Enter, not from the calling
    // test.
    switch (state) {
      case gsPlaying: StartGameFromMenu(); break;
      case gsMainMenu: break;
      case gsOptions: MainMenu->Options(); break;
      case gsHelp: MainMenu->Help(); break;
      case gsOptionsCountry:
        MainMenu->Options();
        GameState = gsOptionsCountry;
        break;
      case gsOptionsBossKey:
        MainMenu->Options();
        GameState = gsOptionsBossKey;
        break;
      case gsConfirmQuit: MainMenu->Exit(); break;
      case gsHighScores: MainMenu->HighScores(); break;
      case gsConfirmClearTable:
        MainMenu->HighScores();
        RecordsMenu->Clear();
        break;
      case gsPaused:
        StartGameFromMenu();
        PressFrame(KEY_PAUSE);
        break;
      case gsConfirmExitToMenu:
        StartGameFromMenu();
        PressFrame(KEY_ESCAPE);
        break;
      case gsNameEntry:
      case gsNameEntryName:
      case gsNameEntryCountry:
        EnterNameEntry();
        // RunHighScoreCheck leaves the name being typed. Selected 3 is the OK line and 2 the
        // country line, as the game loop test reaches them with Down.
        if (state == gsNameEntry) {
          RecordInputMenu->Selected = 3;
          GameState = gsNameEntry;
        }
        if (state == gsNameEntryCountry) {
          RecordInputMenu->Selected = 2;
          GameState = gsNameEntryCountry;
        }
        break;
      case gsConfirmSubmit:
        EnterNameEntry();
        // Store leads from the name entry to the send question; the two states after it are then
        // set by hand from there.
        RecordInputMenu->Store();
        break;
      case gsGameOver:
        StartGameFromMenu();
        // Written directly: no timers run, so the game is still in play when the state becomes
        // game over.
        GameState = gsGameOver;
        break;
      case gsSubmitting:
        EnterNameEntry();
        RecordInputMenu->Store();
        GameState = gsSubmitting;
        break;
      case gsSubmitFailed:
        EnterNameEntry();
        RecordInputMenu->Store();
        GameState = gsSubmitFailed;
        break;
      default: FAIL() << "no way into state " << int(state);
    }
    ASSERT_EQ(int(GameState), int(state));
  }

  // A game that ended with a score that beats place 1.
  void EnterNameEntry() {
    StartGameFromMenu();
    Game->SetScore(5000);
    // Calls the check directly instead of going through the game-over timers; 5000 beats place 1
    // of the default table.
    RunHighScoreCheck();
  }
};

// from and to are raw state values that Enter compares with the gs constants; each case's name
// says which screen they stand for.
struct KeyCase {
  const char* name;
  uint8_t from;
  std::vector<int> pressed;
  std::vector<int> held;  // held down from before this frame
  uint8_t to;
};

TEST_F(KeyTableTest, EachStateGoesWhereItsKeysLead) {
  const std::vector<KeyCase> cases = {
      {"play: Esc asks to leave", 2, {KEY_ESCAPE}, {}, 14},
      {"play: Pause", 2, {KEY_PAUSE}, {}, 12},
      {"play: Esc and Pause together end paused", 2, {KEY_ESCAPE, KEY_PAUSE}, {}, 12},
      {"menu: Return on new game starts the level this frame", 3, {KEY_RETURN}, {}, 2},
      {"menu: Esc asks to quit", 3, {KEY_ESCAPE}, {}, 9},
      {"menu: Down moves only", 3, {KEY_DOWN}, {}, 3},
      {"options: Esc cancels", 4, {KEY_ESCAPE}, {}, 3},
      {"options: arrows move only", 4, {KEY_UP}, {}, 4},
      {"help: Esc back", 6, {KEY_ESCAPE}, {}, 3},
      {"help: Right moves only", 6, {KEY_RIGHT}, {}, 6},
      {"country: Esc cancels", 7, {KEY_ESCAPE}, {}, 3},
      {"country: Return ends typing", 7, {KEY_RETURN}, {}, 4},
      {"country: Up ends typing", 7, {KEY_UP}, {}, 4},
      {"country: Down ends typing", 7, {KEY_DOWN}, {}, 4},
      {"country: a letter stays", 7, {KEY_A}, {}, 7},
      {"boss key capture: Esc does nothing", 8, {KEY_ESCAPE}, {}, 8},
      {"boss key capture: Shift alone does nothing", 8, {KEY_LSHIFT}, {}, 8},
      {"boss key capture: Return ends", 8, {KEY_RETURN}, {}, 4},
      {"boss key capture: Down ends", 8, {KEY_DOWN}, {}, 4},
      {"boss key capture: a letter is taken", 8, {KEY_Q}, {}, 4},
      {"boss key capture: the boss key itself ends it", 8, {KEY_F12}, {}, 4},
      {"quit dialog: Esc is NO", 9, {KEY_ESCAPE}, {}, 3},
      {"quit dialog: arrows toggle only", 9, {KEY_LEFT}, {}, 9},
      {"high scores: Esc back", 10, {KEY_ESCAPE}, {}, 3},
      {"high scores: Up moves only", 10, {KEY_UP}, {}, 10},
      {"clear dialog: Esc is NO", 11, {KEY_ESCAPE}, {}, 10},
      {"clear dialog: Return on NO", 11, {KEY_RETURN}, {}, 10},
      {"paused: Pause resumes", 12, {KEY_PAUSE}, {}, 2},
      {"paused: only Pause leaves", 12, {KEY_ESCAPE, KEY_RETURN, KEY_UP}, {}, 12},
      {"leave dialog: Esc is NO, play resumes", 14, {KEY_ESCAPE}, {}, 2},
      {"name entry: Esc cancels", 17, {KEY_ESCAPE}, {}, 3},
      {"name entry: Up selects the country", 17, {KEY_UP}, {}, 19},
      {"typing the name: Return ends typing", 18, {KEY_RETURN}, {}, 17},
      {"typing the name: Esc cancels", 18, {KEY_ESCAPE}, {}, 3},
      {"typing the name: Down selects the country", 18, {KEY_DOWN}, {}, 19},
      {"typing the name: a letter stays", 18, {KEY_M}, {}, 18},
      {"typing the country: Up selects the name", 19, {KEY_UP}, {}, 18},
      {"typing the country: Return ends typing", 19, {KEY_RETURN}, {}, 17},
      {"send dialog: Esc is NO, to the table", 22, {KEY_ESCAPE}, {}, 10},
      {"game over: no keys", 23, {KEY_ESCAPE, KEY_RETURN, KEY_PAUSE}, {}, 23},
      {"waiting for the server: no keys", 24, {KEY_ESCAPE, KEY_RETURN, KEY_UP}, {}, 24},
      {"can't connect: Esc is NO, to the table", 25, {KEY_ESCAPE}, {}, 10},
      {"Alt+Enter in the menu: nothing else this frame", 3, {KEY_RETURN}, {KEY_LMENU}, 3},
      {"Alt+Enter while typing the name: Return still acts", 18, {KEY_RETURN}, {KEY_RMENU}, 17},
      {"boss key with Shift held does not count", 2, {KEY_F12}, {KEY_LSHIFT}, 2},
  };
  // Calling TearDown and SetUp by hand gives each case a fresh front end; the fixture's own
  // TearDown after the test cleans up the last one.
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Enter(c.from);
    // Held keys count as down from before the frame, pressed ones as going down in it. The
    // Alt+Enter, Shift and boss-key cases depend on that difference.
    for (int k : c.held) eng->HoldKey(k);
    for (int k : c.pressed) eng->PressKey(k);
    Frame();
    EXPECT_EQ(int(GameState), int(c.to));
    // Releases both kinds, so no key is still down when the next case starts.
    eng->ReleaseAllKeys();
  }
}

TEST_F(KeyTableTest, MainMenuReturnRunsTheSelectedItem) {
  const struct {
    uint8_t item;
    uint8_t to;
  } cases[] = {{1, 2}, {2, 4}, {3, 10}, {4, 6}, {6, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.item));
    TearDown();
    SetUp();
    MainMenu->Selected = c.item;
    PressFrame(KEY_RETURN);
    EXPECT_EQ(int(GameState), int(c.to));
  }
}

TEST_F(KeyTableTest, DialogReturnAnswersTheSelection) {
  const struct {
    uint8_t from;
    uint8_t selection;
    uint8_t to;
  } cases[] = {
      {9, TExitMenu::kNo, 3},   {11, TExitMenu::kYes, 10},
      {14, TExitMenu::kNo, 2},  {14, TExitMenu::kYes, 3},  // score 0 beats no place: back to the menu
      {22, TExitMenu::kNo, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.from));
    TearDown();
    SetUp();
    Enter(c.from);
    // The selection is set directly instead of with the arrow keys, so only Return's answer is
    // tested.
    ExitMenu->Selection = c.selection;
    PressFrame(KEY_RETURN);
    EXPECT_EQ(int(GameState), int(c.to));
  }
}

TEST_F(KeyTableTest, LeavingTheGameEndsItAndReturnsTheMenu) {
  Enter(gsConfirmExitToMenu);
  ExitMenu->Selection = TExitMenu::kYes;
  PressFrame(KEY_RETURN);
  EXPECT_EQ(int(GameState), int(gsMainMenu));
  EXPECT_EQ(InMenus, 1);
  EXPECT_EQ(Game->GetLevel(), 0);  // a new game waits
  EXPECT_TRUE(eng->Sprite(MainMenu->NormalSprites[0]).visible);
  EXPECT_FALSE(eng->Sprite(ExitMenu->FrameSprite).visible);
  // The menu song is started again on the way back. ASSERT comes first, since a CurrentSong of 0
  // means no song is playing.
  ASSERT_NE(CurrentSong, 0);
  EXPECT_EQ(eng->songs.at(CurrentSong).file, "sound\\1.xm");
}

TEST_F(KeyTableTest, PauseInPauseResumesWithoutThePauseText) {
  Enter(gsPaused);
  RunFrame();
  EXPECT_TRUE(Printed("P A U S E"));
  eng->NextFrame();
  // The key is pressed and RunFrame called without ending the frame, so the texts read next are
  // those of the frame that handled Pause. The game resumes before the pause text would be drawn.
  eng->PressKey(KEY_PAUSE);
  RunFrame();
  EXPECT_EQ(int(GameState), int(gsPlaying));
  EXPECT_FALSE(Printed("P A U S E"));
}

TEST_F(KeyTableTest, UpDownWrapAroundTheMainMenuWithTheChangeSound) {
  const int plays = eng->Sound(MenuChangeSound).playNowCount;
  // Up from item 1 wraps to 6 and Down from 6 back to 1, each move playing the change sound once.
  PressFrame(KEY_UP);
  EXPECT_EQ(MainMenu->Selected, 6);
  PressFrame(KEY_DOWN);
  EXPECT_EQ(MainMenu->Selected, 1);
  EXPECT_EQ(eng->Sound(MenuChangeSound).playNowCount, plays + 2);
  // With sound off, a move plays nothing, so the count stays at two more than before.
  Settings.Sound = 0;
  PressFrame(KEY_DOWN);
  EXPECT_EQ(eng->Sound(MenuChangeSound).playNowCount, plays + 2);
}

TEST_F(KeyTableTest, ShiftF5IsCapturedAsBossKeyWithShift) {
  Enter(gsOptionsBossKey);
  eng->HoldKey(KEY_RSHIFT);
  // Shift is held from before and F5 is pressed in the frame. The capture stores the key code and
  // the Shift flag in SettingsEdit only.
  eng->PressKey(KEY_F5);
  Frame();
  EXPECT_EQ(int(GameState), int(gsOptions));
  EXPECT_EQ(SettingsEdit.BossKey, 63);
  EXPECT_EQ(SettingsEdit.BossKeyShift, 1);
  EXPECT_EQ(SettingsEdit.BossKeyAlt, 0);
  EXPECT_EQ(SettingsEdit.BossKeyCtrl, 0);
  EXPECT_EQ(Settings.BossKey, 88);  // only the edited copy changes
}

TEST_F(KeyTableTest, CaptureIgnoresKeysWithoutAPlaceInTheTable) {
  // Enter is called again each round without a fresh set-up. The state and BossKey stay as they
  // were because none of these keys is captured.
  for (int code : {KEY_ESCAPE, KEY_LSHIFT, KEY_SPACE, KEY_NUMPAD1}) {
    SCOPED_TRACE(code);
    Enter(gsOptionsBossKey);
    PressFrame(code);
    EXPECT_EQ(int(GameState), int(gsOptionsBossKey));
    EXPECT_EQ(SettingsEdit.BossKey, 88);
  }
}

TEST_F(KeyTableTest, ABossKeyWithModifiersNeedsExactlyThoseHeld) {
  // The boss key is set in Settings while the capture writes SettingsEdit. With Ctrl as its only
  // modifier, each case shows which held keys make a B press count as the boss key.
  Settings.BossKey = KEY_B;
  Settings.BossKeyCtrl = 1;
  const struct {
    std::vector<int> held;
    bool counts;
  } cases[] = {
      {{}, false},
      {{KEY_RCONTROL}, true},
      {{KEY_LCONTROL}, true},
      {{KEY_LCONTROL, KEY_LSHIFT}, false},
      {{KEY_LCONTROL, KEY_LMENU}, false},
  };
  // GameState and SettingsEdit.BossKey are put back after each case, so every round starts in the
  // capture with the same stored key.
  for (const auto& c : cases) {
    GameState = gsOptionsBossKey;
    for (int k : c.held) eng->HoldKey(k);
    eng->PressKey(KEY_B);
    Frame();
    eng->ReleaseAllKeys();
    // Counted, the boss key ends the capture unchanged; otherwise B is taken.
    EXPECT_EQ(int(GameState), int(gsOptions));
    EXPECT_EQ(SettingsEdit.BossKey, c.counts ? 88 : KEY_B);
    SettingsEdit.BossKey = 88;
  }
}

// The value the replaced window query reports: the boss key test sets 1 while the window is to
// count as minimised and 0 when it comes back.
int g_minimised = 0;
int Minimised() { return g_minimised; }

// Puts the engine's window query back when the test ends.
struct MinimisedWindowQuery {
  // Swaps the engine's function pointer for Minimised and keeps the old one, which the destructor
  // puts back when the test ends.
  MinimisedWindowQuery() : saved(engWindowMinimized) { engWindowMinimized = Minimised; }
  ~MinimisedWindowQuery() { engWindowMinimized = saved; }
  int (*saved)();
};

TEST_F(KeyTableTest, BossKeyInAWindowPausesMinimisesAndMutesUntilTheWindowReturns) {
  MinimisedWindowQuery query;
  // The mute hook is a lambda with no captures, so the last value it receives is kept in a static;
  // -1 means it was never called.
  static int last_mute = -1;
  ::engAudioMute = [](int mute) { last_mute = mute; };
  Enter(gsPlaying);
  const int level_song = CurrentSong;
  ASSERT_NE(level_song, 0);
  g_minimised = 1;
  // With the window reported minimised, the boss key pauses, marks a restore as pending, mutes the
  // engine and frees the level song.
  PressFrame(KEY_F12);
  EXPECT_EQ(int(GameState), int(gsPaused));
  EXPECT_EQ(RestorePending, 1);
  EXPECT_EQ(last_mute, 1);
  EXPECT_EQ(CurrentSong, 0);
  EXPECT_TRUE(eng->songs.at(level_song).freed);
  // The player's settings are his: the silence is the engine's mute.
  EXPECT_EQ(Settings.Sound, 1);
  EXPECT_EQ(Settings.Music, 1);
  // A second press while hidden: still silent, no song starts.
  PressFrame(KEY_F12);
  // Called directly to show that choosing the screen's song while hidden starts nothing.
  PlaySongOfScreen();
  EXPECT_EQ(CurrentSong, 0);
  EXPECT_EQ(last_mute, 1);

  g_minimised = 0;
  // One frame with the window back clears the pending restore, unmutes and plays the level song,
  // but leaves the game paused.
  Frame();
  EXPECT_EQ(RestorePending, 0);
  EXPECT_EQ(last_mute, 0);
  EXPECT_EQ(Settings.Sound, 1);
  EXPECT_EQ(Settings.Music, 1);
  ASSERT_NE(CurrentSong, 0);
  EXPECT_EQ(eng->songs.at(CurrentSong).file, "sound\\2.xm");  // in play: the level song
  EXPECT_EQ(int(GameState), int(gsPaused));                   // still paused until Pause
}

class TypingTest : public KeyTableTest {};

TEST_F(TypingTest, LettersWithShiftAreCapitalsOthersAreIgnored) {
  Enter(gsOptionsCountry);
  SettingsEdit.Country.assign("");
  eng->HoldKey(KEY_LSHIFT);
  // Shift is held for N only, so N is a capital and the O and R after it are lower case. 1, Space
  // and Minus add nothing, and Back removes the last letter.
  PressFrame(KEY_N);
  eng->ReleaseKey(KEY_LSHIFT);
  for (int k : {KEY_O, KEY_1, KEY_SPACE, KEY_R, KEY_MINUS}) PressFrame(k);
  EXPECT_EQ(SettingsEdit.Country.str(), "Nor");
  PressFrame(KEY_BACK);
  EXPECT_EQ(SettingsEdit.Country.str(), "No");
  EXPECT_EQ(int(GameState), int(gsOptionsCountry));
}

TEST_F(TypingTest, AnEleventhLetterIsIgnored) {
  Enter(gsNameEntryName);
  RecordInputMenu->Name.clear();
  for (int k : {KEY_Q, KEY_W, KEY_E, KEY_R, KEY_T, KEY_Y, KEY_U, KEY_I, KEY_O, KEY_P}) PressFrame(k);
  EXPECT_EQ(RecordInputMenu->Name, "qwertyuiop");
  // The name holds ten letters, so an eleventh is dropped; after Back, the next letter takes the
  // tenth place.
  PressFrame(KEY_A);
  EXPECT_EQ(RecordInputMenu->Name, "qwertyuiop");
  PressFrame(KEY_BACK);
  PressFrame(KEY_A);
  EXPECT_EQ(RecordInputMenu->Name, "qwertyuioa");
}

TEST_F(TypingTest, TheCountryOfTheNameEntryIsTypedInState19) {
  Enter(gsNameEntryCountry);
  RecordInputMenu->Country.clear();
  eng->HoldKey(KEY_RSHIFT);
  PressFrame(KEY_F);
  eng->ReleaseKey(KEY_RSHIFT);
  PressFrame(KEY_I);
  EXPECT_EQ(RecordInputMenu->Country, "Fi");
  // Typed letters go to Country, and Name stays empty.
  EXPECT_EQ(RecordInputMenu->Name, "");
}

TEST(KeyNameTest, NamesTheTableAndLeavesOtherCodesAlone) {
  const struct {
    uint16_t code;
    const char* name;
  } cases[] = {{1, "ESCAPE"},     {2, "1"},    {11, "0"},   {12, "-"},  {13, "="},
               {14, "BACKSPACE"}, {15, "TAB"}, {16, "Q"},   {25, "P"},  {26, "["},
               {27, "]"},         {30, "A"},   {38, "L"},   {44, "Z"},  {50, "M"},
               {59, "F1"},        {68, "F10"}, {87, "F11"}, {88, "F12"}};
  for (const auto& c : cases) {
    // text starts as old, so a code that KeyName has no name for can be told apart: the second
    // loop expects it left unchanged.
    std::string text = "old";
    KeyName(c.code, text);
    EXPECT_EQ(text, c.name) << c.code;
  }
  for (uint16_t code : std::initializer_list<uint16_t>{0, 28, 29, 39, 43, 51, 58, 69, 86, 89, 200}) {
    std::string text = "old";
    KeyName(code, text);
    EXPECT_EQ(text, "old") << code;
  }
}

// A second argument of true moves up, to the lower number. Items run from 1 to the count given
// last, and each end wraps to the other.
TEST(SelectWrapTest, WrapsAtBothEnds) {
  EXPECT_EQ(SelectWrap(1, true, 6), 6);
  EXPECT_EQ(SelectWrap(6, false, 6), 1);
  EXPECT_EQ(SelectWrap(3, true, 6), 2);
  EXPECT_EQ(SelectWrap(3, false, 6), 4);
  EXPECT_EQ(SelectWrap(2, true, 2), 1);
  EXPECT_EQ(SelectWrap(1, true, 2), 2);
}

}  // namespace
