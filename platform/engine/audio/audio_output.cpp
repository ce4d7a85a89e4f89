// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The audio output: SDL's device with our callback, or, with no device, a
// silent render driven by AudioFrame so that songs still advance in time.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

#include "audio.h"
#include "audio_output.h"

namespace {

using Clock = std::chrono::steady_clock;

// 512 frames at 44.1 kHz: about 12 ms a buffer.
constexpr int kBufferFrames = 512;
// A stall longer than this is not caught up: the songs simply pause.
constexpr double kMaxCatchUp = 0.25;

enum class Mode { kClosed, kDevice, kSilent };

// Engine-thread state.
Mode g_mode = Mode::kClosed;
SDL_AudioDeviceID g_device = 0;
Clock::time_point g_last;
double g_pending_frames = 0.0;
std::vector<float> g_scratch;

std::atomic<bool> g_muted{false};

void Callback(void*, Uint8* stream, int len) {
  float* out = reinterpret_cast<float*>(stream);
  const int frames = len / static_cast<int>(sizeof(float) * 2);
  TheAudio().Render(out, frames);
  if (g_muted.load(std::memory_order_relaxed)) std::fill(out, out + frames * 2, 0.0f);
}

bool OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "audio: %s; playing silently\n", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = AudioEngine::kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = Callback;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device wants.
  g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (g_device == 0) {
    std::fprintf(stderr, "audio: %s; playing silently\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(g_device, 0);
  return true;
}

void RenderSilently(double seconds) {
  g_pending_frames += seconds * AudioEngine::kRate;
  g_scratch.resize(kBufferFrames * 2);
  while (g_pending_frames >= 1.0) {
    const int n = static_cast<int>(std::min<double>(kBufferFrames, g_pending_frames));
    TheAudio().Render(g_scratch.data(), n);
    g_pending_frames -= n;
  }
}

}  // namespace

AudioEngine& TheAudio() {
  // Never destroyed: SDL's audio thread may still run while statics go away.
  static AudioEngine* engine = new AudioEngine();
  return *engine;
}

void AudioOpen(bool with_device) {
  if (g_mode != Mode::kClosed) return;
  g_mode = (with_device && OpenDevice()) ? Mode::kDevice : Mode::kSilent;
  g_last = Clock::now();
  g_pending_frames = 0.0;
}

void AudioClose() {
  if (g_mode == Mode::kDevice) {
    SDL_CloseAudioDevice(g_device);
    g_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  g_mode = Mode::kClosed;
  TheAudio().Reset();
}

void AudioMute(bool mute) { g_muted.store(mute); }

void AudioFrame() {
  if (g_mode == Mode::kSilent) {
    const Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - g_last).count();
    g_last = now;
    RenderSilently(std::min(elapsed, kMaxCatchUp));
  }
  TheAudio().Reap();
}

void AudioAdvance(double seconds) {
  if (g_mode == Mode::kSilent) RenderSilently(seconds);
  TheAudio().Reap();
}

bool AudioHasDevice() { return g_mode == Mode::kDevice; }
