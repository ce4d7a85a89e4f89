// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page that quitting opens ("play.url" beside the program): it is opened
// only when its server answers within a second, so that a player who runs no
// server of ours gets no browser on an error page at every quit. The check
// runs on a thread of its own, never in a frame; the program waits for it
// before it ends.
#pragma once
#include <string>

// How long the server of the page may take to answer.
inline constexpr long kQuitPageDeadlineMs = 1000;

// True when a GET of `url` gets a reply with a 2xx status within
// `deadline_ms`; else false, with what went wrong in `why`.
bool PageAnswers(const std::string& url, long deadline_ms, std::string* why);

// At quit: checks the address of "play.url" (if the file is there and holds
// a web address) on its own thread and opens it when it answers; says on
// standard error when it does not. Only the first call acts.
void OpenQuitPageWhenItAnswers();
// Waits until the check has ended (at once when none was started).
void WaitForQuitPage();
