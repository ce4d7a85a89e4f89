// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Quitting opens the page of "play.url" only when its server answers within
// a second, checked off the frame; otherwise it says so on standard error.
// The WEB PAGE item opens its page whatever the server does.
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "menus/game_state.h"
#include "menus/main_menu.h"
#include "menus/records.h"
#include "platform/browser.h"
#include "shell/quit_page.h"
#include "shell/restart.h"
#include "tests/online/loopback_server.h"
#include "tests/restart/restart_fixture.h"

namespace {

class QuitPageTest : public RestartTest {
 protected:
  void SetUp() override {
    RestartTest::SetUp();
    opened_ = game_dir + "/opened.txt";
    const std::string opener = game_dir + "/opener.sh";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" << opened_ << "\"\n";
    chmod(opener.c_str(), 0755);
    SetBrowserCommand(opener);
  }
  void TearDown() override {
    WaitForQuitPage();
    SetBrowserCommand("xdg-open");
    RestartTest::TearDown();
  }

  void WritePlayUrl(const std::string& url) {
    std::ofstream(game_dir + "/play.url") << "[InternetShortcut]\r\nURL=" << url << "\r\n";
  }

  // What the opener was given so far (it runs as a process of its own): a
  // page expected to open is waited for a few seconds.
  std::string Opened(bool expect_some) {
    for (int i = 0; i < (expect_some ? 300 : 30); ++i) {
      std::ifstream in(opened_);
      std::stringstream ss;
      ss << in.rdbuf();
      if (!ss.str().empty()) return ss.str();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::string();
  }

  std::string opened_;
};

TEST_F(QuitPageTest, QuitOpensThePageOnlyWhenItsServerAnswersInASecond) {
  struct Case {
    const char* name;
    bool listening;
    const char* status;  // the server's reply; empty: it holds the connection silently
    bool opened;
  };
  const Case cases[] = {
      {"the server answers", true, "200 OK", true},
      {"nothing listens", false, "", false},
      {"the server stays silent", true, "", false},
      {"the page is missing", true, "404 Not Found", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetRestart();
    std::remove(opened_.c_str());
    // The server answers only once QuitGame has returned: a check made in
    // the frame itself would wait for it in vain and open nothing.
    auto returned = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<LoopbackServer> server;
    std::string url = "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/";
    if (c.listening) {
      const std::string status = c.status;
      server = std::make_unique<LoopbackServer>(
          [status, returned](const std::string&) -> std::optional<std::string> {
            for (int i = 0; i < 300 && !*returned; ++i)
              std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (status.empty() || !*returned) return std::nullopt;
            return LoopbackServer::Reply(status, "<html>Morv World</html>");
          });
      url = server->Root() + "/";
    }
    WritePlayUrl(url);
    testing::internal::CaptureStderr();
    GameState = gsConfirmQuit;
    QuitGame();
    *returned = true;
    EXPECT_EQ(CloseTimerOn(), 3);
    WaitForQuitPage();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Opened(c.opened), c.opened ? url + "\n" : "");
    EXPECT_EQ(report.find("did not answer within a second") != std::string::npos, !c.opened) << report;
    server.reset();
  }
}

// The WEB PAGE item of the main menu opens the home page at once, whether a
// server answers or not.
TEST_F(QuitPageTest, WebPageItemOpensItsPageWithoutAsking) {
  WritePlayUrl("http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/");
  Settings.Display = 1;
  MainMenu->Selected = 5;
  PressFrame(KEY_RETURN);
  EXPECT_EQ(Opened(true), HomePageUrl() + "\n");
}

}  // namespace
