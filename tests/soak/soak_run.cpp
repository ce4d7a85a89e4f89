// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/soak/soak_run.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>

#include "gameplay/game.h"
#include "gameplay/play_clock.h"
#include "gameplay/replay_driver.h"
#include "gameplay/replay_recorder.h"
#include "gameplay/stage.h"
#include "hero/hero.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/green_label.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/music.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records.h"
#include "menus/records_menu.h"
#include "menus/title_screen.h"
#include "online/conn_thread.h"
#include "online/record_encoder.h"
#include "platform/browser.h"
#include "platform/engine_api.h"
#include "platform/engine_constants.h"
#include "platform/engine_tasks.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "shell/input.h"
#include "shell/main_form.h"
#include "shell/restart.h"
#include "shell/ui_loop.h"
#include "shell/window_events.h"
#include "tests/creatures/level_bot.h"
#include "tests/harness/front_end.h"
#include "tests/harness/recording_engine.h"
#include "tests/online/loopback_server.h"

namespace soak {

std::string Failure::Describe() const {
  std::ostringstream s;
  s << "rule " << rule << " broken at frame " << frame << " of seed " << seed
    << " (replay with MORV_SOAK_SEED=" << seed << "): " << detail << "\n  last inputs, oldest first:";
  for (const std::string& line : lastInputs) s << "\n    " << line;
  return s.str();
}

bool SeedFromEnvironment(uint32_t& seed) {
  const char* text = getenv("MORV_SOAK_SEED");
  if (text == nullptr || *text == '\0') return false;
  seed = static_cast<uint32_t>(strtoul(text, nullptr, 10));
  return true;
}

bool FramesFromEnvironment(int& frames) {
  const char* text = getenv("MORV_SOAK_FRAMES");
  if (text == nullptr || *text == '\0') return false;
  frames = static_cast<int>(strtol(text, nullptr, 10));
  return frames > 0;
}

namespace {

using Clock = TFormTimer::Clock;

// The form's timers run on a virtual clock that starts far beyond any
// reading of the steady clock: a timer the game has just switched on (on
// the real clock) is moved onto the virtual one at the end of the frame, and
// the timers fire when the virtual clock says so, 13 ms a frame.
constexpr auto kVirtualEpoch = std::chrono::hours(24 * 365 * 40);
constexpr auto kRealClockHorizon = std::chrono::hours(24 * 365);

// The form's timers: the close timers of a restart or quit, and the others.
std::vector<TFormTimer*> CloseTimers() {
  return {&MainForm->HideCloseTimer, &MainForm->DisplayCloseTimer, &MainForm->QuitCloseTimer,
          &MainForm->WebPageCloseTimer};
}
std::vector<TFormTimer*> OtherTimers() {
  return {&MainForm->GameOverPictureTimer, &MainForm->HighScoreCheckTimer};
}
bool QuitTimerOn() { return MainForm->QuitCloseTimer.Enabled(); }

// The window as a window manager keeps it: the game's minimise request
// minimises it (and the manager reports it), the player brings it back.
struct WindowModel {
  bool minimised = false;
  bool focused = true;  // the focus went elsewhere (and the engine said so)
  bool manager = true;  // without one nothing minimises the window
};
WindowModel g_window;

void InstallWindowModel() {
  ::engWindowMinimize = [] {
    if (!g_window.manager || g_window.minimised) return;
    g_window.minimised = true;
    harness::Engine().QueueWindowEvent(ENG_EVENT_MINIMIZED);
  };
  ::engWindowRestore = [] {
    if (!g_window.minimised) return;
    g_window.minimised = false;
    harness::Engine().QueueWindowEvent(ENG_EVENT_RESTORED);
  };
  ::engWindowMinimized = [] { return g_window.minimised ? 1 : 0; };
}

// The user-interface thread's posted work (the form's activation, which
// would start a real engine host here and only picks the song) is dropped.
void DropUiWork() {
  UiLoop().Quit();
  UiLoop().Run();
}

void FreeGlobals() {
  harness::FreeFrontEndGlobals();
  delete GreenLabel;
  GreenLabel = nullptr;
}

std::string MakeTempDir(const char* what) {
  std::string pattern = std::string("/tmp/morv_soak_") + what + "_XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return "/tmp";
  return pattern;
}

// The name and score of a score record as the server receives it: the
// symbols back to bits, the bits back to 8-bit characters, then its fields.
bool DecodeRecord(const std::string& encoded, std::string& name, int32_t& score) {
  std::string bits;
  for (char c : encoded) {
    const size_t v = SymbolAlphabet.find(c);
    if (v == std::string_view::npos) return false;
    for (int b = 4; b >= 0; --b) bits += ((v >> b) & 1) ? '1' : '0';
  }
  const size_t chars = bits.size() / 8;
  bits.erase(0, bits.size() - chars * 8);  // the padding in front
  std::string record;
  for (size_t i = 0; i < chars; ++i)
    record += static_cast<char>(std::stoi(bits.substr(i * 8, 8), nullptr, 2));
  bool have_name = false, have_score = false;
  std::stringstream fields(record);
  std::string field;
  while (std::getline(fields, field, '|')) {
    if (field.rfind("name=", 0) == 0) {
      name = field.substr(5);
      have_name = true;
    } else if (field.rfind("score=", 0) == 0) {
      score = static_cast<int32_t>(std::stol(field.substr(6)));
      have_score = true;
    }
  }
  return have_name && have_score;
}

struct StopRun {};

// World position of a menu item's box, to hover and click.
struct Spot {
  double x, y;
};

const std::map<uint8_t, std::vector<Spot>>& ItemSpots() {
  static const std::map<uint8_t, std::vector<Spot>> spots = [] {
    std::map<uint8_t, std::vector<Spot>> m;
    m[gsMainMenu] = {{0, 3.5}, {0, 0.75}, {0, -1.75}, {0, -4.25}, {0, -7}, {0, -9.75}};
    const std::vector<Spot> options = {{0.5, 4.5}, {5, 4.5},  {0.2, 2.5}, {5, 2.5},   {0.2, 0.5},
                                       {5, 0.5},   {3, -1.4}, {3, -3.2},  {-3, -5.5}, {-2.5, -7}};
    m[gsOptions] = m[gsOptionsCountry] = m[gsOptionsBossKey] = options;
    m[gsHelp] = {{-2.75, -7}, {1.5, -7}, {4.75, -7}};
    const std::vector<Spot> dialog = {{-1.5, -2.5}, {2.5, -2.5}};
    for (uint8_t s :
         {gsConfirmQuit, gsConfirmClearTable, gsConfirmExitToMenu, gsConfirmSubmit, gsSubmitFailed})
      m[s] = dialog;
    m[gsHighScores] = {{-5.75, -6}, {2.5, -6}, {0, -7}};
    const std::vector<Spot> entry = {{0, 0}, {0, -2.6}, {-5, -5.5}, {-4, -7}};
    m[gsNameEntry] = m[gsNameEntryName] = m[gsNameEntryCountry] = entry;
    return m;
  }();
  return spots;
}

const int kLetters[] = {KEY_Q, KEY_W, KEY_E, KEY_R, KEY_T, KEY_Y, KEY_U, KEY_I, KEY_O,
                        KEY_P, KEY_A, KEY_S, KEY_D, KEY_F, KEY_G, KEY_H, KEY_J, KEY_K,
                        KEY_L, KEY_Z, KEY_X, KEY_C, KEY_V, KEY_B, KEY_N, KEY_M};
const int kMenuKeys[] = {KEY_UP,    KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_RETURN, KEY_ESCAPE, KEY_BACK,
                         KEY_PAUSE, KEY_TAB,  KEY_F5,   KEY_1,     KEY_LSHIFT, KEY_SPACE};

class Soak {
 public:
  explicit Soak(const Options& options) : options_(options), rng_(options.seed) {}

