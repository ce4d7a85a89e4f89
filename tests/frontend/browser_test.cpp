// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Opening pages: the opener gets the address as one argument, whatever it
// holds, with no shell in between; "play.url" is read for its address.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "build_config.h"
#include "platform/browser.h"
#include "platform/paths.h"

namespace {

// Each test gets its own temporary directory, which holds a script set as the browser command and
// is also set as the game directory. So the play.url and s.url files written there are the ones
// the code under test reads.
class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/morv_browser_XXXXXX";
    dir_ = mkdtemp(pattern);
    out_ = dir_ + "/opened.txt";
    // A stand-in opener that writes its arguments, one a line.
    opener_ = dir_ + "/opener.sh";
    // The script writes to a .tmp file and renames it once done, so Opened never finds a
    // half-written list: the file only appears complete.
    std::ofstream(opener_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << out_
                           << ".tmp\"\nmv \"" << out_ << ".tmp\" \"" << out_ << "\"\n";
    chmod(opener_.c_str(), 0755);
    SetBrowserCommand(opener_);
    SetGameDir(dir_);
  }
  void TearDown() override {
    // Puts xdg-open back as the command so that later tests do not call a script in the directory
    // removed next.
    SetBrowserCommand("xdg-open");
    std::filesystem::remove_all(dir_);
  }

  // What the opener was given; empty when it did not run within a few
  // seconds.
  std::string Opened() {
    // Polls up to 500 times at 10 ms, about five seconds, because the opener may finish after the
    // call that started it has returned.
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(out_);
      if (in) {
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::string();
  }

  std::string dir_, out_, opener_;
};

TEST_F(BrowserTest, TheAddressReachesTheOpenerAsOneArgument) {
  // A shell would split or run the quotes, ampersand, semicolon, $() and backticks. Getting the
  // whole string back as one line, with no file x, shows the address was passed untouched.
  const std::string url = "http://example.org/a?b=1&c=2;touch x $(id) `id` \"q\"";
  ASSERT_TRUE(OpenInBrowser(url));
  EXPECT_EQ(Opened(), url + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/x"));
}

TEST_F(BrowserTest, PagesOfThePublisher) {
  const std::string root = MORV_SERVER_ROOT;
  EXPECT_EQ(ScorePageUrl(), root + "/cgi/version.pl?prg=MorvWorld&show&type=0");
  OpenScorePage();
  EXPECT_EQ(Opened(), ScorePageUrl() + "\n");
}

TEST_F(BrowserTest, AMissingOpenerIsReported) {
  SetBrowserCommand(dir_ + "/no-such-opener");
  EXPECT_FALSE(OpenInBrowser("http://example.org/"));
}

TEST_F(BrowserTest, PlayUrlOpensItsAddress) {
  // The shortcut uses CRLF line ends, while the expected address has no carriage return.
  std::ofstream(dir_ + "/play.url") << "[InternetShortcut]\r\nURL=http://example.org/play\r\n";
  EXPECT_TRUE(OpenPlayUrl());
  EXPECT_EQ(Opened(), "http://example.org/play\n");
}

TEST_F(BrowserTest, ShortcutAddressesOtherThanWebPagesAreRefused) {
  const struct {
    const char* text;
    const char* url;
  } cases[] = {
      {"[InternetShortcut]\nURL=https://example.org/x\n", "https://example.org/x"},
      {"[InternetShortcut]\nURL=file:///etc/passwd\n", ""},
      {"[InternetShortcut]\nURL=/usr/bin/xterm\n", ""},
      {"[InternetShortcut]\n", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::ofstream(dir_ + "/s.url") << c.text;
    EXPECT_EQ(ShortcutUrl(dir_ + "/s.url"), c.url) << c.text;
  }
}

TEST_F(BrowserTest, NoPlayUrlNoOpener) {
  EXPECT_FALSE(OpenPlayUrl());
  std::ofstream(dir_ + "/play.url") << "[InternetShortcut]\nURL=ftp://example.org/\n";
  EXPECT_FALSE(OpenPlayUrl());
}

}  // namespace
