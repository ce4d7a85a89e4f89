// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/gameplay/game_fixture.h"

namespace {

using Platforms = GameTest;

// For five different seeds the platform comes out the same, so passing a block count makes the
// setup ignore the random draw. The test expects 5 blocks, HalfWidth 5, HalfHeight 0.75, Range 20,
// MovingRight set and Moving cleared.
TEST_F(Platforms, SetupWithGivenCountIgnoresTheDraw) {
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    RandSeed(seed);
    TPlatform p;
    p.Setup(4, true, 5);
    EXPECT_EQ(p.Blocks.size(), 5u);
    EXPECT_EQ(p.HalfWidth, 5);
    EXPECT_EQ(p.HalfHeight, 0.75);
    EXPECT_EQ(p.Range, 20);
    EXPECT_TRUE(p.MovingRight);
    EXPECT_FALSE(p.Moving);
  }
}

// Both setups start from seed 11. The value drawn after each must match, so Setup consumes the
// same number of draws whether or not a count is given. The drawn count lies between 3 and 5.
TEST_F(Platforms, SetupDrawsOneNumberEitherWay) {
  RandSeed(11);
  TPlatform a;
  a.Setup(1, true, 3);
  const int next = Random(1000);
  RandSeed(11);
  TPlatform b;
  b.Setup(1, false, 0);
  EXPECT_EQ(Random(1000), next);
  EXPECT_GE(b.Blocks.size(), 3u);
  EXPECT_LE(b.Blocks.size(), 5u);
}

TEST_F(Platforms, BlocksAreCentredOnXWithTheKindsTexture) {
  TPlatform p;
  p.Setup(2, true, 4);
  p.X = 3;
  p.Y = -2;
  p.MoveAndPlace();
  for (size_t i = 0; i < 4; ++i) {
    const harness::SpriteRec& block = eng->Sprite(p.Blocks[i]);
    // Block i sits at X - 0.88 * count + 0.88 + 1.76 * i. With X = 3 and four blocks they land at
    // 0.36, 2.12, 3.88 and 5.64, which are symmetric about 3.
    EXPECT_NEAR(block.x, 3 - 0.88 * 4 + 0.88 + 1.76 * static_cast<double>(i), 1e-5);
    EXPECT_FLOAT_EQ(block.y, -2);
    EXPECT_EQ(block.texture, game->BlockTextures[2]);
    EXPECT_EQ(block.priority, 2);
    EXPECT_FLOAT_EQ(block.scaleX, 1.6f);
  }
}

// At 0.06 per frame the platform reaches X = 1.2 after 20 frames. On frame 21 Offset goes past
// Range (21 > 20), the direction flips and X steps back to 1.14.
TEST_F(Platforms, SlidingPlatformFirstTurnsOnThe21stFrame) {
  TPlatform p;
  p.Setup(1, true, 3);
  p.Moving = true;
  p.Range = 20;
  for (int frame = 1; frame <= 20; ++frame) {
    p.MoveAndPlace();
    ASSERT_TRUE(p.MovingRight) << "frame " << frame;
  }
  EXPECT_NEAR(p.X, 1.2, 1e-9);
  p.MoveAndPlace();
  EXPECT_FALSE(p.MovingRight);
  EXPECT_EQ(p.Offset, 21);
  EXPECT_NEAR(p.X, 1.14, 1e-9);
}

TEST_F(Platforms, SlidingPlatformCycleTakes4RPlus4Frames) {
  for (int range : {10, 20, 39}) {
    TPlatform p;
    p.Setup(1, true, 3);
    p.Moving = true;
    p.Range = range;
    // From the middle, moving right, the swing repeats every 4R + 4 frames.
    p.MoveAndPlace();
    const Real80 x1 = p.X;
    const int32_t offset1 = p.Offset;
    for (int i = 0; i < 4 * range + 4; ++i) p.MoveAndPlace();
    EXPECT_NEAR(p.X, static_cast<double>(x1), 1e-9) << "range " << range;
    EXPECT_EQ(p.Offset, offset1) << "range " << range;
    EXPECT_TRUE(p.MovingRight);
  }
}

TEST_F(Platforms, StandingPlatformFollowsAnOutsideChangeOfX) {
  TPlatform p;
  p.Setup(1, true, 3);
  p.MoveAndPlace();
  // A change to X made from outside, while the platform is not moving.
  p.X += 0.03;
  p.MoveAndPlace();
  // The platform is not sliding, so Offset stays 0 and the blocks are placed from the changed X.
  // The first of three blocks sits at X - 2.64 + 0.88.
  EXPECT_EQ(p.Offset, 0);
  EXPECT_NEAR(eng->Sprite(p.Blocks[0]).x, 0.03 - 2.64 + 0.88, 1e-5);
}

TEST_F(Platforms, DestructorDestroysTheBlocks) {
  auto* p = new TPlatform();
  p->Setup(1, true, 4);
  // The handles are copied before the delete because p and its vector are gone afterwards.
  const std::vector<int32_t> blocks = p->Blocks;
  delete p;
  for (int32_t b : blocks) EXPECT_TRUE(eng->Sprite(b).destroyed);
}

}  // namespace
