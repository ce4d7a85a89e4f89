// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The main form around a self-restart, with its engine host on a thread of
// its own: the close timer ends the form, the program is started again only
// once the old host has closed the engine and the record is on disk, quitting
// starts nothing; and a start minimised runs no frame of the game until its
// window comes back, which activates the form.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gameplay/game.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records.h"
#include "menus/records_menu.h"
#include "platform/engine_api.h"
#include "platform/engine_binding.h"
#include "platform/engine_constants.h"
#include "platform/engine_tasks.h"
#include "platform/paths.h"
#include "shell/main_form.h"
#include "shell/restart.h"
#include "shell/window_events.h"
#include "tests/harness/front_end.h"
#include "tests/harness/recording_engine.h"
#include "tests/shell/fake_engine.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using fake_engine::Count;

using harness::WaitUntil;

Bytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FormRestartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/morv-restart-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ + "/game");
    SetUserDir(dir_ + "/user");
    SetGameDir(dir_ + "/game");
    ClearEngineTasks();
    ResetInterrupt();
    ResetWindowEvents();
    harness::InstallRecordingEngine();
    fake_engine::InstallLifeCycleOver();
    GameState = uint8_t{0};
    InMenus = 0;
    RestartRecord = {};
    form_ = std::make_unique<TMainForm>();
    MainForm = form_.get();
    // What the program would start again, seen at that moment.
    form_->Relaunch = [this] {
      ++relaunches_;
      closed_at_relaunch_ = Count("close");
      record_at_relaunch_ = FileBytes(UserFile("data\\boss.dat"));
      settings_at_relaunch_ = FileBytes(UserFile("data\\settings.dat"));
      return true;
    };
  }

  void TearDown() override {
    form_.reset();
    MainForm = nullptr;
    ClearEngineTasks();
    ResetInterrupt();
    ResetWindowEvents();
    harness::FreeFrontEndGlobals();
    SetEngineLoaded(false);
    SetUserDir("");
    SetGameDir("");
    fs::remove_all(dir_);
  }

  void WriteUserFile(const std::string& name, const Bytes& bytes) {
    std::ofstream out(UserFile("data\\" + name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // Runs the form's loop on this thread while `driver` runs on another.
  // Returns false when the loop had to be closed after 20 s.
  template <typename F>
  bool RunFormWith(F driver) {
    std::atomic<bool> ended{false};
    std::atomic<bool> forced{false};
    std::thread side([&] {
      driver();
      if (!WaitUntil([&] { return ended.load(); })) {
        forced = true;
        form_->Close();
      }
    });
    form_->Run();
    ended = true;
    side.join();
    return !forced;
  }

  std::string dir_;
  std::unique_ptr<TMainForm> form_;
  int relaunches_ = 0;
  int closed_at_relaunch_ = -1;
  Bytes record_at_relaunch_;
  Bytes settings_at_relaunch_;
};

// Maximising the window switches the display: the form closes by itself
// 100 ms later, and the program is started again after the old engine has
// closed, with the record and the new settings on disk.
TEST_F(FormRestartTest, DisplaySwitchStartsTheProgramAgainAfterTheEngineClosed) {
  form_->FormCreate();
  PostToEngine([] { harness::Engine().QueueWindowEvent(ENG_EVENT_MAXIMIZE); });
  ASSERT_TRUE(RunFormWith([] {}));

  EXPECT_EQ(relaunches_, 1);
  EXPECT_EQ(closed_at_relaunch_, 1);
  EXPECT_EQ(Count("exitEnd"), 1);
  EXPECT_EQ(Count("open"), 1);
  EXPECT_EQ(record_at_relaunch_, (Bytes{1, gsMainMenu, 1, 0, 0, 0}));
  ASSERT_EQ(settings_at_relaunch_.size(), 20u);
  EXPECT_EQ(settings_at_relaunch_[0], 0);
  EXPECT_FALSE(form_->ThreeImpact.Running());
}

// Quitting closes the form and starts nothing.
TEST_F(FormRestartTest, QuitClosesWithoutStartingAgain) {
  form_->FormCreate();
  PostToEngine([] { QuitGame(); });
  ASSERT_TRUE(RunFormWith([] {}));
  EXPECT_EQ(relaunches_, 0);
  EXPECT_FALSE(fs::exists(UserFile("data\\boss.dat")));
}

std::atomic<bool> g_minimised{false};
std::atomic<int> g_key_reads{0};
std::atomic<int> g_song_plays{0};
std::atomic<int> g_mute{-1};

// After the boss key in full screen: the engine's window is sent to the task
// bar before the start-up resources, the sound is muted, and no frame of the
// game runs, however many frames the engine renders, until the window is
// back; then the form is activated (song "1") on the same host.
TEST_F(FormRestartTest, MinimisedStartRunsNoFrameUntilTheWindowIsBack) {
  g_minimised = false;
  g_key_reads = 0;
  g_song_plays = 0;
  g_mute = -1;
  ::engWindowMinimize = [] { g_minimised = true; };
  ::engWindowMinimized = [] { return g_minimised ? 1 : 0; };
  ::engAudioMute = [](int mute) { g_mute = mute; };
  ::iKeyClick = [](int) {
    ++g_key_reads;  // the keyboard handler runs first in every frame of the game
    return 0;
  };
  ::SongPlay = [](int) { ++g_song_plays; };
  WriteUserFile("boss.dat", {0, gsHighScores, 0, 0, 0, 0});
  form_->FormCreate();

  int frames_while_hidden = -1, songs_while_hidden = -1, mute_while_hidden = -1;
  const bool ended_by_itself = RunFormWith([&] {
    EXPECT_TRUE(WaitUntil([] { return Count("render") >= 30; }));
    frames_while_hidden = g_key_reads;
    songs_while_hidden = g_song_plays;
    mute_while_hidden = g_mute;
    // The player brings the window back.
    g_minimised = false;
    PostToEngine([] { harness::Engine().QueueWindowEvent(ENG_EVENT_RESTORED); });
    EXPECT_TRUE(WaitUntil([] { return g_key_reads > 0 && g_song_plays > 0; }));
    form_->Close();
  });
  EXPECT_TRUE(ended_by_itself);
  form_->ThreeImpact.Stop();

  EXPECT_EQ(frames_while_hidden, 0);
  EXPECT_EQ(songs_while_hidden, 0);
  EXPECT_EQ(mute_while_hidden, 1);
  EXPECT_EQ(g_mute, 0);
  EXPECT_EQ(Count("open"), 1);
  EXPECT_EQ(Count("initEnd"), 1);
  EXPECT_EQ(GameState, gsHighScores);
  EXPECT_EQ(relaunches_, 0);
}

}  // namespace
