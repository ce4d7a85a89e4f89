// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Pictures of the level objects at work, drawn by the real engine headless:
// a chain of ten followers on their leashes, a demutator open during a
// delivery, an enemy eating a creature, an enemy dying after a stomp, and
// the red hit flash after a catch. Each scene is a hand-made level played by
// the game's own code with scripted arrow keys; a picture is saved when its
// moment comes.
//
//   chain_shots <game folder with lib3impact.so, data/ and sound/> <output folder>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/chain/chain_engine.h"
#include "bench/chain/chain_level.h"
#include "creatures/demutator.h"
#include "creatures/enemy.h"
#include "creatures/morv.h"
#include "gameplay/game.h"
#include "hero/hero.h"
#include "menus/game_state.h"
#include "platform/engine_api.h"
#include "platform/engine_constants.h"
#include "platform/random.h"

namespace {

using chain::KeyScript;

// A picture: saved on the first frame on which `when` holds (after `delay`
// more frames), once.
struct Shot {
  std::string name;
  std::function<bool(int frame)> when;
  int delay = 0;
  int due = -1;
  bool taken = false;
};

struct Scene {
  std::string name;
  std::function<void()> setup;
  std::function<void(int frame, KeyScript& keys)> keys;
  int frames;
  std::vector<Shot> shots;
};

Shot At(const std::string& name, int frame) {
  return Shot{name, [frame](int f) { return f == frame; }};
}
// The picture is taken `delay` frames after `when` first holds.
Shot When(const std::string& name, int delay, std::function<bool(int)> when) {
  return Shot{name, std::move(when), delay};
}
Shot When(const std::string& name, std::function<bool(int)> when) { return When(name, 0, std::move(when)); }

// Objects of the scene being played, for the moments of its pictures.
TEnemy* g_enemy = nullptr;
TEnemy* g_enemy2 = nullptr;
TDemutator* g_demutator = nullptr;

std::vector<Scene> Scenes() {
  std::vector<Scene> scenes;

  // Ten creatures in a row; the hero runs through them and collects one a
  // frame at each touch, turns back, and jumps with the whole chain.
  scenes.push_back(
      Scene{"chain",
            [] { chain::LayOutChain(10); },
            [](int f, KeyScript& k) {
              // Collect, turn back, then run right and jump onto the step.
              k.Hold(KEY_RIGHT, (f >= 10 && f < 10 + chain::kChainRunFrames) || (f >= 260 && f < 430));
              k.Hold(KEY_LEFT, f >= 180 && f < 230);
              if (f == 330) k.Press(KEY_UP);
            },
            540,
            {When("chain_collecting", [](int) { return Game->Hero->Followers.size() == 5; }),
             When("chain_ten_running", 20, [](int) { return Game->Hero->Followers.size() == 10; }),
             At("chain_ten_turned", 232), At("chain_ten_jump", 345), At("chain_ten_on_step", 375),
             At("chain_ten_climbing", 420), At("chain_ten_on_the_step", 470), At("chain_ten_hanging", 530)}});

  // Two caterpillars and a fish: the hero collects them and runs into the
  // caterpillar machine, which opens and takes the caterpillars in.
  scenes.push_back(
      Scene{"delivery",
            [] {
              chain::MakeLevel({{5, -10, -10.3}, {9, 0, -6}});
              chain::StandOn(1, -8);
              chain::AddMorv(2, 1, -6.5);
              chain::AddMorv(3, 1, -5.3);
              chain::AddMorv(2, 1, -4.1);
              g_demutator = chain::AddDemutator(2, 1, 3.8);
            },
            [](int f, KeyScript& k) { k.Hold(KEY_RIGHT, f >= 10 && f < 200); },
            400,
            {When("delivery_opening", [](int) { return Game->Hero->Delivering && g_demutator->Frame == 2; }),
             When("delivery_open", 5, [](int) { return Game->Hero->Delivering && g_demutator->Frame == 3; }),
             When("delivery_last_in",
                  [](int) { return Game->Hero->Delivering && Game->Hero->Followers.size() == 2; }),
             When("delivery_closed", 10, [](int) {
               return !Game->Hero->Delivering && g_demutator->Frame == 1 && Game->GetScore() == 200;
             })}});

  // Enemies walking into creatures on their platforms.
  scenes.push_back(Scene{"eating",
                         [] {
                           chain::MakeLevel({{5, -10, -10.3}, {5, -3, -5}, {4, 8, 0}});
                           chain::StandOn(0, -11);
                           g_enemy = chain::AddEnemy(1, 1, -5);
                           chain::AddMorv(3, 1, -1);
                           g_enemy2 = chain::AddEnemy(4, 2, 6);
                           chain::AddMorv(4, 2, 9);
                         },
                         nullptr,
                         300,
                         {When("enemy_eating", 2, [](int) { return g_enemy->Eating != 0; }),
                          When("enemy_eating_mid", 12, [](int) { return g_enemy->Eating != 0; }),
                          When("enemy4_eating", 6, [](int) { return g_enemy2->Eating != 0; }),
                          When("enemy_walks_on", 10, [](int) {
                            return g_enemy->Eating == 0 && g_enemy2->Eating == 0 && Game->Morvs.size() == 3 &&
                                   Game->Morvs[1]->Removed && Game->Morvs[2]->Removed;
                          })}});

  // The hero drops onto an enemy from above: it dies in a puff of smoke.
  scenes.push_back(
      Scene{"stomp",
            [] {
              chain::MakeLevel({{5, -10, -10.3}, {6, 0, -6}});
              g_enemy = chain::AddEnemy(3, 1, 0);
              THero& hero = *Game->Hero;
              // It walks right, under the hero, while he comes down.
              hero.X = 0.4;
              hero.Y = g_enemy->Y + g_enemy->HalfHeight + hero.HalfHeight + 1;
              hero.FaceAir(1);
              hero.Falling = 1;
              hero.JumpStep = 0;
              hero.PlaceHero();
            },
            [](int, KeyScript& k) {
              // Once it is hit the hero runs off it, to leave the puff in view.
              static int since = 0;
              since = g_enemy->Dying || g_enemy->Dead ? since + 1 : 0;
              k.Hold(KEY_LEFT, since > 0 && since < 30);
            },
            120,
            {At("stomp_before", 3), When("stomp_hit", 1, [](int) { return g_enemy->Dying != 0; }),
             When("stomp_puff", 8, [](int) { return g_enemy->Dying != 0; }),
             When("stomp_puff_late", 25, [](int) { return g_enemy->Dying != 0; }),
             When("stomp_corpse", 30, [](int) { return g_enemy->Dead != 0; })}});

  // An enemy walks into the standing hero: a life is lost, the red splash
  // covers the screen for a second and the hero is back at the start.
  scenes.push_back(Scene{"hit",
                         [] {
                           chain::MakeLevel({{5, -10, -10.3}, {6, 0, -6}});
                           chain::StandOn(1, -3);
                           chain::AddMorv(3, 1, -5);
                           g_enemy = chain::AddEnemy(2, 1, 0);
                         },
                         [](int f, KeyScript& k) {
                           // Take the fish along first, then wait for the enemy.
                           k.Hold(KEY_LEFT, f >= 5 && f < 30);
                         },
                         400,
                         {At("hit_before", 40), When("hit_flash", 2, [](int) { return Game->HitTime > 0; }),
                          When("hit_flash_late", 40, [](int) { return Game->HitTime > 0; })}});
  return scenes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "use: chain_shots <game folder> <output folder>\n");
    return 2;
  }
  const std::string out = argv[2];
  if (!chain::OpenHeadlessGame(argv[1])) return 1;
  GameState = gsPlaying;
  KeyScript keys;
  int saved = 0, missed = 0;
  for (Scene& scene : Scenes()) {
    RandSeed(2026);
    chain::EngineFrame([&] {
      scene.setup();
      chain::ShowLevel();
    });
    for (int f = 0; f < scene.frames; ++f) {
      std::vector<std::string> save;
      chain::EngineFrame([&] {
        keys.NextFrame();
        for (int code : {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN}) keys.Hold(code, false);
        if (scene.keys) scene.keys(f, keys);
        Game->UpdateGame();
        for (Shot& s : scene.shots) {
          if (s.taken) continue;
          if (s.due < 0 && s.when(f)) s.due = f + s.delay;
          if (s.due == f) {
            s.taken = true;
            save.push_back(s.name);
          }
        }
      });
      for (const std::string& name : save) {
        const std::string path = out + "/" + name + ".png";
        const bool ok = engSaveFrame(path.c_str()) != 0;
        saved += ok ? 1 : 0;
        std::printf("%s %s (frame %d, followers %zu, score %d)\n", ok ? "saved" : "could not save",
                    path.c_str(), f, Game->Hero->Followers.size(), Game->GetScore());
      }
    }
    for (const Shot& s : scene.shots) {
      if (!s.taken) {
        ++missed;
        std::printf("missed %s: its moment did not come in %s\n", s.name.c_str(), scene.name.c_str());
      }
    }
    Game->HideGameSprites();
    Game->ClearLevel();
  }
  chain::CloseHeadlessGame();
  std::printf("%d pictures saved, %d missed\n", saved, missed);
  return missed == 0 ? 0 : 1;
}
