// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The publisher's pages in the page: on the page's own site, opened in a new
// tab (no program is started).
#include <string>

#include "build_config.h"
#include "platform/browser.h"
#include "web_host.h"

std::string HomePageUrl() { return std::string(MORV_SERVER_ROOT) + "/"; }

std::string ScorePageUrl() {
  return std::string(MORV_SERVER_ROOT) + "/cgi/version.pl?prg=MorvWorld&show&type=0";
}

void SetBrowserCommand(const std::string& /*program*/) {}

bool OpenInBrowser(const std::string& target) {
  // Only addresses of the site itself or of the web.
  if (target.rfind("/", 0) != 0 && target.rfind("http://", 0) != 0 && target.rfind("https://", 0) != 0)
    return false;
  PageOpenTab(target);
  return true;
}

void OpenHomePage() { OpenInBrowser(HomePageUrl()); }

void OpenScorePage() { OpenInBrowser(ScorePageUrl()); }

std::string ShortcutUrl(const std::string& /*file*/) { return std::string(); }

bool OpenPlayUrl() { return false; }