  Result Go() {
    user_dir_ = MakeTempDir("user");
    game_dir_ = MakeTempDir("game");
    SetUserDir(user_dir_);
    SetGameDir(game_dir_);
    SetBrowserCommand("/bin/true");  // pages "open" without a browser
    saved_link_ = SubmissionServer;
    server_ =
        std::make_unique<LoopbackServer>([this](const std::string& request) { return Answer(request); });
    SubmissionServer.root = server_->Root();
    SubmissionServer.http.connect_timeout_ms = 2000;
    SubmissionServer.http.total_timeout_ms = 5000;

    // The player's first settings: either display mode, music on or off.
    TSettings first = DefaultSettings();
    first.Display = static_cast<uint8_t>(rng_() % 2);
    first.Music = static_cast<uint8_t>(rng_() % 4 == 0 ? 0 : 1);
    WriteSettings(first);
    // Half the runs start with a table that almost any game enters, so that
    // the name entry and the submission are reached often.
    if (rng_() % 2 == 0) {
      HighScoreTable = DefaultHighScoreTable();
      for (int place = 1; place <= 10; ++place) HighScoreTable.Entries[place - 1].Score = 10 - place;
      WriteHighScoreTable();
    }

    try {
      StartProcess();
      while (frame_ < options_.frames) Frame();
    } catch (const StopRun&) {
      result_.stoppedEarly = true;
    }
    Finish();
    result_.frames = frame_;
    result_.coverage = invariants_.coverage();
    return result_;
  }

