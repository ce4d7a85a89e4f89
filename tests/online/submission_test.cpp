// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The score submission end to end: YES in the send dialog starts the
// submission thread, which talks to a real server on a loopback port; the
// return to the main menu runs when the engine thread takes its turn.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "gameplay/game.h"
#include "loopback_server.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/main_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records.h"
#include "online/conn_thread.h"
#include "online/pending_submission.h"
#include "online/record_encoder.h"
#include "online/score_record.h"
#include "online_config.h"
#include "platform/engine_api.h"
#include "platform/engine_tasks.h"
#include "score_server_process.h"
#include "shell/hosts.h"
#include "tests/harness/recording_engine.h"

namespace {

class Submission : public testing::Test {
 protected:
  void SetUp() override {
    eng_ = &harness::InstallRecordingEngine();
    ClearEngineTasks();
    InstallShellHosts();
    Game = new TGame;
    ExitMenu = new TExitMenu;
    MainMenu = new TMainMenu;
    RecordInputMenu = new TRecordInputMenu;

    // The screen of the send dialog over a finished game.
    ExitMenu->FrameSprite = iSpriteCreate("data\\sprite.x", 0);
    iSpriteShow(ExitMenu->FrameSprite);
    for (int i = 0; i < TMainMenu::kItems; ++i) {
      MainMenu->NormalSprites[i] = iSpriteCreate("data\\sprite.x", 0);
      MainMenu->HighlightSprites[i] = iSpriteCreate("data\\sprite.x", 0);
    }
    Game->NewGame();
    Game->SetScore(4321);
    Game->SetLevel(7);
    Game->SetLives(0);
    Game->GameOver = true;
    RecordInputMenu->Name = "Ann";
    Settings.Country.assign("Chile");
    // The name entry stored the result the dialog offers to send.
    SetPendingResult({"Ann", 4321, "Chile"});
    GameState = gsConfirmSubmit;
    InMenus = 0;

    saved_link_ = SubmissionServer;
    SubmissionServer.http.connect_timeout_ms = 2000;
    SubmissionServer.http.total_timeout_ms = 2000;
  }

  void TearDown() override {
    SubmissionThread.reset();
    ClearPendingResult();
    ClearEngineTasks();
    SubmissionServer = saved_link_;
    delete RecordInputMenu;
    delete MainMenu;
    delete ExitMenu;
    delete Game;
    RecordInputMenu = nullptr;
    MainMenu = nullptr;
    ExitMenu = nullptr;
    Game = nullptr;
  }

  // YES in the dialog; the submission thread runs to its end.
  void AnswerYesAndWait() {
    ExitMenu->Answer(TExitMenu::kYes);
    ASSERT_NE(SubmissionThread, nullptr);
    SubmissionThread->WaitFor();
    EXPECT_TRUE(SubmissionThread->Finished());
  }

  void ExpectBackInTheMainMenuWithANewGame() {
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_EQ(InMenus, 1);
    EXPECT_EQ(Game->GetScore(), 0);
    EXPECT_EQ(Game->GetLives(), 3);
    EXPECT_EQ(Game->GetLevel(), 0);
    EXPECT_FALSE(eng_->Sprite(ExitMenu->FrameSprite).visible);
    for (int i = 0; i < TMainMenu::kItems; ++i)
      EXPECT_TRUE(eng_->Sprite(MainMenu->NormalSprites[i]).visible) << i;
  }

  void ExpectCantConnectWithTheGameKept() {
    RunEngineTasks();  // whatever the thread handed over
    EXPECT_EQ(GameState, gsSubmitFailed);
    EXPECT_EQ(Game->GetScore(), 4321);
    EXPECT_EQ(Game->GetLevel(), 7);
    EXPECT_EQ(Game->GetLives(), 0);
    EXPECT_TRUE(eng_->Sprite(ExitMenu->FrameSprite).visible);
  }

