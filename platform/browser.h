// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Opens the publisher's pages and the "play.url" shortcut in the desktop's
// browser (xdg-open), without waiting for it.
#pragma once
#include <string>

// The publisher's home page and its online high-score page.
std::string HomePageUrl();
std::string ScorePageUrl();

// Starts the opener on `target` (a URL or a file path) as a separate
// process, with no shell in between. Returns false when it could not be
// started. The child is reaped in the background.
bool OpenInBrowser(const std::string& target);

void OpenHomePage();
void OpenScorePage();
// The address of an Internet shortcut file ("[InternetShortcut]" with a
// "URL=" line); empty when it has none or it is not an http(s) address.
std::string ShortcutUrl(const std::string& file);
// Opens the address of "play.url" beside the program, if that file exists
// (at quit). Returns true when the opener was started.
bool OpenPlayUrl();

// Tests replace the opener program ("xdg-open") with one of their own.
void SetBrowserCommand(const std::string& program);