 private:
  // ---- Processes ---------------------------------------------------------

  // A start of the program, as its entry point and its engine host make it:
  // the files read, the global objects made, the engine opened (minimised
  // after the boss key in full screen) and its start-up resources made.
  void StartProcess() {
    ++result_.processes;
    // The old process's exchange ends with it: the server may or may not
    // have had the record by then.
    if (SubmissionThread && !SubmissionThread->Finished()) {
      ++result_.sendsAcrossRestarts;
      failNextSend_ = Chance(1, 2);
    }
    FinishExchange();
    if (eng_ != nullptr) eng_->onFrameEnd = nullptr;
    FreeGlobals();
    eng_ = &harness::InstallRecordingEngine();
    eng_->onFrameEnd = [this] { EndOfFrame(); };
    g_window = WindowModel{};
    g_window.manager = rng_() % 8 != 0;
    InstallWindowModel();
    ResetInterrupt();
    ResetWindowEvents();
    ResetInputState();
    ClearEngineTasks();
    DropUiWork();
    MainForm = nullptr;
    form_.reset();
    form_ = std::make_unique<TMainForm>();
    MainForm = form_.get();
    RandSeed(static_cast<uint32_t>(rng_()));
    // A new process starts with the play clock at 0 and nothing recorded;
    // the restore puts back the replay so far of a game it restores. Kept
    // from the process (or the run of another seed) before, they made a new
    // game go on with an unfinished recording, whose replay then departed.
    SetPlayFrames(0);
    Recorder() = TReplayRecorder{};
    replays_checked_ = 0;
    held_.clear();
    bot_.reset();
    closing_ = -1;

    RestorePending = 0;
    CurrentSong = 0;
    LastSongOrder = 0;
    RecordSlot = 0;
    InMenus = 1;
    GameState = 0;
    restarted_ = ReadStartupFiles();
    CreateGameObjects();
    if (!restarted_) GameState = gsMainMenu;
    const bool minimised = restarted_ && RestartRecord.StartMode == 0;
    if (minimised) {
      StartMinimised();
      ++result_.minimisedStarts;
    }
    WindowBeforeStartup();
    ThreeImpactInit();
    if (restarted_) OpenPagesOfRestart();
    invariants_.ProcessStarted(*eng_);
    process_line_ = "frame " + std::to_string(frame_) + ": process " + std::to_string(result_.processes) +
                    " starts in state " + std::to_string(int(GameState.load())) +
                    (minimised ? ", minimised" : "") + (restarted_ ? ", after a restart" : "");
    history_.push_back(process_line_);
    if (options_.verbose)
      std::printf("seed %u frame %d: process %d starts in state %d%s\n", options_.seed, frame_,
                  result_.processes, int(GameState.load()), minimised ? " minimised" : "");
  }

  void Finish() {
    FinishExchange();
    if (eng_ != nullptr) eng_->onFrameEnd = nullptr;
    ClearEngineTasks();
    DropUiWork();
    FreeGlobals();
    MainForm = nullptr;
    form_.reset();
    ResetInterrupt();
    ResetWindowEvents();
    server_.reset();
    SubmissionServer = saved_link_;
    SetBrowserCommand("xdg-open");
    std::error_code ec;
    std::filesystem::remove_all(user_dir_, ec);
    std::filesystem::remove_all(game_dir_, ec);
  }

  // ---- Frames ------------------------------------------------------------