  harness::RecordingEngine* eng_ = nullptr;
  SubmissionLink saved_link_;
};

TEST_F(Submission, AFinishedGameArrivesAtOurServerAndTheGameStartsAfresh) {
  ScoreServerProcess server;
  SubmissionServer.root = server.Root();

  AnswerYesAndWait();
  // The thread is done, but the return to the menu waits for the engine thread.
  EXPECT_EQ(GameState, gsSubmitting);
  EXPECT_EQ(Game->GetScore(), 4321);
  const int prints_hidden = eng_->Calls("iPrintsHide");

  RunEngineTasks();
  ExpectBackInTheMainMenuWithANewGame();
  EXPECT_GT(eng_->Calls("iPrintsHide"), prints_hidden);

  const std::string page = server.ShowPage();
  EXPECT_NE(page.find("<td>1</td><td>Ann</td><td>4321</td><td>Chile</td>"), std::string::npos) << page;
}

TEST_F(Submission, FieldMarksInNameAndCountryCannotForgeAField) {
  ScoreServerProcess server;
  SubmissionServer.root = server.Root();
  RecordInputMenu->Name = "Bo|key=Q";
  Settings.Country.assign("Pe=ru|");
  SetPendingResult({"Bo|key=Q", 4321, "Pe=ru|"});

  AnswerYesAndWait();
  RunEngineTasks();
  ExpectBackInTheMainMenuWithANewGame();
  const std::string page = server.ShowPage();
  EXPECT_NE(page.find("<td>BokeyQ</td><td>4321</td><td>Peru</td>"), std::string::npos) << page;
}

TEST_F(Submission, AFailedSendEndsLikeASuccessfulOne) {
  LoopbackServer server([](const std::string& request) -> std::optional<std::string> {
    if (request.find("?version&") != std::string::npos)
      return LoopbackServer::Reply("200 OK", "OK|1|x|0|T0k|more");
    return LoopbackServer::Reply("500 Internal Server Error", "");
  });
  SubmissionServer.root = server.Root();

  AnswerYesAndWait();
  RunEngineTasks();
  ExpectBackInTheMainMenuWithANewGame();

  // The record went out with the token of the version reply.
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  const std::string expected = "GET /cgi/version.pl?hs&prg=MorvWorld&inf=" +
                               EncodeRecord(BuildScoreRecord("Ann", 4321, MORV_RECORD_KEY, "T0k", "Chile")) +
                               " HTTP/1.1\r\n";
  EXPECT_EQ(requests[1].rfind(expected, 0), 0u) << requests[1];
}

struct DeadServer {
  const char* label;
  bool refuses;  // nothing listens on the port
  LoopbackServer::Responder responder;
};

class SubmissionFailure : public Submission, public testing::WithParamInterface<DeadServer> {};

TEST_P(SubmissionFailure, EndsInCantConnectWithNothingSent) {
  LoopbackServer server(GetParam().responder);
  SubmissionServer.root =
      GetParam().refuses ? "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) : server.Root();
  AnswerYesAndWait();
  ExpectCantConnectWithTheGameKept();
  for (const std::string& r : server.Requests()) EXPECT_EQ(r.find("?hs&"), std::string::npos) << r;
}

std::optional<std::string> Answer(const char* status, const char* body) {
  return LoopbackServer::Reply(status, body);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SubmissionFailure,
    testing::Values(
        DeadServer{"Refused", true, [](const std::string&) { return Answer("200 OK", "OK|a|b|c|T|"); }},
        DeadServer{"Status500", false,
                   [](const std::string&) { return Answer("500 Internal Server Error", "OK|a|b|c|T|"); }},
        DeadServer{"Silent", false, [](const std::string&) -> std::optional<std::string> { return {}; }},
        DeadServer{"AnswersNo", false, [](const std::string&) { return Answer("200 OK", "NO|a|b|c|T|"); }},
        DeadServer{"LowerCaseOk", false, [](const std::string&) { return Answer("200 OK", "ok|a|b|c|T|"); }},
        DeadServer{"Empty", false, [](const std::string&) { return Answer("200 OK", ""); }}),
    [](const testing::TestParamInfo<DeadServer>& p) { return std::string(p.param.label); });

// A server that answers slowly cannot keep "Please wait..." up longer than
// the whole submission's deadline: the second request gets only what the
// first one left. Here each request alone may last 4 s, the whole 2 s; without
// the shared deadline the cases would take 5.5 s and 4 s.
struct SlowServer {
  const char* label;
  bool version_answered;  // after 1.5 s; else never
  bool sent;              // the score request went out (never answered)
};

class SlowSubmission : public Submission, public testing::WithParamInterface<SlowServer> {};

TEST_P(SlowSubmission, EndsByTheDeadlineOfTheWholeSubmission) {
  const SlowServer& c = GetParam();
  LoopbackServer server([&c](const std::string& request) -> std::optional<std::string> {
    if (request.find("?version&") == std::string::npos || !c.version_answered) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    return LoopbackServer::Reply("200 OK", "OK|a|b|c|T0k|");
  });
  SubmissionServer.root = server.Root();
  SubmissionServer.http.connect_timeout_ms = 5000;
  SubmissionServer.http.total_timeout_ms = 4000;
  SubmissionServer.total_timeout_ms = 2000;

  const auto start = std::chrono::steady_clock::now();
  AnswerYesAndWait();
  const auto took = std::chrono::steady_clock::now() - start;
  // A generous bound above the 2 s deadline, far below what one request
  // alone may take.
  EXPECT_LT(took, std::chrono::milliseconds(3500))
      << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";

  size_t score_requests = 0;
  for (const std::string& r : server.Requests())
    if (r.find("?hs&") != std::string::npos) ++score_requests;
  EXPECT_EQ(score_requests, c.sent ? 1u : 0u);
  if (c.version_answered) {
    RunEngineTasks();
    ExpectBackInTheMainMenuWithANewGame();
  } else {
    ExpectCantConnectWithTheGameKept();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SlowSubmission,
                         testing::Values(SlowServer{"VersionLateScoreUnanswered", true, true},
                                         SlowServer{"VersionUnanswered", false, false}),
                         [](const testing::TestParamInfo<SlowServer>& p) {
                           return std::string(p.param.label);
                         });

// A game's replay file as bytes of every value, zeros included.
std::vector<uint8_t> SomeReplay(size_t size) {
  std::vector<uint8_t> replay(size);
  for (size_t i = 0; i < size; ++i) replay[i] = static_cast<uint8_t>(i * 7 + 3);
  return replay;
}

// A server that takes everything and remembers it.
LoopbackServer::Responder TakesAll() {
  return [](const std::string& request) -> std::optional<std::string> {
    if (request.find("?version&") != std::string::npos) return Answer("200 OK", "OK|1|x|0|T0k+/|");
    return Answer("200 OK", "OK");
  };
}

TEST_F(Submission, TheReplayGoesBetweenVersionAndScoreUnderTheSameToken) {
  LoopbackServer server(TakesAll());
  SubmissionServer.root = server.Root();
  const std::vector<uint8_t> replay = SomeReplay(3000);
  SetPendingReplay(replay);

  AnswerYesAndWait();
  RunEngineTasks();
  ExpectBackInTheMainMenuWithANewGame();

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].rfind("GET /cgi/version.pl?version&prg=MorvWorld HTTP/1.1\r\n", 0), 0u)
      << requests[0];
  // The token is a query value: its "+" and "/" are escaped.
  const std::string& post = requests[1];
  EXPECT_EQ(post.rfind("POST /cgi/replay.pl?prg=MorvWorld&p=T0k%2B%2F HTTP/1.1\r\n", 0), 0u) << post;
  EXPECT_NE(post.find("\r\nContent-Type: application/x-morvworld-replay\r\n"), std::string::npos) << post;
  EXPECT_NE(post.find("\r\nContent-Length: 3000\r\n"), std::string::npos) << post;
  const size_t body = post.find("\r\n\r\n");
  ASSERT_NE(body, std::string::npos);
  EXPECT_EQ(post.substr(body + 4), std::string(replay.begin(), replay.end()));
  const std::string score = "GET /cgi/version.pl?hs&prg=MorvWorld&inf=" +
                            EncodeRecord(BuildScoreRecord("Ann", 4321, MORV_RECORD_KEY, "T0k+/", "Chile"));
  EXPECT_EQ(requests[2].rfind(score, 0), 0u) << requests[2];
}

