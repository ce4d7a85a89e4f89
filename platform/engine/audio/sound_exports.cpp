// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The engine's exported sound and song functions.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "audio_output.h"
#include "paths.h"
#include "song.h"
#include "wav_clip.h"

#define AUDIO_EXPORT extern "C" __attribute__((visibility("default")))

// Flags are accepted and ignored: the game always passes 0.
// The sounds made from one file (the demutation sound of every creature of
// a level) share its samples, read once while one of them lives.
AUDIO_EXPORT int iSoundCreate(const char* file, int /*flags*/) {
  if (file == nullptr) return 0;
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<const SoundClip>> clips;
  const std::string path = GameFile(file);
  std::shared_ptr<const SoundClip> clip;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = clips.find(path); it != clips.end()) clip = it->second.lock();
    if (!clip) {
      auto read = LoadWavClip(path, AudioEngine::kRate);
      if (!read) return 0;
      std::erase_if(clips, [](const auto& entry) { return entry.second.expired(); });
      clip = std::make_shared<const SoundClip>(std::move(*read));
      clips[path] = clip;
    }
  }
  return TheAudio().AddSound(std::move(clip));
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
