// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio_engine.h"

#include <algorithm>
#include <cstring>

namespace {
// Frames over which a freed song fades out.
constexpr int kSongFade = 512;
}  // namespace

int AudioEngine::AddSound(SoundClip clip) {
  return AddSound(std::make_shared<const SoundClip>(std::move(clip)));
}

int AudioEngine::AddSound(std::shared_ptr<const SoundClip> clip) {
  auto entry = std::make_shared<SoundEntry>();
  entry->sound = std::make_shared<MixerSound>(std::move(clip));
  std::lock_guard<std::mutex> lock(control_);
  const int handle = next_handle_++;
  sounds_[handle] = std::move(entry);
  return handle;
}

void AudioEngine::StartSound(int sound, bool restart) {
  std::lock_guard<std::mutex> lock(control_);
  auto it = sounds_.find(sound);
  if (it == sounds_.end()) return;
  SoundEntry& e = *it->second;
  // Without restart, the start is skipped while one is still queued (requested ahead of handled)
  // or a voice is audible. A PlaySound call every frame therefore queues one start per
  // playthrough, not one per frame. Example: requested 3 and handled 2 means a start is pending,
  // so nothing is pushed.
  if (!restart && (e.requested.load() != e.handled.load() || e.sound->audible_voices.load() > 0)) return;
  Command c{restart ? Op::kRestartSound : Op::kStartSound, it->second, nullptr, 0};
  // The sequence lets the render side record which start it has taken. handled reaches requested
  // only when RunCommand runs this command.
  c.sequence = e.requested.load() + 1;
  e.requested.store(c.sequence);
  Push(std::move(c));
}

void AudioEngine::PlaySoundNow(int sound) { StartSound(sound, true); }

void AudioEngine::PlaySound(int sound) { StartSound(sound, false); }

bool AudioEngine::SoundPlaying(int sound) const {
  std::lock_guard<std::mutex> lock(control_);
  auto it = sounds_.find(sound);
  if (it == sounds_.end()) return false;
  const SoundEntry& e = *it->second;
  // A start that the render side has not taken yet counts as playing.
  return e.requested.load() != e.handled.load() || e.sound->audible_voices.load() > 0;
}

void AudioEngine::DestroySound(int sound) {
  std::lock_guard<std::mutex> lock(control_);
  auto it = sounds_.find(sound);
  if (it == sounds_.end()) return;
  // The command holds its own shared pointer to the entry, so erasing the map slot here does not
  // free the sound. Render hands the entry to finished_, and Reap drops it.
  Push(Command{Op::kStopSound, it->second, nullptr, 0});
  sounds_.erase(it);
}

int AudioEngine::AddSong(std::unique_ptr<Song> song) {
  // A failed load gets handle 0 and uses up no handle. Sounds and songs draw from one counter that
  // starts at 1, so 0 never names either.
  if (!song) return 0;
  auto entry = std::make_shared<SongEntry>();
  entry->song = std::move(song);
  std::lock_guard<std::mutex> lock(control_);
  const int handle = next_handle_++;
  songs_[handle] = std::move(entry);
  return handle;
}

void AudioEngine::PlaySong(int song) {
  std::lock_guard<std::mutex> lock(control_);
  auto it = songs_.find(song);
  if (it == songs_.end()) return;
  // Playing a song already in playing_ restarts it from the top; RunCommand does not add a second
  // entry for it.
  Push(Command{Op::kPlaySong, nullptr, it->second, 0});
}

void AudioEngine::FreeSong(int song) {
  std::lock_guard<std::mutex> lock(control_);
  auto it = songs_.find(song);
  if (it == songs_.end()) return;
  Push(Command{Op::kFreeSong, nullptr, it->second, 0});
  songs_.erase(it);
}

int AudioEngine::SongOrder(int song) const {
  std::lock_guard<std::mutex> lock(control_);
  auto it = songs_.find(song);
  // order is published by Render after each block; an unknown handle reads as 0.
  return it == songs_.end() ? 0 : it->second->order.load();
}

void AudioEngine::Push(Command c) {
  std::lock_guard<std::mutex> lock(queue_);
  commands_.push_back(std::move(c));
}

void AudioEngine::Reap() {
  // The finished objects are swapped out under queue_ and released when done goes out of scope
  // after the lock. The last references, and with them the Song destructors, are therefore dropped
  // on the caller's thread and outside every lock.
  std::vector<std::shared_ptr<void>> done;
  {
    std::lock_guard<std::mutex> lock(queue_);
    done.swap(finished_);
  }
}

