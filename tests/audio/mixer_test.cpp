// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Samples are interleaved stereo, so a clip of `frames` frames holds twice as many floats, all
// equal to `value`.
std::shared_ptr<MixerSound> Constant(float value, int frames) {
  SoundClip clip;
  clip.samples.assign(static_cast<size_t>(frames) * 2, value);
  return std::make_shared<MixerSound>(std::move(clip));
}

// The buffer starts at zero so Mix adds into silence; clamping afterwards limits the sums to full
// scale.
std::vector<float> Mixed(Mixer& mixer, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
  mixer.Mix(out.data(), frames);
  ClampBuffer(out.data(), frames * 2);
  return out;
}

struct TwoVoices {
  float a, b, expected;
};

TEST(Mixer, AddsTwoVoicesAndClampsTheSum) {
  // The second and third cases overflow (1.5 and -1.5) and must clamp to 1.0 and -1.0.
  const TwoVoices cases[] = {
      {0.25f, 0.5f, 0.75f},
      {0.8f, 0.7f, 1.0f},
      {-0.9f, -0.6f, -1.0f},
      {0.6f, -0.2f, 0.4f},
  };
  for (const TwoVoices& c : cases) {
    Mixer mixer;
    mixer.Start(Constant(c.a, 1000), 1.0f);
    mixer.Start(Constant(c.b, 1000), 1.0f);
    const std::vector<float> out = Mixed(mixer, 500);
    // Past the short fade-in both voices play at full gain.
    EXPECT_FLOAT_EQ(out[2 * 400], c.expected) << c.a << " + " << c.b;
    EXPECT_FLOAT_EQ(out[2 * 400 + 1], c.expected) << c.a << " + " << c.b;
  }
}

// The first sample is 0, each frame rises by at most 1 / kFadeIn, and full gain is reached by
// frame 99.
TEST(Mixer, FadesInWithoutAJump) {
  Mixer mixer;
  mixer.Start(Constant(1.0f, 1000), 1.0f);
  const std::vector<float> out = Mixed(mixer, 100);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  for (size_t i = 1; i < 100; ++i)
    EXPECT_LE(out[2 * i] - out[2 * (i - 1)], 1.0f / Mixer::kFadeIn + 1e-6f) << i;
  EXPECT_FLOAT_EQ(out[2 * 99], 1.0f);
}

TEST(Mixer, StopFadesOutAndFreesTheVoice) {
  Mixer mixer;
  auto sound = Constant(0.5f, 100000);
  mixer.Start(sound, 1.0f);
  Mixed(mixer, 200);
  EXPECT_EQ(sound->audible_voices.load(), 1);
  mixer.Stop(sound.get());
  // The audible count drops as soon as Stop is called, while the voice itself still fades out.
  EXPECT_EQ(sound->audible_voices.load(), 0);
  const std::vector<float> out = Mixed(mixer, 400);
  EXPECT_GT(out[0], 0.45f);  // no cut: the fade starts from where it was
  // Output never rises during the fade and ends at 0, after which the voice is free.
  for (size_t i = 1; i < 400; ++i) EXPECT_LE(out[2 * i], out[2 * (i - 1)]) << i;
  EXPECT_FLOAT_EQ(out[2 * 399], 0.0f);
  EXPECT_EQ(mixer.BusyVoices(), 0);
}

TEST(Mixer, VoiceEndsWithItsClip) {
  Mixer mixer;
  auto sound = Constant(0.5f, 300);
  mixer.Start(sound, 1.0f);
  const std::vector<float> out = Mixed(mixer, 400);
  EXPECT_FLOAT_EQ(out[2 * 299], 0.5f);
  // The 300-frame clip's last frame is 299; frame 300 is already silent and the voice is released.
  EXPECT_FLOAT_EQ(out[2 * 300], 0.0f);
  EXPECT_EQ(mixer.BusyVoices(), 0);
  EXPECT_EQ(sound->audible_voices.load(), 0);
}

// One more start than there are voices: the sound started first loses its voice, and every later
// one keeps its own.
TEST(Mixer, MoreStartsThanVoicesTakeTheOldestVoice) {
  Mixer mixer;
  auto old_sound = Constant(0.01f, 100000);
  mixer.Start(old_sound, 1.0f);
  Mixed(mixer, 10);
  std::vector<std::shared_ptr<MixerSound>> others;
  for (int i = 0; i < Mixer::kVoices; ++i) {
    others.push_back(Constant(0.01f, 100000));
    mixer.Start(others.back(), 1.0f);
  }
  EXPECT_EQ(mixer.BusyVoices(), Mixer::kVoices);
  EXPECT_EQ(old_sound->audible_voices.load(), 0);
  for (const auto& s : others) EXPECT_EQ(s->audible_voices.load(), 1);
}

}  // namespace
