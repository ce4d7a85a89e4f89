// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menus/opt_menu.h"

#include <string>

#include "gameplay/asset_pack.h"
#include "gameplay/stage.h"
#include "menus/front_end_host.h"
#include "menus/game_state.h"
#include "menus/hit_box.h"
#include "menus/main_menu.h"
#include "menus/menu_input.h"
#include "menus/menu_text.h"
#include "menus/music.h"
#include "menus/records.h"
#include "menus/title_screen.h"
#include "platform/engine_api.h"
#include "platform/engine_face.h"

TOptMenu* OptMenu = nullptr;

namespace {

// Printed under whichever of the first five rows is selected, at that row's y. APPLY and CANCEL
// show their selection by colour alone.
const char kUnderline[] = "____________________";

// The rows under the mouse, around the texts that Draw prints.
constexpr ItemBox kRowBoxes[] = {
    {1, {-6, 5, 4, 5}},
    {2, {-6, 5, 2, 3}},
    {3, {-6, 5, 0, 1}},
    {4, {-6, 5, -1.9, -0.9}},
    {5, {-6, 5, -3.7, -2.7}},
    {6, {-4.5, -1.5, -6, -5}},
    {7, {-4.5, -0.5, -7.5, -6.5}},
};

// What a click does: the two choices of display, sound and music, the
// country and boss-key fields, APPLY and CANCEL.
enum class OptClick : uint8_t {
  // Window stands for display value 1 and FullScreen for 0, the same meaning SetDisplay and Draw
  // use.
  Window,
  FullScreen,
  SoundOn,
  SoundOff,
  MusicOn,
  MusicOff,
  Country,
  BossKey,
  Apply,
  Cancel
};
// Click tests every box in table order instead of stopping at the first one that contains the
// point.
struct ClickBox {
  OptClick action;
  HitBox box;
};
// The numbers mirror kRowBoxes for the same rows: the Country box shares -1.9, -0.9 with row 4,
// and the Apply box equals the row 6 box.
constexpr ClickBox kClickBoxes[] = {
    {OptClick::Window, {-0.5, 1.5, 4, 5}},        {OptClick::FullScreen, {4, 6.5, 4, 5}},
    {OptClick::SoundOn, {-0.5, 1, 2, 3}},         {OptClick::SoundOff, {4, 6, 2, 3}},
    {OptClick::MusicOn, {-0.5, 1, 0, 1}},         {OptClick::MusicOff, {4, 6, 0, 1}},
    {OptClick::Country, {-0.5, 6.5, -1.9, -0.9}}, {OptClick::BossKey, {-0.5, 6.5, -3.7, -2.7}},
    {OptClick::Apply, {-4.5, -1.5, -6, -5}},      {OptClick::Cancel, {-4.5, -0.5, -7.5, -6.5}},
};

}  // namespace

// Only the frame sprite and the selection and caret state are set here. SettingsEdit is filled
// from Settings by Restore.
void TOptMenu::Init() {
  FrameSprite = face::MakeSprite(MainCamera, [] { return LoadPackTexture("data\\Forms.dat", 0, 1000001); },
                                 {.scale = {16.0f, 16.0f}, .at = face::Point{0.0f, 0.0f}});
  Selected = 1;
  DisplayChanged = 0;
  LastBlinkTime = 0;
  BlinkInterval = 0.5;
  CaretVisible = 1;
}

void TOptMenu::Show() { iSpriteShow(FrameSprite); }

void TOptMenu::Hide() { iSpriteHide(FrameSprite); }

// The change sound follows the live Settings, not SettingsEdit, so a changed Sound choice is heard
// only after APPLY.
void TOptMenu::Select(bool up) {
  Selected = SelectWrap(Selected, up, kItems);
  if (Settings.Sound == 1) iSoundPlay(MenuChangeSound, 0);
}

