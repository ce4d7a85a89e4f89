// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Morv World in the page: mounts the saves, creates the main form, and runs
// the game on the page's one thread, one browser frame at a time. Each frame
// runs as many 1/75 s passes as the time since the last frame holds, so the
// game keeps its own rate on any display, and draws the last of them.
// With ?replay=<id> in the address the page first fetches that replay from
// the site and watches it (web/page/page.js puts it at kWebReplayFile).
#include <emscripten.h>

#include <unistd.h>
#include <cstdio>
#include <exception>
#include <string>

#include "gameplay/game.h"
#include "hero/hero.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/records.h"
#include "menus/replay_store.h"
#include "platform/engine_binding.h"
#include "platform/engine_tasks.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "shell/main_form.h"
#include "shell/run_options.h"
#include "shell/ui_loop.h"
#include "shell/watch_screen.h"
#include "web_host.h"

namespace {

constexpr double kPassMs = 1000.0 / 75.0;
// A longer gap (a hidden tab, a stall) is not caught up: the game goes on
// from where it was, as the native pacing does after a stall.
constexpr int kMostPassesAFrame = 4;

double g_last_ms = 0;
double g_owed_ms = 0;
// Passes run so far, and the pass at which the last level started (-1: none
// yet); the page's tests read them through morv_web_probe.
long g_passes = 0;
long g_level_start_pass = -1;
// Time spent in the passes, in microseconds (the benchmark reads it).
double g_pass_us = 0;

// The replay of the address, read before the game starts, and whether its
// end has been told to the page.
TReplay g_replay;
bool g_replay_told = true;

// Once a replay watched in the page is over: its outcome goes to the page
// (MorvPage.replayOver) and to the console.
void TellReplayEnd() {
  if (g_replay_told) return;
  const TReplayDriver* driver = WatchScreen().Driver();
  if (driver == nullptr || !driver->Over()) return;
  g_replay_told = true;
  const TReplayOutcome o = driver->Outcome();
  std::printf("MorvWorld: the replay is over: score %d level %d lives %d frames %u%s\n", o.Score, o.Level,
              o.Lives, o.Frames, driver->Departed() ? " (departed from its game)" : "");
  // clang-format off
  EM_ASM({ window.MorvPage.replayOver({score: $0, level: $1, lives: $2, frames: $3 >>> 0, departed: $4 !== 0}); },
         o.Score, o.Level, o.Lives, o.Frames, driver->Departed() ? 1 : 0);
  // clang-format on
}

// The generator's seed given in the address (?seed=N), else -1.
// clang-format off
EM_JS(double, morv_page_seed, (void), {
  const seed = new URLSearchParams(window.location.search).get('seed');
  return seed !== null && /^[0-9]{1,10}$/.test(seed) && Number(seed) < 4294967296 ? Number(seed) : -1;
});
// clang-format on

void Frame() {
  const double now = emscripten_get_now();
  if (g_last_ms == 0) g_last_ms = now - kPassMs;
  g_owed_ms += now - g_last_ms;
  g_last_ms = now;
  int passes = 0;
  while (g_owed_ms >= kPassMs && passes < kMostPassesAFrame) {
    g_owed_ms -= kPassMs;
    ++passes;
  }
  if (g_owed_ms >= kPassMs) g_owed_ms = 0;
  for (int i = 0; i < passes; ++i) {
    ++g_passes;
    if (InMenus != 0)
      g_level_start_pass = -1;
    else if (g_level_start_pass < 0)
      g_level_start_pass = g_passes;
    const double start = emscripten_get_now();
    WebUiPass();
    const bool running = WebEngineHostPass(i == passes - 1);
    g_pass_us += (emscripten_get_now() - start) * 1000;
    TellReplayEnd();
    if (!running) {
      emscripten_cancel_main_loop();
      EM_ASM({ window.MorvPage.ended(); });
      return;
    }
  }
}

}  // namespace

// The saves are loaded from the page's store (web/page/pre.js): the game
// starts.
extern "C" EMSCRIPTEN_KEEPALIVE void morv_web_start() {
  BindEngine();
  MainForm = new TMainForm();
  try {
    MainForm->FormCreate();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "MorvWorld: %s\n", e.what());
    EM_ASM({ window.MorvPage.failed(UTF8ToString($0)); }, e.what());
    return;
  }
  // A seed in the address makes the levels those of a native run with it.
  if (const double seed = morv_page_seed(); seed >= 0) RandSeed(static_cast<uint32_t>(seed));
  // A replay of the address is watched from the first frame; one that cannot
  // be played is said on the page, and the game starts as usual.
  if (access(kWebReplayFile, F_OK) == 0) {
    std::string why;
    if (LoadReplayFile(kWebReplayFile, g_replay, why)) {
      g_replay_told = false;
      PostToEngine([] { WatchScreen().Begin(g_replay, false); });
    } else {
      std::fprintf(stderr, "MorvWorld: the replay cannot be watched: %s.\n", why.c_str());
      EM_ASM({ window.MorvPage.replayFailed(UTF8ToString($0)); }, why.c_str());
    }
    unlink(kWebReplayFile);
  }
  // The form is shown: its activation (the first song) comes in the first
  // frame's user-interface pass.
  PostToUi([] { MainForm->FormActivate(); });
  EM_ASM({ window.MorvPage.started = true; });
  emscripten_set_main_loop(Frame, 0, 0);
}

