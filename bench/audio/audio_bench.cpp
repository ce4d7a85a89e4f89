// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <benchmark/benchmark.h>

#include <vector>

#include "audio_engine.h"
#include "effects.h"
#include "songs.h"
#include "xm_writer.h"

namespace {

// One audio buffer (512 frames) with every voice busy and the play song on.
void BM_RenderBuffer(benchmark::State& state) {
  AudioEngine audio;
  const std::vector<Effect> effects = MakeEffects();
  std::vector<int> sounds;
  for (const Effect& e : effects) {
    SoundClip clip;
    for (float s : e.samples) {
      clip.samples.push_back(s);
      clip.samples.push_back(s);
    }
    sounds.push_back(audio.AddSound(std::move(clip)));
  }
  const std::vector<uint8_t> song = XmBytes(MakePlaySong());
  const int handle = audio.AddSong(Song::LoadMemory(song.data(), static_cast<long>(song.size())));
  audio.PlaySong(handle);
  std::vector<float> out(512 * 2);
  size_t next = 0;
  for (auto _ : state) {
    // Keep the mixer full: restart two sounds each buffer.
    for (int i = 0; i < 2; ++i) audio.PlaySoundNow(sounds[next++ % sounds.size()]);
    audio.Render(out.data(), 512);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_RenderBuffer);

// Synthesising every effect and composing both songs, as the build does.
void BM_GenerateAllSounds(benchmark::State& state) {
  for (auto _ : state) {
    auto effects = MakeEffects();
    auto menu = XmBytes(MakeMenuSong());
    auto play = XmBytes(MakePlaySong());
    benchmark::DoNotOptimize(effects.data());
    benchmark::DoNotOptimize(menu.data());
    benchmark::DoNotOptimize(play.data());
  }
}
BENCHMARK(BM_GenerateAllSounds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