void TOptMenu::ToggleItem() {
  switch (Selected) {
    case 1:
      SettingsEdit.Display = SettingsEdit.Display == 0 ? 1 : 0;
      // DisplayChanged flips with the choice, so toggling away and back leaves it as it was and
      // asks for no restart.
      DisplayChanged = DisplayChanged == 0 ? 1 : 0;
      break;
    case 2: SettingsEdit.Sound = SettingsEdit.Sound == 0 ? 1 : 0; break;
    case 3: SettingsEdit.Music = SettingsEdit.Music == 0 ? 1 : 0; break;
    // Items 4 to 7 have no two-way choice, so Left, Right and Return on them do nothing here.
    default: break;
  }
}

void TOptMenu::SetDisplay(uint8_t display) {
  SettingsEdit.Display = display;
  // This compares with the live Settings, unlike ToggleItem, so clicking the mode already in use
  // clears the restart request.
  DisplayChanged = Settings.Display != display ? 1 : 0;
}

void TOptMenu::SetSound(uint8_t sound) { SettingsEdit.Sound = sound; }

void TOptMenu::SetMusic(uint8_t music) { SettingsEdit.Music = music; }

void TOptMenu::RunItem() {
  switch (Selected) {
    case 1:
    case 2:
    case 3: ToggleItem(); break;
    // Items 4 and 5 only change the state. The typing and the key capture happen in Keys on later
    // frames.
    case 4: GameState = gsOptionsCountry; break;
    case 5: GameState = gsOptionsBossKey; break;
    case 6: Apply(); break;
    case 7: Cancel(); break;
    default: break;
  }
}

void TOptMenu::Apply() {
  // The edit is saved first. The music is then started or stopped while Settings still holds the
  // old Music value, and only after that does Settings take the edit.
  WriteSettings(SettingsEdit);
  if (SettingsEdit.Music == 0) {
    StopMusic("1");
  } else if (Settings.Music == 0) {
    // PlayMusic returns at once while Settings.Music is 0, so the flag must be set before the
    // call.
    Settings.Music = 1;
    PlayMusic("1");
  }
  Settings = SettingsEdit;
  // Only a changed display mode asks the host for a restart. Sound and music take effect without
  // one.
  if (DisplayChanged == 1) FrontEndHost().RequestRestart(RestartKind::NewDisplayMode);
  iPrintsHide();
  Hide();
  GameState = gsMainMenu;
  MainMenu->Show();
}

void TOptMenu::Cancel() {
  // Nothing is written, and SettingsEdit keeps the unapplied edit until Restore copies Settings
  // over it.
  iPrintsHide();
  Hide();
  GameState = gsMainMenu;
  MainMenu->Show();
}

