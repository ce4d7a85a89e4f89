// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "catalog.h"

#include "creatures.h"
#include "demutators.h"
#include "enemies.h"
#include "forms.h"
#include "help_pages.h"
#include "hero.h"
#include "pickups.h"
#include "scenery.h"
#include "title.h"

namespace art {

// Builds the list of every file the generator writes, each with its name, whether it is an indexed
// pack, and the function that draws its pictures. The vector is a function-local static, so it is
// built on the first call and every later call returns the same object; callers may keep the
// reference.
const std::vector<Output>& Catalog() {
  // Entries that need an argument (help page number, creature kind, crystal or enemy index) wrap
  // the call in a lambda, so every make has the same no-argument signature. Nothing is drawn when
  // the list is built, only when a make is called.
  static const std::vector<Output> outputs = {
      // The largest first, so that the two workers finish together.
      {"GameBack.dat", true, GameBackPictures},
      {"GreenLabel.dat", true, GreenLabelPictures},
      {"loading.png", false, LoadingPicture},
      {"Background.dat", true, BackgroundPictures},
      {"MainMenu.dat", true, MainMenuPictures},
      {"Forms.dat", true, FormPictures},
      {"over1.png", false, [] { return HelpPage(1); }},
      {"over2.png", false, [] { return HelpPage(2); }},
      {"over3.png", false, [] { return HelpPage(3); }},
      {"over4.png", false, [] { return HelpPage(4); }},
      {"over5.png", false, [] { return HelpPage(5); }},
      {"over6.png", false, [] { return HelpPage(6); }},
      {"over7.png", false, [] { return HelpPage(7); }},
      {"over8.png", false, [] { return HelpPage(8); }},
      {"gameover.png", false, GameOverPicture},
      {"cursor.png", false, CursorPicture},
      {"Cosmonaut.dat", true, CosmonautPictures},
      {"hedgehog.dat", true, [] { return CreaturePictures(Creature::Hedgehog); }},
      {"caterpillar.dat", true, [] { return CreaturePictures(Creature::Caterpillar); }},
      {"fish.dat", true, [] { return CreaturePictures(Creature::Fish); }},
      {"snail.dat", true, [] { return CreaturePictures(Creature::Snail); }},
      {"Blocks.dat", true, BlockPictures},
      {"UFO.png", false, UfoPicture},
      {"splash.png", false, SplashPicture},
      {"Interface.dat", true, InterfacePictures},
      {"Scores.dat", true, ScorePictures},
      {"Crystal1.dat", true, [] { return CrystalPictures(1); }},
      {"Crystal2.dat", true, [] { return CrystalPictures(2); }},
      {"Crystal3.dat", true, [] { return CrystalPictures(3); }},
      {"Snow.dat", true, SnowPictures},
      {"life_plus.png", false, LifePlusPicture},
      {"clock.png", false, ClockPicture},
      {"Sandclock.dat", true, SandclockPictures},
      {"Demutators.dat", true, DemutatorPictures},
      {"Enemy1.dat", true, [] { return EnemyPictures(1); }},
      {"Enemy2.dat", true, [] { return EnemyPictures(2); }},
      {"Enemy3.dat", true, [] { return EnemyPictures(3); }},
      {"Enemy4.dat", true, [] { return EnemyPictures(4); }},
  };
  // The contact sheet reads files back by these names and uses pack to choose between splitting
  // the index and decoding one PNG. A name changed here is therefore looked up under the new name
  // there.
  return outputs;
}

}  // namespace art
