// The mouse handlers: the cursor sprite follows the mouse; hovering an item
// highlights it, clicking it runs its action.
#include <cstddef>

#include "menus/exit_menu.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"
#include "platform/engine_api.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/records.h"
#include "shell/startup_resources.h"

WorldPoint HoverPosition;
WorldPoint PreviousHoverPosition;

namespace {

// A box in world units; its edges do not belong to it.
struct Box {
  double left, right, bottom, top;
  bool Contains(const WorldPoint& p) const {
    return p.x > left && p.x < right && p.y > bottom && p.y < top;
  }
};

struct ItemBox {
  uint8_t item;
  Box box;
};

constexpr ItemBox kMainMenuBoxes[] = {
    {1, {-6, 6, 2, 5}},      {2, {-4, 4, -0.5, 2}}, {3, {-6, 6, -3, -0.5}},
    {4, {-3, 3, -5.5, -3}},  {5, {-6, 6, -8.5, -5.5}}, {6, {-3, 3, -11, -8.5}},
};

constexpr ItemBox kOptionsHoverBoxes[] = {
    {1, {-6, 5, 4, 5}},          {2, {-6, 5, 2, 3}},       {3, {-6, 5, 0, 1}},
    {4, {-6, 5, -1.9, -0.9}},    {5, {-6, 5, -3.7, -2.7}}, {6, {-4.5, -1.5, -6, -5}},
    {7, {-4.5, -0.5, -7.5, -6.5}},
};

constexpr ItemBox kHelpBoxes[] = {
    {1, {-5, -0.5, -8, -6}}, {2, {0.3, 2.8, -8, -6}}, {3, {3.5, 6, -8, -6}},
};

constexpr ItemBox kDialogBoxes[] = {
    {TExitMenu::kYes, {-3, 0, -3, -2}}, {TExitMenu::kNo, {1, 4, -3, -2}},
};

constexpr ItemBox kHighScoreBoxes[] = {
    {1, {-6.6, -4.9, -6.4, -5.6}}, {3, {-2.2, 7.2, -6.4, -5.6}}, {2, {-3.6, 3, -7.4, -6.6}},
};

constexpr ItemBox kNameEntryHoverBoxes[] = {
    {1, {-4, 2.5, -0.3, 0.3}},     {2, {-4, 2.5, -3.4, -1.8}},
    {3, {-5.8, -4.2, -6, -5}},     {4, {-5.8, -2, -7.5, -6.5}},
};

// The item whose box holds the position, the later of several; else `current`.
template <size_t N>
uint8_t HoveredItem(const ItemBox (&boxes)[N], uint8_t current, const WorldPoint& p) {
  for (const ItemBox& b : boxes)
    if (b.box.Contains(p)) current = b.item;
  return current;
}

bool IsDialog(uint8_t s) {
  return s == gsConfirmQuit || s == gsConfirmClearTable || s == gsConfirmExitToMenu ||
         s == gsConfirmSubmit || s == gsSubmitFailed;
}
bool IsOptions(uint8_t s) { return s == gsOptions || s == gsOptionsCountry || s == gsOptionsBossKey; }
bool IsNameEntry(uint8_t s) {
  return s == gsNameEntry || s == gsNameEntryName || s == gsNameEntryCountry;
}

// Reads the cursor into HoverPosition and moves the cursor sprite there.
// In a window, a cursor outside the window gives no position this frame.
bool UpdateCursor() {
  const double mx = iMouseX();
  const double my = iMouseY();
  if (Settings.Display != 0 && (mx < 0 || mx > 1 || my < 0 || my > 1)) return false;
  HoverPosition.x = mx * 32 - 16;
  HoverPosition.y = 12 - my * 24;
  const float at[2] = {static_cast<float>(HoverPosition.x), static_cast<float>(HoverPosition.y)};
  iSpriteLocationSet(CursorSprite, at);
  return true;
}

// Hover: returns true when the highlighted item changed (the change sound
// plays, except in the dialogs).
bool ApplyHover(uint8_t state, const WorldPoint& p) {
  if (state == gsMainMenu) {
    const uint8_t before = MainMenu->Selected;
    MainMenu->Selected = HoveredItem(kMainMenuBoxes, before, p);
    return MainMenu->Selected != before;
  }
  if (IsOptions(state)) {
    const uint8_t before = OptMenu->Selected;
    OptMenu->Selected = HoveredItem(kOptionsHoverBoxes, before, p);
    return OptMenu->Selected != before;
  }
  if (state == gsHelp) {
    const uint8_t before = HelpMenu->Selected;
    HelpMenu->Selected = HoveredItem(kHelpBoxes, before, p);
    return HelpMenu->Selected != before;
  }
  if (IsDialog(state)) {
    ExitMenu->Selection = HoveredItem(kDialogBoxes, ExitMenu->Selection, p);
    return false;
  }
  if (state == gsHighScores) {
    const uint8_t before = RecordsMenu->Selected;
    RecordsMenu->Selected = HoveredItem(kHighScoreBoxes, before, p);
    return RecordsMenu->Selected != before;
  }
  if (IsNameEntry(state)) {
    const uint8_t before = RecordInputMenu->Selected;
    for (const ItemBox& b : kNameEntryHoverBoxes) {
      if (!b.box.Contains(p)) continue;
      RecordInputMenu->Selected = b.item;
      if (b.item == 1) GameState = gsNameEntryName;
      if (b.item == 2) GameState = gsNameEntryCountry;
    }
    return RecordInputMenu->Selected != before;
  }
  return false;
}

void OptionsClick(const WorldPoint& p) {
  if (Box{-0.5, 1.5, 4, 5}.Contains(p)) {
    OptMenu->SetDisplay(1);
    GameState = gsOptions;
  }
  if (Box{4, 6.5, 4, 5}.Contains(p)) {
    OptMenu->SetDisplay(0);
    GameState = gsOptions;
  }
  if (Box{-0.5, 1, 2, 3}.Contains(p)) {
    OptMenu->SetSound(1);
    GameState = gsOptions;
  }
  if (Box{4, 6, 2, 3}.Contains(p)) {
    OptMenu->SetSound(0);
    GameState = gsOptions;
  }
  if (Box{-0.5, 1, 0, 1}.Contains(p)) {
    OptMenu->SetMusic(1);
    GameState = gsOptions;
  }
  if (Box{4, 6, 0, 1}.Contains(p)) {
    OptMenu->SetMusic(0);
    GameState = gsOptions;
  }
  if (Box{-0.5, 6.5, -1.9, -0.9}.Contains(p)) GameState = gsOptionsCountry;
  if (Box{-0.5, 6.5, -3.7, -2.7}.Contains(p)) GameState = gsOptionsBossKey;
  if (Box{-4.5, -1.5, -6, -5}.Contains(p)) OptMenu->Apply();
  if (Box{-4.5, -0.5, -7.5, -6.5}.Contains(p)) OptMenu->Cancel();
}

void NameEntryClick(const WorldPoint& p) {
  if (Box{-2, 2.5, -0.3, 0.3}.Contains(p)) GameState = gsNameEntryName;
  if (Box{-3.5, 2.5, -3.4, -1.8}.Contains(p)) GameState = gsNameEntryCountry;
  if (Box{-5.8, -4.2, -6, -5}.Contains(p)) RecordInputMenu->Store();
  if (Box{-5.8, -2, -7.5, -6.5}.Contains(p)) RecordInputMenu->Cancel();
}

}  // namespace

