// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/creatures/level_bot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>

#include "creatures/demutator.h"
#include "creatures/enemy.h"
#include "creatures/morv.h"
#include "gameplay/game.h"
#include "gameplay/level_platform.h"
#include "gameplay/play_clock.h"
#include "hero/hero.h"
#include "menus/game_state.h"
#include "tests/harness/recording_engine.h"

namespace bot {

namespace {

// Distances in dist_ count moves, so this value stands for no route: consider() skips any goal at
// or beyond it, and the BFS in BuildGraph only fills entries still holding it.
constexpr int kUnreachable = 1000;
// A move still in the air after this many frames counts as failed.
constexpr int kMaxMoveFrames = 420;
// Level units per scroll position: Offset() turns a screen X into a level X. With ScrollPos 100
// the offset is 3.0, so a hero at X 1 stands at level X 4.
constexpr Real80 kStep = 0.03;

// 0 gives Left and any other value Right; callers check for -1 before calling.
int DirKey(int dir) { return dir == 0 ? KeyCodeLeft : KeyCodeRight; }

bool InAir(const THero& h) { return h.Jumping || h.Falling; }

// Keys of frame t of a script; `takeoff` is the frame the hero left the
// ground (-1 while he has not).
void KeysFor(const Script& s, int t, const THero& h, int takeoff, std::vector<int>& held, bool& click) {
  // Keys are rebuilt from nothing each frame, so nothing held in one frame carries into the next
  // unless the script asks for it again.
  held.clear();
  click = false;
  if (!InAir(h)) {
    // Back on the ground after a take-off: no keys, and Progress reports the move done.
    if (takeoff >= 0) return;  // landed: the move is over
    if (t < s.run && s.dir >= 0) held.push_back(DirKey(s.dir));
    // With run 12, frames 0..11 hold dir; with walkOff, frames 12 and later hold it too, until the
    // hero leaves the ground.
    if (s.walkOff && t >= s.run && s.dir >= 0) held.push_back(DirKey(s.dir));
    // Up is clicked on exactly frame `run`, and the air key is held in that same frame so steering
    // starts with the take-off.
    if (s.jump && t == s.run) {
      click = true;
      if (s.air >= 0) held.push_back(DirKey(s.air));
    }
    return;
  }
  // Frames since take-off, or 0 while no take-off has been recorded yet.
  const int since = takeoff >= 0 ? t - takeoff : 0;
  // airFrames 400 outlasts nearly any flight, because the move fails after 420 frames anyway.
  if (s.air >= 0 && since < s.airFrames) held.push_back(DirKey(s.air));
  // Counted from the jump frame, not from take-off. With run 12 and downAfter 16, Down is held in
  // the air from frame 28 on.
  if (s.jump && s.downAfter > 0 && t - s.run >= s.downAfter) held.push_back(KeyCodeDown);
}

// Is the move over after frame t?
enum class Step { Going, Done, Failed };
Step Progress(const Script& s, int t, const THero& h, int takeoff) {
  // Progress is asked after frame t has been played, with takeoff already updated for that frame.
  if (InAir(h)) return t > kMaxMoveFrames ? Step::Failed : Step::Going;
  if (takeoff >= 0) return Step::Done;                        // landed
  // A jump script that is still on the ground after its click frame failed to take off.
  if (s.jump) return t > s.run ? Step::Failed : Step::Going;  // the jump did not start
  // A walk-off has 300 frames after the run to leave the ground.
  if (s.walkOff) return t > s.run + 300 ? Step::Failed : Step::Going;
  // A plain walk, or a wait when dir is -1, ends after `run` frames.
  return t >= s.run ? Step::Done : Step::Going;
}

// The ground box is the platform box raised 0.05 and grown by 0.05, so its top sits 0.1 above the
// platform. A hero placed 0.05 above the top, as Simulate places him, overlaps it. The first
// platform in list order wins, and -1 means none.
int PlatformUnder(const TGame& g, const THero& h) {
  const Box hero = h.GetBox();
  for (size_t i = 0; i < g.Platforms.size(); ++i) {
    const TPlatform* p = g.Platforms[i];
    const Box ground = MakeBox(p->X, p->Y + 0.05, p->HalfWidth, p->HalfHeight + 0.05);
    if (BoxesOverlap(hero, ground)) return static_cast<int>(i);
  }
  return -1;
}

// The platform a creature stands on.
int PlatformOf(const TGame& g, const TMorv* m) {
  for (size_t i = 0; i < g.Platforms.size(); ++i) {
    const TPlatform* p = g.Platforms[i];
    // The creature's centre must be within 0.01 of the platform top plus 0.1 plus its half-height,
    // and within the half-width horizontally. For a platform at Y -2 with half-height 0.3 and a
    // creature with half-height 0.2, that means Y near -1.4.
    if (std::fabs(p->Y + p->HalfHeight + 0.1 + m->HalfHeight - m->Y) < 0.01 &&
        std::fabs(m->X - p->X) <= p->HalfWidth)
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// Added to a screen X to get the position along the level.
Real80 LevelBot::Offset() const { return kStep * game_.Hero->ScrollPos; }

bool LevelBot::Grounded() const { return !InAir(*game_.Hero); }

int LevelBot::PlatformUnderHero() const { return PlatformUnder(game_, *game_.Hero); }

void LevelBot::RealFrame(const std::vector<int>& held, bool clickUp) {
  // Exactly the given keys are held, and Up is the only key that can be clicked.
  eng_.keysDown = std::set<int>(held.begin(), held.end());
  eng_.keysClicked.clear();
  if (clickUp) eng_.keysClicked.insert(KeyCodeUp);

  // Adds pick(m) over every creature; used to snapshot counters before the frame and compare them
  // after it.
  auto sum = [this](auto pick) {
    int n = 0;
    for (TMorv* m : game_.Morvs) n += pick(m);
    return n;
  };
  // Counters before the frame: demutation sound plays, enemy death sound plays, lives and removed
  // creatures. Deltas after the frame give this frame's events.
  const int demutations = sum([this](TMorv* m) { return eng_.Sound(m->DemutationSound).playNowCount; });
  int dies = 0;
  for (TEnemy* e : game_.Enemies) dies += eng_.Sound(e->DieSound).playNowCount;
  const int lives = game_.GetLives();
  const int removed = sum([](TMorv* m) { return m->Removed ? 1 : 0; });
  // Set to the creature count as it stands before each frame.
  stats_.creatures = static_cast<int>(game_.Morvs.size());

  game_.UpdateGame();
  eng_.NextFrame();
  ++stats_.frames;
  // Runs before the state check, so the hook also sees the frame that ends the level.
  if (AfterFrame) AfterFrame();

  // Once the state has left gsPlaying, the tallies for this frame are skipped.
  if (GameState != gsPlaying) return;  // the level was cleared
  const int delivered =
      sum([this](TMorv* m) { return eng_.Sound(m->DemutationSound).playNowCount; }) - demutations;
  stats_.delivered += delivered;
  // A delivered creature is removed too, so deliveries are subtracted to leave only creatures that
  // were eaten or lost.
  stats_.lost += sum([](TMorv* m) { return m->Removed ? 1 : 0; }) - removed - delivered;
  int diesAfter = 0;
  for (TEnemy* e : game_.Enemies) diesAfter += eng_.Sound(e->DieSound).playNowCount;
  stats_.stomps += diesAfter - dies;
  if (game_.GetLives() < lives) ++stats_.livesLost;
}

// Plays the script frame by frame on the real game. It stops early on any change of level state,
// on a delivery starting or on a lost life, so Play can re-plan afterwards.
void LevelBot::Execute(const Script& s) {
  ++stats_.moves;
  std::vector<int> held;
  bool click = false;
  int takeoff = -1;
  const int lives = game_.GetLives();
  for (int t = 0;; ++t) {
    const THero& h = *game_.Hero;
    KeysFor(s, t, h, takeoff, held, click);
    RealFrame(held, click);
    if (GameState != gsPlaying || game_.GameOver || game_.ScrollingBack || game_.Arriving ||
        game_.LevelComplete || game_.TimeOver || game_.Hero->Delivering || game_.GetLives() != lives)
      return;
    // Take-off is the first frame after which the hero is airborne.
    if (InAir(*game_.Hero) && takeoff < 0) takeoff = t;
    if (Progress(s, t, *game_.Hero, takeoff) != Step::Going) return;
  }
}

// Runs the script on a separate TGame whose hero, platforms and optional enemies are copies. The
// global Game is pointed at that copy for the run and restored afterwards, and the hero reads
// TPlayInput directly instead of engine keys.
Outcome LevelBot::Simulate(const Script& s, bool withEnemies, int startPlatform, Real80 startLevelX) {
  TGame& real = game_;
  const THero& rh = *real.Hero;

  TGame scratch;
  scratch.SetLives(3);
  scratch.SetScore(0);
  scratch.SnowTime = real.SnowTime;
  // A copy of the real hero, with his sprite, sound and particle handles zeroed below.
  scratch.Hero = new THero(rh);
  THero& h = *scratch.Hero;
  // The scratch hero draws, sounds and puffs nothing of the real one.
  h.Sprite = 0;
  h.StepSound = h.JumpSound = h.ShoutSound = h.DieSound = 0;
  h.JetParticles = h.JetEmitter = 0;
  // Without followers the scratch hero moves none of the real creatures and starts no delivery.
  h.Followers.clear();
  h.Delivering = 0;

  int32_t sp = rh.ScrollPos;
  if (startPlatform >= 0) {
    // Standing on the platform at that level position, with the scroll
    // the game would have there.
    const Real80 span = kStep * rh.ScrollMax;
    if (startLevelX < 0) {
      sp = 0;
    } else if (startLevelX < span) {
      // With startLevelX 4.51, sp = floor(150.33) = 150 and h.X = 0.01. Below 0, sp is 0 and X
      // equals the level X. Past the scroll span, sp is ScrollMax and X takes the rest.
      sp = static_cast<int32_t>(std::floor(startLevelX / kStep));
    } else {
      sp = rh.ScrollMax;
    }
    const TPlatform* p = real.Platforms[static_cast<size_t>(startPlatform)];
    h.X = startLevelX - kStep * sp;
    // 0.05 above the top, the height PlatformUnder looks for.
    h.Y = p->Y + p->HalfHeight + h.HalfHeight + 0.05;
    h.Running = h.Jumping = h.Falling = 0;
    h.JumpStep = 0;
    h.ScrollPos = sp;
  }
  // Shifts the copies to where the real ones would be at scroll sp. With real ScrollPos 200 and sp
  // 150, the shift is 1.5, and level X stays p->X + 6 in both.
  const Real80 shift = kStep * (rh.ScrollPos - sp);

  for (const TPlatform* p : real.Platforms) {
    auto* c = new TPlatform();
    c->X = p->X + shift;
    c->Y = p->Y;
    c->HalfHeight = p->HalfHeight;
    c->HalfWidth = p->HalfWidth;
    c->Moving = p->Moving;
    c->MovingRight = p->MovingRight;
    c->Range = p->Range;
    c->Offset = p->Offset;
    scratch.Platforms.push_back(c);
  }
  std::vector<TEnemy*> alive;
  if (withEnemies) {
    for (const TEnemy* e : real.Enemies) {
      // Enemies are rebuilt by kind with their state copied; only TEnemy2 also carries its hop
      // phase.
      TEnemy* c = NewEnemy(e->Kind());
      c->X = e->X + shift;
      c->Y = e->Y;
      c->HalfHeight = e->HalfHeight;
      c->HalfWidth = e->HalfWidth;
      c->Direction = e->Direction;
      c->ActionFrame = e->ActionFrame;
      c->WalkFrame = e->WalkFrame;
      c->ActionTick = e->ActionTick;
      c->WalkTick = e->WalkTick;
      c->Platform = e->Platform;
      c->Eating = e->Eating;
      c->Dying = e->Dying;
      c->Dead = e->Dead;
      c->BurstTime = e->BurstTime;
      if (auto* hop = dynamic_cast<const TEnemy2*>(e)) static_cast<TEnemy2*>(c)->HopPhase = hop->HopPhase;
      scratch.Enemies.push_back(c);
    }
  }

  // The scratch frames run on the play clock of the real game, which is put
  // back afterwards (with 3 lives the scratch game never ends, so the
  // recorder hears nothing of it).
  TGame* const saved = Game;
  // The play clock is advanced by scratch frames and then set back.
  const uint32_t frames = PlayFrames();
  Game = &scratch;

  Outcome o;
  std::vector<int> held;
  bool click = false;
  int takeoff = -1;
  for (int t = 0;; ++t) {
    KeysFor(s, t, h, takeoff, held, click);
    const std::set<int> down(held.begin(), held.end());
    scratch.Input = TPlayInput{down.count(KeyCodeLeft) != 0, down.count(KeyCodeRight) != 0,
                               down.count(KeyCodeDown) != 0, click};

    // Only enemies that turn dying or dead during the hero's update count as stomps, before the
    // enemies themselves update.
    const int stompsBefore = static_cast<int>(std::count_if(
        scratch.Enemies.begin(), scratch.Enemies.end(), [](const TEnemy* e) { return e->Dying || e->Dead; }));
    h.UpdateHero();
    const int stompsAfter = static_cast<int>(std::count_if(
        scratch.Enemies.begin(), scratch.Enemies.end(), [](const TEnemy* e) { return e->Dying || e->Dead; }));
    o.stomps += stompsAfter - stompsBefore;
    // While SnowTime is not negative it counts down 0.01333 a frame, and only dying enemies
    // update.
    const bool frozen = scratch.SnowTime >= 0;
    if (frozen) scratch.SnowTime -= 0.01333;
    for (TEnemy* e : scratch.Enemies)
      if (!frozen || e->Dying) e->Update();
    for (TPlatform* p : scratch.Platforms) p->MoveAndPlace();
    SetPlayFrames(PlayFrames() + 1);

    // A scroll-back or a change of lives means the hero was caught; the outcome stays invalid but
    // records the frames.
    if (scratch.ScrollingBack || scratch.GetLives() != 3) {
      o.caught = true;
      o.frames = t + 1;
      break;
    }
    // Falling below -13.5 ends the move as invalid.
    if (h.Y < -13.5) break;  // falling out
    if (InAir(h) && takeoff < 0) takeoff = t;
    const Step step = Progress(s, t, h, takeoff);
    if (step == Step::Failed) break;
    if (step == Step::Done) {
      o.frames = t + 1;
      o.platform = PlatformUnder(scratch, h);
      o.levelX = h.X + kStep * h.ScrollPos;
      // Done counts only when he stands on a platform.
      o.valid = o.platform >= 0;
      break;
    }
  }

  Game = saved;
  SetPlayFrames(frames);
  return o;
}

namespace {

// The moves tried from a standing start for the level's map.
std::vector<Script> MapMoves() {
  // For each direction, from a standing start: jumps steering forward for 400, 20 or 45 frames,
  // one with no steering, one steering back, and walk-offs steering forward, not at all or back.
  // That makes 8 moves a direction.
  std::vector<Script> moves;
  for (int dir : {0, 1}) {
    for (int airFrames : {400, 20, 45}) moves.push_back({dir, 0, true, false, dir, airFrames, 0});
    moves.push_back({dir, 0, true, false, -1, 0, 0});
    moves.push_back({dir, 0, true, false, 1 - dir, 400, 0});
    for (int air : {dir, -1, 1 - dir}) moves.push_back({dir, 0, false, true, air, 400, 0});
  }
  return moves;
}

// The moves tried before each real move.
std::vector<Script> PlayMoves() {
  // Three waits, then for each direction six walks, eight jumps for each of four run lengths
  // (three with a late Down), and three walk-offs: 85 moves in all.
  std::vector<Script> moves;
  for (int n : {4, 15, 40}) moves.push_back({-1, n, false, false, -1, 0, 0});
  for (int dir : {0, 1}) {
    for (int n : {2, 5, 11, 22, 45, 90}) moves.push_back({dir, n, false, false, -1, 0, 0});
    for (int run : {0, 12, 30, 60}) {
      for (int airFrames : {400, 20, 45}) moves.push_back({dir, run, true, false, dir, airFrames, 0});
      moves.push_back({dir, run, true, false, -1, 0, 0});
      moves.push_back({dir, run, true, false, 1 - dir, 400, 0});
      for (int down : {12, 16, 22}) moves.push_back({dir, run, true, false, dir, 400, down});
    }
    for (int air : {dir, -1, 1 - dir}) moves.push_back({dir, 0, false, true, air, 400, 0});
  }
  return moves;
}

}  // namespace

// Tries every map move, without enemies, from 0.4 in from each end and from the centre of each
// platform, in level coordinates. Each landing on another platform becomes an edge; duplicate
// edges are kept.
void LevelBot::BuildGraph() {
  const size_t n = game_.Platforms.size();
  struct Edge {
    int from;
    Real80 startX;
    int to;
  };
  std::vector<Edge> edges;
  const std::vector<Script> moves = MapMoves();
  const Real80 off = Offset();
  for (size_t p = 0; p < n; ++p) {
    const TPlatform* plat = game_.Platforms[p];
    const Real80 cx = plat->X + off;
    for (Real80 x : {cx - plat->HalfWidth + 0.4, cx, cx + plat->HalfWidth - 0.4}) {
      for (const Script& s : moves) {
        const Outcome o = Simulate(s, false, static_cast<int>(p), x);
        if (o.valid && o.platform != static_cast<int>(p))
          edges.push_back({static_cast<int>(p), x, o.platform});
      }
    }
  }
  // A breadth-first search from each platform gives the fewest moves to every other one; an entry
  // is set only on its first visit, so duplicate edges change nothing.
  dist_.assign(n, std::vector<int>(n, kUnreachable));
  for (size_t a = 0; a < n; ++a) {
    dist_[a][a] = 0;
    std::queue<int> q;
    q.push(static_cast<int>(a));
    while (!q.empty()) {
      const int u = q.front();
      q.pop();
      for (const Edge& e : edges)
        if (e.from == u && dist_[a][static_cast<size_t>(e.to)] == kUnreachable) {
          dist_[a][static_cast<size_t>(e.to)] = dist_[a][static_cast<size_t>(u)] + 1;
          q.push(e.to);
        }
    }
  }
  starts_.clear();
  // Every edge start is kept for toStart in Play.
  for (const Edge& e : edges) starts_.push_back({e.from, e.startX, e.to});
}

bool LevelBot::PlayLevel(int maxFrames) {
  Play(maxFrames, [] { return false; });
  // The game asks for the next level only after the level is complete.
  return GameState == gsLevelStart;
}

// Idles with empty frames while the hero is airborne or a transition or delivery runs. On the
// first grounded frame it builds the graph, then picks a goal, simulates every play move with
// enemies from the current state and executes the best one.
void LevelBot::Play(int maxFrames, const std::function<bool()>& stop) {
  const std::vector<Script> moves = PlayMoves();
  while (stats_.frames < maxFrames && !stop()) {
    if (GameState == gsLevelStart) return;
    if (GameState != gsPlaying || game_.GameOver) return;
    const THero& h = *game_.Hero;
    if (game_.Arriving || game_.ScrollingBack || game_.TimeOver || game_.LevelComplete || h.Delivering ||
        !Grounded()) {
      RealFrame({}, false);
      continue;
    }
    if (dist_.empty()) BuildGraph();
    const int here = PlatformUnderHero();
    if (here < 0) {
      RealFrame({}, false);
      continue;
    }

    // The goal: an enemy to stomp while none is, the nearest free creature,
    // or a demutator for one of the followers.
    const Real80 off = Offset();
    const Real80 heroX = h.X + off;
    int goalP = -1;
    Real80 goalX = 0;
    bool stompGoal = false;
    auto consider = [&](int p, Real80 x, bool stomp) {
      if (p < 0 || dist_[static_cast<size_t>(here)][static_cast<size_t>(p)] >= kUnreachable) return;
      auto key = [&](int q, Real80 qx) {
        // A platform hop outweighs 1000 units of distance: a goal 30 away on this platform (key
        // 30) beats one 0.5 away a hop off (1000.5).
        return dist_[static_cast<size_t>(here)][static_cast<size_t>(q)] * 1000.0 + std::fabs(qx - heroX);
      };
      if (goalP < 0 || key(p, x) < key(goalP, goalX)) {
        goalP = p;
        goalX = x;
        stompGoal = stomp;
      }
    };
    // Enemies on moving platforms are never goals; an enemy goal, when there is one, shuts out
    // creatures and demutators.
    if (stats_.stomps == 0 || seekCatch_) {
      for (const TEnemy* e : game_.Enemies)
        if (!e->Dead && !e->Dying && !game_.Platforms[static_cast<size_t>(e->Platform)]->Moving)
          consider(e->Platform, e->X + off, true);
    }
    if (goalP < 0) {
      for (const TMorv* m : game_.Morvs)
        if (!m->Removed && !m->Following) consider(PlatformOf(game_, m), m->X + off, false);
      for (const TDemutator* d : game_.Demutators)
        for (const TMorv* f : h.Followers)
          if (!f->Removed && f->Kind() == d->Kind()) consider(d->Platform, d->X + off, false);
    }
    if (goalP < 0) {
      RealFrame({}, false);
      continue;
    }

    // Where on a platform a move toward the goal can start.
    auto toStart = [&](int p, Real80 x) {
      // 50 when no start point on p leads closer to the goal.
      Real80 best = 50;
      const int d = dist_[static_cast<size_t>(p)][static_cast<size_t>(goalP)];
      for (const StartPoint& s : starts_)
        if (s.from == p && dist_[static_cast<size_t>(s.to)][static_cast<size_t>(goalP)] < d)
          best = std::min(best, std::fabs(s.x - x));
      return best;
    };
    // Lower is better. Otherwise a move landing on the goal platform 2.0 from the goal after 60
    // frames with no stomps scores 2.12.
    auto value = [&](const Outcome& o) {
      if (seekCatch_) {
        if (o.caught) return -1.0e9;
        if (o.stomps > 0) return 1.0e9;
      }
      // A stomp while the goal is an enemy beats everything else.
      if (stompGoal && o.stomps > 0) return -1.0e9;
      const int d = dist_[static_cast<size_t>(o.platform)][static_cast<size_t>(goalP)];
      const Real80 along = o.platform == goalP ? std::fabs(o.levelX - goalX) : toStart(o.platform, o.levelX);
      return d * 1000.0 + along + o.frames * 0.002 - o.stomps * 3.0;
    };

    const Script* best = nullptr;
    // Starts at the maximum, so the first move that counts is always taken.
    Real80 bestValue = std::numeric_limits<Real80>::max();
    for (const Script& s : moves) {
      const Outcome o = Simulate(s, true);
      // Invalid outcomes count only when they are the catch being sought.
      if (!o.valid && !(seekCatch_ && o.caught)) continue;
      const Real80 v = value(o);
      if (v < bestValue) {
        bestValue = v;
        best = &s;
      }
    }
    if (best == nullptr) {
      RealFrame({}, false);
      continue;
    }
    Execute(*best);
  }
}

bool LevelBot::LoseAllLives(int maxFrames) {
  // The first life goes to an enemy: walk into the nearest one.
  seekCatch_ = true;
  Play(maxFrames, [this] { return stats_.livesLost > 0 || game_.GameOver; });
  seekCatch_ = false;
  while (stats_.frames < maxFrames) {
    if (game_.GameOver) return true;
    const THero& h = *game_.Hero;
    // Left is not held during arrival, scroll-back or a delivery.
    if (game_.Arriving || game_.ScrollingBack || h.Delivering) {
      RealFrame({}, false);
      continue;
    }
    // Run left off the start platform and fall out of the level.
    RealFrame({KeyCodeLeft}, false);
  }
  return game_.GameOver;
}

}  // namespace bot
