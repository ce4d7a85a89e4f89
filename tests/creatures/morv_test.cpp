// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <vector>

#include "platform/engine_api.h"
#include "tests/creatures/creature_fixture.h"

namespace {

using Creature = CreatureTest;

// Pictures of each kind come from its own group of art blobs, resting and
// moving rows facing by facing, with ids base + image - 1.
TEST_F(Creature, TextureIdsFollowTheKindsPictureLayout) {
  // One picture to check: the kind, which look (resting or moving), the facing, the 1-based frame
  // in that row, and the art id it must come from.
  struct Cell {
    int kind;
    bool moving;
    int direction;
    int frame;
    int32_t id;
  };
  // Each kind's ids run rows in order: resting facing 0, moving facing 0, resting facing 1, moving
  // facing 1. For kind 2 with four frames a row, moving facing 1 frame 4 is image 16, so base
  // 1000200 + 16 - 1 = 1000215; kind 1 has one facing of three, so moving frame 1 is image 4,
  // 1000103.
  const Cell cells[] = {
      {1, false, 0, 1, 1000100}, {1, false, 0, 3, 1000102}, {1, true, 0, 1, 1000103},
      {1, true, 0, 3, 1000105},  {2, false, 0, 4, 1000203}, {2, true, 0, 1, 1000204},
      {2, false, 1, 1, 1000208}, {2, true, 1, 4, 1000215},  {3, true, 0, 3, 1000305},
      {3, false, 1, 1, 1000306}, {3, true, 1, 3, 1000311},  {4, false, 0, 1, 1000400},
      {4, false, 1, 3, 1000408}, {4, true, 1, 1, 1000409},
  };
  MakeLevel({{5, -10, -10.3}});
  // Indexed by kind, so slot 0 stays empty and kinds 1 to 4 fill the rest.
  TMorv* made[5] = {};
  for (int kind = 1; kind <= 4; ++kind) made[kind] = AddMorv(kind, 0, 0);
  for (const Cell& c : cells) {
    const TMorv* m = made[c.kind];
    // The look picks the table; both tables are indexed [facing][frame] with frame starting at 1.
    const int32_t tex =
        c.moving ? m->MoveTextures[c.direction][c.frame] : m->RestTextures[c.direction][c.frame];
    EXPECT_EQ(eng->Texture(tex).id, c.id)
        << "kind " << c.kind << " moving " << c.moving << " d " << c.direction << " f " << c.frame;
  }
  // 6, 16, 12 and 12 pictures, each id once; resting frame 1 facing 0 is
  // shown and the creature is in play.
  const int facings[5] = {0, 1, 2, 2, 2};
  const int frames[5] = {0, 3, 4, 3, 3};
  for (int kind = 1; kind <= 4; ++kind) {
    const TMorv* m = made[kind];
    std::vector<int32_t> ids;
    for (int d = 0; d < facings[kind]; ++d)
      for (int f = 1; f <= frames[kind]; ++f) {
        ids.push_back(eng->Texture(m->RestTextures[d][f]).id);
        ids.push_back(eng->Texture(m->MoveTextures[d][f]).id);
      }
    // Sorting lets the check ignore the row order and prove only that the ids form one unbroken
    // run with no repeats.
    std::sort(ids.begin(), ids.end());
    std::vector<int32_t> expected;
    // The run starts at 1000000 + 100 * kind and has exactly 2 * facings * frames members.
    for (int i = 0; i < 2 * facings[kind] * frames[kind]; ++i) expected.push_back(1000000 + 100 * kind + i);
    EXPECT_EQ(ids, expected) << "kind " << kind;
    EXPECT_EQ(Shows(m->Sprite), m->RestTextures[0][1]);
    EXPECT_EQ(m->Moving, 0);
    EXPECT_EQ(m->Removed, 0);
    EXPECT_EQ(m->Following, 0);
    // Exact equality holds only while the creature computes its half size as the same 8.0 / 15.
    EXPECT_EQ(m->HalfWidth, 8.0 / 15);
    EXPECT_EQ(m->HalfHeight, 8.0 / 15);
    EXPECT_EQ(eng->Sprite(m->Sprite).priority, 2);
    EXPECT_EQ(eng->Sound(m->DemutationSound).file, "sound\\demutation.wav");
  }
}

// A look steps once more than 100 ms have passed since its last step (8
// frames of the play clock, 106 ms; 7 frames are 93 ms), and never more than
// once a call.
TEST_F(Creature, AnimationStepsOnlyAfterMoreThanAHundredMilliseconds) {
  struct Case {
    uint32_t elapsed;  // frames
    int32_t frame;
  };
  // The play clock gives 75 frames to 1000 ms, about 13.3 ms a frame; 375 frames is far past the
  // limit and still must give only one step.
  const Case cases[] = {{4, 1}, {7, 1}, {8, 2}, {375, 2}};
  MakeLevel({{5, -10, -10.3}});
  for (const Case& c : cases) {
    for (bool moving : {false, true}) {
      // A fresh creature for every case and look, so no earlier step or tick carries over.
      TMorv* m = AddMorv(3, 0, 0);
      if (moving) m->StartMoving(1);
      AtFrame(75);
      m->Animate();  // first step: 1000 ms since tick 0
      const int32_t base = moving ? m->MoveFrame : m->RestFrame;
      ASSERT_EQ(base, 2);
      AtFrame(75 + c.elapsed);
      m->Animate();
      const int32_t frame = moving ? m->MoveFrame : m->RestFrame;
      // The first call already moved the frame to 2, so the expected frame is one past the case's
      // count.
      EXPECT_EQ(frame, c.frame + 1) << c.elapsed << " frames, moving " << moving;
      EXPECT_EQ(Shows(m->Sprite), m->ShownTexture());
    }
  }
}

TEST_F(Creature, LooksCycleBackToFrameOneAndKeepSeparateCounters) {
  MakeLevel({{5, -10, -10.3}});
  TMorv* cat = AddMorv(2, 0, 0);
  std::vector<int32_t> frames;
  for (int i = 1; i <= 5; ++i) {
    // Kind 2 rests in four frames, so the fifth step wraps 4 back to 1 and the sixth gives 2.
    AtFrame(static_cast<uint32_t>(15 * i));  // 200 ms apart
    cat->Animate();
    frames.push_back(cat->RestFrame);
    EXPECT_EQ(Shows(cat->Sprite), cat->RestTextures[0][cat->RestFrame]);
  }
  EXPECT_EQ(frames, (std::vector<int32_t>{2, 3, 4, 1, 2}));

  // Moving starts at frame 1 of its own counter; its clock is its own.
  cat->StartMoving(0);
  AtFrame(15 * 5 + 1);
  cat->Animate();  // MoveTick is still 0: a step
  EXPECT_EQ(cat->MoveFrame, 2);
  EXPECT_EQ(cat->RestFrame, 2);  // StartMoving leaves it; StopMoving resets it
  // Stopping resets the resting counter to 1 but leaves its tick at the 1000 ms of the fifth step.
  cat->StopMoving();
  EXPECT_EQ(cat->RestFrame, 1);
  AtFrame(15 * 5 + 3);
  cat->Animate();  // RestTick was 1000: 40 ms is not enough
  EXPECT_EQ(cat->RestFrame, 1);
}

TEST_F(Creature, RemovedCreatureNeverAnimates) {
  MakeLevel({{5, -10, -10.3}});
  TMorv* m = AddMorv(4, 0, 0);
  m->Removed = 1;
  // Counting swaps from here isolates any picture change made by the calls below.
  const int swaps = eng->Calls("iSpriteTextureSwap");
  // Every 75 frames is another 1000 ms, far more than a step needs, so only Removed can hold the
  // frame at 1.
  for (uint32_t frame = 75; frame < 1500; frame += 75) {
    AtFrame(frame);
    m->Animate();
  }
  EXPECT_EQ(eng->Calls("iSpriteTextureSwap"), swaps);
  EXPECT_EQ(m->RestFrame, 1);
}

// One StartMoving call: the state set up before it, the facing passed, then the facing, moving
// frame and number of texture swaps expected after it.
struct StartCase {
  const char* name;
  int kind;
  bool movingBefore;
  uint8_t directionBefore;
  int32_t moveFrameBefore;
  uint8_t argument;
  uint8_t directionAfter;
  int32_t moveFrameAfter;
  int swapCalls;
};

TEST_F(Creature, StartMovingBySameAndNewDirection) {
  // Kind 1 has a single facing, so asking it for facing 1 leaves facing 0; once it moves, a new
  // request changes nothing and swaps nothing.
  const StartCase cases[] = {
      {"resting, same facing: switches look", 2, false, 0, 3, 0, 0, 1, 2},
      {"resting, new facing", 3, false, 0, 2, 1, 1, 1, 2},
      {"moving, same facing: frame goes on", 4, true, 1, 3, 1, 1, 3, 0},
      {"moving, new facing: frame 1", 2, true, 1, 3, 0, 0, 1, 2},
      {"hedgehog resting: one facing", 1, false, 0, 2, 1, 0, 1, 2},
      {"hedgehog moving: nothing", 1, true, 0, 2, 1, 0, 2, 0},
  };
  MakeLevel({{5, -10, -10.3}});
  for (const StartCase& c : cases) {
    TMorv* m = AddMorv(c.kind, 0, 0);
    if (c.movingBefore) {
      m->StartMoving(c.directionBefore);
      // The frame is forced and the sprite swapped to match, so the case starts from a consistent
      // picture before the swaps are counted.
      m->MoveFrame = c.moveFrameBefore;
      iSpriteTextureSwap(m->Sprite, m->ShownTexture());
    } else {
      m->Direction = c.directionBefore;
    }
    // The baseline is taken after the setup swaps, so only StartMoving's own swaps are compared.
    const int before = eng->Calls("iSpriteTextureSwap");
    m->StartMoving(c.argument);
    EXPECT_EQ(m->Moving, 1) << c.name;
    EXPECT_EQ(m->Direction, c.directionAfter) << c.name;
    EXPECT_EQ(m->MoveFrame, c.moveFrameAfter) << c.name;
    EXPECT_EQ(eng->Calls("iSpriteTextureSwap") - before, c.swapCalls) << c.name;
    EXPECT_EQ(Shows(m->Sprite), m->MoveTextures[c.directionAfter][c.moveFrameAfter]) << c.name;
  }
}

TEST_F(Creature, StopMovingShowsRestingFrameOneInTheNewFacing) {
  MakeLevel({{5, -10, -10.3}});
  TMorv* fish = AddMorv(3, 0, 0);
  // Two starts in turn leave the fish moving in facing 1, which the stop must keep.
  fish->StartMoving(0);
  fish->StartMoving(1);
  fish->StopMoving();
  EXPECT_EQ(fish->Moving, 0);
  EXPECT_EQ(fish->Direction, 1);
  EXPECT_EQ(Shows(fish->Sprite), fish->RestTextures[1][1]);
  const int before = eng->Calls("iSpriteTextureSwap");
  fish->StopMoving();  // already resting
  EXPECT_EQ(eng->Calls("iSpriteTextureSwap"), before);
}

TEST_F(Creature, DestructionReleasesEverythingItMade) {
  MakeLevel({{5, -10, -10.3}});
  // NewMorv alone makes no engine objects; CreateResources is called here so there is something
  // for the destructor to release.
  TMorv* m = NewMorv(2);
  m->CreateResources();
  // Kind 2 has two facings of four frames, so both tables hold 16 handles between them.
  std::vector<int32_t> textures;
  for (int d = 0; d < 2; ++d)
    for (int f = 1; f <= 4; ++f) {
      textures.push_back(m->RestTextures[d][f]);
      textures.push_back(m->MoveTextures[d][f]);
    }
  const int32_t sprite = m->Sprite;
  const int32_t sound = m->DemutationSound;
  // The particle and emitter tables are used from index 1 to 10, hence the copies from +1 to +11.
  std::vector<int32_t> particles(m->Particles + 1, m->Particles + 11);
  std::vector<int32_t> emitters(m->Emitters + 1, m->Emitters + 11);
  // Every handle was copied before the delete, because the creature's fields are gone afterwards.
  delete m;
  for (int32_t t : textures) EXPECT_TRUE(eng->Texture(t).destroyed);
  EXPECT_TRUE(eng->Sprite(sprite).destroyed);
  EXPECT_TRUE(eng->Sound(sound).destroyed);
  for (int32_t p : particles) EXPECT_TRUE(eng->Particles(p).destroyed);
  for (int32_t e : emitters) EXPECT_TRUE(eng->Emitter(e).destroyed);
  // Only kinds 1 to 4 exist; a kind on either side gives no creature.
  EXPECT_EQ(NewMorv(0), nullptr);
  EXPECT_EQ(NewMorv(5), nullptr);
}

TEST_F(Creature, PlaceSpritePutsTheSpriteAtItsCentre) {
  MakeLevel({{5, -10, -10.3}});
  TMorv* m = AddMorv(1, 3.25, -4.5);
  EXPECT_FLOAT_EQ(eng->Sprite(m->Sprite).x, 3.25f);
  EXPECT_FLOAT_EQ(eng->Sprite(m->Sprite).y, -4.5f);
  EXPECT_FLOAT_EQ(eng->Sprite(m->Sprite).scaleX, 32.0f / 15);
}

}  // namespace
