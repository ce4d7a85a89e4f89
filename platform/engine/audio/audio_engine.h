// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The engine's audio state: the sounds and songs the game has made (by
// handle) and the render side that mixes them. The game's threads call the
// control operations; one thread at a time renders (SDL's audio thread, or
// the engine thread when there is no device). The two sides meet only in a
// short command queue under a lock held for a swap, and in atomics that the
// render side publishes (voices playing, order position). Nothing here needs SDL.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "mixer.h"
#include "song.h"

class AudioEngine {
 public:
  static constexpr int kRate = 44100;
  // Effects sit under the music.
  static constexpr float kEffectsGain = 0.45f;
  static constexpr float kMusicGain = 1.0f;

  AudioEngine() = default;
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // Control side (any game thread).
  int AddSound(SoundClip clip);  // handle, never 0
  int AddSound(std::shared_ptr<const SoundClip> clip);
  void PlaySoundNow(int sound);  // from the start, cutting (with a fade) any voice of it
  void PlaySound(int sound);     // from the start unless already playing
  bool SoundPlaying(int sound) const;
  void DestroySound(int sound);
  int AddSong(std::unique_ptr<Song> song);  // handle, never 0; 0 for null
  void PlaySong(int song);
  void FreeSong(int song);
  int SongOrder(int song) const;
  // Stops everything and forgets every handle. Call with no render running.
  void Reset();
  // Drops what the render side has finished with (on the caller's thread).
  void Reap();

  // Render side: fills out (stereo interleaved) with frames of mixed audio,
  // clamped. Serialised by its own lock.
  void Render(float* out, int frames);

 private:
  struct SoundEntry {
    std::shared_ptr<MixerSound> sound;
    std::atomic<uint32_t> requested{0};  // starts asked for by the game
    std::atomic<uint32_t> handled{0};    // starts the render side has taken
  };
  struct SongEntry {
    std::unique_ptr<Song> song;  // render side's once played
    std::atomic<int> order{0};
  };
  enum class Op { kStartSound, kRestartSound, kStopSound, kPlaySong, kFreeSong };
  struct Command {
    Op op;
    std::shared_ptr<SoundEntry> sound;
    std::shared_ptr<SongEntry> song;
    uint32_t sequence = 0;
  };
  struct PlayingSong {
    std::shared_ptr<SongEntry> entry;
    int fade_left = -1;  // -1: playing; otherwise frames of fade-out left
  };

  void Push(Command c);
  void RunCommand(Command& c);
  void StartSound(int sound, bool restart);

  // Control side, under control_.
  mutable std::mutex control_;
  std::map<int, std::shared_ptr<SoundEntry>> sounds_;
  std::map<int, std::shared_ptr<SongEntry>> songs_;
  int next_handle_ = 1;

  // Hand-over, under queue_.
  std::mutex queue_;
  std::vector<Command> commands_;
  std::vector<std::shared_ptr<void>> finished_;  // to be freed off the render thread

  // Render side, under render_.
  std::mutex render_;
  std::vector<Command> taken_;
  Mixer mixer_;
  std::vector<PlayingSong> playing_;
  std::vector<float> song_mix_;
};
