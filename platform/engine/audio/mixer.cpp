// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mixer.h"

#include <algorithm>

void Mixer::Start(const std::shared_ptr<MixerSound>& sound, float gain) {
  // A null sound or an empty clip takes no voice and leaves audible_voices unchanged.
  if (!sound || sound->clip->Frames() == 0) return;
  Voice* slot = nullptr;
  for (Voice& v : voices_) {
    if (!v.sound) {
      slot = &v;
      break;
    }
  }
  if (slot == nullptr) {
    // All busy: take a fading voice first, else the one that has played longest.
    slot = &voices_[0];
    for (Voice& v : voices_) {
      const bool v_fading = v.fade_out_left >= 0;
      const bool s_fading = slot->fade_out_left >= 0;
      // A fading voice is stolen first; among equals, the furthest along wins. Example: two
      // non-fading voices at positions 900 and 4000, so the one at 4000 is taken.
      if ((v_fading && !s_fading) || (v_fading == s_fading && v.position > slot->position)) slot = &v;
    }
    // Release lowers the count only for a voice that was not fading, because BeginFadeOut already
    // did so for a fading one. audible_voices thus stays equal to the voices of that sound that
    // are not fading out.
    Release(*slot);
  }
  slot->sound = sound;
  slot->position = 0;
  slot->gain = gain;
  slot->fade_in_left = kFadeIn;
  slot->fade_out_left = -1;
  sound->audible_voices.fetch_add(1, std::memory_order_release);
}

void Mixer::BeginFadeOut(Voice& v) {
  // A free or already fading voice is left alone, so the count is never lowered twice for one
  // voice.
  if (!v.sound || v.fade_out_left >= 0) return;
  v.fade_out_left = kFadeOut;
  v.sound->audible_voices.fetch_sub(1, std::memory_order_release);
}

void Mixer::Release(Voice& v) {
  if (v.sound && v.fade_out_left < 0) v.sound->audible_voices.fetch_sub(1, std::memory_order_release);
  v.sound.reset();
  v.fade_out_left = -1;
}

void Mixer::Stop(const MixerSound* sound) {
  for (Voice& v : voices_)
    if (v.sound.get() == sound) BeginFadeOut(v);
}

void Mixer::StopAll() {
  for (Voice& v : voices_) BeginFadeOut(v);
}

void Mixer::Mix(float* out, int frames) {
  for (Voice& v : voices_) {
    if (!v.sound) continue;
    const float* src = v.sound->clip->samples.data();
    const int64_t length = v.sound->clip->Frames();
    int i = 0;
    for (; i < frames && v.position < length; ++i, ++v.position) {
      float g = v.gain;
      if (v.fade_in_left > 0) {
        // Fade-in gain rises from 0: with 32 frames left it is 0, and with 16 left it is 0.5.
        g *= 1.0f - static_cast<float>(v.fade_in_left) / kFadeIn;
        --v.fade_in_left;
      }
      if (v.fade_out_left >= 0) {
        // At 0 the loop stops before writing, and the release below frees the slot.
        if (v.fade_out_left == 0) break;
        // Fade-out gain falls from 1 over kFadeOut frames: with 64 left it is 0.5.
        g *= static_cast<float>(v.fade_out_left) / kFadeOut;
        --v.fade_out_left;
      }
      out[2 * i] += src[2 * v.position] * g;
      out[2 * i + 1] += src[2 * v.position + 1] * g;
    }
    // A voice ends at the clip's end or when its fade-out runs out.
    if (v.position >= length || v.fade_out_left == 0) Release(v);
  }
}

int Mixer::BusyVoices() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sound != nullptr; }));
}

void ClampBuffer(float* samples, int count) {
  for (int i = 0; i < count; ++i) samples[i] = std::clamp(samples[i], -1.0f, 1.0f);
}
