// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/quit_page.h"

#include <sys/stat.h>

#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/browser.h"
#include "platform/http_client.h"
#include "platform/paths.h"

namespace {

// Guards g_check between the call at quit and the wait at the end.
std::mutex g_mutex;
std::thread g_check;

// The address of "play.url", empty when there is none to open.
std::string QuitPageUrl() {
  const std::string file = GameFile("play.url");
  struct stat st {};
  // A missing file, or a path that is not a regular file, gives the empty address, and then
  // nothing is checked.
  if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::string();
  return ShortcutUrl(file);
}

}  // namespace

bool PageAnswers(const std::string& url, long deadline_ms, std::string* why) {
  HttpClientOptions options;
  options.connect_timeout_ms = deadline_ms;
  options.total_timeout_ms = deadline_ms;
  // A large page is an answer as good as a small one.
  options.max_reply_bytes = 16 * 1024 * 1024;
  try {
    // The reply's body is dropped; only whether Get throws decides the answer.
    HttpClient(options).Get(url);
    return true;
  } catch (const HttpError& e) {
    if (why != nullptr) *why = e.what();
    return false;
  }
}

void OpenQuitPageWhenItAnswers() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // A thread that was started and not yet taken by WaitForQuitPage makes this call do nothing,
  // even if the thread has already finished.
  if (g_check.joinable()) return;
  const std::string url = QuitPageUrl();
  if (url.empty()) return;
  // The address is copied into the thread because the local string ends when this function
  // returns.
  g_check = std::thread([url] {
    std::string why;
    if (PageAnswers(url, kQuitPageDeadlineMs, &why)) {
      OpenInBrowser(url);
      return;
    }
    std::fprintf(stderr, "MorvWorld: %s did not answer within a second (%s); the page is not opened.\n",
                 url.c_str(), why.c_str());
  });
}

void WaitForQuitPage() {
  std::thread check;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The thread is moved out under the lock and joined outside it, so the up-to-one-second wait
    // never holds the mutex.
    check = std::move(g_check);
  }
  if (check.joinable()) check.join();
}
