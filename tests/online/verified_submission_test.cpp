// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The whole way of a game to the world's table: a game played by the game's
// code and recorded, its result and replay sent by the submission thread to
// our real server, and the server's worker playing the replay again with the
// real replayer until the JSON page shows the entry verified. The same
// result sent again (a restart before the mark was saved) leaves one row.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "gameplay/game.h"
#include "gameplay/stage.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/main_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records.h"
#include "online/conn_thread.h"
#include "online/pending_submission.h"
#include "platform/engine_api.h"
#include "platform/engine_tasks.h"
#include "recorded_game.h"
#include "score_server_process.h"
#include "shell/hosts.h"
#include "shell/main_form.h"
#include "tests/build_paths.h"
#include "tests/harness/recording_engine.h"
#include "tests/harness/test_packs.h"

namespace {

// The entry of `name` in the JSON table, as text ("" when not there).
std::string EntryOf(const std::string& json, const std::string& name) {
  const size_t at = json.find("\"name\": \"" + name + "\"");
  if (at == std::string::npos) return "";
  const size_t start = json.rfind('{', at);
  const size_t end = json.find('}', at);
  return json.substr(start, end - start + 1);
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(VerifiedSubmission, ARecordedGameSentToOurServerIsVerifiedOnce) {
  harness::RecordingEngine& eng = harness::InstallRecordingEngine();
  harness::InstallTestGameDir();
  ClearEngineTasks();
  if (MainForm == nullptr) MainForm = new TMainForm();
  MainForm->GameOverPictureTimer.SetEnabled(false);
  InstallShellHosts();
  Settings = DefaultSettings();
  Settings.Sound = 0;
  Settings.Music = 0;
  MainCamera = iCameraCreate(0, 0, 1, 1);
  LoadingSprite = iSpriteCreate("data\\sprite.x", MainCamera);
  GameOverSprite = iSpriteCreate("data\\sprite.x", 0);
  Game = new TGame();
  Game->CreateGameResources();
  ExitMenu = new TExitMenu;
  MainMenu = new TMainMenu;
  RecordInputMenu = new TRecordInputMenu;

  const std::vector<uint8_t> replay = PlayAndRecordGame(eng, 4242);
  ASSERT_FALSE(replay.empty());
  const int32_t score = Game->GetScore();

  ScoreServerProcess server({"--replayer", kTestReplayer, "--verify-workers", "1", "--replay-memory-mb",
                             MORV_TEST_REPLAY_MEMORY_MB});
  const SubmissionLink saved = SubmissionServer;
  SubmissionServer.root = server.Root();

  // Sent twice, as after a restart whose saved result missed the mark.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SetPendingResult(TPendingResult("Verified", score, "Chile", replay));
    GameState = gsConfirmSubmit;
    ExitMenu->Answer(TExitMenu::kYes);
    ASSERT_NE(SubmissionThread, nullptr);
    SubmissionThread->WaitFor();
    EXPECT_TRUE(PendingResult()->delivered);
    RunEngineTasks();
    EXPECT_EQ(GameState, gsMainMenu);
  }

  std::string json;
  std::string entry;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < until) {
    json = server.AllScoresJson();
    entry = EntryOf(json, "Verified");
    if (entry.find("\"status\": \"unverified\"") == std::string::npos && !entry.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_NE(entry.find("\"score\": " + std::to_string(score) + ","), std::string::npos) << entry;
  EXPECT_NE(entry.find("\"verified\": true"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\"status\": \"verified\""), std::string::npos) << entry;
  EXPECT_NE(entry.find("\"replay\": \"/replays/"), std::string::npos) << entry;
  EXPECT_EQ(Count(json, "\"name\": \"Verified\""), 1u) << json;

  SubmissionThread.reset();
  ClearPendingResult();
  ClearEngineTasks();
  SubmissionServer = saved;
  delete RecordInputMenu;
  delete MainMenu;
  delete ExitMenu;
  delete Game;
  RecordInputMenu = nullptr;
  MainMenu = nullptr;
  ExitMenu = nullptr;
  Game = nullptr;
}

}  // namespace
