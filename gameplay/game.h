// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The one object of play: score, level and lives, the level's objects, the
// hero and the sand-glass, the engine objects of the playing screen and the
// phase flags of a level. Every level object reaches the level through the
// global `Game`.
//
// Arrays that the game numbers from 1 keep that numbering here: index 0 is
// unused (Backgrounds[1..3], BlockTextures[1..4], Blobs[1..134], ...).
#pragma once
#include <cstdint>
#include <vector>

#include "gameplay/asset_pack.h"
#include "gameplay/box.h"
#include "gameplay/play_input.h"
#include "gameplay/real80.h"

class THero;
class TSandclock;
class TPlatform;
class TDemutator;
class TMorv;
class TEnemy;
class TBonus;

// How a life is lost: caught by an enemy, fallen out of the level, or out of
// time. The cause decides the sound, the hero's layer and what the level does.
enum class TLossCause : uint8_t { Enemy, Fall, TimeOut };

// The phase of the running level: every flag, countdown and timer that
// belongs to one level and must not outlive it. Some flags coexist (a game
// over while the field scrolls back), so this is a struct, not one enum.
// Reset() gives the state before a level's first frame; StartLevel, ClearLevel,
// NewGame and the restore of a saved game all go through it, so a field added
// here is reset everywhere at once.
struct TLevelPhase {
  int32_t UfoCountdown = 0;
  int32_t WalkOutCountdown = 0;
  bool WalkingOut = false;
  bool Arriving = false;
  bool ScrollingBack = false;
  bool TimeOver = false;
  bool LevelComplete = false;
  bool GameOver = false;
  // Set by EndGame: score, level and lives are the game's outcome and no
  // longer change (TGame::SetScore and the others ignore changes).
  bool OutcomeFinal = false;
  Real80 TimeLeft = 0;
  Real80 ClockTime = 0;
  Real80 TimeOverTimer = -1;
  Real80 LevelCompleteTimer = -1;
  Real80 LevelTime = 0;
  Real80 SnowTime = -1;
  Real80 HitTime = -1;
  // The hit smoke's place in particle space; x 100 keeps it off the field.
  float HitEmitterLocation[3] = {100.0f, 0, 0};

  void ResetPhase() { *this = TLevelPhase{}; }
  // Is an outcome of the level (complete, out of time, game over) under way?
  bool Ending() const { return LevelComplete || TimeOver || GameOver; }
};

class TGame : public TLevelPhase {
 public:
  static constexpr int kBlobCount = 134;

  TGame() = default;
  ~TGame();
  TGame(const TGame&) = delete;
  TGame& operator=(const TGame&) = delete;

  // Score, level and lives are stored masked; these are the only way to them.
  int32_t GetScore() const;
  int32_t GetLevel() const;
  int32_t GetLives() const;
  // A negative score is ignored: the score keeps its value. Once the game
  // has ended (EndGame, OutcomeFinal) the three no longer change.
  void SetScore(int32_t v);
  void SetLevel(int32_t v);
  void SetLives(int32_t v);

  // Empties the level and starts a game at score 0, 3 lives, level 0, with
  // the play clock at frame 0.
  void NewGame();
  // Frees every level object, resets the level phase and the hero's level
  // state (his look back to standing), the UFO priority and the camera
  // location, and stops the music.
  void ClearLevel();

  // A life is lost (at least two left): the hero goes back to the start and
  // the field scrolls back, or for a time-out the same level starts again.
  // With the last life the game ends instead. The only way a life is lost.
  void LoseLife(TLossCause cause);
  // The last life is gone: the game-over picture, the end-of-game timer, and
  // per cause the jingle and the hero's layer. Acts once per game.
  void EndGame(TLossCause cause);
  // Puts the UFO where the level's phase and scroll say it stands, on the
  // layer it has in that phase (after a restore).
  void PlaceUfo();

  // Engine objects of the playing screen, once per process (game_resources.cpp).
  // `show_loading`: the loading picture is put up while they are made (not
  // while a start minimised waits for its window).
  void CreateGameResources(bool show_loading = true);
  void ShowGameSprites();
  void HideGameSprites();
  // The hero on the middle layer, in front of the level (play).
  void ResetHeroPriority();
  // The hero on the back layer, behind the dialogs and the game-over
  // picture that stand over a frozen level.
  void SendHeroBehind();
  // Hides the three life icons, then shows icon 3 at exactly 3 lives, icon 2
  // at 2 or more and icon 1 at 1 or more.
  void ShowLifeIcons();

  // Lays out the level of the current level number (level_builder.cpp).
  void BuildLevel();
  // Next level: number, layout, clock, phase flags, arrival (level_start.cpp).
  void StartLevel();
  // One frame of play and the placement of every object (game_update.cpp),
  // with the keys of the engine (live play).
  void UpdateGame();
  // One frame of play with the given keys: the play clock advances one
  // frame, the keys are kept in Input for the frame, and a game being
  // recorded records them. Play is a function of these keys and the
  // generator's state at the game's first level.
  void PlayFrame(const TPlayInput& input);
  void PlaceObjects();
  // Moves every platform, creature, enemy, demutator and pick-up by dx.
  void ShiftLevel(Real80 dx);

  // The keys of the frame being played.
  TPlayInput Input;

  THero* Hero = nullptr;            // owned
  TSandclock* Sandclock = nullptr;  // owned
  int32_t Backgrounds[4] = {};      // 1..3
  int32_t BlockTextures[5] = {};    // 1..4, by platform kind
  int32_t ScoreTextures[5] = {};    // 1..4: +100, +50, +10, -10
  int32_t LifePlusTexture = 0;
  int32_t ClockTexture = 0;
  int32_t InterfaceSprite = 0;
  int32_t SplashSprite = 0;
  int32_t LifeIcons[4] = {};  // 1..3
  int32_t UfoSprite = 0;
  int32_t UfoParticles = 0;
  int32_t UfoEmitter = 0;
  float UfoGravity[3] = {};
  int32_t HitParticles = 0;
  int32_t HitEmitter = 0;
  bool ResourcesCreated = false;

  // Level objects, owned; freed only by ClearLevel. Platforms 0..2 are the
  // fixed start platforms; other objects refer to platforms by index.
  std::vector<TPlatform*> Platforms;
  std::vector<TDemutator*> Demutators;
  std::vector<TMorv*> Morvs;
  std::vector<TEnemy*> Enemies;
  std::vector<TBonus*> Bonuses;

  int32_t LevelCompleteSound = 0;
  int32_t GameOverSound = 0;
  int32_t UfoSound = 0;
  int32_t OutTimeSound = 0;
  AssetBlob Blobs[kBlobCount + 1] = {};  // 1..134

 private:
  // The three counters XOR-ed with one fixed mask.
  int32_t MaskedScore = 0;
  int32_t MaskedLevel = 0;
  int32_t MaskedLives = 0;

  // Frees the objects of the five lists and empties them.
  void FreeLevelObjects();
};

// The single game object, created at start by the main form.
extern TGame* Game;

// True while sound effects are switched on (asked of the play host,
// gameplay/play_host.h).
bool SoundOn();