  // One frame as the engine host runs it: the work handed to the engine
  // thread, then the window's events and the game's frame.
  void Frame() {
    DropUiWork();
    for (TFormTimer* t : OtherTimers()) t->Poll(VirtualNow());
    RebaseTimers();
    RunEngineTasks();
    const int bot_frames = ChooseInput();
    if (bot_frames > 0 && RunBot(bot_frames) > 0) {
      // The bot's frames ended through the engine's frame end, one by one.
    } else {
      MainForm->ThreeImpact.OnRun();
      eng_->NextFrame();
    }
    AfterFrame();
  }

  // Lets the exchange of the submission thread run to its end and waits
  // for it.
  void FinishExchange() {
    SetGate(true);
    if (SubmissionThread) SubmissionThread->WaitFor();
    SetGate(false);
    sendFramesLeft_ = -1;
  }

  // The exchange goes on across frames (and restarts) for as many frames as
  // chosen when it started, then ends at the end of a frame.
  void StepExchange() {
    const bool running = SubmissionThread && !SubmissionThread->Finished();
    if (!running) {
      FinishExchange();
      return;
    }
    if (sendFramesLeft_ < 0) {
      sendFramesLeft_ = Chance(1, 2) ? 0 : static_cast<int>(rng_() % 60);
      if (sendFramesLeft_ > 0) ++result_.heldSends;
    }
    if (sendFramesLeft_-- <= 0) FinishExchange();
  }

  // The end of every frame, whoever played it (the engine's frame end).
  void EndOfFrame() {
    StepExchange();
    for (const Row& row : TakeSent()) {
      std::string name;
      int32_t score = 0;
      if (!DecodeRecord(row.record, name, score)) {
        Report({{"record-reached", "the server got a record it cannot read: " + row.record, false}});
        continue;
      }
      Report(invariants_.RecordSent(name, score, row.replay));
    }
    ++frame_;
    vms_ += 13;
    eng_->systemTimer += 0.013f;
    RebaseTimers();
    std::ostringstream line;
    line << "frame " << frame_ << " state " << int(GameState.load()) << (bot_active_ ? " bot" : "") << ": "
         << (bot_active_ ? KeysText() : input_);
    if (options_.verbose && GameState != last_state_) {
      std::printf("  %s\n", line.str().c_str());
      last_state_ = GameState;
    }
    history_.push_back(line.str());
    if (history_.size() > 16) history_.pop_front();
    input_.clear();
    invariants_.SetWindow(!g_window.minimised, g_window.focused);
    Report(invariants_.AfterFrame(*eng_));
    CheckFinishedReplay();
  }

  // Every game that ended is played again from its replay alone, on game
  // objects of its own, and must end as it did; the soak's game, play clock,
  // generator and the shared pictures the replay drew on (the loading and
  // game-over pictures, which the rules watch) are put back afterwards.
  void CheckFinishedReplay() {
    if (Recorder().FinishedCount() == replays_checked_) return;
    replays_checked_ = Recorder().FinishedCount();
    const TReplay replay = Recorder().LastFinished();
    TGame* const live = Game;
    const uint32_t frames = PlayFrames();
    const uint32_t generator = RandomState();
    const harness::SpriteRec loading = eng_->Sprite(LoadingSprite);
    const harness::SpriteRec game_over = eng_->Sprite(GameOverSprite);
    auto fresh = [] {
      delete Game;
      Game = new TGame();
      Game->CreateGameResources();
    };
    Game = nullptr;
    fresh();
    bool matched = false;
    std::string why;
    {
      TReplayDriver driver(replay, fresh);
      matched = driver.Run();
      why = "departs at frame " + std::to_string(driver.DepartureFrame()) + ": " + driver.DepartureReason();
    }
    delete Game;
    Game = live;
    SetPlayFrames(frames);
    RandSeed(generator);
    eng_->Sprite(LoadingSprite) = loading;
    eng_->Sprite(GameOverSprite) = game_over;
    ++result_.replaysChecked;
    if (!matched) Report({{"replay-matches", "the replay of the game that ended " + why, false}});
  }

