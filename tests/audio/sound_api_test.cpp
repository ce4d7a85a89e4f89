// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The engine's iSound* functions with no audio device.
#include <gtest/gtest.h>

#include <vector>

#include "audio_fixture.h"
#include "wav_writer.h"

extern "C" {
int iSoundCreate(const char* file, int flags);
void iSoundPlayNow(int sound, int flags);
void iSoundPlay(int sound, int flags);
int iSoundPlaying(int sound);
void iSoundDestroy(int sound);
}

namespace {

class SoundApi : public AudioFixture {
 protected:
  // A mono WAV of a quiet tone, seconds long, at 22050 Hz (converted on load).
  int MakeSound(const char* name, double seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * 22050), 0.1f);
    WriteFile(name, WavBytes(samples, 1, 22050));
    return iSoundCreate((std::string("sound\\") + name).c_str(), 0);
  }
};

TEST_F(SoundApi, MissingOrBrokenFileGivesNoSound) {
  EXPECT_EQ(iSoundCreate("sound\\absent.wav", 0), 0);
  WriteFile("broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
  EXPECT_EQ(iSoundCreate("sound\\broken.wav", 0), 0);
  // Handle 0 is harmless everywhere.
  iSoundPlayNow(0, 0);
  iSoundPlay(0, 0);
  EXPECT_EQ(iSoundPlaying(0), 0);
  iSoundDestroy(0);
}

TEST_F(SoundApi, PlayingLastsAsLongAsTheSound) {
  const int s = MakeSound("one.wav", 0.5);
  ASSERT_NE(s, 0);
  EXPECT_EQ(iSoundPlaying(s), 0);
  iSoundPlayNow(s, 0);
  // Counts as playing at once, before the mixer has taken the start.
  EXPECT_EQ(iSoundPlaying(s), 1);
  AudioAdvance(0.4);
  EXPECT_EQ(iSoundPlaying(s), 1);
  AudioAdvance(0.2);
  EXPECT_EQ(iSoundPlaying(s), 0);
}

TEST_F(SoundApi, PlayNowRestartsAPlayingSound) {
  const int s = MakeSound("restart.wav", 0.5);
  iSoundPlayNow(s, 0);
  AudioAdvance(0.4);
  iSoundPlayNow(s, 0);
  AudioAdvance(0.4);  // 0.8 s after the first start: only a restart still plays
  EXPECT_EQ(iSoundPlaying(s), 1);
  AudioAdvance(0.2);
  EXPECT_EQ(iSoundPlaying(s), 0);
}

TEST_F(SoundApi, PlayLeavesAPlayingSoundAloneAndStartsAStoppedOne) {
  const int s = MakeSound("again.wav", 0.5);
  iSoundPlay(s, 0);
  AudioAdvance(0.4);
  iSoundPlay(s, 0);  // already playing: no restart
  AudioAdvance(0.2);
  EXPECT_EQ(iSoundPlaying(s), 0);
  iSoundPlay(s, 0);
  EXPECT_EQ(iSoundPlaying(s), 1);
  AudioAdvance(0.3);
  EXPECT_EQ(iSoundPlaying(s), 1);
}

TEST_F(SoundApi, DestroyStopsTheSoundAndForgetsTheHandle) {
  const int s = MakeSound("gone.wav", 2.0);
  iSoundPlayNow(s, 0);
  AudioAdvance(0.1);
  iSoundDestroy(s);
  EXPECT_EQ(iSoundPlaying(s), 0);
  AudioAdvance(0.1);
  iSoundPlayNow(s, 0);
  EXPECT_EQ(iSoundPlaying(s), 0);
  // A new sound never gets the old handle back.
  EXPECT_NE(MakeSound("new.wav", 0.1), s);
}

TEST_F(SoundApi, CloseForgetsEverySound) {
  const int s = MakeSound("closed.wav", 2.0);
  iSoundPlayNow(s, 0);
  AudioClose();
  EXPECT_EQ(iSoundPlaying(s), 0);
  AudioOpen(false);
  EXPECT_EQ(iSoundPlaying(s), 0);
}

}  // namespace
