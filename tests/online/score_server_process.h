// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Our score server (server/morv_score_server.py) started as a process of its
// own, without a shell, on a free loopback port, with the build's alphabet
// and key and a fresh database; stopped when the object goes.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

class ScoreServerProcess {
 public:
  // extra: more options of the server (for example --replayer PATH).
  explicit ScoreServerProcess(std::vector<std::string> extra = {});
  ~ScoreServerProcess();
  ScoreServerProcess(const ScoreServerProcess&) = delete;
  ScoreServerProcess& operator=(const ScoreServerProcess&) = delete;

  const std::string& Root() const { return root_; }
  // The HTML table of every stored score (verified or not).
  std::string ShowPage() const;
  // The JSON table of every stored score.
  std::string AllScoresJson() const;

 private:
  void Stop();

  pid_t pid_ = -1;
  std::string dir_;
  std::string root_;
};
