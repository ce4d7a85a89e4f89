// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The calls from the game to its page (web/page/page.js, window.MorvPage).
#include <emscripten.h>

#include <string>

#include "web_host.h"

// clang-format off
EM_JS(void, morv_page_fullscreen, (int on), { window.MorvPage.setFullscreen(on !== 0); });
// The page's answers cross as 1 or 0; the wrappers below turn them back into bool.
EM_JS(int, morv_page_is_fullscreen, (void), { return window.MorvPage.isFullscreen() ? 1 : 0; });
EM_JS(void, morv_page_leave, (const char* url), { window.MorvPage.leaveTo(UTF8ToString(url)); });
EM_JS(void, morv_page_open_tab, (const char* url), { window.MorvPage.openTab(UTF8ToString(url)); });
EM_JS(void, morv_page_cover, (int on), { window.MorvPage.cover(on !== 0); });
EM_JS(int, morv_page_covered, (void), { return window.MorvPage.covered() ? 1 : 0; });
// clang-format on

void PageSetFullscreen(bool on) { morv_page_fullscreen(on ? 1 : 0); }
bool PageFullscreen() { return morv_page_is_fullscreen() != 0; }
void PageLeaveTo(const std::string& url) { morv_page_leave(url.c_str()); }
void PageOpenTab(const std::string& url) { morv_page_open_tab(url.c_str()); }

// The engine's own window calls, under the names the build gives them, so the page's versions can
// still reach them.
extern "C" void morv_engine_engWindowMinimize(void);
extern "C" void morv_engine_engWindowRestore(void);
extern "C" int morv_engine_engWindowMinimized(void);

// BindEngine puts this in the engine table in place of engWindowMinimize: the engine minimises
// first, then the page covers the game.
void PageWindowMinimize() {
  morv_engine_engWindowMinimize();
  morv_page_cover(1);
}
void PageWindowRestore() {
  morv_engine_engWindowRestore();
  morv_page_cover(0);
}
int PageWindowMinimized() {
  // Minimised while either the page's cover or the engine says so; it reads 0 only once both have
  // cleared.
  return morv_page_covered() != 0 || morv_engine_engWindowMinimized() != 0 ? 1 : 0;
}
