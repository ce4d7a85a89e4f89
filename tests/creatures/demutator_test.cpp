// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/creatures/creature_fixture.h"

namespace {

class Demutator : public CreatureTest {
 protected:
  TDemutator* Make(int kind) {
    MakeLevel({{5, -10, -10.3}, {4, 5, -2}});
    return AddDemutator(kind, 1);
  }
  // AnimateDemutator at play frame `frame` (its tick is frame x 40 / 3 ms);
  // returns the picture frame after.
  int32_t At(TDemutator* d, uint32_t frame) {
    AtFrame(frame);
    AnimateDemutator(d);
    EXPECT_EQ(Shows(d->Sprite), d->Textures[d->Frame]) << "frame " << frame;
    return d->Frame;
  }
};

TEST_F(Demutator, PicturesIdsAndBoxPerKind) {
  struct Case {
    int kind;
    int32_t firstId;
    float drawnY;  // platform at y -2, lifted 2.8
  };
  const Case cases[] = {{1, 1000150, 0.8f}, {2, 1000250, -1.2f}, {3, 1000350, 0.8f}, {4, 1000450, 0.8f}};
  MakeLevel({{5, -10, -10.3}, {4, 5, -2}});
  for (const Case& c : cases) {
    TDemutator* d = AddDemutator(c.kind, 1);
    EXPECT_EQ(d->Kind(), c.kind);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(eng->Texture(d->Textures[i]).id, c.firstId + i - 1);
    EXPECT_EQ(d->Frame, 1);
    EXPECT_EQ(Shows(d->Sprite), d->Textures[1]);
    EXPECT_FLOAT_EQ(eng->Sprite(d->Sprite).scaleX, 64.0f / 15);
    EXPECT_FLOAT_EQ(eng->Sprite(d->Sprite).x, 5);
    // Only the caterpillar machine is drawn 2.0 below its box.
    EXPECT_NEAR(eng->Sprite(d->Sprite).y, c.drawnY, 1e-5) << c.kind;
    EXPECT_NEAR(d->Y, 0.8, 1e-12);
    EXPECT_EQ(d->HalfWidth, 4.0 / 3);
  }
}

TEST_F(Demutator, StaysClosedUntilOpened) {
  TDemutator* d = Make(1);
  for (uint32_t f = 0; f < 225; f += 12) EXPECT_EQ(At(d, f), 1);
}

// Each picture step needs more than 100 ms since the last one: 8 frames
// (106 ms), not 7 (93 ms).
TEST_F(Demutator, OpensInTwoStepsOfMoreThanAHundredMilliseconds) {
  TDemutator* d = Make(3);
  d->Open();
  struct Step {
    uint32_t at;  // play frame
    int32_t frame;
  };
  const Step steps[] = {{7, 1}, {8, 2}, {11, 2}, {15, 2}, {16, 3}, {375, 3}};
  for (const Step& s : steps) EXPECT_EQ(At(d, s.at), s.frame) << "play frame " << s.at;
  EXPECT_EQ(d->Opening, 0);
}

TEST_F(Demutator, CloseWhileOpeningFinishesOpeningThenCloses) {
  TDemutator* d = Make(2);
  d->Open();
  EXPECT_EQ(At(d, 15), 2);
  d->Close();
  // One step per call at most, opening first.
  const std::vector<int32_t> expected = {3, 2, 1, 1};
  std::vector<int32_t> frames;
  for (uint32_t f = 30; f <= 75; f += 15) frames.push_back(At(d, f));
  EXPECT_EQ(frames, expected);
  EXPECT_EQ(d->Opening, 0);
  EXPECT_EQ(d->Closing, 0);
}

TEST_F(Demutator, CloseOnAClosedMachineWaitsForTheNextOpen) {
  TDemutator* d = Make(4);
  d->Close();
  EXPECT_EQ(At(d, 38), 1);
  EXPECT_EQ(d->Closing, 1);
  // The left-over flag closes it again once it has opened.
  d->Open();
  EXPECT_EQ(At(d, 53), 2);
  EXPECT_EQ(At(d, 68), 3);
  EXPECT_EQ(At(d, 83), 2);
  EXPECT_EQ(At(d, 98), 1);
}

TEST_F(Demutator, DestructionReleasesPicturesAndSprite) {
  MakeLevel({{5, -10, -10.3}, {4, 5, -2}});
  TDemutator* d = NewDemutator(2);
  d->CreateResources();
  const int32_t sprite = d->Sprite;
  const int32_t textures[3] = {d->Textures[1], d->Textures[2], d->Textures[3]};
  delete d;
  EXPECT_TRUE(eng->Sprite(sprite).destroyed);
  for (int32_t t : textures) EXPECT_TRUE(eng->Texture(t).destroyed);
}

}  // namespace