// What the page's tests look at: 0 the front end's state, 1 the passes
// since the level started (-1 outside play), 2 the hero's x in thousandths,
// 3 the field's scroll, 4 the sound setting, 5 the passes so far, 6 the
// milliseconds spent in them, 7 the game's score, 8 1 when the dialogs'
// answer is YES.
extern "C" EMSCRIPTEN_KEEPALIVE int morv_web_probe(int what) {
  const THero* hero = Game != nullptr ? Game->Hero : nullptr;
  switch (what) {
    case 0: return static_cast<int>(GameState);
    case 1: return g_level_start_pass < 0 ? -1 : static_cast<int>(g_passes - g_level_start_pass);
    case 2: return hero != nullptr ? static_cast<int>(hero->X * 1000) : 0;
    case 3: return hero != nullptr ? static_cast<int>(hero->ScrollPos) : 0;
    case 4: return Settings.Sound;
    case 5: return static_cast<int>(g_passes);
    case 6: return static_cast<int>(g_pass_us / 1000);
    case 7: return Game != nullptr ? Game->GetScore() : 0;
    case 8: return ExitMenu != nullptr && ExitMenu->Selection == TExitMenu::kYes ? 1 : 0;
    default: return 0;
  }
}

int main() {
  RunOptions options;
  options.display = 1;  // the page is the window; full screen is the page's
  options.data_dir = kWebGameDir;
  options.renderer = "opengl";  // WebGL
  SetRunOptions(options);
  SetUserDir(kWebSaveDir);
  // The saves' folder in IndexedDB; the game starts once it is read.
  // Every file renamed into place or removed there is copied to IndexedDB
  // right after the frame that did it.
  // clang-format off
  EM_ASM({
    const dir = UTF8ToString($0);
    const page = window.MorvPage;
    let copying = false;
    let again = false;
    let queued = false;
    let failures = 0;
    const inSaves = (path) => path === dir || path.startsWith(dir + '/');
    // After the frame's own file work (a temporary file is renamed at once);
    // one copy at a time, and a failed copy (a file gone meanwhile) again.
    const copy = () => {
      queued = false;
      if (copying) { again = true; return; }
      copying = true;
      page.savesPending = true;
      FS.syncfs(false, (err) => {
        copying = false;
        if (err && ++failures <= 3) again = true;
        else if (err) console.warn('Morv World: saving to the browser failed: ' + err);
        else { failures = 0; page.savesSynced++; }
        // A save made while this copy ran may wait for its own copy (queued):
        // it is still pending, and leaving now would lose it.
        if (again) { again = false; sync(); } else page.savesPending = queued;
      });
    };
    const sync = () => {
      page.savesPending = true;
      if (!queued) { queued = true; setTimeout(copy, 0); }
    };
    // The game writes each file whole to a temporary one and renames it
    // into place; the renames and removals there are what is copied.
    const watch = (name, touches) => {
      const call = FS[name];
      FS[name] = function() {
        const result = call.apply(this, arguments);
        touches.apply(null, arguments);
        return result;
      };
    };
    FS.mkdir(dir);
    FS.mount(IDBFS, {}, dir);
    FS.syncfs(true, (err) => {
      if (err) console.warn('Morv World: the saves could not be read: ' + err);
      // Watched only once they are read: reading them writes each file, and
      // a copy started then would run beside the reading and could drop
      // from the store the files not read yet.
      watch('rename', (from, to) => { if (inSaves(from) || inSaves(to)) sync(); });
      watch('unlink', (path) => { if (inSaves(path)) sync(); });
      watch('writeFile', (path) => { if (inSaves(path)) sync(); });
      // The replay of the address (fetched meanwhile), then the game.
      page.replayFile.then((bytes) => {
        if (bytes) FS.writeFile(UTF8ToString($1), bytes);
        Module._morv_web_start();
      });
    });
  }, kWebSaveDir, kWebReplayFile);
  // clang-format on
  return 0;
}
