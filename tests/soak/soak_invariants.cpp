// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/soak/soak_invariants.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "creatures/demutator.h"
#include "creatures/enemy.h"
#include "creatures/morv.h"
#include "gameplay/game.h"
#include "gameplay/level_platform.h"
#include "gameplay/stage.h"
#include "hero/hero.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"
#include "menus/screen.h"
#include "menus/title_screen.h"
#include "platform/engine_face.h"
#include "platform/paths.h"
#include "shell/restart.h"
#include "shell/screens.h"
#include "shell/silence.h"
#include "shell/window_events.h"
#include "tests/harness/recording_engine.h"

namespace soak {

PhaseView ReadPhase(const TGame& game) {
  PhaseView v;
  v.arriving = game.Arriving;
  v.scrollingBack = game.ScrollingBack;
  v.levelComplete = game.LevelComplete;
  v.timeOver = game.TimeOver;
  v.gameOver = game.GameOver;
  if (game.Hero != nullptr) {
    v.delivering = game.Hero->Delivering != 0;
    v.falling = game.Hero->Falling != 0;
    v.jumping = game.Hero->Jumping != 0;
    v.jumpStep = game.Hero->JumpStep;
  }
  return v;
}

namespace {

uint8_t State() { return GameState; }

bool In(uint8_t s, std::initializer_list<uint8_t> set) {
  return std::find(set.begin(), set.end(), s) != set.end();
}

bool Visible(const harness::RecordingEngine& eng, int32_t sprite) {
  if (sprite == 0) return false;
  auto it = eng.sprites.find(sprite);
  return it != eng.sprites.end() && it->second.visible;
}

bool Printed(const harness::RecordingEngine& eng, const std::string& text) {
  return std::any_of(eng.prints.begin(), eng.prints.end(),
                     [&](const harness::PrintRec& p) { return p.text == text; });
}

// A HUD line: the word and the number with nothing between them.
bool PrintedHud(const harness::RecordingEngine& eng) {
  for (const harness::PrintRec& p : eng.prints) {
    for (const char* word : {"LEVEL", "SCORE"}) {
      const size_t n = std::strlen(word);
      if (p.text.size() > n && p.text.compare(0, n, word) == 0 &&
          (std::isdigit(static_cast<unsigned char>(p.text[n])) || p.text[n] == '-'))
        return true;
    }
  }
  return false;
}

int Plays(const harness::RecordingEngine& eng, int32_t sound) {
  auto it = eng.sounds.find(sound);
  return it == eng.sounds.end() ? 0 : it->second.playNowCount + it->second.playCount;
}

int Renders(const harness::RecordingEngine& eng, int32_t sprite) {
  auto it = eng.sprites.find(sprite);
  return it == eng.sprites.end() ? 0 : it->second.renders;
}

std::string StateText() {
  std::ostringstream s;
  s << "state " << int(State()) << ", InMenus " << int(InMenus.load());
  return s.str();
}

bool SameEntry(const THighScoreEntry& a, const THighScoreEntry& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameTable(const THighScoreTable& a, const THighScoreTable& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The place at which `now` has one entry more than `before` (the rest moved
// down by one, the last one dropped); -1 when the change is not that.
int InsertedAt(const THighScoreTable& before, const THighScoreTable& now) {
  int k = 0;
  while (k < 10 && SameEntry(before.Entries[k], now.Entries[k])) ++k;
  if (k == 10) return -1;
  for (int i = k + 1; i < 10; ++i)
    if (!SameEntry(now.Entries[i], before.Entries[i - 1])) return -1;
  return k;
}

}  // namespace

void Invariants::ProcessStarted(const harness::RecordingEngine& eng) {
  loadingRenders_ = Renders(eng, LoadingSprite);
  jingles_ = 0;
  if (Game != nullptr) jingles_ = Plays(eng, Game->LevelCompleteSound) + Plays(eng, Game->GameOverSound);
  firstFrame_ = true;
  prevState_ = State();
  sameScreenFrames_ = waitingShownFrames_ = pendingShownFrames_ = silentShownFrames_ = 0;
  // The new process read the settings the player chose, as stored.
  if (haveChosen_) {
    if (std::memcmp(&Settings, &stored_, sizeof stored_) != 0) startSettingsWrong_ = true;
    chosen_ = stored_;
  }
}

std::vector<Violation> Invariants::AfterFrame(const harness::RecordingEngine& eng) {
  std::vector<Violation> out;
  CheckIndices(out);
  CheckLevelStart(eng, out);
  CheckJingles(eng, out);
  CheckScreen(eng, out);
  TrackGame(out);
  CheckTable(out);
  CheckSettings(out);
  CheckScreenSprites(eng, out);
  CheckWayOut(out);
  for (Violation& v : CheckTextSizes(eng)) {
    v.detail += " (" + StateText() + ")";
    out.push_back(std::move(v));
  }
  firstFrame_ = false;
  prevState_ = State();
  return out;
}

// Every index that a later frame follows points into its list; a delivery
// runs only toward a demutator of the kind it was started for.
void Invariants::CheckIndices(std::vector<Violation>& out) const {
  // Between two levels (the lists emptied, the next level not built yet)
  // nothing is followed; a flag left over shows at the next level's start.
  if (Game == nullptr || Game->Hero == nullptr || Game->Platforms.empty()) return;
  const TGame& g = *Game;
  const size_t platforms = g.Platforms.size();
  auto bad = [&](const std::string& rule, const std::string& what) {
    out.push_back({rule, what + " (" + StateText() + ")", true});
  };
  for (size_t i = 0; i < g.Demutators.size(); ++i) {
    const int32_t p = g.Demutators[i]->Platform;
    if (p < 0 || static_cast<size_t>(p) >= platforms)
      bad("index-range", "demutator " + std::to_string(i) + " stands on platform " + std::to_string(p) +
                             " of " + std::to_string(platforms));
  }
  for (size_t i = 0; i < g.Enemies.size(); ++i) {
    const int32_t p = g.Enemies[i]->Platform;
    if (p < 0 || static_cast<size_t>(p) >= platforms)
      bad("index-range", "enemy " + std::to_string(i) + " walks on platform " + std::to_string(p) + " of " +
                             std::to_string(platforms));
  }
  for (const TMorv* f : g.Hero->Followers) {
    if (std::find(g.Morvs.begin(), g.Morvs.end(), f) == g.Morvs.end()) {
      bad("index-range", "a follower is not a creature of the level (" +
                             std::to_string(g.Hero->Followers.size()) + " followers, " +
                             std::to_string(g.Morvs.size()) + " creatures)");
      break;
    }
  }
  const PhaseView phase = ReadPhase(g);
  if (phase.delivering) {
    const int32_t i = g.Hero->DemutatorIndex;
    if (i < 0 || static_cast<size_t>(i) >= g.Demutators.size()) {
      bad("index-range",
          "delivering to demutator " + std::to_string(i) + " of " + std::to_string(g.Demutators.size()));
    } else if (g.Demutators[static_cast<size_t>(i)]->Kind() != g.Hero->DemutatorKind) {
      bad("delivery-demutator", "delivering kind " + std::to_string(g.Hero->DemutatorKind) +
                                    " into demutator " + std::to_string(i) + " of kind " +
                                    std::to_string(g.Demutators[static_cast<size_t>(i)]->Kind()));
    }
  }
}

// The frame in which a level started (the loading picture was drawn by
// StartLevel) leaves nothing of the level before: the hero arrives, no
// other phase runs, and he is neither jumping nor falling nor delivering.
void Invariants::CheckLevelStart(const harness::RecordingEngine& eng, std::vector<Violation>& out) {
  const int renders = Renders(eng, LoadingSprite);
  const bool started = renders > loadingRenders_;
  loadingRenders_ = renders;
  if (!started || Game == nullptr) return;
  ++coverage_.levelStarts;
  const PhaseView p = ReadPhase(*Game);
  std::ostringstream left;
  if (!p.arriving) left << " not Arriving;";
  if (p.levelComplete) left << " LevelComplete;";
  if (p.timeOver) left << " TimeOver;";
  if (p.scrollingBack) left << " ScrollingBack;";
  if (p.gameOver) left << " GameOver;";
  if (p.delivering) left << " Delivering;";
  if (p.jumpStep != 0) left << " JumpStep " << p.jumpStep << ";";
  if (p.falling) left << " Falling;";
  if (p.jumping) left << " Jumping;";
  if (!left.str().empty())
    out.push_back(
        {"level-start-clean",
         "level " + std::to_string(Game->GetLevel()) + " starts with" + left.str() + " (" + StateText() + ")",
         false});
}

// The level-complete and game-over jingles: at most one starts in a frame.
void Invariants::CheckJingles(const harness::RecordingEngine& eng, std::vector<Violation>& out) {
  if (Game == nullptr) return;
  const int complete = Plays(eng, Game->LevelCompleteSound);
  const int over = Plays(eng, Game->GameOverSound);
  const int now = complete + over;
  if (now - jingles_ > 1)
    out.push_back({"one-jingle-per-frame",
                   std::to_string(now - jingles_) + " jingles started in one frame (level complete " +
                       std::to_string(complete) + ", game over " + std::to_string(over) + " so far; " +
                       StateText() + ")",
                   false});
  jingles_ = now;
}

// What is on the screen belongs to the current screen: each panel and its
// texts only in the states that show it, the main menu only in the front
// end, the game's pictures only while a game is on.
void Invariants::CheckScreen(const harness::RecordingEngine& eng, std::vector<Violation>& out) const {
  if (MainMenu == nullptr || ExitMenu == nullptr) return;
  const uint8_t s = State();
  std::ostringstream bad;
  auto panel = [&](const char* name, int32_t sprite, std::initializer_list<uint8_t> states) {
    if (Visible(eng, sprite) && !In(s, states)) bad << " " << name << " shown;";
  };
  panel("dialog frame", ExitMenu->FrameSprite,
        {gsConfirmQuit, gsConfirmClearTable, gsConfirmExitToMenu, gsConfirmSubmit, gsSubmitting,
         gsSubmitFailed});
  // Closing the window opens "Exit The Game?" over the front-end screen it
  // was on, which stays under the dialog until the answer.
  panel("help frame", HelpMenu->FrameSprite, {gsHelp, gsConfirmQuit});
  panel("options frame", OptMenu->FrameSprite,
        {gsOptions, gsOptionsCountry, gsOptionsBossKey, gsConfirmQuit});
  panel("high-score frame", RecordsMenu->FrameSprite, {gsHighScores, gsConfirmQuit});
  panel("name-entry frame", RecordInputMenu->FrameSprite, {gsNameEntry, gsNameEntryName, gsNameEntryCountry});

  int pages = 0;
  for (int i = 0; i < THelpMenu::kPages; ++i) pages += Visible(eng, HelpMenu->PageSprites[i]) ? 1 : 0;
  if (s != gsHelp && s != gsConfirmQuit && pages > 0) bad << " " << pages << " help page(s) shown;";
  if (s == gsHelp && (pages != 1 || !Visible(eng, HelpMenu->PageSprites[HelpMenu->Page - 1])))
    bad << " help shows " << pages << " pages, page " << int(HelpMenu->Page) << " is current;";

  int items = 0;
  for (int i = 0; i < TMainMenu::kItems; ++i) items += Visible(eng, MainMenu->NormalSprites[i]) ? 1 : 0;
  if (items > 0 && !In(s, {gsMainMenu, gsOptions, gsHelp, gsOptionsCountry, gsOptionsBossKey, gsConfirmQuit,
                           gsHighScores, gsConfirmClearTable}))
    bad << " main menu shown;";
  if (s == gsMainMenu && items != TMainMenu::kItems) bad << " main menu not shown;";

  if (Game != nullptr) {
    if (Visible(eng, GameOverSprite) && !Game->GameOver) bad << " game-over picture without game over;";
    if (Visible(eng, Game->InterfaceSprite) &&
        !In(s, {gsPlaying, gsPaused, gsConfirmExitToMenu, gsLevelStart, gsNameEntry, gsNameEntryName,
                gsNameEntryCountry, gsGameOver}))
      bad << " playing screen's frame shown;";
  }

  // Texts only with their panel.
  auto texts = [&](const char* name, int32_t sprite, std::initializer_list<const char*> lines) {
    if (Visible(eng, sprite)) return;
    for (const char* line : lines)
      if (Printed(eng, line)) {
        bad << " \"" << line << "\" without the " << name << ";";
        return;
      }
  };
  texts("dialog frame", ExitMenu->FrameSprite,
        {"Exit The Game?", "Exit To Menu?", "Send The Result", "Do You Want To", "Please wait...",
         "Can't connect", " YES", " NO"});
  texts("help frame", HelpMenu->FrameSprite, {"PREVIOUS", "NEXT"});
  texts("options frame", OptMenu->FrameSprite, {"APPLY", "Bosskey: "});
  texts("high-score frame", RecordsMenu->FrameSprite, {"Clear High Score", "View World's High Score"});
  texts("name-entry frame", RecordInputMenu->FrameSprite, {"Please enter your name:"});
  if (Printed(eng, "P A U S E") && s != gsPaused) bad << " pause text outside the pause;";
  if (PrintedHud(eng) && !In(s, {gsPlaying, gsPaused, gsConfirmExitToMenu}))
    bad << " HUD texts outside play;";

  if (!bad.str().empty()) out.push_back({"screen-sprites", StateText() + ":" + bad.str(), false});
}

// Which game is on, and what it reached.
void Invariants::TrackGame(std::vector<Violation>&) {
  const uint8_t menus = InMenus;
  const uint8_t s = State();
  if (!inGame_ && menus == 0 && prevInMenus_ == 1 && Game != nullptr) {
    inGame_ = true;
    ++gameSerial_;
    ++coverage_.games;
    gameScore_ = Game->GetScore();
    gameLives_ = Game->GetLives();
    gameOverSeen_ = levelCompleteSeen_ = deliveringSeen_ = false;
  } else if (inGame_ && menus == 1) {
    inGame_ = false;
  }
  prevInMenus_ = menus;
  if (!inGame_ || Game == nullptr) return;
  const PhaseView p = ReadPhase(*Game);
  if (In(s, {gsPlaying, gsPaused, gsConfirmExitToMenu})) {
    gameScore_ = Game->GetScore();
    if (Game->GetLives() < gameLives_) ++coverage_.livesLost;
    gameLives_ = Game->GetLives();
  }
  if (p.gameOver && !gameOverSeen_) ++coverage_.gamesOver;
  if (p.levelComplete && !levelCompleteSeen_) ++coverage_.levelsCompleted;
  if (p.delivering && !deliveringSeen_) ++coverage_.deliveries;
  gameOverSeen_ = p.gameOver;
  levelCompleteSeen_ = p.levelComplete;
  deliveringSeen_ = p.delivering;
}

// The table changes only by one entry of a finished game (once per game,
// with the score it reached) or by being cleared.
void Invariants::CheckTable(std::vector<Violation>& out) {
  if (!haveTable_) {
    prevTable_ = HighScoreTable;
    haveTable_ = true;
    return;
  }
  const THighScoreTable now = HighScoreTable;
  if (SameTable(now, prevTable_)) return;
  const THighScoreTable before = prevTable_;
  prevTable_ = now;
  const int k = InsertedAt(before, now);
  if (k < 0) {
    const THighScoreTable defaults = DefaultHighScoreTable();
    if (SameTable(now, defaults)) return;  // cleared
    out.push_back(
        {"table-entry-once", "the table changed other than by one entry (" + StateText() + ")", false});
    return;
  }
  ++coverage_.tableEntries;
  const std::string name = now.Entries[k].Name.str();
  const int32_t score = now.Entries[k].Score;
  std::ostringstream what;
  what << "place " << (k + 1) << " \"" << name << "\" " << score;
  if (!inGame_) {
    out.push_back(
        {"table-entry-once", what.str() + " entered with no game in progress (" + StateText() + ")", false});
    return;
  }
  if (gamesEntered_.count(gameSerial_) != 0)
    out.push_back({"table-entry-once",
                   what.str() + ": game " + std::to_string(gameSerial_) + " entered a second time (" +
                       StateText() + ")",
                   false});
  if (score != gameScore_)
    out.push_back({"record-reached",
                   what.str() + ": the game reached " + std::to_string(gameScore_) + " (" + StateText() + ")",
                   false});
  gamesEntered_.insert(gameSerial_);
  entries_.push_back({gameSerial_, name, score});
}

std::vector<Violation> CheckTextSizes(const harness::RecordingEngine& eng) {
  std::vector<Violation> out;
  for (const harness::PrintRec& p : eng.prints) {
    if (eng.preparedTextSizes.count({p.font, p.scaleX, p.scaleY}) != 0) continue;
    std::ostringstream what;
    what << "\"" << p.text << "\" printed at scale " << p.scaleX << " x " << p.scaleY
         << ", a size not made at start-up";
    out.push_back({"text-size-prepared", what.str(), false});
  }
  return out;
}

std::vector<Violation> RowsPerGame::Row(int serial, const std::string& replay, const std::string& what) {
  std::vector<Violation> out;
  if (serial >= 0 && ++bySerial_[serial] > 1)
    out.push_back({"one-row-per-game",
                   what + ": row " + std::to_string(bySerial_[serial]) + " of game " + std::to_string(serial),
                   false});
  // A second row of the same replay is the same game, also when the soak
  // saw it as another one (or as none).
  if (!replay.empty() && ++byReplay_[replay] > 1 && (serial < 0 || bySerial_[serial] == 1))
    out.push_back({"one-row-per-game",
                   what + ": row " + std::to_string(byReplay_[replay]) + " with the same replay (" +
                       std::to_string(replay.size()) + " bytes)",
                   false});
  return out;
}

// A record sent is the entry of the game in progress, as it was entered,
// and the only row of that game.
std::vector<Violation> Invariants::RecordSent(const std::string& name, int32_t score,
                                              const std::string& replay) {
  ++coverage_.recordsSent;
  std::vector<Violation> out;
  std::ostringstream what;
  what << "sent \"" << name << "\" " << score;
  const Entry* entry = nullptr;
  for (const Entry& e : entries_)
    if (inGame_ && e.serial == gameSerial_) entry = &e;
  if (entry == nullptr) {
    out.push_back(
        {"record-reached", what.str() + " for a game that made no entry (" + StateText() + ")", false});
  } else if (entry->name != name || entry->score != score) {
    what << ", the game entered \"" << entry->name << "\" " << entry->score;
    out.push_back({"record-reached", what.str() + " (" + StateText() + ")", false});
  }
  for (Violation& v : rows_.Row(entry != nullptr ? entry->serial : -1, replay, what.str())) {
    v.detail += " (" + StateText() + ")";
    out.push_back(std::move(v));
  }
  return out;
}

namespace {

bool ReadSettingsFile(TSettings& settings) {
  std::ifstream in(UserFile("data\\settings.dat"), std::ios::binary);
  TSettings read{};
  if (!in.read(reinterpret_cast<char*>(&read), sizeof read)) return false;
  settings = read;
  return true;
}

bool SameSettings(const TSettings& a, const TSettings& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string SettingsText(const TSettings& s) {
  std::ostringstream t;
  t << "display " << int(s.Display) << " sound " << int(s.Sound) << " music " << int(s.Music) << " country \""
    << s.Country.str() << "\" boss key " << s.BossKey;
  return t.str();
}

}  // namespace

// The settings, stored and in memory, are the player's: they change only
// through APPLY (in a frame that began in the options) and by the display
// switch that restarts the game; the name entry keeps the country typed in
// memory, and it reaches the file with the next write of the settings.
void Invariants::CheckSettings(std::vector<Violation>& out) {
  TSettings file{};
  if (!ReadSettingsFile(file)) return;
  const TSettings memory = Settings;
  if (!haveChosen_) {
    stored_ = chosen_ = file;
    haveChosen_ = true;
  }
  if (In(prevState_, {gsOptions, gsOptionsCountry, gsOptionsBossKey})) {
    stored_ = chosen_ = file;  // APPLY
  } else if (In(prevState_, {gsNameEntry, gsNameEntryName, gsNameEntryCountry})) {
    chosen_.Country = memory.Country;
  }
  if (InterruptMade() && !SameSettings(file, stored_)) {
    // The display switch writes the settings in memory with the other mode.
    TSettings switched = chosen_;
    switched.Display = memory.Display;
    if (SameSettings(switched, memory) && SameSettings(file, memory)) stored_ = chosen_ = memory;
  }
  if (startSettingsWrong_) {
    startSettingsWrong_ = false;
    out.push_back({"settings-through-apply",
                   "a process started with " + SettingsText(memory) + ", the file held " +
                       SettingsText(stored_) + " (" + StateText() + ")",
                   false});
  }
  if (!SameSettings(file, stored_))
    out.push_back({"settings-through-apply",
                   "settings.dat holds " + SettingsText(file) + ", the player chose " +
                       SettingsText(stored_) + " (" + StateText() + ")",
                   false});
  if (!SameSettings(memory, chosen_))
    out.push_back({"settings-through-apply",
                   "the game runs with " + SettingsText(memory) + ", the player chose " +
                       SettingsText(chosen_) + " (" + StateText() + ")",
                   false});
}

// The sprites that belong to a screen are those of the current screen: the
// game's cursor where the screen shows it, the hero in front in play and in
// the pause, behind the "Exit To Menu?" dialog.
void Invariants::CheckScreenSprites(const harness::RecordingEngine& eng, std::vector<Violation>& out) const {
  const uint8_t s = State();
  const TScreen* screen = ScreenOf(s);
  if (screen == nullptr || WaitingForWindow()) return;
  std::ostringstream bad;
  const bool cursor = Visible(eng, CursorSprite);
  if (cursor != screen->ShowsCursor(static_cast<TGameState>(s)))
    bad << (cursor ? " the cursor shown;" : " no cursor;");
  if (Game != nullptr && Game->Hero != nullptr && Game->Hero->Sprite != 0 && !Game->GameOver &&
      !Game->Platforms.empty()) {
    auto it = eng.sprites.find(Game->Hero->Sprite);
    const int layer = it == eng.sprites.end() ? -1 : it->second.priority;
    const int front = static_cast<int>(face::Layer::Middle);
    const int behind = static_cast<int>(face::Layer::Level);
    if (In(s, {gsPlaying, gsPaused}) && layer != front) bad << " the hero on layer " << layer << ";";
    if (s == gsConfirmExitToMenu && layer != behind) bad << " the hero in front of the dialog;";
  }
  if (!bad.str().empty()) out.push_back({"screen-sprites", StateText() + ":" + bad.str(), false});
}

// No screen stays without a way out: the screen changes within a minute of
// frames unless a level runs, a start minimised ends once its window is on
// the screen, a minimise ends once the window is back, and the game is not
// silent for good with its window shown and focused.
void Invariants::CheckWayOut(std::vector<Violation>& out) {
  const uint8_t s = State();
  const uint32_t generation = GameState.Generation();
  if (s != sameState_ || generation != sameGeneration_ || s == gsPlaying || !windowShown_) {
    sameState_ = s;
    sameGeneration_ = generation;
    sameScreenFrames_ = 0;
  } else if (++sameScreenFrames_ == 75 * 60) {
    out.push_back(
        {"way-out", "the screen has not changed for a minute of frames (" + StateText() + ")", false});
  }
  const bool waiting = windowShown_ && WaitingForWindow();
  waitingShownFrames_ = waiting ? waitingShownFrames_ + 1 : 0;
  if (waitingShownFrames_ == 2 * kMinimiseWaitFrames + 2)
    out.push_back({"way-out",
                   "a start minimised still waits with its window on the screen (" + StateText() + ")",
                   false});
  const bool pending = windowShown_ && RestorePending != 0;
  pendingShownFrames_ = pending ? pendingShownFrames_ + 1 : 0;
  if (pendingShownFrames_ == kMinimiseWaitFrames + 2)
    out.push_back(
        {"way-out", "the window is back but the game still waits for it (" + StateText() + ")", false});
  const bool silent = windowShown_ && windowFocused_ && Silenced();
  silentShownFrames_ = silent ? silentShownFrames_ + 1 : 0;
  if (silentShownFrames_ == 2 * kMinimiseWaitFrames + 2)
    out.push_back(
        {"way-out", "the game stays silent with its window shown and focused (" + StateText() + ")", false});
}

}  // namespace soak
