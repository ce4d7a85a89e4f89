// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The engine's exported sound and song functions.
#include <memory>

#include "audio_output.h"
#include "paths.h"
#include "song.h"
#include "wav_clip.h"

#define AUDIO_EXPORT extern "C" __attribute__((visibility("default")))

// Flags are accepted and ignored: the game always passes 0.
AUDIO_EXPORT int iSoundCreate(const char* file, int /*flags*/) {
  if (file == nullptr) return 0;
  auto clip = LoadWavClip(GameFile(file), AudioEngine::kRate);
  return clip ? TheAudio().AddSound(std::move(*clip)) : 0;
}

// Plays the sound from its start at once; a voice of it already playing is
// faded out quickly.
AUDIO_EXPORT void iSoundPlayNow(int sound, int /*flags*/) { TheAudio().PlaySoundNow(sound); }

// Starts the sound unless it is already playing. Called every frame (as the
// eating sound is), it repeats the sound back to back instead of cutting it.
AUDIO_EXPORT void iSoundPlay(int sound, int /*flags*/) { TheAudio().PlaySound(sound); }

AUDIO_EXPORT int iSoundPlaying(int sound) { return TheAudio().SoundPlaying(sound) ? 1 : 0; }

AUDIO_EXPORT void iSoundDestroy(int sound) { TheAudio().DestroySound(sound); }

AUDIO_EXPORT int SongLoadFromFile(const char* file) {
  if (file == nullptr) return 0;
  return TheAudio().AddSong(Song::LoadFile(GameFile(file)));
}

AUDIO_EXPORT void SongPlay(int song) { TheAudio().PlaySong(song); }

AUDIO_EXPORT void SongFree(int song) { TheAudio().FreeSong(song); }

AUDIO_EXPORT int SongGetOrder(int song) { return TheAudio().SongOrder(song); }