// Only a replay within the server's limit goes out; without one the game
// talks as it always did (two requests).
struct ReplaySize {
  const char* label;
  size_t size;
  bool sent;
};

class ReplaySending : public Submission, public testing::WithParamInterface<ReplaySize> {};

TEST_P(ReplaySending, OnlyAReplayWithinTheLimitIsSent) {
  LoopbackServer server(TakesAll());
  SubmissionServer.root = server.Root();
  SetPendingReplay(SomeReplay(GetParam().size));
  AnswerYesAndWait();
  RunEngineTasks();
  ExpectBackInTheMainMenuWithANewGame();
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), GetParam().sent ? 3u : 2u);
  EXPECT_NE(requests.back().find("?hs&"), std::string::npos);
  if (GetParam().sent) {
    EXPECT_EQ(requests[1].rfind("POST /cgi/replay.pl?", 0), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaySending,
                         testing::Values(ReplaySize{"None", 0, false},
                                         ReplaySize{"AtTheLimit", kMaxSentReplayBytes, true},
                                         ReplaySize{"OneByteOver", kMaxSentReplayBytes + 1, false}),
                         [](const testing::TestParamInfo<ReplaySize>& p) {
                           return std::string(p.param.label);
                         });

// What the server answers to the record decides whether the result counts
// as delivered (and so is never sent again after a restart); a refused
// replay does not matter.
struct RecordAnswer {
  const char* label;
  const char* replay_status;
  const char* score_status;
  const char* score_body;
  bool delivered;
};

class DeliveryMark : public Submission, public testing::WithParamInterface<RecordAnswer> {};

TEST_P(DeliveryMark, OnlyAnOkToTheRecordMarksTheResultDelivered) {
  const RecordAnswer& c = GetParam();
  LoopbackServer server([&c](const std::string& request) -> std::optional<std::string> {
    if (request.find("?version&") != std::string::npos) return Answer("200 OK", "OK|1|x|0|T0k|");
    if (request.rfind("POST ", 0) == 0) return Answer(c.replay_status, "ERROR|x");
    return Answer(c.score_status, c.score_body);
  });
  SubmissionServer.root = server.Root();
  SetPendingReplay(SomeReplay(100));
  AnswerYesAndWait();
  // Read before the engine thread returns to the menu (which drops the result).
  ASSERT_TRUE(PendingResult().has_value());
  EXPECT_EQ(PendingResult()->delivered, c.delivered);
  EXPECT_EQ(server.Requests().size(), 3u);
  RunEngineTasks();
  ExpectBackInTheMainMenuWithANewGame();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeliveryMark,
    testing::Values(RecordAnswer{"Ok", "200 OK", "200 OK", "OK", true},
                    RecordAnswer{"OkAfterARefusedReplay", "409 Conflict", "200 OK", "OK", true},
                    RecordAnswer{"UnknownToken", "200 OK", "403 Forbidden", "ERROR|unknown token", false},
                    RecordAnswer{"NotOk", "200 OK", "200 OK", "NO", false},
                    RecordAnswer{"ServerError", "200 OK", "500 Internal Server Error", "", false}),
    [](const testing::TestParamInfo<RecordAnswer>& p) { return std::string(p.param.label); });

// A result the server took before a restart (the file kept the mark): YES
// in "Can't connect" ends the dialog as a send does, and nothing goes out.
TEST_F(Submission, ADeliveredResultIsNotSentAgain) {
  LoopbackServer server(TakesAll());
  SubmissionServer.root = server.Root();
  SetPendingResult(TPendingResult("Ann", 4321, "Chile", SomeReplay(100), true));
  GameState = gsSubmitFailed;
  AnswerYesAndWait();
  RunEngineTasks();
  ExpectBackInTheMainMenuWithANewGame();
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(Submission, YesAfterCantConnectTriesAgainWithAFreshThread) {
  LoopbackServer refusing([](const std::string&) { return Answer("200 OK", "NO"); });
  SubmissionServer.root = refusing.Root();
  AnswerYesAndWait();
  ExpectCantConnectWithTheGameKept();

  ScoreServerProcess server;
  SubmissionServer.root = server.Root();
  // YES in "Can't connect": the first thread has ended, so the record can
  // only come from a new one.
  AnswerYesAndWait();
  RunEngineTasks();
  ExpectBackInTheMainMenuWithANewGame();
  const std::string page = server.ShowPage();
  EXPECT_NE(page.find("<td>Ann</td><td>4321</td><td>Chile</td>"), std::string::npos) << page;
}

}  // namespace
