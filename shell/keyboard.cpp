// The keyboard handler: the boss key, Alt+Tab and Alt+Enter, then the keys of
// the screen that GameState selects.
#include "gameplay/game.h"
#include "menus/exit_menu.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"
#include "platform/engine_api.h"
#include "shell/game_over_timers.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/minimise.h"
#include "shell/music.h"
#include "shell/records.h"
#include "shell/restart.h"
#include "shell/startup_resources.h"

namespace {

bool Click(int code) { return iKeyClick(code) != 0; }
bool Down(int code) { return iKeyDown(code) != 0; }
bool ShiftDown() { return Down(KEY_LSHIFT) || Down(KEY_RSHIFT); }

// Letters of the scan codes 16-25, 30-38 and 44-50.
char LetterOf(int code) {
  static const char kRow1[] = "qwertyuiop";
  static const char kRow2[] = "asdfghjkl";
  static const char kRow3[] = "zxcvbnm";
  if (code >= 16 && code <= 25) return kRow1[code - 16];
  if (code >= 30 && code <= 38) return kRow2[code - 30];
  if (code >= 44 && code <= 50) return kRow3[code - 44];
  return 0;
}

bool AcceptedBossKey(int code) {
  return (code >= 2 && code <= 27) || (code >= 30 && code <= 38) || (code >= 44 && code <= 50) ||
         (code >= 59 && code <= 69) || code == 87 || code == 88;
}

// The arrows of a YES/NO dialog: one toggle a frame.
void DialogArrows() {
  if (Click(KEY_UP) || Click(KEY_DOWN) || Click(KEY_LEFT) || Click(KEY_RIGHT)) ExitMenu->Toggle();
}

void DialogKeys() {
  DialogArrows();
  if (Click(KEY_RETURN)) ExitMenu->Answer(ExitMenu->Selection);
  if (Click(KEY_ESCAPE)) ExitMenu->No();
}

void PlayingKeys() {
  if (Click(KEY_ESCAPE)) {
    GameState = gsConfirmExitToMenu;
    iSpriteShow(CursorSprite);
    Game->RaiseHeroPriority();
    ExitMenu->Show();
    iSpriteHide(Game->SplashSprite);
  }
  if (Click(KEY_PAUSE)) GameState = gsPaused;
}

void MainMenuKeys() {
  if (Click(KEY_UP)) MainMenu->Select(true);
  if (Click(KEY_DOWN)) MainMenu->Select(false);
  if (Click(KEY_RETURN)) MainMenu->RunItem(MainMenu->Selected);
  if (Click(KEY_ESCAPE)) MainMenu->Exit();
}

void OptionsKeys() {
  if (Click(KEY_ESCAPE)) OptMenu->Cancel();
  if (Click(KEY_UP)) OptMenu->Select(true);
  if (Click(KEY_DOWN)) OptMenu->Select(false);
  if ((Click(KEY_LEFT) || Click(KEY_RIGHT)) && OptMenu->Selected <= 3) OptMenu->ToggleItem();
  if (Click(KEY_RETURN)) OptMenu->RunItem();
}

void HelpKeys() {
  if (Click(KEY_RIGHT)) HelpMenu->Select(false);
  if (Click(KEY_LEFT)) HelpMenu->Select(true);
  if (Click(KEY_RETURN)) HelpMenu->RunButton(HelpMenu->Selected);
  if (Click(KEY_ESCAPE)) HelpMenu->Back();
}

void CountryKeys() {
  if (Click(KEY_ESCAPE)) OptMenu->Cancel();
  const int code = LowestKeyClicked();
  if (code == 0) return;
  std::string country = SettingsEdit.Country.str();
  if (TypeKey(code, ShiftDown(), country)) {
    SettingsEdit.Country.assign(country);
  } else if (code == KEY_UP || code == KEY_DOWN) {
    GameState = gsOptions;
    OptMenu->Select(true);
  } else if (code == KEY_RETURN) {
    GameState = gsOptions;
  }
}

void BossKeyCaptureKeys() {
  const int code = LowestKeyClicked();
  if (code != 0 && AcceptedBossKey(code)) {
    const uint8_t held = HeldModifiers();
    SettingsEdit.BossKey = static_cast<uint16_t>(code);
    SettingsEdit.BossKeyShift = (held & modShift) != 0 ? 1 : 0;
    SettingsEdit.BossKeyAlt = (held & modAlt) != 0 ? 1 : 0;
    SettingsEdit.BossKeyCtrl = (held & modCtrl) != 0 ? 1 : 0;
    GameState = gsOptions;
  }
  if (Click(KEY_UP) || Click(KEY_DOWN)) {
    GameState = gsOptions;
    OptMenu->Select(true);
  }
  if (Click(KEY_RETURN)) GameState = gsOptions;
}

void HighScoreKeys() {
  if (Click(KEY_UP) || Click(KEY_RIGHT)) RecordsMenu->Select(true);
  if (Click(KEY_DOWN) || Click(KEY_LEFT)) RecordsMenu->Select(false);
  if (Click(KEY_RETURN)) RecordsMenu->RunItem(RecordsMenu->Selected);
  if (Click(KEY_ESCAPE)) RecordsMenu->Back();
}

void NameEntrySelect(bool up) {
  RecordInputMenu->Select(up);
  if (Settings.Sound == 1) iSoundPlayNow(MenuChangeSound, 0);
}

void NameEntryKeys() {
  if (Click(KEY_ESCAPE)) RecordInputMenu->Cancel();
  if (Click(KEY_UP)) NameEntrySelect(true);
  if (Click(KEY_DOWN)) NameEntrySelect(false);
  if (Click(KEY_RETURN)) {
    switch (RecordInputMenu->Selected) {
      case 1: GameState = gsNameEntryName; break;
      case 2: GameState = gsNameEntryCountry; break;
      case 3: RecordInputMenu->Store(); break;
      case 4: RecordInputMenu->Cancel(); break;
      default: break;
    }
  }
}

void NameTypingKeys(std::string& text) {
  if (Click(KEY_UP)) NameEntrySelect(true);
  if (Click(KEY_DOWN)) NameEntrySelect(false);
  if (Click(KEY_ESCAPE)) RecordInputMenu->Cancel();
  const int code = LowestKeyClicked();
  if (code == 0) return;
  if (!TypeKey(code, ShiftDown(), text) && code == KEY_RETURN) GameState = gsNameEntry;
}

}  // namespace

