// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/replay_driver.h"

#include <utility>
#include <vector>

#include "gameplay/game.h"
#include "gameplay/play_clock.h"
#include "gameplay/replay_recorder.h"
#include "gameplay/snapshot.h"
#include "platform/random.h"

// Sound and music go to the host given, the level starts to the driver, and
// the game-over picture is the watcher's business.
class TReplayDriver::Host : public TPlayHost {
 public:
  // Every call forwarded to `inner` first checks it for null, so a null host plays no sound,
  // reports sound off and drops song requests.
  explicit Host(TPlayHost* inner) : inner_(inner) {}
  bool SoundOn() const override { return inner_ != nullptr && inner_->SoundOn(); }
  void PlaySong(const std::string& name) override {
    if (inner_ != nullptr) inner_->PlaySong(name);
  }
  void StopSong() override {
    if (inner_ != nullptr) inner_->StopSong();
  }
  // This only sets a flag. Step takes the flag after the frame's PlayFrame and calls
  // Game->StartLevel itself.
  void RequestLevelStart() override { level_start_ = true; }
  // The driver learns of the game's end from the recorder's Ended flag, so this does nothing.
  void GameOverReached() override {}

  // Reading the flag clears it, so each request starts at most one level.
  bool TakeLevelStart() { return std::exchange(level_start_, false); }

 private:
  TPlayHost* inner_;
  bool level_start_ = false;
};

namespace {
// The recorder of the player's own games, kept aside while a replay plays.
TReplayRecorder g_saved_recorder;
}  // namespace

// `replay_` is a reference, so the replay must outlive the driver. The replayed game records into
// the process-wide Recorder() (CheckMarks and Step read Current(), Restart calls NoteRestart), so
// the player's own recording is copied aside here and put back by the destructor.
TReplayDriver::TReplayDriver(const TReplay& replay, std::function<void()> fresh_game, TPlayHost* host)
    : replay_(replay),
      fresh_game_(std::move(fresh_game)),
      host_(new Host(host)),
      previous_host_(InstalledPlayHost()) {
  g_saved_recorder = Recorder();
  InstallPlayHost(host_);
}

// The previous host is installed again before `host_` is deleted, so no freed host stays
// installed.
TReplayDriver::~TReplayDriver() {
  InstallPlayHost(previous_host_);
  Recorder() = g_saved_recorder;
  delete host_;
}

// The first failed check gives the message. For a restart, any Kept bit outside kRestoreKeptKnown,
// or a missing snapshot bit, refuses the replay. For example, Kept = 3 leaves bit 1 set after
// masking, and Kept = 0 lacks the snapshot bit.
std::string TReplayDriver::Unplayable(const TReplay& replay) {
  if (replay.RulesVersion != kRulesVersion)
    return "it was played by the rules of version " + std::to_string(replay.RulesVersion) +
           ", this program plays version " + std::to_string(kRulesVersion);
  if (!replay.Ended) return "its game did not end";
  for (const TReplayRestart& r : replay.Restarts)
    if ((r.Kept & ~kRestoreKeptKnown) != 0 || (r.Kept & kRestoreKeptSnapshot) == 0)
      return "it holds a restart this program cannot make again";
  return {};
}

// The generator is seeded after NewGame and before StartLevel, because Seed records the
// generator's state where the first level starts.
void TReplayDriver::Start() {
  started_ = true;
  Game->NewGame();
  RandSeed(replay_.Seed);
  Game->StartLevel();
}

// Only the first departure is kept. `frame_` is then the number of frames played before play
// departed.
void TReplayDriver::Depart(const std::string& why) {
  if (departed_) return;
  departed_ = true;
  departure_frame_ = frame_;
  departure_reason_ = why;
  over_ = true;
}

// The files are taken from the old Game before `fresh_game_` replaces it. The seed is set before
// the restore, as RestoreSnapshot notes RandomState() before Apply, whose platforms draw
// Random(4). If the restore fails, it has already called NewGame, and play departs.
void TReplayDriver::Restart(const TReplayRestart& restart) {
  const std::vector<std::vector<uint8_t>> files = SnapshotFiles(*Game);
  fresh_game_();
  RandSeed(restart.Seed);
  Recorder().NoteRestart(restart.Kept, restart.Seed);
  std::string why;
  if (!RestoreSnapshotFiles(*Game, files, why)) {
    Depart("the game cannot be rebuilt after the restart: " + why);
    return;
  }
  SetPlayFrames(frame_);
}

// This compares, in order, each mark the replayed game has recorded since the last call with the
// replay's mark of the same index (frame, level and hash). Then it checks the next expected mark
// for lateness: one recorded at frame 500 counts as missed once `frame_` reaches 501.
void TReplayDriver::CheckMarks() {
  const std::vector<TReplayLevelMark>& played = Recorder().Current().LevelMarks;
  for (; marks_checked_ < played.size(); ++marks_checked_) {
    const TReplayLevelMark& mark = played[marks_checked_];
    if (marks_checked_ >= replay_.LevelMarks.size()) {
      Depart("level " + std::to_string(mark.Level) + " ended, which the replay does not have");
      return;
    }
    if (!(mark == replay_.LevelMarks[marks_checked_])) {
      Depart("level " + std::to_string(mark.Level) + " ended otherwise than recorded");
      return;
    }
  }
  // A level recorded to end by now that did not.
  if (marks_checked_ < replay_.LevelMarks.size() && replay_.LevelMarks[marks_checked_].Frame < frame_)
    Depart("level " + std::to_string(replay_.LevelMarks[marks_checked_].Level) +
           " did not end when recorded");
}

// Every restart whose Frame equals the frames played so far runs before this frame's keys, and
// several may share a frame. `next_restart_` only grows, so each restart runs once.
bool TReplayDriver::Step() {
  if (over_) return false;
  if (!started_) Start();
  while (next_restart_ < replay_.Restarts.size() && replay_.Restarts[next_restart_].Frame == frame_ && !over_)
    Restart(replay_.Restarts[next_restart_++]);
  if (over_) return false;

  const size_t total = replay_.Inputs.size();
  if (frame_ >= total) {
    Depart("the game did not end in the replay's " + std::to_string(total) + " frames");
    return false;
  }
  Game->PlayFrame(TPlayInput::FromBits(replay_.Inputs[frame_]));
  ++frame_;
  // A level start asked for during the frame happens after it, so the new level's first frame is
  // the next Step's.
  if (host_->TakeLevelStart()) Game->StartLevel();
  CheckMarks();
  if (over_) return false;

  // Reaching the end always makes `over_` true. It is a departure when frames remain, when any of
  // score, level, lives or frames differ, or when recorded marks were never reached.
  if (Recorder().Current().Ended) {
    over_ = true;
    if (frame_ != total) {
      Depart("the game ended, but the replay goes on to frame " + std::to_string(total));
    } else if (!(Recorder().Current().Outcome == replay_.Outcome)) {
      Depart("the game ended otherwise than recorded");
    } else if (marks_checked_ != replay_.LevelMarks.size()) {
      Depart("the replay records levels that were not played");
    }
  }
  return !over_;
}

// A replay that ends without departing returns true.
bool TReplayDriver::Run() {
  while (Step()) {
  }
  return !departed_;
}

// `frame_` is never reset by restarts, so it counts every frame played since Start.
TReplayOutcome TReplayDriver::Outcome() const {
  return TReplayOutcome{Game->GetScore(), Game->GetLevel(), Game->GetLives(), frame_};
}
