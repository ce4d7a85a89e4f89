// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wav_clip.h"

#include <SDL.h>

#include <cstring>

std::optional<SoundClip> LoadWavClip(const std::string& path, int rate) {
  SDL_AudioSpec format;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(path.c_str(), &format, &data, &length) == nullptr) return std::nullopt;

  SDL_AudioCVT cvt;
  // This builds a conversion to stereo floats at the mixer's rate. A negative result means SDL
  // cannot convert this format.
  if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, 2, rate) < 0) {
    SDL_FreeWAV(data);
    return std::nullopt;
  }
  // The buffer is len_mult times the input, so SDL can convert in place in it.
  std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
  std::memcpy(buffer.data(), data, length);
  SDL_FreeWAV(data);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return std::nullopt;
  // Without a conversion the data is already in the target format, and all length bytes are used.
  const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;

  SoundClip clip;
  // This rounds down to whole stereo frames of floats: 4100 bytes give 1025 floats, which is
  // trimmed to 1024 (512 frames).
  clip.samples.resize(bytes / sizeof(float) / 2 * 2);
  std::memcpy(clip.samples.data(), buffer.data(), clip.samples.size() * sizeof(float));
  return clip;
}
