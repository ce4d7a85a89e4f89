// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// face::MakeSprite on the recording engine: a sprite gets what its look
// names and nothing else, and a texture made by a function takes its handle
// after the sprite, as the game's sprites always did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine_api.h"
#include "platform/engine_face.h"
#include "tests/harness/recording_engine.h"

namespace {

// The texture lambda runs inside MakeSprite, and the handle comparison shows it is created after
// the sprite.
TEST(MakeSprite, ATextureFromAFunctionIsMadeAfterTheSprite) {
  harness::RecordingEngine& eng = harness::InstallRecordingEngine();
  // The lambda returns the texture handle and also stores it here through the assignment.
  int32_t made = 0;
  const face::Sprite sprite =
      face::MakeSprite(7, [&] { return made = iTextureCreate("data\\picture.png"); }, {.scale = {2, 3}});
  ASSERT_NE(made, 0);
  EXPECT_LT(sprite.id(), made);
  const harness::SpriteRec& rec = eng.Sprite(sprite);
  EXPECT_EQ(rec.mesh, "data\\sprite.x");
  EXPECT_EQ(rec.camera, 7);
  // The made texture reaches the sprite through exactly one texture swap.
  EXPECT_EQ(rec.swaps, std::vector<int>{made});
  EXPECT_EQ(rec.scaleX, 2);
  EXPECT_EQ(rec.scaleY, 3);
  // A newly made sprite is left hidden.
  EXPECT_FALSE(rec.visible);
}

TEST(MakeSprite, OnlyWhatTheLookNamesIsSet) {
  struct Case {
    const char* name;
    bool withTexture;
    face::SpriteLook look;
    int locationCalls, priorityCalls, swapCalls, setCalls;
    float x, y;
    int priority;
  };
  // Zero coordinates and zero priority mean the setter was never called; Level gives priority 2,
  // Top gives 1, and TextureBy::Set uses iSpriteTextureSet in place of a swap.
  const Case cases[] = {
      {"scale only", true, {.scale = {1.6f, 1.6f}}, 0, 0, 1, 0, 0, 0, 0},
      {"no texture", false, {.scale = {1.6f, 1.6f}}, 0, 0, 0, 0, 0, 0, 0},
      {"placed", true, {.scale = {10, 2}, .at = face::Point{-0.1f, 4}}, 1, 0, 1, 0, -0.1f, 4, 0},
      {"on the level", true, {.scale = {1.6f, 1.6f}, .layer = face::Layer::Level}, 0, 1, 1, 0, 0, 0, 2},
      {"shared texture in front",
       true,
       {.scale = {1, 1}, .at = face::Point{3, -2}, .layer = face::Layer::Top, .by = face::TextureBy::Set},
       1,
       1,
       0,
       1,
       3,
       -2,
       1},
  };
  for (const Case& c : cases) {
    // A recording engine is installed for each case, because the call counts are checked as totals
    // for that case.
    harness::RecordingEngine& eng = harness::InstallRecordingEngine();
    const int32_t texture = iTextureCreate("data\\shared.png");
    const face::Sprite sprite =
        c.withTexture ? face::MakeSprite(1, texture, c.look) : face::MakeSprite(1, c.look);
    const harness::SpriteRec& rec = eng.Sprite(sprite);
    EXPECT_EQ(eng.Calls("iSpriteLocationSet"), c.locationCalls) << c.name;
    EXPECT_EQ(eng.Calls("iSpritePrioritySet"), c.priorityCalls) << c.name;
    EXPECT_EQ(eng.Calls("iSpriteTextureSwap"), c.swapCalls) << c.name;
    EXPECT_EQ(eng.Calls("iSpriteTextureSet"), c.setCalls) << c.name;
    EXPECT_EQ(rec.texture, c.withTexture ? texture : 0) << c.name;
    EXPECT_EQ(rec.scaleX, c.look.scale.x) << c.name;
    EXPECT_EQ(rec.scaleY, c.look.scale.y) << c.name;
    EXPECT_EQ(rec.x, c.x) << c.name;
    EXPECT_EQ(rec.y, c.y) << c.name;
    EXPECT_EQ(rec.priority, c.priority) << c.name;
    EXPECT_FALSE(rec.visible) << c.name;
  }
}

}  // namespace
