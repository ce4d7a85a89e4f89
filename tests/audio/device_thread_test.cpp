// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The audio on SDL's dummy device: its audio thread mixes while the game's
// threads create, play, query and free sounds and songs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "audio_fixture.h"
#include "wav_writer.h"
#include "xm_writer.h"

extern "C" {
int iSoundCreate(const char* file, int flags);
void iSoundPlayNow(int sound, int flags);
void iSoundPlay(int sound, int flags);
int iSoundPlaying(int sound);
void iSoundDestroy(int sound);
int SongLoadFromFile(const char* file);
void SongPlay(int song);
void SongFree(int song);
int SongGetOrder(int song);
}

namespace {

XmModule FastModule() {
  XmModule m;
  m.channels = 1;
  m.speed = 2;
  m.bpm = 125;  // 8 rows an order position: 160 ms
  m.order = {0, 0, 0, 0};
  XmPattern p(8, 1);
  p.At(0, 0) = XmCell{XmNote(4, 0), 1, 0, 0, 0};
  m.patterns.push_back(p);
  XmInstrument in;
  in.sample.data.assign(400, 3000);
  in.sample.TuneToRate(8363);
  m.instruments.push_back(in);
  return m;
}

class DeviceAudio : public AudioFixture {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioFixture::SetUp();
    AudioClose();
    AudioOpen(true);
  }
};

TEST_F(DeviceAudio, GameThreadsAndTheAudioThreadShareTheMixer) {
  if (!AudioHasDevice()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
  WriteFile("s.wav", WavBytes(std::vector<float>(2000, 0.2f), 1, 44100));
  WriteFile("1.xm", XmBytes(FastModule()));
  const int song = SongLoadFromFile("sound\\1.xm");
  ASSERT_NE(song, 0);
  SongPlay(song);

  std::atomic<bool> stop{false};
  std::thread game([&] {
    // Another thread making and dropping sounds the whole time.
    while (!stop.load()) {
      const int s = iSoundCreate("sound\\s.wav", 0);
      iSoundPlayNow(s, 0);
      iSoundPlay(s, 0);
      (void)iSoundPlaying(s);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      iSoundDestroy(s);
    }
  });

  const int eating = iSoundCreate("sound\\s.wav", 0);
  std::vector<int> seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool wrapped = false;
  while (!wrapped && std::chrono::steady_clock::now() < deadline) {
    iSoundPlay(eating, 0);
    AudioMute(seen.size() % 2 == 1);
    AudioFrame();
    const int order = SongGetOrder(song);
    if (seen.empty() || seen.back() != order) seen.push_back(order);
    wrapped = seen.size() > 1 && order == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  stop = true;
  game.join();
  AudioMute(false);
  SongFree(song);
  // The audio thread moved the song on through its positions up to the last
  // and back to 0 (a slow poll may miss a position, never reorder them).
  ASSERT_TRUE(wrapped);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end() - 1));
  EXPECT_EQ(seen[seen.size() - 2], 3);
  EXPECT_EQ(seen.back(), 0);
}

}  // namespace