void AudioEngine::Reset() {
  // The locks are taken in an order that agrees with Render (render_ then queue_) and with the
  // control calls (control_ then queue_).
  std::lock_guard<std::mutex> control(control_);
  std::lock_guard<std::mutex> render(render_);
  std::lock_guard<std::mutex> queue(queue_);
  sounds_.clear();
  songs_.clear();
  commands_.clear();
  finished_.clear();
  taken_.clear();
  mixer_ = Mixer();
  playing_.clear();
}

void AudioEngine::RunCommand(Command& c) {
  switch (c.op) {
    // A restart first fades out every voice of the sound, then falls through to start a new one.
    case Op::kRestartSound: mixer_.Stop(c.sound->sound.get()); [[fallthrough]];
    case Op::kStartSound:
      mixer_.Start(c.sound->sound, kEffectsGain);
      // handled is stored after Mixer::Start has counted the new voice, so SoundPlaying sees no
      // gap between the pending start and the audible voice. An empty clip gets no voice and reads
      // as not playing from here on.
      c.sound->handled.store(c.sequence);
      break;
    case Op::kStopSound: mixer_.Stop(c.sound->sound.get()); break;
    case Op::kPlaySong: {
      // The song is looked up before Start so that a restart does not list it twice. If Start
      // fails, a new song is not added.
      auto it = std::find_if(playing_.begin(), playing_.end(),
                             [&](const PlayingSong& p) { return p.entry == c.song; });
      if (c.song->song->Start(kRate)) {
        c.song->order.store(0);
        if (it == playing_.end()) playing_.push_back(PlayingSong{c.song, -1});
      }
      break;
    }
    case Op::kFreeSong:
      for (PlayingSong& p : playing_)
        if (p.entry == c.song && p.fade_left < 0) p.fade_left = kSongFade;
      break;
  }
}

void AudioEngine::Render(float* out, int frames) {
  // render_ keeps renders apart from each other and from Reset. queue_ is held only for the swap,
  // so the control side never waits on the mixing.
  std::lock_guard<std::mutex> render(render_);
  {
    std::lock_guard<std::mutex> lock(queue_);
    taken_.swap(commands_);
  }
  for (Command& c : taken_) RunCommand(c);

  // The buffer is zeroed first because Mix and MixInto both add into it.
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  mixer_.Mix(out, frames);
  for (PlayingSong& p : playing_) {
    if (p.fade_left < 0) {
      p.entry->order.store(p.entry->song->MixInto(out, frames, kMusicGain));
      continue;
    }
    // A fading song renders into song_mix_ so its level can be scaled frame by frame: gain is
    // fade_left/512, so 256 frames left gives 0.5. Once fade_left reaches 0 in mid-block, the rest
    // of that block's song frames are dropped.
    song_mix_.assign(static_cast<size_t>(frames) * 2, 0.0f);
    p.entry->song->MixInto(song_mix_.data(), frames, kMusicGain);
    for (int i = 0; i < frames && p.fade_left > 0; ++i, --p.fade_left) {
      const float g = static_cast<float>(p.fade_left) / kSongFade;
      out[2 * i] += song_mix_[static_cast<size_t>(2 * i)] * g;
      out[2 * i + 1] += song_mix_[static_cast<size_t>(2 * i + 1)] * g;
    }
  }
  // The sum of effects and music can pass ±1, so it is clamped here.
  ClampBuffer(out, frames * 2);

  // Songs that have faded out, and sounds destroyed by the game, are freed
  // by the control side, not here.
  std::vector<std::shared_ptr<void>> done;
  for (Command& c : taken_) {
    if (c.op == Op::kStopSound) done.push_back(std::move(c.sound));
  }
  // A song whose fade has reached 0 leaves playing_, and its entry (with the Song) goes to done.
  for (auto it = playing_.begin(); it != playing_.end();) {
    if (it->fade_left == 0) {
      done.push_back(std::move(it->entry));
      it = playing_.erase(it);
    } else {
      ++it;
    }
  }
  for (Command& c : taken_) {
    // A song freed before it was ever played, or after it faded.
    if (c.op == Op::kFreeSong && c.song) {
      // A song that is still fading stays listed and is handed over by the loop above once its
      // fade ends.
      bool still_playing = std::any_of(playing_.begin(), playing_.end(),
                                       [&](const PlayingSong& p) { return p.entry == c.song; });
      if (!still_playing) done.push_back(std::move(c.song));
    }
  }
  // Cleared so that the next swap gives commands_ an empty vector back.
  taken_.clear();
  // queue_ is taken only when there is something to hand over. The actual freeing waits for Reap.
  if (!done.empty()) {
    std::lock_guard<std::mutex> lock(queue_);
    for (auto& d : done) finished_.push_back(std::move(d));
  }
}