void TOptMenu::Draw(TGameState state) {
  // Every text is printed again each frame, after the previous frame's texts are hidden.
  iPrintsHide();
  const float s = 0.5f;
  const float rows[5] = {4.5f, 2.5f, 0.5f, -1.4f, -3.2f};
  for (int i = 0; i < 5; ++i)
    if (Selected == i + 1) PrintMenuText(kUnderline, -5.5f, rows[i], s, kPlainColor);

  PrintMenuText("Display: ", -5.5f, 4.5f, s, kPlainColor);
  // Display 1 lights "Win" and 0 lights "Full". The highlight shows the edited value, not the live
  // one.
  PrintMenuText("Win", 0.0f, 4.5f, s, ItemColor(SettingsEdit.Display == 1));
  PrintMenuText("/", 3.0f, 4.5f, s, kPlainColor);
  PrintMenuText("Full", 4.5f, 4.5f, s, ItemColor(SettingsEdit.Display == 0));

  PrintMenuText("Sound: ", -5.5f, 2.5f, s, kPlainColor);
  PrintMenuText("On", 0.0f, 2.5f, s, ItemColor(SettingsEdit.Sound == 1));
  PrintMenuText("/", 3.0f, 2.5f, s, kPlainColor);
  PrintMenuText("Off", 4.5f, 2.5f, s, ItemColor(SettingsEdit.Sound == 0));

  PrintMenuText("Music: ", -5.4f, 0.5f, s, kPlainColor);
  PrintMenuText("On", 0.0f, 0.5f, s, ItemColor(SettingsEdit.Music == 1));
  PrintMenuText("/", 3.0f, 0.5f, s, kPlainColor);
  PrintMenuText("Off", 4.5f, 0.5f, s, ItemColor(SettingsEdit.Music == 0));

  const std::string country = "Country: " + SettingsEdit.Country.str();
  if (state == gsOptionsCountry) {
    const double now = iSystemTimer();
    // The caret toggles at most once per BlinkInterval. With 0.5 and a toggle at 0.6, a frame at
    // 1.2 toggles again but one at 1.0 does not.
    if (now - LastBlinkTime > BlinkInterval) {
      LastBlinkTime = now;
      CaretVisible = CaretVisible == 0 ? 1 : 0;
    }
    PrintMenuText(CaretVisible == 1 ? country + "I" : country, -5.5f, -1.4f, s, kHighlightColor);
  } else {
    PrintMenuText(country, -5.5f, -1.4f, s, ItemColor(Selected == 4));
  }

  const TextColor boss_color = ItemColor(Selected == 5);
  PrintMenuText("Bosskey: ", -5.5f, -3.2f, s, boss_color);
  std::string key;
  if (state == gsOptionsBossKey) {
    key = "...";
  } else {
    // KeyName leaves the text unchanged for code 69, so this preset survives. For a named code
    // KeyName overwrites it, and for an unnamed code the text stays empty.
    if (SettingsEdit.BossKey == 69) key = "NUMLOCK";  // the one accepted key without a name
    KeyName(SettingsEdit.BossKey, key);
    // Modifiers are appended in the fixed order Shift, Alt, Ctrl, as in "F5+SHIFT+CTRL".
    if (SettingsEdit.BossKeyShift != 0) key += "+SHIFT";
    if (SettingsEdit.BossKeyAlt != 0) key += "+ALT";
    if (SettingsEdit.BossKeyCtrl != 0) key += "+CTRL";
  }
  PrintMenuText(key, 0.2f, -3.2f, s, boss_color);

  PrintMenuText("APPLY", -4.0f, -5.5f, s, ItemColor(Selected == 6));
  PrintMenuText("CANCEL", -4.0f, -7.0f, s, ItemColor(Selected == 7));
}

bool TOptMenu::Hover(TGameState, const WorldPoint& at) {
  const uint8_t before = Selected;
  // The result is true only when the pointer moved the selection to another row.
  Selected = ItemAt(kRowBoxes, before, at);
  return Selected != before;
}

void TOptMenu::Click(TGameState, const WorldPoint& at) {
  for (const ClickBox& c : kClickBoxes) {
    if (!c.box.Contains(at)) continue;
    switch (c.action) {
      case OptClick::Window: SetDisplay(1); break;
      case OptClick::FullScreen: SetDisplay(0); break;
      case OptClick::SoundOn: SetSound(1); break;
      case OptClick::SoundOff: SetSound(0); break;
      case OptClick::MusicOn: SetMusic(1); break;
      case OptClick::MusicOff: SetMusic(0); break;
      // The field and button actions skip the reset below and keep the state they set. The six
      // choices fall through and return the screen to gsOptions.
      case OptClick::Country: GameState = gsOptionsCountry; continue;
      case OptClick::BossKey: GameState = gsOptionsBossKey; continue;
      case OptClick::Apply: Apply(); continue;
      case OptClick::Cancel: Cancel(); continue;
    }
    // A choice clicked ends the editing of the country or the boss key.
    GameState = gsOptions;
  }
}

void TOptMenu::Restore(TGameState) {
  // Any unapplied edit is replaced by the live settings before the frame shows.
  SettingsEdit = Settings;
  Show();
}
