// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What the page's frame drives: one pass of the engine host, the user
// interface's posted work and timers, and the page's own parts.
#pragma once
#include <string>

// One pass of the engine host (input, the game's frame); `render` draws and
// shows it. Nothing when no host runs. Returns false once the host has ended.
bool WebEngineHostPass(bool render);
// Runs the user interface's posted work and its timers that are due.
void WebUiPass();

// The page (web/page/page.js): full screen, leaving, opening a tab, the
// saves' sync.
void PageSetFullscreen(bool on);
bool PageFullscreen();
void PageLeaveTo(const std::string& url);
void PageOpenTab(const std::string& url);
// The window in the page: minimising covers the game until the player
// clicks or presses a key (the boss key, opening a web page); these stand in
// for the engine's engWindowMinimize, engWindowRestore, engWindowMinimized.
void PageWindowMinimize();
void PageWindowRestore();
int PageWindowMinimized();

// The folder of the saves (settings, table, snapshot) in the page's store.
inline constexpr const char* kWebSaveDir = "/save";
// The folder of the packed data (data/, sound/).
inline constexpr const char* kWebGameDir = "/game";
// Where the page puts the replay named in its address before the game starts
// (outside the saves: it is not kept).
inline constexpr const char* kWebReplayFile = "/tmp/watch.mwrp";
