// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/browser.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "build_config.h"
#include "platform/paths.h"

extern char** environ;

namespace {

std::mutex g_mutex;
std::string g_program = "xdg-open";

std::string Program() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_program;
}

}  // namespace

std::string HomePageUrl() { return std::string(MORV_SERVER_ROOT) + "/"; }

std::string ScorePageUrl() {
  return std::string(MORV_SERVER_ROOT) + "/cgi/version.pl?prg=MorvWorld&show&type=0";
}

void SetBrowserCommand(const std::string& program) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_program = program;
}

bool OpenInBrowser(const std::string& target) {
  // The target travels as one argument of its own: no shell ever parses it.
  const std::string program = Program();
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(target.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  // The opener may take a while (it can start the browser itself); reap it
  // without holding up the caller.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

void OpenHomePage() { OpenInBrowser(HomePageUrl()); }

void OpenScorePage() { OpenInBrowser(ScorePageUrl()); }

std::string ShortcutUrl(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("URL=", 0) != 0) continue;
    const std::string url = line.substr(4);
    // Only web addresses: the shortcut must not start other programs.
    if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) return url;
  }
  return std::string();
}

bool OpenPlayUrl() {
  const std::string file = GameFile("play.url");
  struct stat st {};
  if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const std::string url = ShortcutUrl(file);
  return !url.empty() && OpenInBrowser(url);
}
