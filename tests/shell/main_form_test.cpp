// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The main form's start-up: files, global objects, the engine host with the
// game's own handlers, the restart hand-off and the activation after it. The
// recording engine stands in for the engine's drawing; a fake life cycle
// drives its frames.
#include "shell/main_form.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "fake_engine.h"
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
#include "platform/engine_tasks.h"
#include "platform/paths.h"
#include "tests/harness/front_end.h"
#include "tests/harness/recording_engine.h"

namespace {

namespace fs = std::filesystem;
using fake_engine::Count;
using fake_engine::LogCopy;

using harness::WaitUntil;

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/morv-form-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ + "/game");
    SetUserDir(dir_ + "/user");
    SetGameDir(dir_ + "/game");
    ClearEngineTasks();
    harness::InstallRecordingEngine();
    fake_engine::InstallLifeCycleOver();
    // The window calls the recording engine leaves out, logged for the checks.
    ::iWindowsMouseHide = [](int hide) { fake_engine::Log("mouseHide " + std::to_string(hide)); };
    ::engWindowMinimize = [] { fake_engine::Log("minimize"); };
    GameState = 0;
    InMenus = 0;
    RestartRecord = {};
    form_ = std::make_unique<TMainForm>();
    MainForm = form_.get();
    // The game's own frame handler runs, and the log marks the frame.
    form_->ThreeImpact.OnRun = [] {
      ThreeImpactRun();
      fake_engine::Log("run");
    };
  }

  void TearDown() override {
    form_.reset();
    MainForm = nullptr;
    harness::FreeFrontEndGlobals();
    SetEngineLoaded(false);
    SetUserDir("");
    SetGameDir("");
    fs::remove_all(dir_);
  }

  void WriteUserFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = UserFile("data\\" + name);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  bool UserFileExists(const std::string& name) { return fs::exists(dir_ + "/user/data/" + name); }

  // Runs the form's loop until `done` holds, then closes the form.
  template <typename Pred>
  void RunFormUntil(Pred done) {
    // Posted from inside the loop, so that it comes after the activation
    // that the loop posts first.
    PostToUi([this, done] {
      PostToUi([this, done] {
        EXPECT_TRUE(WaitUntil(done));
        form_->Close();
      });
    });
    form_->Run();
  }

  std::string dir_;
  std::unique_ptr<TMainForm> form_;
};

TEST_F(MainFormTest, WithoutEngineStartStopsAfterTheFilesAndObjects) {
  SetEngineLoaded(false);
  try {
    form_->FormCreate();
    FAIL() << "FormCreate did not raise";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "The 3Impact DLL was not loaded or could not be found.");
  }
  EXPECT_TRUE(UserFileExists("settings.dat"));
  EXPECT_TRUE(UserFileExists("records.dat"));
  EXPECT_EQ(GameState, gsMainMenu);
  EXPECT_EQ(InMenus, 1);
  EXPECT_NE(MainMenu, nullptr);
  EXPECT_NE(RecordInputMenu, nullptr);
  EXPECT_NE(Game, nullptr);
  EXPECT_TRUE(LogCopy().empty());
}

// The engine is told the display mode by the settings record; the system
// cursor is hidden in both modes (the game draws its own).
TEST_F(MainFormTest, OrdinaryStartRunsTheGameInTheDisplayModeOfTheSettings) {
  struct Case {
    uint8_t display;
    int32_t full_screen;
    int hides;
  };
  for (const Case c : {Case{1, 0, 1}, Case{0, -1, 1}}) {
    SCOPED_TRACE(testing::Message() << "Display " << int(c.display));
    TSettings settings = DefaultSettings();
    settings.Display = c.display;
    WriteSettings(settings);
    fake_engine::InstallLifeCycleOver();
    form_->FormCreate();
    ASSERT_TRUE(WaitUntil([] { return Count("run") >= 3; }));
    form_->ThreeImpact.Stop();

    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_EQ(fake_engine::LastSettingsRecord()[4], c.full_screen);
    EXPECT_EQ(Count("mouseHide 1"), c.hides);
    EXPECT_EQ(Count("initEnd"), 1);
    EXPECT_EQ(Count("exitEnd"), 1);
    // The start-up resources ran: the title screen is up.
    EXPECT_GT(harness::Engine().VisibleSprites(), 0);
    harness::FreeFrontEndGlobals();
  }
}

// A restart: the state is taken over, the record is gone, and the
// activation of the form starts song "1". The engine's window is the form's,
// so the host that FormCreate started keeps running (opened once, the game
// set up once). The record says the front end is not showing, so no start-up
// routine plays a song of its own.
TEST_F(MainFormTest, RestartTakesOverTheStateAndActivationStartsSongOne) {
  WriteUserFile("boss.dat", {1, gsHighScores, 0, 0, 0, 0});
  form_->FormCreate();
  EXPECT_EQ(GameState, gsHighScores);
  EXPECT_EQ(InMenus, 0);

  // The check runs after the activation; two frames later its song request
  // has been served.
  int runs_at_activation = -1;
  RunFormUntil([&runs_at_activation] {
    if (runs_at_activation < 0) runs_at_activation = Count("run");
    return Count("run") >= runs_at_activation + 2;
  });
  form_->ThreeImpact.Stop();
  // The record went once the start-up had taken its screen up.
  EXPECT_FALSE(UserFileExists("boss.dat"));

  EXPECT_EQ(Count("open"), 1);
  EXPECT_EQ(Count("initEnd"), 1);
  EXPECT_EQ(Count("close"), 1);
  EXPECT_EQ(GameState, gsHighScores);
  EXPECT_GE(harness::Engine().Calls("SongLoadFromFile"), 1);
}

// Hidden by the boss key in full screen: the window goes to the task bar at
// once, and the form is not activated, so the host is started once.
TEST_F(MainFormTest, RestartMinimisedStartsOnceAndMinimises) {
  WriteUserFile("boss.dat", {0, gsMainMenu, 1, 0, 0, 0});
  form_->FormCreate();
  RunFormUntil([] { return Count("minimize") == 1 && Count("run") >= 2; });
  form_->ThreeImpact.Stop();
  EXPECT_EQ(Count("open"), 1);
  EXPECT_EQ(Count("mouseHide 1"), 1);  // hidden in this start too
}

// An error that ends the engine host closes the form, so the program ends
// instead of running on without a window.
TEST_F(MainFormTest, EngineErrorClosesTheForm) {
  form_->FormCreate();
  ASSERT_TRUE(WaitUntil([] { return Count("run") >= 1; }));
  fake_engine::error_flag = 1;
  form_->Run();  // returns once the host's error has closed the form
  EXPECT_EQ(form_->ThreeImpact.LastError(), "Problem with running game dll run procedure");
  EXPECT_EQ(Count("exitEnd"), 1);
}

}  // namespace
