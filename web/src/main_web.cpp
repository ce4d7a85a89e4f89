// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Morv World in the page: mounts the saves, creates the main form, and runs
// the game on the page's one thread, one browser frame at a time. Each frame
// runs as many 1/75 s passes as the time since the last frame holds, so the
// game keeps its own rate on any display, and draws the last of them.
#include <emscripten.h>

#include <cstdio>
#include <exception>

#include "platform/engine_binding.h"
#include "platform/paths.h"
#include "shell/main_form.h"
#include "shell/run_options.h"
#include "shell/ui_loop.h"
#include "web_host.h"

namespace {

constexpr double kPassMs = 1000.0 / 75.0;
// A longer gap (a hidden tab, a stall) is not caught up: the game goes on
// from where it was, as the native pacing does after a stall.
constexpr int kMostPassesAFrame = 4;

double g_last_ms = 0;
double g_owed_ms = 0;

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
    WebUiPass();
    if (!WebEngineHostPass(i == passes - 1)) {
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
  // The form is shown: its activation (the first song) comes in the first
  // frame's user-interface pass.
  PostToUi([] { MainForm->FormActivate(); });
  emscripten_set_main_loop(Frame, 0, 0);
}

int main() {
  RunOptions options;
  options.display = 1;  // the page is the window; full screen is the page's
  options.data_dir = kWebGameDir;
  options.renderer = "opengl";  // WebGL
  SetRunOptions(options);
  SetUserDir(kWebSaveDir);
  // The saves' folder in IndexedDB; the game starts once it is read.
  EM_ASM({ window.MorvPage.mountSaves(UTF8ToString($0)); }, kWebSaveDir);
  return 0;
}