  void Report(const std::vector<Violation>& violations) {
    bool fatal = false;
    for (const Violation& v : violations) {
      ++result_.failuresTotal;
      fatal = fatal || v.fatal;
      bool seen = false;
      for (const Failure& f : result_.failures) seen = seen || f.rule == v.rule;
      if (!seen) {
        std::vector<std::string> inputs(history_.begin(), history_.end());
        if (std::find(inputs.begin(), inputs.end(), process_line_) == inputs.end())
          inputs.insert(inputs.begin(), process_line_ + "; ...");
        result_.failures.push_back({v.rule, v.detail, options_.seed, frame_, inputs});
      }
    }
    if (fatal) throw StopRun{};
  }

  // A stop (restart or quit) ends the process a few frames later, when its
  // close timer fires; frames may run until then.
  void AfterFrame() {
    if (closing_ < 0) {
      if (!InterruptMade()) return;
      closing_ = static_cast<int>(rng_() % 4);
      quitting_ = QuitTimerOn();
      bool any = false;
      for (TFormTimer* t : CloseTimers()) any = any || t->Enabled();
      if (!any) closing_ = 0;  // no close timer: the engine stopped, the program goes
      return;
    }
    if (closing_-- > 0) return;
    if (quitting_) ++result_.quits;
    eng_->ReleaseAllKeys();
    StartProcess();
  }

  Clock::time_point VirtualNow() const {
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(kVirtualEpoch) +
                             std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(vms_)));
  }

  // A timer switched on by the game counts from the real clock: move it onto
  // the virtual clock, from now.
  void RebaseTimers() {
    const Clock::time_point real = Clock::now();
    std::vector<TFormTimer*> timers = CloseTimers();
    for (TFormTimer* t : OtherTimers()) timers.push_back(t);
    for (TFormTimer* t : timers) {
      if (!t->Enabled() || t->DueIn(real) > kRealClockHorizon) continue;
      t->SetEnabled(false);
      t->SetEnabled(true, VirtualNow());
    }
  }

  // A stretch of play by the level bot; returns the frames it played.
  int RunBot(int frames) {
    const int key = result_.processes * 100000 + invariants_.coverage().levelStarts;
    if (!bot_ || bot_key_ != key) {
      bot_ = std::make_unique<bot::LevelBot>(*Game, *eng_);
      bot_key_ = key;
    }
    ReleaseHeld();
    bot_active_ = true;
    const int before = bot_->stats().frames;
    const int budget =
        options_.botFrames < 0 ? frames : std::min(frames, options_.botFrames - result_.botFrames);
    bot_->PlayLevel(before + std::min(budget, options_.frames - frame_));
    bot_active_ = false;
    const int played = bot_->stats().frames - before;
    result_.botFrames += played;
    eng_->ReleaseAllKeys();
    return played;
  }

  // ---- Input -------------------------------------------------------------

  // Sets the input of the coming frame; returns the length of a stretch of
  // play by the level bot instead (0: a frame of random input).
  int ChooseInput() {
    // Keys held for a stretch run out.
    for (auto it = held_.begin(); it != held_.end();) {
      if (--it->second <= 0) {
        eng_->ReleaseKey(it->first);
        it = held_.erase(it);
      } else {
        ++it;
      }
    }
    const uint8_t s = GameState;
    if (g_window.minimised) {
      // No keys reach a minimised window; the player brings it back, or a
      // task bar asks to maximise it (which brings it back too), and the
      // focus may come and go meanwhile.
      ReleaseHeld();
      if (Chance(1, 40)) {
        g_window.minimised = false;
        g_window.focused = true;
        WindowEvent(ENG_EVENT_RESTORED, "restore");
      } else if (Chance(1, 80)) {
        g_window.minimised = false;
        g_window.focused = true;
        WindowEvent(ENG_EVENT_MAXIMIZE, "maximise while minimised");
        WindowEvent(ENG_EVENT_RESTORED, "restore");
      } else if (Chance(1, 60)) {
        WindowEvent(ENG_EVENT_FOCUS_LOST, "focus lost while minimised");
      }
      return 0;
    }
    if (!g_window.focused && Chance(1, 30)) {
      g_window.focused = true;
      WindowEvent(ENG_EVENT_RESTORED, "focus back");
    }
    GlobalEvents(s);
    // While "Please wait..." lasts, the game is often hidden or switched,
    // so that the exchange outlives its process.
    if (s == gsSubmitting && Chance(1, 25)) {
      if (Chance(1, 2))
        BossKey();
      else
        WindowEvent(ENG_EVENT_MAXIMIZE, "maximise");
    }
    if (s == gsPlaying && Game != nullptr && !Game->GameOver) return PlayInput();
    if (s == gsPaused && Chance(1, 30)) Tap(KEY_PAUSE);
    if (s == gsConfirmExitToMenu && Chance(1, 20)) DialogAnswer(1, 3);
    if (InMenuScreen(s) && Chance(1, 4)) MenuAction(s);
    return 0;
  }

