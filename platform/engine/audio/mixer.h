// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The effects mixer: a fixed set of voices that play sound clips into a
// stereo float buffer, with short fades so that starts, restarts and stops
// never click. It does not lock: it belongs to whichever thread renders.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// One sound's samples at the mixer's rate, stereo interleaved, -1..1.
struct SoundClip {
  std::vector<float> samples;
  int64_t Frames() const { return static_cast<int64_t>(samples.size() / 2); }
};

// A loaded sound as the mixer sees it: its clip and the number of voices
// that are playing it and not fading out (read by the game's thread).
struct MixerSound {
  explicit MixerSound(SoundClip c) : clip(std::make_shared<const SoundClip>(std::move(c))) {}
  // The sounds made from one file share its samples.
  explicit MixerSound(std::shared_ptr<const SoundClip> c) : clip(std::move(c)) {}
  const std::shared_ptr<const SoundClip> clip;
  std::atomic<int> audible_voices{0};
};

class Mixer {
 public:
  static constexpr int kVoices = 32;
  // Samples over which a voice fades in at its start and out when stopped.
  static constexpr int kFadeIn = 32;
  static constexpr int kFadeOut = 128;

  // Starts a new voice of the sound from its beginning at the given gain.
  // When every voice is busy the one that has played longest gives way.
  void Start(const std::shared_ptr<MixerSound>& sound, float gain);
  // Fades out every voice of the sound.
  void Stop(const MixerSound* sound);
  void StopAll();
  // Adds the voices into out (stereo interleaved, frames frames). Voices that
  // finish release their sound.
  void Mix(float* out, int frames);
  // Voices in use, fading ones included.
  int BusyVoices() const;

 private:
  struct Voice {
    std::shared_ptr<MixerSound> sound;  // null: free
    int64_t position = 0;               // next frame of the clip
    float gain = 0.0f;
    int fade_in_left = 0;
    int fade_out_left = -1;  // -1: not fading out
  };
  void BeginFadeOut(Voice& v);
  static void Release(Voice& v);

  std::array<Voice, kVoices> voices_{};
};

// Clamps a mixed buffer to -1..1.
void ClampBuffer(float* samples, int count);