void ResetInputState() {
  HoverPosition = WorldPoint{};
  PreviousHoverPosition = WorldPoint{};
}

void MouseMoveHandler() {
  if (!UpdateCursor()) return;
  const WorldPoint p = HoverPosition;
  if (p.x != PreviousHoverPosition.x || p.y != PreviousHoverPosition.y) {
    if (ApplyHover(GameState, p) && Settings.Sound == 1) iSoundPlayNow(MenuChangeSound, 0);
  }
  PreviousHoverPosition = p;
}

void MouseClickHandler() {
  if (!UpdateCursor()) return;
  if (iMouseButtonClick(0) == 0) return;
  const WorldPoint p = HoverPosition;
  const uint8_t state = GameState;
  if (state == gsMainMenu) {
    for (const ItemBox& b : kMainMenuBoxes)
      if (b.box.Contains(p)) MainMenu->RunItem(b.item);
  } else if (IsOptions(state)) {
    OptionsClick(p);
  } else if (state == gsHelp) {
    for (const ItemBox& b : kHelpBoxes)
      if (b.box.Contains(p)) HelpMenu->RunButton(b.item);
  } else if (IsDialog(state)) {
    for (const ItemBox& b : kDialogBoxes)
      if (b.box.Contains(p)) ExitMenu->Answer(b.item);
  } else if (state == gsHighScores) {
    for (const ItemBox& b : kHighScoreBoxes)
      if (b.box.Contains(p)) RecordsMenu->RunItem(b.item);
  } else if (IsNameEntry(state)) {
    NameEntryClick(p);
  }
}