bool TypeKey(int code, bool shift, std::string& text) {
  if (code == KEY_BACK) {
    if (!text.empty()) text.pop_back();
    return true;
  }
  const char letter = LetterOf(code);
  if (letter == 0) return false;
  if (text.size() < 10) text.push_back(shift ? static_cast<char>(letter - 'a' + 'A') : letter);
  return true;
}

int LowestKeyClicked() {
  for (int code = 1; code <= 255; ++code)
    if (Click(code)) return code;
  return 0;
}

uint8_t HeldModifiers() {
  uint8_t held = 0;
  if (Down(KEY_LMENU) || Down(KEY_RMENU)) held |= modAlt;
  if (Down(KEY_LCONTROL) || Down(KEY_RCONTROL)) held |= modCtrl;
  if (Down(KEY_LSHIFT) || Down(KEY_RSHIFT)) held |= modShift;
  return held;
}

uint8_t BossKeyModifiers() {
  uint8_t required = 0;
  if (Settings.BossKeyAlt != 0) required |= modAlt;
  if (Settings.BossKeyShift != 0) required |= modShift;
  if (Settings.BossKeyCtrl != 0) required |= modCtrl;
  return required;
}

void KeyboardHandler() {
  const uint8_t held = HeldModifiers();
  const uint8_t required = BossKeyModifiers();

  // The boss key hides the game: minimised in a window (a running level is
  // paused), by a restart in full screen. It also ends a boss-key capture.
  if (Click(Settings.BossKey) && held == required) {
    if (GameState != gsOptionsBossKey) {
      if (Settings.Display != 0) {
        MinimiseSequence();
        if (GameState == gsPlaying) GameState = gsPaused;
      } else {
        RequestRestart(RestartKind::HideFullScreen);
      }
    }
    if (GameState == gsOptionsBossKey) GameState = gsOptions;
  }

  // Alt+Tab: leave the game's window.
  if ((held & modAlt) != 0 && Down(KEY_TAB) && GameState != gsOptionsBossKey) {
    LeaveGameWindow();
  }

  // Alt+Enter switches between window and full screen, in the front end only.
  if ((held & modAlt) != 0 && Down(KEY_RETURN) && InMenus == 1) {
    SwitchDisplayMode();
    return;
  }

  switch (GameState.load()) {
    case gsPlaying: PlayingKeys(); break;
    case gsMainMenu: MainMenuKeys(); break;
    case gsOptions: OptionsKeys(); break;
    case gsHelp: HelpKeys(); break;
    case gsOptionsCountry: CountryKeys(); break;
    case gsOptionsBossKey: BossKeyCaptureKeys(); break;
    case gsConfirmQuit:
    case gsConfirmClearTable:
    case gsConfirmExitToMenu:
    case gsConfirmSubmit:
    case gsSubmitFailed: DialogKeys(); break;
    case gsHighScores: HighScoreKeys(); break;
    case gsPaused:
      if (Click(KEY_PAUSE)) ResumePlay();
      break;
    case gsNameEntry: NameEntryKeys(); break;
    case gsNameEntryName: NameTypingKeys(RecordInputMenu->Name); break;
    case gsNameEntryCountry: NameTypingKeys(RecordInputMenu->Country); break;
    default: break;  // 15, 23 and 24 take no keys
  }
}

void KeyName(uint16_t code, std::string& text) {
  static const char* const kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  static const char* const kRow1[] = {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"};
  static const char* const kRow2[] = {"A", "S", "D", "F", "G", "H", "J", "K", "L"};
  static const char* const kRow3[] = {"Z", "X", "C", "V", "B", "N", "M"};
  if (code == 1) text = "ESCAPE";
  else if (code >= 2 && code <= 11) text = kDigits[code - 2];
  else if (code == 12) text = "-";
  else if (code == 13) text = "=";
  else if (code == 14) text = "BACKSPACE";
  else if (code == 15) text = "TAB";
  else if (code >= 16 && code <= 25) text = kRow1[code - 16];
  else if (code == 26) text = "[";
  else if (code == 27) text = "]";
  else if (code >= 30 && code <= 38) text = kRow2[code - 30];
  else if (code >= 44 && code <= 50) text = kRow3[code - 44];
  else if (code >= 59 && code <= 68) text = "F" + std::to_string(code - 58);
  else if (code == 87) text = "F11";
  else if (code == 88) text = "F12";
}

uint8_t SelectWrap(uint8_t current, bool up, uint8_t count) {
  if (up) return current <= 1 ? count : static_cast<uint8_t>(current - 1);
  return current >= count ? 1 : static_cast<uint8_t>(current + 1);
}