  static bool InMenuScreen(uint8_t s) { return ItemSpots().count(s) != 0 && s != gsConfirmExitToMenu; }

  // Keys and window events that can come in any state.
  void GlobalEvents(uint8_t s) {
    if (Chance(8, 10000)) BossKey();
    if (Chance(8, 10000)) AltTab();
    if (Chance(12, 10000)) AltEnter();
    if (Chance(10, 10000)) {
      ReleaseHeld();
      g_window.minimised = true;
      WindowEvent(ENG_EVENT_MINIMIZED, "player minimises");
    }
    if (Chance(15, 10000)) {
      ReleaseHeld();  // the engine lets go of every key with the focus
      g_window.focused = false;
      WindowEvent(ENG_EVENT_FOCUS_LOST, "focus lost");
    }
    if (Chance(3, 10000)) Tap(KEY_PAD_GONE);  // the gamepad pulled out
    if (Chance(10, 10000)) QuickTaps();
    if (Chance(10, 10000)) WindowEvent(ENG_EVENT_CLOSE, "close");
    if (Chance(4, 10000)) WindowEvent(ENG_EVENT_MAXIMIZE, "maximise");
    if (Chance(8, 10000)) Tap(KEY_PAUSE);
    if (s == gsPlaying && Chance(6, 10000)) Tap(KEY_ESCAPE);
    if (Chance(30, 10000)) MouseTo(Uniform(-17, 17), Uniform(-13, 13));
  }

  // Play: arrows held for stretches, mostly onwards and jumping, or a
  // stretch of the level bot.
  int PlayInput() {
    const bool bot_left = options_.botFrames < 0 || result_.botFrames < options_.botFrames;
    if (options_.bot && bot_left && held_.empty() && Chance(1, 4))
      return 200 + static_cast<int>(rng_() % 1300);
    if (!held_.empty()) return 0;
    if (Chance(1, 400)) Tap(KEY_PAD_GONE);  // the gamepad pulled out in play
    const int frames = 5 + static_cast<int>(rng_() % 85);
    switch (rng_() % 20) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4:
      case 5: Hold(KEY_RIGHT, frames); break;
      case 6:
      case 7:
      case 8:
      case 9:
        Hold(KEY_RIGHT, frames);
        Tap(KEY_UP);
        break;
      case 10:
      case 11: Hold(KEY_LEFT, frames); break;
      case 12:
        Hold(KEY_LEFT, frames);
        Tap(KEY_UP);
        break;
      case 13:
        Tap(KEY_UP);
        Hold(KEY_UP, frames);
        break;
      case 14: Hold(KEY_DOWN, frames); break;
      case 15:
        Hold(KEY_RIGHT, frames);
        Hold(KEY_LEFT, frames);
        break;
      default: Hold(0, frames); break;  // stands still for a while
    }
    return 0;
  }

  // One action on a menu screen: mostly what a player does there, sometimes
  // a key or a click anywhere.
  void MenuAction(uint8_t s) {
    if (Chance(1, 3)) {
      if (Chance(1, 2)) {
        Tap(kMenuKeys[rng_() % std::size(kMenuKeys)]);
      } else {
        const auto& spots = ItemSpots().at(s);
        const Spot& at = spots[rng_() % spots.size()];
        ClickAt(at.x + Uniform(-0.3, 0.3), at.y + Uniform(-0.3, 0.3));
      }
      return;
    }
    switch (s) {
      case gsMainMenu:
        if (Chance(3, 5))
          ClickAt(0, 3.5);  // new game
        else
          Tap(Chance(1, 2) ? KEY_DOWN : KEY_RETURN);
        break;
      case gsConfirmQuit: DialogAnswer(1, 4); break;
      case gsHighScores:
        if (Chance(1, 2))
          Tap(KEY_ESCAPE);
        else
          ClickAt(-5.75, -6);
        break;
      case gsNameEntryName:
      case gsNameEntryCountry:
        if (Chance(6, 10)) {
          const bool shift = Chance(3, 10);
          if (shift) Hold(KEY_LSHIFT, 1);
          Tap(kLetters[rng_() % std::size(kLetters)]);
        } else if (Chance(1, 10)) {
          Tap(KEY_BACK);
        } else {
          Tap(Chance(1, 2) ? KEY_RETURN : KEY_DOWN);
        }
        break;
      case gsNameEntry:
        if (Chance(1, 2))
          ClickAt(-5, -5.5);  // OK
        else
          Tap(Chance(1, 2) ? KEY_DOWN : KEY_RETURN);
        break;
      case gsConfirmSubmit:
      case gsSubmitFailed:
        failNextSend_ = Chance(1, 4);
        DialogAnswer(3, 5);
        break;
      case gsOptionsCountry: Tap(Chance(4, 5) ? kLetters[rng_() % std::size(kLetters)] : KEY_RETURN); break;
      case gsOptionsBossKey: Tap(Chance(1, 2) ? KEY_F12 : static_cast<int>(2 + rng_() % 87)); break;
      default: Tap(kMenuKeys[rng_() % std::size(kMenuKeys)]); break;
    }
  }

  // YES with probability yes_in / out_of, else NO; by key or by click.
  void DialogAnswer(int yes_in, int out_of) {
    const bool yes = Chance(yes_in, out_of);
    if (Chance(1, 2)) {
      ClickAt(yes ? -1.5 : 2.5, -2.5);
      return;
    }
    if ((ExitMenu->Selection == TExitMenu::kYes) != yes)
      Tap(KEY_LEFT);
    else
      Tap(yes || Chance(1, 2) ? KEY_RETURN : KEY_ESCAPE);
  }

  // Several keys tapped in one frame, as a fast player or a gamepad's
  // buttons give them: Esc with Pause, Return with Esc, Alt+Enter with an
  // arrow, a gamepad pulled out on a confirm.
  void QuickTaps() {
    static const int kChordKeys[] = {KEY_ESCAPE, KEY_PAUSE, KEY_RETURN,   KEY_UP,
                                     KEY_DOWN,   KEY_LEFT,  KEY_PAD_GONE, KEY_BACK};
    input_ += "(quick taps) ";
    if (Chance(1, 5)) Hold(KEY_LMENU, 1);
    const int n = 2 + static_cast<int>(rng_() % 2);
    for (int i = 0; i < n; ++i) Tap(kChordKeys[rng_() % std::size(kChordKeys)]);
  }

  void BossKey() {
    const TSettings& s = Settings;
    if (s.BossKeyShift) Hold(KEY_LSHIFT, 1);
    if (s.BossKeyAlt) Hold(KEY_LMENU, 1);
    if (s.BossKeyCtrl) Hold(KEY_LCONTROL, 1);
    Tap(s.BossKey);
    input_ += "(boss key) ";
  }
  void AltTab() {
    Hold(KEY_LMENU, 2);
    Tap(KEY_TAB);
  }
  void AltEnter() {
    Hold(KEY_LMENU, 2);
    Tap(KEY_RETURN);
  }

  void Tap(int code) {
    eng_->PressKey(code);
    held_[code] = std::max(held_[code], 1);
    input_ += "press " + std::to_string(code) + " ";
  }
  void Hold(int code, int frames) {
    if (code == 0) {
      held_[0] = frames;  // a pause in the player's input
      return;
    }
    eng_->HoldKey(code);
    held_[code] = std::max(held_[code], frames);
    input_ += "hold " + std::to_string(code) + "x" + std::to_string(frames) + " ";
  }
  void ReleaseHeld() {
    for (const auto& [code, frames] : held_)
      if (code != 0) eng_->ReleaseKey(code);
    held_.clear();
    eng_->ReleaseAllKeys();
  }
  void MouseTo(double x, double y) {
    eng_->SetMouse(static_cast<float>((x + 16) / 32), static_cast<float>((12 - y) / 24));
    std::ostringstream s;
    s << "mouse (" << x << ", " << y << ") ";
    input_ += s.str();
  }
  void ClickAt(double x, double y) {
    MouseTo(x, y);
    eng_->ClickMouse(0);
    input_ += "click ";
  }
  void WindowEvent(int event, const char* what) {
    eng_->QueueWindowEvent(event);
    input_ += std::string("window: ") + what + " ";
  }

  std::string KeysText() const {
    std::string s = "keys";
    for (int k : eng_->keysDown) s += " " + std::to_string(k);
    return s;
  }

  bool Chance(int in, int out_of) { return static_cast<int>(rng_() % static_cast<uint32_t>(out_of)) < in; }
  double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }

  // ---- The score server --------------------------------------------------

  // The exchange waits at the server until the soak opens the gate at a
  // frame it chose: "Please wait..." then lasts that many frames, and the
  // run stays the same whenever it is replayed.
  void WaitForGate() {
    std::unique_lock<std::mutex> lock(gate_mutex_);
    gate_cv_.wait_for(lock, std::chrono::seconds(30), [this] { return gate_open_; });
  }
  void SetGate(bool open) {
    {
      std::lock_guard<std::mutex> lock(gate_mutex_);
      gate_open_ = open;
    }
    gate_cv_.notify_all();
  }

  // A row the server keeps: the score record and the replay that came
  // before it in the same exchange (empty: none).
  struct Row {
    std::string record;
    std::string replay;
  };

  std::optional<std::string> Answer(const std::string& request) {
    WaitForGate();
    if (request.find("version.pl?version") != std::string::npos) {
      {
        std::lock_guard<std::mutex> lock(sent_mutex_);
        replay_.clear();  // a new exchange
      }
      return failNextSend_ ? LoopbackServer::Reply("503 Service Unavailable", "")
                           : LoopbackServer::Reply("200 OK", "OK|1|x|0|s0ak|");
    }
    if (request.find("replay.pl?") != std::string::npos) {
      const size_t body = request.find("\r\n\r\n");
      std::lock_guard<std::mutex> lock(sent_mutex_);
      replay_ = body != std::string::npos ? request.substr(body + 4) : std::string();
      return LoopbackServer::Reply("404 Not Found", "");
    }
    const size_t at = request.find("&inf=");
    if (at != std::string::npos) {
      const size_t from = at + 5;
      const size_t to = request.find_first_of(" \r\n", from);
      std::lock_guard<std::mutex> lock(sent_mutex_);
      sent_.push_back({request.substr(from, to - from), replay_});
      if (options_.serverKeepsRowsTwice) sent_.push_back(sent_.back());
      return LoopbackServer::Reply("200 OK", "OK");
    }
    return LoopbackServer::Reply("404 Not Found", "");
  }

  std::vector<Row> TakeSent() {
    std::lock_guard<std::mutex> lock(sent_mutex_);
    std::vector<Row> out;
    out.swap(sent_);
    return out;
  }

  const Options options_;
  std::mt19937 rng_;
  Result result_;
  Invariants invariants_;
  uint64_t replays_checked_ = 0;  // games of this process played again
  harness::RecordingEngine* eng_ = nullptr;
  std::unique_ptr<TMainForm> form_;
  std::unique_ptr<LoopbackServer> server_;
  SubmissionLink saved_link_;
  std::mutex sent_mutex_;
  std::vector<Row> sent_;
  std::string replay_;  // the replay of the exchange under way
  std::mutex gate_mutex_;
  std::condition_variable gate_cv_;
  bool gate_open_ = false;
  int sendFramesLeft_ = -1;  // frames the exchange still waits; -1: none waits
  std::atomic<bool> failNextSend_{false};
  std::unique_ptr<bot::LevelBot> bot_;
  int bot_key_ = -1;
  bool bot_active_ = false;
  std::map<int, int> held_;  // key code -> frames left (0: no key, a pause)
  std::string input_;
  std::deque<std::string> history_;
  std::string process_line_;  // how the current process started
  std::string user_dir_, game_dir_;
  int frame_ = 0;
  int64_t vms_ = 0;
  int closing_ = -1;
  bool quitting_ = false;
  bool restarted_ = false;
  uint8_t last_state_ = 0;
};

}  // namespace

Result Run(const Options& options) {
  Soak soak(options);
  return soak.Go();
}

}  // namespace soak
